/*
 * Keeps a registry of image file handlers, one prototype per extension, and creates handlers from
 * it by extension or by finding an existing file with a matching extension. A handler made by
 * these functions carries the full path of its file in m_Path. LoadAndProcessFrame reads that file
 * whole into one shared buffer and may resave it through the handler when SourceNeedsToBeResaved
 * says so. It then decodes the bytes into the frame and runs a filter over the result. The shared
 * buffer is overwritten by each load.
 */
#include "images/ImageFileHandler.h"

#include <cstdlib>

#include "foundation/Array.h"
#include "foundation/File.h"
#include "foundation/Platform.h"
#include "foundation/TextHelpers.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"

DEFINE_CLASS_INFO(CFrameImageIO, CObject, 1.0f, true)

void CFrameImageIO::AddProperties() {}

// Registered in this order: when two exist for one name, RLA is named first.
static CKickStart s_RegisterRLA(&RegisterRLAFrameImageIO);
static CKickStart s_RegisterTGA(&RegisterTGAFrameImageIO);
static CKickStart s_RegisterBMP(&RegisterBMPFrameImageIO);

namespace {

// A function-local static, so the array exists before any static registration object adds a
// handler to it.
CArrayPOD<CFrameImageIO*>& GetRegisteredImageIOArray() {
    static CArrayPOD<CFrameImageIO*> s_Handlers;
    return s_Handlers;
}

// Every source file is read whole into this one buffer, which only grows.
struct CReadBuffer {
    uint8_t*    m_pBytes = nullptr;
    uint32_t    m_Size = 0;
    ~CReadBuffer() { free(m_pBytes); }
};

CReadBuffer& GetReadBuffer() {
    static CReadBuffer s_Buffer;
    return s_Buffer;
}

}  // namespace

// With no folder, the extension is appended to the name as it stands. For example, "tree" and
// ".tga" give "tree.tga".
void CreateFullPathAndFile(CJString* out, const char* folder, const char* name, const char* extension) {
    if (!folder) {
        *out = name;
        *out += extension;
        return;
    }
    out->MakePathName(folder, name, extension);
}

void CFrameImageIO::RegisterNewFileTypeHandler(CFrameImageIO* prototype) {
    GetRegisteredImageIOArray().Add(prototype);
}

uint32_t CFrameImageIO::GetNumberOfRegisteredFileExtensions() {
    return GetRegisteredImageIOArray().GetCount();
}

const char* CFrameImageIO::GetRegisteredFileExtensionWithDot(uint32_t i) {
    CArrayPOD<CFrameImageIO*>& handlers = GetRegisteredImageIOArray();
    // An index past the end gives null, not an error.
    return i < handlers.GetCount() ? handlers[i]->GetExtensionWithDot() : nullptr;
}

CFrameImageIO* CFrameImageIO::CreateImageIOForExtension(const char* extensionWithDot) {
    CArrayPOD<CFrameImageIO*>& handlers = GetRegisteredImageIOArray();
    // A null extension finds nothing. Otherwise the first registered handler whose extension
    // matches creates a new object of its own class; the prototype itself is never returned.
    for (uint32_t i = 0; extensionWithDot && i < handlers.GetCount(); ++i)
        if (!Rstricmp(handlers[i]->GetExtensionWithDot(), extensionWithDot))
            return static_cast<CFrameImageIO*>(handlers[i]->NewObject(__FILE__, __LINE__));
    return nullptr;
}

CFrameImageIO* CFrameImageIO::CreateCompatibleImageIOForExtension(const char* folder, const char* name,
                                                                  const char* extensionWithDot) {
    CFrameImageIO* handler = CreateImageIOForExtension(extensionWithDot);
    if (handler)
        CreateFullPathAndFile(&handler->m_Path, folder, name, handler->GetExtensionWithDot());
    return handler;
}

// Handlers are tried in registration order, and the first extension with an existing file is
// chosen.
CFrameImageIO* CFrameImageIO::CreateCompatibleImageIOForExistingFile(const char* folder, const char* name,
                                                                     uint32_t fileFlags) {
    CArrayPOD<CFrameImageIO*>& handlers = GetRegisteredImageIOArray();
    for (uint32_t i = 0; i < handlers.GetCount(); ++i) {
        CJString path;
        CreateFullPathAndFile(&path, folder, name, handlers[i]->GetExtensionWithDot());
        if (!CFile::Exists(path.GetCharPtr(), fileFlags))
            continue;
        // Any other extension with a file of the same name ends the program. For example,
        // "tree.rla" together with "tree.tga" is refused instead of one being picked.
        for (uint32_t j = 0; j < handlers.GetCount(); ++j) {
            if (j == i)
                continue;
            CJString other;
            CreateFullPathAndFile(&other, folder, name, handlers[j]->GetExtensionWithDot());
            if (CFile::Exists(other.GetCharPtr(), fileFlags)) {
                CJString text;
                text.Format("\"%s\" has more than one image file of the same name saved in the same directior.  "
                            "The game cannont tell which one you want.  Please delete or more one of them.",
                            path.GetCharPtr());
                FatalError("Fatal Error loading a frame", text);
            }
        }
        // The handler gets the path that was actually found.
        CFrameImageIO* handler = static_cast<CFrameImageIO*>(handlers[i]->NewObject(__FILE__, __LINE__));
        if (handler)
            handler->m_Path = path;
        return handler;
    }
    return nullptr;
}

uint32_t CFrameImageIO::GetReadBufferSize() {
    return GetReadBuffer().m_Size;
}

bool CFrameImageIO::LoadAndProcessFrame(CFrame* frame, CFrameFilter* filter, uint32_t fileFlags) {
    // A null filter means the frame class's default filter.
    if (!filter)
        filter = CFrame::GetDefaultFilter();
    const char* path = m_Path.GetCharPtr();
    uint32_t length = 0;
    {
        // The file is closed at the end of this block, before decoding or resaving, so Save can
        // write to the same path.
        CFile file;
        if (!file.Open(path, fileFlags | kFileRead))
            return false;
        length = file.GetLength();
        CReadBuffer& buffer = GetReadBuffer();
        if (length > buffer.m_Size) {
            free(buffer.m_pBytes);
            buffer.m_pBytes = static_cast<uint8_t*>(malloc(length));
            // If the allocation fails, the size is set to 0, so the next load allocates again
            // instead of trusting the old size.
            buffer.m_Size = buffer.m_pBytes ? length : 0;
            if (!buffer.m_pBytes)
                return false;
        }
        if (file.Read(buffer.m_pBytes, length) != length)
            return false;
    }
    const uint8_t* bytes = GetReadBuffer().m_pBytes;
    frame->DeallocatePalette();
    // A depth of 0 skips the resave; the bytes are still passed to ReadBitsFromBuffer below.
    const uint32_t depth = GetBitDepth(bytes, length);
    // Installed data inside an archive is never rewritten: it is read as it stands.
    // A source that cannot be written (a read-only install) is read as it stands.
    if (depth && !CFile::IsFileInAnArchive(path, fileFlags) && SourceNeedsToBeResaved(path) &&
        CFile::IsWritable(path, fileFlags)) {
        // The resave decodes into a separate frame, so the caller's frame is filled only by the
        // read below, from the same bytes.
        CFrame converted;
        if (ReadBitsFromBuffer(&converted, bytes, length, path, depth))
            Save(&converted, path, fileFlags);
    }
    if (!ReadBitsFromBuffer(frame, bytes, length, path, depth))
        return false;
    filter->Filter(frame);
    // A decode that reports success still fails the load if the filtered frame has no pixel
    // buffer.
    return frame->GetBuffer() != nullptr;
}
