// A sequence exported as a movie: every frame drawn on the background colour
// in the sequence's bounds, saved as a numbered 24-bit ".BMP" under
// "AVIs/<folder>/-<name>/" of the working folder, and the movie itself written
// beside them as "-<name>.avi", an uncompressed RIFF AVI of those pictures.
// An export the folder refuses takes back what it wrote.

#include <cstdio>
#include <cstring>

#include "drawing/BlitTypes.h"
#include "foundation/ByteOrder.h"
#include "foundation/File.h"
#include "foundation/JString.h"
#include "foundation/PathUtils.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "images/ImageFileHandler.h"
#include "objects/ObjectSaveHooks.h"

CColor CSequence::s_AVIBackgroundColor(0, 0, 0, 255);

void CSequence::SetAVIBackgroundColor(const CColor& colour) {
    s_AVIBackgroundColor = colour;
}

namespace {

const uint32_t kAVIFlagHasIndex = 0x10;
const uint32_t kAVIIndexKeyFrame = 0x10;

// A growable block of little-endian bytes, the movie as it is put together.
class CAVIBytes {
public:
                ~CAVIBytes()                            { m_Bytes.RemoveAll(); }
    uint32_t    GetSize() const                         { return m_Bytes.GetCount(); }
    const uint8_t* GetData() const                      { return m_Bytes.begin(); }
    void        Tag(const char* fourCC)                 { Append(fourCC, 4); }
    void        U32(uint32_t value) {
                    uint8_t bytes[4];
                    StoreLE32(bytes, value);
                    Append(bytes, 4);
                }
    void        U16(uint32_t value) {
                    uint8_t bytes[2];
                    StoreLE16(bytes, value);
                    Append(bytes, 2);
                }
    void        Append(const void* data, uint32_t count) {
                    const uint32_t at = m_Bytes.GetCount();
                    m_Bytes.GrowToFit(at + count);      // with slack: many small appends
                    m_Bytes.AddUninitializedItems(count);
                    memcpy(m_Bytes.begin() + at, data, count);
                }
    // A chunk's size field, written once the chunk is whole.
    uint32_t    BeginSize()                             { const uint32_t at = GetSize(); U32(0); return at; }
    void        EndSize(uint32_t at)                    { StoreLE32(m_Bytes.begin() + at, GetSize() - at - 4); }

private:
    CArrayPOD<uint8_t> m_Bytes;
};

// The rows of a 24-bit picture as a device-independent bitmap stores them:
// bottom row first, each padded to 4 bytes.
void AppendBottomUpRows(CAVIBytes* out, const CFrame& picture) {
    const uint32_t width = picture.GetWidth();
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint8_t padding[3] = { 0, 0, 0 };
    for (uint32_t y = picture.GetHeight(); y-- > 0;) {
        out->Append(picture.GetBuffer() + size_t(picture.GetYTable()[y]) * 3, width * 3);
        out->Append(padding, rowBytes - width * 3);
    }
}

}  // namespace

bool WriteUncompressedAVI(const char* path, const CFrame* const* pictures, uint32_t count, uint32_t framesPerSecond) {
    if (!count || !pictures[0])
        return false;
    const uint32_t width = pictures[0]->GetWidth();
    const uint32_t height = pictures[0]->GetHeight();
    const uint32_t rate = framesPerSecond ? (framesPerSecond < 1000 ? framesPerSecond : 1000) : 1;
    const uint32_t frameBytes = ((width * 3 + 3) & ~3u) * height;
    CAVIBytes avi;
    avi.Tag("RIFF");
    const uint32_t riffSize = avi.BeginSize();
    avi.Tag("AVI ");

    avi.Tag("LIST");
    const uint32_t headerListSize = avi.BeginSize();
    avi.Tag("hdrl");
    avi.Tag("avih");
    avi.U32(56);
    avi.U32(1000000 / rate);                            // microseconds a frame
    avi.U32(frameBytes * rate);                         // bytes a second at most
    avi.U32(0);                                         // padding granularity
    avi.U32(kAVIFlagHasIndex);
    avi.U32(count);                                     // total frames
    avi.U32(0);                                         // initial frames
    avi.U32(1);                                         // streams
    avi.U32(frameBytes);                                // suggested buffer size
    avi.U32(width);
    avi.U32(height);
    for (int i = 0; i < 4; ++i)
        avi.U32(0);                                     // reserved

    avi.Tag("LIST");
    const uint32_t streamListSize = avi.BeginSize();
    avi.Tag("strl");
    avi.Tag("strh");
    avi.U32(56);
    avi.Tag("vids");
    avi.Tag("DIB ");
    avi.U32(0);                                         // flags
    avi.U16(0);                                         // priority
    avi.U16(0);                                         // language
    avi.U32(0);                                         // initial frames
    avi.U32(1);                                         // scale: rate / scale frames a second
    avi.U32(rate);
    avi.U32(0);                                         // start
    avi.U32(count);                                     // length in frames
    avi.U32(frameBytes);                                // suggested buffer size
    avi.U32(0xFFFFFFFFu);                               // quality: the default
    avi.U32(0);                                         // sample size: varies
    avi.U16(0);                                         // frame rectangle: left, top, right, bottom
    avi.U16(0);
    avi.U16(width);
    avi.U16(height);
    avi.Tag("strf");
    avi.U32(40);
    avi.U32(40);                                        // the bitmap header of every frame
    avi.U32(width);
    avi.U32(height);                                    // positive: rows bottom-up
    avi.U16(1);
    avi.U16(24);
    avi.U32(0);                                         // uncompressed
    avi.U32(frameBytes);
    avi.U32(0);
    avi.U32(0);
    avi.U32(0);
    avi.U32(0);
    avi.EndSize(streamListSize);
    avi.EndSize(headerListSize);

    avi.Tag("LIST");
    const uint32_t movieListSize = avi.BeginSize();
    const uint32_t movieStart = avi.GetSize();          // index offsets count from the "movi" tag
    avi.Tag("movi");
    CArrayPOD<uint32_t> offsets;
    for (uint32_t i = 0; i < count; ++i) {
        offsets.Add(avi.GetSize() - movieStart);
        avi.Tag("00db");
        avi.U32(frameBytes);
        AppendBottomUpRows(&avi, *pictures[i]);
    }
    avi.EndSize(movieListSize);

    avi.Tag("idx1");
    avi.U32(count * 16);
    for (uint32_t i = 0; i < count; ++i) {
        avi.Tag("00db");
        avi.U32(kAVIIndexKeyFrame);
        avi.U32(offsets[i]);
        avi.U32(frameBytes);
    }
    avi.EndSize(riffSize);
    offsets.RemoveAll();

    CFile file;
    if (!file.Open(path, kFileCreate | kFileWrite | kFileNativePath | kFileCreateFolders))
        return false;
    if (file.Write(avi.GetData(), avi.GetSize()) != avi.GetSize()) {
        file.Discard();
        return false;
    }
    return file.Close();
}

namespace {

// A refused export takes back what it wrote: the pictures, the movie, and the
// folders it made that are left empty.
void RemoveExport(const CJString& output, const CJString& movie, uint32_t pictures) {
    for (uint32_t i = 0; i < pictures; ++i) {
        CJString path;
        path.Format("%s/%04u.BMP", output.GetCharPtr(), i);
        CFile::Delete(path.GetCharPtr(), kFileNativePath);
    }
    CFile::Delete(movie.GetCharPtr(), kFileNativePath);
    CJString inside;
    inside.Format("%s/-", output.GetCharPtr());
    DeleteDirIfEmptyRecursive(inside.GetCharPtr());
}

}  // namespace

CSequence::CAVIExport CSequence::SaveToAVI(CJString* outputFolder) {
    if (!m_ArrayCount)
        return kAVINoFrames;
    RecalculateBounds();
    // "<folder>/-<name>/Properties.txt": the pictures go to "AVIs/<folder>/-<name>".
    CJString settings;
    if (!GetObjectPathName(this, &settings) || settings.IsEmpty())
        return kAVINoSourceFolder;
    CJString source, file, folder, dashName;
    CJString::SplitPathName(settings, &source, &file);
    CJString::SplitPathName(source, &folder, &dashName);
    if (dashName.IsEmpty())
        return kAVINoSourceFolder;
    CJString output;
    output.Format("AVIs/%s/%s", folder.GetCharPtr(), dashName.GetCharPtr());
    if (outputFolder)
        *outputFolder = output;

    const int32_t width = m_BoundsRight - m_BoundsLeft;
    const int32_t height = m_BoundsBottom - m_BoundsTop;
    if (width <= 0 || height <= 0)
        return kAVINoFrames;
    CJString movie;
    movie.Format("%s/%s.avi", output.GetCharPtr(), dashName.GetCharPtr());
    // A folder that cannot be made is known before any picture is drawn.
    if (!CFile::CreateFolderRecursive(output.GetCharPtr(), kFileNativePath)) {
        RemoveExport(output, movie, 0);
        return kAVINotWritten;
    }
    CFrame** pictures = NewFrames(m_ArrayCount);
    CBMPFileIO writer;
    uint32_t written = 0;                               // pictures saved, in order
    for (; written < m_ArrayCount; ++written) {
        const uint32_t i = written;
        CFrame* picture = new CFrame;
        pictures[i] = picture;
        picture->Initialize(uint32_t(width), uint32_t(height), 24);
        picture->Fill(s_AVIBackgroundColor);
        // Every picture shares the sequence's frame of reference.
        picture->SetUpperLeftOffset(m_BoundsLeft, m_BoundsTop);
        if (m_ppFrames[i])
            picture->Blit(m_ppFrames[i], 0, 0, &BlitNormal);
        CJString path;
        path.Format("%s/%04u.BMP", output.GetCharPtr(), i);
        if (!writer.Save(picture, path.GetCharPtr(), kFileNativePath | kFileCreateFolders))
            break;
    }
    bool whole = written == m_ArrayCount;
    if (whole) {
        // The movie itself, at the sequence's whole frames a second, at least 1.
        const float fps = GetFPS();
        const uint32_t rate = fps >= 1000.0f ? 1000 : fps >= 1.0f ? uint32_t(fps) : 1;
        whole = WriteUncompressedAVI(movie.GetCharPtr(), pictures, m_ArrayCount, rate);
    }
    for (uint32_t i = 0; i < m_ArrayCount; ++i)
        delete pictures[i];
    delete[] pictures;
    if (!whole) {
        // The picture that failed may have left part of itself behind too.
        RemoveExport(output, movie, written < m_ArrayCount ? written + 1 : written);
        return kAVINotWritten;
    }
    return kAVIWritten;
}
