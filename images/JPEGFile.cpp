// JPEG files: libjpeg (6b interface) reading and writing through CFile, and the
// frame handler over it.
//
// libjpeg reports errors by calling the error exit, which jumps back to the
// decoding or encoding function. Those two functions therefore hold nothing with
// a destructor between their setjmp and the jump: everything they own is a plain
// pointer, freed on the way out.

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "images/FrameBlitHooks.h"
#include "images/Frame.h"
#include "images/ImageFileHandler.h"

namespace {

enum : uint32_t {
    kBufferSize     = 4096,
    kMaxSide        = 0xFFFF,           // a frame's width and height are 16-bit
    kScreenQuality  = 90
};

// ---------------------------------------------------------------------------
// Error handling: the message is formatted (nothing shows it) and control
// returns to the function that set the jump buffer.

struct SErrorManager {
    jpeg_error_mgr  m_Manager;          // first: libjpeg sees only this
    jmp_buf         m_Jump;
    bool            m_ScanDataShort;    // the decoder made up bits past a marker
};

void my_error_exit(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    longjmp(reinterpret_cast<SErrorManager*>(info->err)->m_Jump, 1);
}

// Warnings (a corrupt but decodable stream) are not shown either.
void QuietOutputMessage(j_common_ptr) {}

// Counts warnings as libjpeg does and notes the one that says scan data were
// missing: the decoder reached a marker (a real one, or the end of the input)
// while it still needed bits, and went on with made-up ones.
void NoteMessage(j_common_ptr info, int level) {
    if (level >= 0)
        return;
    ++info->err->num_warnings;
    if (info->err->msg_code == JWRN_HIT_MARKER)
        reinterpret_cast<SErrorManager*>(info->err)->m_ScanDataShort = true;
}

void UseErrorManager(SErrorManager* error) {
    jpeg_std_error(&error->m_Manager);
    error->m_Manager.error_exit = my_error_exit;
    error->m_Manager.output_message = QuietOutputMessage;
    error->m_Manager.emit_message = NoteMessage;
    error->m_ScanDataShort = false;
}

// ---------------------------------------------------------------------------
// Data source over a CFile, reading on from the file's position.

struct SCFileSource {
    jpeg_source_mgr m_Manager;          // first: libjpeg sees only this
    CFile*          m_pFile;
    JOCTET*         m_pBuffer;
    boolean         m_StartOfFile;
    boolean         m_EndReached;       // the input ran out before an end-of-image marker
};

const JOCTET kEndOfImage[2] = { 0xFF, JPEG_EOI };

void cfile_init_source(j_decompress_ptr info) {
    reinterpret_cast<SCFileSource*>(info->src)->m_StartOfFile = TRUE;
}

boolean cfile_fill_input_buffer(j_decompress_ptr info) {
    SCFileSource* source = reinterpret_cast<SCFileSource*>(info->src);
    const uint32_t count = source->m_pFile->Read(source->m_pBuffer, kBufferSize);
    if (count == 0) {
        if (source->m_StartOfFile)
            ERREXIT(info, JERR_INPUT_EMPTY);
        // The input ends without an end-of-image marker: one is made up, as
        // libjpeg's own readers do. A file lacking only that marker then
        // decodes whole; one cut inside its scan data makes the decoder pad
        // with made-up bits, which the error manager notes and the decoding
        // refuses, so a partly grey picture is never passed off as whole.
        WARNMS(info, JWRN_JPEG_EOF);
        source->m_EndReached = TRUE;
        source->m_Manager.next_input_byte = kEndOfImage;
        source->m_Manager.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    source->m_Manager.next_input_byte = source->m_pBuffer;
    source->m_Manager.bytes_in_buffer = count;
    source->m_StartOfFile = FALSE;
    return TRUE;
}

void cfile_skip_input_data(j_decompress_ptr info, long count) {
    if (count <= 0)
        return;
    jpeg_source_mgr* manager = info->src;
    while (count > long(manager->bytes_in_buffer)) {
        count -= long(manager->bytes_in_buffer);
        cfile_fill_input_buffer(info);
    }
    manager->next_input_byte += count;
    manager->bytes_in_buffer -= size_t(count);
}

void cfile_term_source(j_decompress_ptr) {}

void UseCFileSource(j_decompress_ptr info, CFile* file) {
    SCFileSource* source = static_cast<SCFileSource*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(SCFileSource)));
    source->m_pBuffer = static_cast<JOCTET*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kBufferSize));
    source->m_pFile = file;
    source->m_StartOfFile = TRUE;
    source->m_EndReached = FALSE;
    source->m_Manager.init_source = cfile_init_source;
    source->m_Manager.fill_input_buffer = cfile_fill_input_buffer;
    source->m_Manager.skip_input_data = cfile_skip_input_data;
    source->m_Manager.resync_to_restart = jpeg_resync_to_restart;
    source->m_Manager.term_source = cfile_term_source;
    source->m_Manager.bytes_in_buffer = 0;
    source->m_Manager.next_input_byte = nullptr;
    info->src = &source->m_Manager;
}

// ---------------------------------------------------------------------------
// Data destination over a CFile, appending at the file's position.

struct SCFileDestination {
    jpeg_destination_mgr m_Manager;     // first: libjpeg sees only this
    CFile*          m_pFile;
    JOCTET*         m_pBuffer;
};

void cfile_init_destination(j_compress_ptr info) {
    SCFileDestination* destination = reinterpret_cast<SCFileDestination*>(info->dest);
    destination->m_pBuffer = static_cast<JOCTET*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, kBufferSize));
    destination->m_Manager.next_output_byte = destination->m_pBuffer;
    destination->m_Manager.free_in_buffer = kBufferSize;
}

boolean cfile_empty_output_buffer(j_compress_ptr info) {
    SCFileDestination* destination = reinterpret_cast<SCFileDestination*>(info->dest);
    if (destination->m_pFile->Write(destination->m_pBuffer, kBufferSize) != kBufferSize)
        ERREXIT(info, JERR_FILE_WRITE);
    destination->m_Manager.next_output_byte = destination->m_pBuffer;
    destination->m_Manager.free_in_buffer = kBufferSize;
    return TRUE;
}

void cfile_term_destination(j_compress_ptr info) {
    SCFileDestination* destination = reinterpret_cast<SCFileDestination*>(info->dest);
    const uint32_t used = kBufferSize - uint32_t(destination->m_Manager.free_in_buffer);
    if (used && destination->m_pFile->Write(destination->m_pBuffer, used) != used)
        ERREXIT(info, JERR_FILE_WRITE);
}

void UseCFileDestination(j_compress_ptr info, CFile* file) {
    SCFileDestination* destination = static_cast<SCFileDestination*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(SCFileDestination)));
    destination->m_pFile = file;
    destination->m_pBuffer = nullptr;
    destination->m_Manager.init_destination = cfile_init_destination;
    destination->m_Manager.empty_output_buffer = cfile_empty_output_buffer;
    destination->m_Manager.term_destination = cfile_term_destination;
    info->dest = &destination->m_Manager;
}

}  // namespace

// ---------------------------------------------------------------------------

uint8_t* JpegFileToRGB(CFile* file, unsigned int* width, unsigned int* height) {
    *width = 0;
    *height = 0;
    jpeg_decompress_struct info;
    SErrorManager error;
    uint8_t* volatile result = nullptr;
    info.err = &error.m_Manager;
    UseErrorManager(&error);
    if (setjmp(error.m_Jump)) {
        jpeg_destroy_decompress(&info);
        free(result);
        *width = 0;
        *height = 0;
        return nullptr;
    }
    jpeg_create_decompress(&info);
    UseCFileSource(&info, file);
    jpeg_read_header(&info, TRUE);
    // The header alone sizes the picture: refuse what no frame can hold before
    // libjpeg or this function allocates anything for it.
    if (info.image_width > kMaxSide || info.image_height > kMaxSide ||
        uint64_t(info.image_width) * info.image_height > kJpegMostPixels) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    jpeg_start_decompress(&info);
    const uint32_t components = uint32_t(info.output_components);
    if (components != 1 && components != 3) {          // CMYK has no engine layout
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    const size_t rowBytes = size_t(info.output_width) * 3;
    result = static_cast<uint8_t*>(malloc(rowBytes * info.output_height));
    if (!result) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * components, 1);
    while (info.output_scanline < info.output_height) {
        jpeg_read_scanlines(&info, row, 1);
        const JSAMPLE* in = row[0];
        uint8_t* out = result + rowBytes * (info.output_scanline - 1);
        if (components == 1) {
            for (uint32_t x = 0; x < info.output_width; ++x, out += 3)
                out[0] = out[1] = out[2] = in[x];
        } else {
            for (uint32_t x = 0; x < info.output_width; ++x, in += 3, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
    }
    jpeg_finish_decompress(&info);
    // Every line came from the file's own data, or the picture is refused.
    if (reinterpret_cast<SCFileSource*>(info.src)->m_EndReached && error.m_ScanDataShort) {
        jpeg_destroy_decompress(&info);
        free(result);
        return nullptr;
    }
    *width = info.output_width;
    *height = info.output_height;
    jpeg_destroy_decompress(&info);
    return result;
}

bool RGBToJpegFile(CFile* file, unsigned char* pixels, unsigned int width, unsigned int height, bool colour,
                   int quality) {
    if (!pixels || !width || !height)
        return false;
    uint8_t* volatile grey = nullptr;
    if (!colour) {
        const size_t count = size_t(width) * height;
        grey = static_cast<uint8_t*>(malloc(count));
        if (!grey)
            return false;
        const unsigned char* in = pixels;
        for (size_t i = 0; i < count; ++i, in += 3)
            grey[i] = uint8_t(int(0.299 * in[0] + 0.587 * in[1] + 0.114 * in[2]));
    }
    jpeg_compress_struct info;
    SErrorManager error;
    info.err = &error.m_Manager;
    UseErrorManager(&error);
    if (setjmp(error.m_Jump)) {
        jpeg_destroy_compress(&info);
        free(grey);
        return false;
    }
    jpeg_create_compress(&info);
    UseCFileDestination(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = colour ? 3 : 1;
    info.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    unsigned char* rows = colour ? pixels : grey;
    const size_t rowBytes = size_t(width) * (colour ? 3 : 1);
    while (info.next_scanline < height) {
        JSAMPROW row = rows + rowBytes * info.next_scanline;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    free(grey);
    return true;
}

int ReadFileIntoBuffer(CFile* file, unsigned char*& buffer, int& size) {
    const int32_t position = file->GetPosition();
    const uint32_t length = file->GetLength();
    size = position >= 0 && uint32_t(position) < length ? int(length - uint32_t(position)) : 0;
    buffer = new unsigned char[size_t(size) + 1];
    size = int(file->Read(buffer, uint32_t(size)));
    return size;
}

void LBBDumpBufToFile(CFile* file, const unsigned char* bytes, unsigned int count) {
    file->Write(bytes, count);
}

// ---------------------------------------------------------------------------
// The frame handler

bool CJPEGFileIO::LoadJPEGFromOpenFile(CFrame* frame, CFile* file) {
    unsigned int width = 0, height = 0;
    uint8_t* pixels = JpegFileToRGB(file, &width, &height);
    if (!pixels) {
        frame->DeallocateBits();
        return false;
    }
    return frame->AdoptPixels(pixels, width, height, 24);
}

bool CJPEGFileIO::LoadJPEG(CFrame* frame, const char* path, uint32_t fileFlags) {
    CFile file;
    if (!file.Open(path, fileFlags | kFileRead))
        return false;
    return LoadJPEGFromOpenFile(frame, &file);
}

bool CJPEGFileIO::ReadBitsFromBuffer(CFrame* frame, const uint8_t* bytes, uint32_t length, const char*, uint32_t) {
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->OpenReadOnly(bytes, length);
    CFile file;
    file.Open(buffer, kFileRead);
    return LoadJPEGFromOpenFile(frame, &file) && frame->GetWidth() != 0;
}

bool CJPEGFileIO::Save(CFrame* frame, const char* path, uint32_t fileFlags) {
    return SaveJPEG(frame, path, kScreenQuality, fileFlags, kExternalOrBuiltInEncoder);
}

bool CJPEGFileIO::SaveJPEG(CFrameInterface* source, const char* path, uint32_t quality, uint32_t fileFlags,
                           ENCODER_TO_USE encoder) {
    CFile file;
    if (!file.Open(path, fileFlags)) {
        CJString text;
        text.Format("JpegFile :\nCan't open %s\n", path);
        return false;
    }
    const bool saved = SaveJPEGToOpenFile(source, &file, quality, encoder);
    return file.Close() && saved;
}

bool CJPEGFileIO::HasExternalConverter() {
    static int s_Present = -1;
    if (s_Present < 0) {
        char folder[1024];
        GetProgramPath(folder, sizeof(folder));
        CJString path(folder);
        path.ReplaceAllStrings("\\", "/", 0);
        path += "Utilities/ImageMagick/convert.exe";
        s_Present = CFile::Exists(path.GetCharPtr(), kFileNativePath) ? 1 : 0;
    }
    return s_Present == 1;
}

namespace {

const char kConverterSource[] = "TempFrameToJPEG";
const char kConverterOutput[] = "TempJPEGedFrame.jpg";

// The external converter: the frame as a TGA file in the working folder, the
// converter run on it, its JPEG copied into file. The launcher starts nothing on
// this platform, so a stale output file is never taken for a fresh one.
bool SaveThroughConverter(CFrameInterface* source, CFile* file, uint32_t quality) {
    CFrame* frame = TemplateSafeCast<CFrame>(source);
    if (!frame)
        return false;
    CFrameImageIO* writer = CFrameImageIO::CreateImageIOForExtension(".TGA");
    CJString tga(kConverterSource);
    tga += ".TGA";
    const bool written = writer && writer->Save(frame, tga.GetCharPtr(), kFileNativePath);
    delete writer;
    bool copied = false;
    if (written) {
        char folder[1024];
        GetProgramPath(folder, sizeof(folder));
        CJString arguments;
        arguments.Format("-quality %u %s.TGA %s", quality, kConverterSource, kConverterOutput);
        uint32_t process = 0;
        if (LaunchProgram("Utilities/ImageMagick/convert.exe", arguments.GetCharPtr(), kLaunchProgramHidden, &process,
                          folder, kLaunchProgramAddQuotes)) {
            while (IsLaunchedProgramStillRunning(process)) {}
            CFile output;
            if (output.Open(kConverterOutput, kFileRead | kFileReadIntoMemory | kFileNativePath)) {
                unsigned char* bytes = nullptr;
                int size = 0;
                ReadFileIntoBuffer(&output, bytes, size);
                copied = file->Write(bytes, uint32_t(size)) == uint32_t(size);
                delete[] bytes;
            }
            CFile::Delete(kConverterOutput, kFileNativePath);
        }
    }
    CFile::Delete(tga.GetCharPtr(), kFileNativePath);
    return copied;
}

}  // namespace

bool CJPEGFileIO::SaveJPEGToOpenFile(CFrameInterface* source, CFile* file, uint32_t quality, ENCODER_TO_USE encoder) {
    if (!source || !file)
        return false;
    if (HasExternalConverter() && SaveThroughConverter(source, file, quality))
        return true;
    if (encoder != kExternalOrBuiltInEncoder)
        return false;
    const uint32_t width = source->GetWidth();
    const uint32_t height = source->GetHeight();
    if (!width || !height)
        return false;
    // Any other kind of surface is drawn into a plain 24-bit frame first.
    CFrame drawn;
    const CFrameInterface* plain = source;
    if (source->GetBitDepth() != 24 || (source->GetFlags() & kFrameRLEMask) || source->GetScanWidth() != width ||
        !source->GetBuffer()) {
        drawn.Initialize(width, height, 24);
        const CRect whole(0, 0, int32_t(width), int32_t(height));
        if (!drawn.GetBuffer() || !drawn.BlitFast(source, &whole, &whole, GetFrameBlitHooks().m_pCopyBlitType))
            return false;
        plain = &drawn;
    }
    // libjpeg takes red, green, blue; the engine keeps blue, green, red.
    const size_t count = size_t(width) * height;
    uint8_t* rgb = static_cast<uint8_t*>(malloc(count * 3));
    if (!rgb)
        return false;
    const uint8_t* in = plain->GetBuffer();
    for (size_t i = 0; i < count * 3; i += 3) {
        rgb[i] = in[i + 2];
        rgb[i + 1] = in[i + 1];
        rgb[i + 2] = in[i];
    }
    const bool written = RGBToJpegFile(file, rgb, width, height, true, int(quality));
    free(rgb);
    return written;
}
