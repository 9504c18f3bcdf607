/*
 * Saves a frame under the first free name the pattern yields. A pattern containing ".JPG", in any
 * case, goes to the JPEG saver at quality 90. Any other is copied into a 32-bit frame and written
 * by the ".TGA" image writer.
 */
#include "images/FrameBlitHooks.h"
#include "images/ScreenShot.h"

#include <strings.h>

#include "foundation/File.h"
#include "foundation/JString.h"
#include "foundation/PathUtils.h"
#include "images/Frame.h"
#include "images/ImageFileHandler.h"

namespace {

enum : unsigned int { kScreenShotOpen = kFileNativePath | kFileWrite | kFileCreate, kScreenShotQuality = 90 };

// The position of text in name, ignoring case; null when absent.
const char* FindIgnoringCase(const char* name, const char* text) {
    // Tries a match at every position, so ".JPG" anywhere in the pattern counts, not only at its
    // end.
    const size_t length = strlen(text);
    for (const char* at = name; *at; ++at)
        if (!strncasecmp(at, text, length))
            return at;
    return nullptr;
}

bool SaveAsTGA(CFrame* frame, const char* name) {
    CJString stripped(name);
    // Cuts ".TGA" and everything after it, since the writer takes the extension separately: "Shot
    // 03.tga" becomes "Shot 03".
    if (const char* extension = FindIgnoringCase(name, ".TGA"))
        stripped = stripped.Mid(0, uint32_t(extension - name));
    CFrame wide;
    wide.Initialize(frame->GetWidth(), frame->GetHeight(), 32);
    const CRect whole(0, 0, int32_t(frame->GetWidth()), int32_t(frame->GetHeight()));
    // The blit into a 32-bit copy keeps the TGA at 32 bits whatever the source depth.
    if (!wide.GetBuffer() || !wide.BlitFast(frame, &whole, &whole, GetFrameBlitHooks().m_pCopyBlitType))
        return false;
    CFrameImageIO* writer = CFrameImageIO::CreateCompatibleImageIOForExtension(nullptr, stripped.GetCharPtr(), ".TGA");
    const bool saved = writer && writer->Save(&wide, kScreenShotOpen);
    delete writer;
    return saved;
}

}  // namespace

bool SaveScreenShotFile(const char* pattern, CFrame* frame, CJString* savedName) {
    char name[kMaxPathLength];
    // A missing or empty frame fails before any name is taken.
    if (!frame || !frame->GetWidth() || !frame->GetHeight() || !CFile::GetAvilableName(name, pattern, kFileNativePath))
        return false;
    const bool saved = FindIgnoringCase(pattern, ".JPG")
                           ? CJPEGFileIO::SaveJPEG(frame, name, kScreenShotQuality, kScreenShotOpen,
                                                   CJPEGFileIO::kExternalOrBuiltInEncoder)
                           : SaveAsTGA(frame, name);
    if (saved && savedName)
        *savedName = name;
    return saved;
}
