// The compressed frame cache and building frames from their source images on demand.

#include <cstdlib>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/CacheFile.h"
#include "foundation/Compression.h"
#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "images/ImageFileHandler.h"
#include "objects/ClassInfo.h"

namespace {

enum : uint32_t { kCacheOpenWrite = 0x103, kZLibBest = 9 };

bool ReadU32(CFile* file, uint32_t* value) {
    uint8_t bytes[4];
    if (file->Read(bytes, 4) != 4)
        return false;
    *value = LoadLE32(bytes);
    return true;
}

void DeltaEncode(uint8_t* plane, uint32_t n) {
    for (uint32_t i = n; i-- > 1;)
        plane[i] = uint8_t(plane[i] - plane[i - 1]);
}

void DeltaDecode(uint8_t* plane, uint32_t n) {
    for (uint32_t i = 1; i < n; ++i)
        plane[i] = uint8_t(plane[i] + plane[i - 1]);
}

// A plain 32-bit copy of a plain frame of any depth, pixel for pixel.
bool CopyTo32(const CFrame* from, CFrame* to) {
    if (!from->GetBuffer() || from->IsRunLength())
        return false;
    const uint32_t width = from->GetWidth();
    const uint32_t height = from->GetHeight();
    const uint32_t depth = from->GetBitDepth();
    to->Initialize(width, height, 32);
    if (!to->GetBuffer())
        return false;
    const CPalette* palette = from->GetPaletteIfAllocated();
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = from->GetBuffer() + size_t(from->GetYTable()[y]) * from->GetBytesPerPixel();
        uint8_t* out = to->GetBuffer() + size_t(to->GetYTable()[y]) * 4;
        for (uint32_t x = 0; x < width; ++x, out += 4) {
            switch (depth) {
            case 32:
                memcpy(out, row + x * 4, 4);
                break;
            case 24:
                memcpy(out, row + x * 3, 3);
                out[3] = 255;
                break;
            case 16: {
                uint16_t pixel;
                memcpy(&pixel, row + x * 2, 2);
                out[0] = uint8_t(pTable5BitTo8Bit[pixel & 31]);
                out[1] = uint8_t(pTable6BitTo8Bit[(pixel >> 5) & 63]);
                out[2] = uint8_t(pTable5BitTo8Bit[pixel >> 11]);
                out[3] = pixel ? 255 : 0;
                break;
            }
            default: {
                uint32_t red = 0, green = 0, blue = 0;
                if (palette)
                    palette->GetRGB(row[x], &red, &green, &blue);
                out[0] = uint8_t(blue);
                out[1] = uint8_t(green);
                out[2] = uint8_t(red);
                out[3] = row[x] ? 255 : 0;
                break;
            }
            }
        }
    }
    return true;
}

// Settings of the chain that finish a frame after every load. A chain holds
// its depth change as type 11 whether or not it dithers, and never 9 or 12.
void CheckFilterForDitherAndRLE(const CFrameFilter* chain, bool* dither, bool* rle) {
    *dither = false;
    *rle = false;
    if (!chain)
        return;
    if (const CFrameFilter* depth = chain->GetpFilter(CFrameFilter::kChangeBitDepth))
        *dither = static_cast<const CFilterChangeBitDepth*>(depth)->GetDither();
    *rle = chain->CheckForFilter(CFrameFilter::kRLE) || chain->CheckForFilter(CFrameFilter::kRLEAlpha8);
}

// The depth change (and run-length encoding) that every load ends with.
void FilterCompressedFrame(CFrame* frame, bool dither, bool rle, uint32_t depth) {
    CFrameFilter chain;
    chain.Add(new CFilterChangeBitDepth(dither, depth == 0xFFFFFFFFu ? CFrame::GetDefaultGraphicBitDepth() : depth));
    if (rle)
        chain.Add(CFrameFilter::kRLE);
    chain.Filter(frame);
}

}  // namespace

template <class T>
void QuantizeEncode(T* data, unsigned int n, int step);

template <>
void QuantizeEncode<unsigned char>(unsigned char* data, unsigned int n, int step) {
    for (unsigned int i = 1; i < n; ++i) {
        const int value = data[i];
        if (value >= 255 - step / 2)
            data[i] = 255;
        else if (value) {
            const int quantised = (value / step) * step;
            data[i] = uint8_t(quantised != 0 ? quantised : step);
        }
    }
}

void CFrame::GetCompressedPathAndName(CJString* out, const char* folder, const char* name) {
    out->Format("%s/%s/%s.Frame", CFile::GetCacheFolderName(), folder ? folder : "", name ? name : "");
}

const char* CFrame::GetNativeDataFileMask() {
    if (s_DoCompression)
        return "FRAME";
    switch (GetDefaultGraphicBitDepth()) {
    case 8:     return "frm";
    case 16:    return "frm16";
    case 24:    return "frm24";
    case 32:    return "frm32";
    default:    return nullptr;
    }
}

CFrameFilter* CFrame::GetDefaultFilter() {
    static CFrameFilter s_DefaultFilter;
    s_DefaultFilter.RemoveAll();
    s_DefaultFilter.Add(CFrameFilter::kRemoveDeadAlpha);
    s_DefaultFilter.Add(CFrameFilter::kCropColor0);
    s_DefaultFilter.Add(CFrameFilter::kRemoveBlackBlending);
    s_DefaultFilter.Add(CFrameFilter::kChangeBitDepthDither);
    s_DefaultFilter.Add(CFrameFilter::kRLE);
    return &s_DefaultFilter;
}

// The lossless body of a plain 32-bit frame: one compression record of the
// four delta-coded planes red, green, blue, alpha, then width and height.
static bool SaveLossLess(CFrame* frame, uint8_t** out, uint32_t* outLength) {
    const uint32_t n = frame->GetWidth() * frame->GetHeight();
    uint8_t* planes = static_cast<uint8_t*>(malloc(size_t(n) * 4 + 1));
    const uint8_t* pixel = frame->GetBuffer();
    for (uint32_t i = 0; i < n; ++i, pixel += 4) {
        planes[i] = pixel[2];
        planes[n + i] = pixel[1];
        planes[2 * n + i] = pixel[0];
        planes[3 * n + i] = pixel[3];
    }
    for (uint32_t p = 0; p < 3; ++p)
        DeltaEncode(planes + p * n, n);
    QuantizeEncode<unsigned char>(planes + 3 * n, n, 8);
    DeltaEncode(planes + 3 * n, n);
    CZLibCompressor compressor;
    unsigned char* compressed = nullptr;
    const uint32_t compressedSize = compressor.Compress(&compressed, planes, n * 4ul, kZLibBest);
    free(planes);
    if (!compressed)
        return false;
    const uint32_t length = 1 + CZLibCompressor::kRecordHeaderSize + compressedSize + 8;
    uint8_t* body = static_cast<uint8_t*>(malloc(length));
    body[0] = 1;
    body[1] = CZLibCompressor::kRecordFormat;
    StoreLE32(body + 2, compressedSize);
    StoreLE32(body + 6, n * 4);
    memcpy(body + 10, compressed, compressedSize);
    StoreLE32(body + 10 + compressedSize, frame->GetWidth());
    StoreLE32(body + 14 + compressedSize, frame->GetHeight());
    delete[] compressed;
    *out = body;
    *outLength = length;
    return true;
}

int CFrame::SaveJPEGEncoded(CFrame* frame, CFile* file, uint32_t quality, uint32_t encoder) {
    const int32_t start = file->GetPosition();
    const uint8_t placeholder[4] = {0, 0, 0, 0};
    if (start < 0 || file->Write(placeholder, 4) != 4 ||
        !CJPEGFileIO::SaveJPEGToOpenFile(frame, file, quality, CJPEGFileIO::ENCODER_TO_USE(encoder)))
        return 0;
    // The reader cannot tell where the JPEG data end (libjpeg reads ahead in
    // blocks), so their length goes in front of them.
    const int32_t end = file->GetPosition();
    uint8_t length[4];
    StoreLE32(length, uint32_t(end - start));
    if (!file->SeekAbsolute(start) || file->Write(length, 4) != 4 || !file->SeekAbsolute(end))
        return 0;
    const uint32_t n = frame->GetWidth() * frame->GetHeight();
    uint8_t* alpha = static_cast<uint8_t*>(malloc(size_t(n) + 1));
    if (!alpha)
        return 0;
    const uint8_t* pixel = frame->GetBuffer();
    for (uint32_t i = 0; i < n; ++i, pixel += 4)
        alpha[i] = pixel[3];
    QuantizeEncode<unsigned char>(alpha, n, 8);
    DeltaEncode(alpha, n);
    CZLibCompressor compressor;
    const int written = compressor.CompressAndWrite(file, alpha, n, kZLibBest);
    free(alpha);
    return written ? 1 : 0;
}

bool CFrame::JPEGBodyIsChosen(uint32_t jpegLength, uint32_t losslessLength) {
    // At least five percent smaller after a 200-byte allowance, in single precision.
    return (float(jpegLength) + 200.0f) * 1.0526316f < float(losslessLength);
}

bool CFrame::SaveCompressedToOpenFile(CFile* file, uint32_t quality, bool forceLossless) {
    if (GetBitDepth() != 32 || IsRunLength() || !m_pBits)
        return false;
    uint8_t* lossless = nullptr;
    uint32_t losslessLength = 0;
    if (!SaveLossLess(this, &lossless, &losslessLength))
        return false;
    // Both bodies are made in memory, the flag byte included, and the smaller kept.
    CMemFileBuf* lossy = nullptr;
    CFile lossyFile;
    uint32_t lossyLength = 0x7FFFFFFF;                 // a failed JPEG never wins
    if (!s_ForceLossLess && !forceLossless) {
        lossy = new CMemFileBuf;
        lossyFile.Open(lossy, kFileWrite);
        const uint8_t flag = 0;
        if (lossyFile.Write(&flag, 1) == 1 && SaveJPEGEncoded(this, &lossyFile, quality, s_CacheJPEGEncoder))
            lossyLength = lossy->GetLength();
    }
    bool written;
    if (lossyLength != 0x7FFFFFFF && JPEGBodyIsChosen(lossyLength, losslessLength))
        written = file->Write(lossy->GetData(), lossyLength) == lossyLength;
    else
        written = file->Write(lossless, losslessLength) == losslessLength;
    free(lossless);
    return written;
}

// The lossy body: JPEG colour, then the alpha plane at its stored length p + L.
bool CFrame::LoadJPEGBody(CFile* file) {
    const int32_t start = file->GetPosition();
    uint32_t length = 0;
    if (start < 0 || !ReadU32(file, &length) || length < 4 || uint64_t(start) + length > file->GetLength())
        return false;
    CFrame colour;
    if (!CJPEGFileIO::LoadJPEGFromOpenFile(&colour, file) || !file->SeekAbsolute(start + int32_t(length)))
        return false;
    CZLibCompressor compressor;
    uint32_t size = 0;
    unsigned char* alpha = compressor.ReadAndDecompress(file, &size);
    const uint32_t n = colour.GetWidth() * colour.GetHeight();
    // An alpha plane of any other length would be written past the pixels or leave some unset.
    if (!alpha || size != n || !CopyTo32(&colour, this)) {
        delete[] alpha;
        DeallocateBits();
        return false;
    }
    DeltaDecode(alpha, n);
    uint8_t* pixel = m_pBits;
    for (uint32_t i = 0; i < n; ++i, pixel += 4)
        pixel[3] = alpha[i];
    delete[] alpha;
    return true;
}

bool CFrame::LoadCompressedFromOpenFile(CFile* file) {
    DeallocateBits();
    DeallocatePalette();
    uint8_t flag = 0;
    if (file->Read(&flag, 1) != 1 || flag > 1)
        return false;
    if (flag == 0)
        return LoadJPEGBody(file);
    CZLibCompressor compressor;
    uint32_t size = 0;
    unsigned char* planes = compressor.ReadAndDecompress(file, &size);
    uint32_t width = 0, height = 0;
    if (!planes || !ReadU32(file, &width) || !ReadU32(file, &height) || width > 0xFFFF || height > 0xFFFF ||
        uint64_t(width) * height * 4 != size || !size) {
        delete[] planes;
        return false;
    }
    const uint32_t n = size / 4;
    for (uint32_t p = 0; p < 4; ++p)
        DeltaDecode(planes + p * n, n);
    Initialize(width, height, 32);
    if (!m_pBits) {
        delete[] planes;
        return false;
    }
    uint8_t* pixel = m_pBits;
    for (uint32_t i = 0; i < n; ++i, pixel += 4) {
        pixel[0] = planes[2 * n + i];
        pixel[1] = planes[n + i];
        pixel[2] = planes[i];
        pixel[3] = planes[3 * n + i];
    }
    delete[] planes;
    return true;
}

// A cache file's whole content, the hot spot then the body, into an open file.
bool CFrame::WriteCacheContent(CFile* file, uint32_t quality, bool forceLossless) {
    CFrame copy;
    if (!CopyTo32(this, &copy))
        return false;
    uint8_t offsets[8];
    StoreLE32(offsets, uint32_t(int32_t(m_UpperLeftOffsetX)));
    StoreLE32(offsets + 4, uint32_t(int32_t(m_UpperLeftOffsetY)));
    return file->Write(offsets, 8) == 8 && copy.SaveCompressedToOpenFile(file, quality, forceLossless);
}

bool CFrame::ReadCacheContent(CFile* file) {
    uint32_t x = 0, y = 0;
    const bool haveOffsets = ReadU32(file, &x) && ReadU32(file, &y);
    const bool loaded = haveOffsets && LoadCompressedFromOpenFile(file);
    if (haveOffsets)
        SetUpperLeftOffset(int32_t(x), int32_t(y));
    return loaded;
}

bool CFrame::SaveCompressed(const char* folder, const char* name, uint32_t quality, bool forceLossless) {
    CJString path;
    GetCompressedPathAndName(&path, folder, name);
    CFile file;
    if (!file.Open(path.GetCharPtr(), kCacheOpenWrite))
        return false;
    if (!WriteCacheContent(&file, quality, forceLossless)) {
        file.Discard();
        return false;
    }
    return file.Close();
}

bool CFrame::LoadCompressed(const char* folder, const char* name) {
    CJString path;
    GetCompressedPathAndName(&path, folder, name);
    CFile file;
    return file.Open(path.GetCharPtr(), kFileRead) && ReadCacheContent(&file);
}

// A frame just built from its source becomes what its cache holds, read back
// from the bytes in memory: the same pixels whether this process's cache file
// is written or not (another process writing the same cache holds it, or the
// folder cannot be written), and never lost with a write that failed.
bool CFrame::BecomeCachedForm(const char* folder, const char* name, uint32_t quality, bool forceLossless) {
    CFile content;
    if (!content.Open(new CMemFileBuf, kFileWrite | kFileRead) ||
        !WriteCacheContent(&content, quality, forceLossless))
        return false;
    CJString path;
    GetCompressedPathAndName(&path, folder, name);
    WriteCacheFile(path.GetCharPtr(), static_cast<const CMemFileBuf*>(content.GetFileBuf()), kCacheOpenWrite);
    return content.SeekAbsolute(0) && ReadCacheContent(&content);
}

bool CFrame::LoadAndBuildIfRequired(const char* folder, const char* name, CFrameFilter* chain, bool,
                                    uint32_t fileFlags) {
    DeallocatePalette();
    DeallocateBits();
    CJString cache;
    GetCompressedPathAndName(&cache, folder, name);
    const uint32_t depthToLoad = chain ? chain->GetDepthToLoad() : GetDefaultGraphicBitDepth();
    CFrameImageIO* reader = nullptr;
    // Caches inside archives are installed data: never rebuilt.
    if (!CFile::IsFileInAnArchive(cache.GetCharPtr(), 0)) {
        CJString dashed("-");
        dashed += name;
        reader = CFrameImageIO::CreateCompatibleImageIOForExistingFile(folder, dashed.GetCharPtr(), fileFlags);
        if (!reader)
            reader = CFrameImageIO::CreateCompatibleImageIOForExistingFile(folder, name, fileFlags);
        // A source without any cache yet is built too: comparing times alone
        // would never build a new image.
        const bool sourceNewer = reader && (CFile::IsNewer(reader->GetPath().GetCharPtr(), cache.GetCharPtr()) ||
                                            !CFile::Exists(cache.GetCharPtr(), 0));
        CJString settings;
        settings.MakePathName(folder, name, ".txt");
        const bool settingsNewer = CFile::IsNewer(settings.GetCharPtr(), cache.GetCharPtr()) != 0;
        if (sourceNewer || settingsNewer || (reader && reader->MustAlwaysLoadFromSource())) {
            CJString text;
            text.Format("Building Frame \"%s\" from Source File", name);
            PrintProgress(text.GetCharPtr());
            CFrameFilter local;
            bool dither = false, rle = false;
            if (s_DoCompression) {
                (chain ? chain : GetDefaultFilter())->Copy(&local);
                CheckFilterForDitherAndRLE(&local, &dither, &rle);
                local.Remove(CFrameFilter::kChangeBitDepth);
                local.Remove(CFrameFilter::kRLE);
                local.Remove(CFrameFilter::kRLEAlpha8);
            }
            bool result = reader && reader->LoadAndProcessFrame(this, &local, fileFlags);
            if (result) {
                result = BecomeCachedForm(folder, name, s_SingleFrameLossyQuality0To100, s_SingleFrameLossLess);
                FilterCompressedFrame(this, dither, rle, depthToLoad);
            }
            delete reader;
            return result;
        }
    }
    const bool result = LoadCompressed(folder, name);
    bool dither = false, rle = false;
    // Without a chain the default one decides, as when the image was built.
    CheckFilterForDitherAndRLE(chain ? chain : GetDefaultFilter(), &dither, &rle);
    FilterCompressedFrame(this, dither, rle, depthToLoad);
    delete reader;
    return result;
}

CFrame* CFrame::NewAndLoadAndBuildIfRequired(const char* folder, const char* name, CFrameFilter* chain, bool flag,
                                             uint32_t fileFlags, CClassInfo* classInfo) {
    CJString path;
    path.MakePathName(folder, name, ".");
    path += GetSaveExtension();
    CObject* object = CObject::NewAndLoad(&path, fileFlags, true, nullptr, false);
    CFrame* frame = TemplateSafeCast<CFrame>(object);
    if (object && !frame) {
        delete object;
        object = nullptr;
    }
    bool created = false;
    if (!frame) {
        CClassInfo* frameClass = classInfo ? classInfo : SGetClassInfo();
        frame = TemplateSafeCast<CFrame>(frameClass->New(__FILE__, __LINE__));
        if (!frame)
            return nullptr;
        frame->ResetToDefault();
        created = true;
    }
    const bool result = frame->LoadAndBuildIfRequired(folder, name, chain, flag, fileFlags);
    // A new image of a derived class gets its settings file, so that its options can be edited.
    // One that is there but could not be read (damaged, or being replaced) keeps what it holds:
    // writing the defaults over it would lose the image's options.
    if (created && frame->GetClassInfo() != SGetClassInfo() && !CFile::Exists(path.GetCharPtr(), fileFlags))
        frame->WriteAscii(path.GetCharPtr(), 0);
    if (!result) {
        delete frame;
        return nullptr;
    }
    return frame;
}
