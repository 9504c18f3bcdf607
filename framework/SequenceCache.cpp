// Building a sequence from its folder of images, and its ".Sequence" cache:
// one compression record holding the sequence and its frame index as text,
// then all frames packed side by side in one compressed image.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "drawing/BlitTypes.h"
#include "drawing/SystemSurfacePrinter.h"
#include "foundation/CacheFile.h"
#include "foundation/Compression.h"
#include "foundation/FileBuf.h"
#include "foundation/FileEnum.h"
#include "foundation/FileList.h"
#include "foundation/JString.h"
#include "foundation/LastFileScope.h"
#include "foundation/Platform.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "images/ImageFileHandler.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ObjectSaveHooks.h"
#include "objects/ObjectStream.h"

namespace {

// Write flags create missing folders for the cache path, and read flags load the whole cache into
// memory. The two limits cap how many source images are used and how long a usable file name can
// be. 9 is zlib's best-compression level.
enum : uint32_t {
    kCacheWriteFlags    = kFileCreate | kFileWrite | kFileCreateFolders,
    kCacheReadFlags     = kFileRead | kFileReadIntoMemory,
    kMaxSourceImages    = 500,
    kMaxSourceNameChars = 200,
    kZLibBest           = 9
};

// The image files of a source folder, names only, sorted ignoring case.
void EnumerateSourceImages(const char* folder, const char* name, CFileNameArray* names, CJString* look) {
    // `look` keeps "<folder>/-<name>/" so that callers can put it in front of the bare names to
    // rebuild full paths.
    look->Format("%s/-%s/", folder, name);
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension(look->GetCharPtr(), CFrameImageIO::GetRegisteredFileExtensionWithDot(0));
    // The first registered extension is set together with the folder, so any further ones are
    // appended starting from index 1.
    for (uint32_t i = 1; i < CFrameImageIO::GetNumberOfRegisteredFileExtensions(); ++i)
        inputs.AppendAdditionalExtension(CFrameImageIO::GetRegisteredFileExtensionWithDot(i));
    inputs.SetRecurseOptions(kRecurseNoSubfolders);
    names->BuildList(&inputs, 0);
    // Base folders are stripped so that the sort below orders plain file names, which is the frame
    // order.
    names->StripBaseFolderFromFileNames(&inputs);
    names->Sort();
}

} // namespace

void GetCompressedPathAndName(CJString* out, const char* folder, const char* name) {
    // A null folder or name becomes an empty string, giving for example
    // "<cache>/Seqs/Walk.Sequence" for folder "Seqs" and name "Walk".
    out->Format("%s/%s/%s.Sequence", CFile::GetCacheFolderName(), folder ? folder : "", name ? name : "");
}

// ---------------------------------------------------------------------------
// CFrameInfo, CSequenceFrameInfoList

DEFINE_CLASS_INFO(CFrameInfo, CObject, 3.0f, false)
void CFrameInfo::AddProperties() {
    // Each field's offset lets one loop register all six as read-only integers; the names are the
    // keys the cache text is written with.
    static const struct { const char* name; size_t offset; } fields[] = {
        { "Left", offsetof(CFrameInfo, m_Left) },       { "Top", offsetof(CFrameInfo, m_Top) },
        { "Right", offsetof(CFrameInfo, m_Right) },     { "Bottom", offsetof(CFrameInfo, m_Bottom) },
        { "UpperLeftXOffset", offsetof(CFrameInfo, m_UpperLeftXOffset) },
        { "UpperLeftYOffset", offsetof(CFrameInfo, m_UpperLeftYOffset) },
    };
    for (const auto& field : fields)
        AddProperty2(new CIntProperty(field.name, unsigned(field.offset), sizeof(int), nullptr, CProperty::kNotEditable,
                                      0, nullptr, 0, 0), __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CSequenceFrameInfoList, CObject, 2.0f, false)
void CSequenceFrameInfoList::AddProperties() {
    // The four read-only values carry settings that the cache reader copies back onto the
    // sequence.
    AddProperty2(new CBoolProperty("WasRLE", offsetof(CSequenceFrameInfoList, m_WasRLE), sizeof(bool), nullptr,
                                   CProperty::kNotEditable, false, nullptr), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Flags", offsetof(CSequenceFrameInfoList, m_Flags), sizeof(unsigned int), nullptr,
                                   CProperty::kNotEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("BlitType", offsetof(CSequenceFrameInfoList, m_BlitType), sizeof(unsigned int),
                                   nullptr, CProperty::kNotEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CTemplateValueProperty<float>("FPS", offsetof(CSequenceFrameInfoList, m_FPS), sizeof(float),
                                                   nullptr, CProperty::kNotEditable, 0.0f, nullptr, 0.0f, 0.0f, 1.0f),
                 __FILE__, __LINE__);
}

CSequenceFrameInfoList::~CSequenceFrameInfoList() {
    // Entries are deleted here because the list owns the CFrameInfo objects created when it is
    // read or built.
    m_ChildList.DestroyAll();
    FreeProperties();
}

void CSequenceFrameInfoList::ResetToDefault() {
    CObject::ResetToDefault();
    // Resetting deletes the old entries before emptying the list, so that a second read into the
    // same object starts with no frames.
    m_ChildList.DestroyAll();
    m_ChildList.RemoveAll();
}

// One "Frame Info" line per entry, in order: the six numbers, or nothing for a missing frame.
void CSequenceFrameInfoList::WriteCustomPropertiesAscii(CObjectStream* stream) const {
    for (uint32_t i = 0; i < m_ChildList.GetCount(); ++i) {
        const CFrameInfo* info = m_ChildList[i];
        CJString line("Frame Info=");
        // A null entry writes "Frame Info=" with nothing after it. The reader turns that back into
        // a null entry, so the indexes stay aligned with the frames.
        if (info)
            line.AppendFormat("%d,%d,%d,%d,%d,%d", info->m_Left, info->m_Top, info->m_Right, info->m_Bottom,
                              info->m_UpperLeftXOffset, info->m_UpperLeftYOffset);
        stream->WriteLine(line);
    }
}

void CSequenceFrameInfoList::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) {
    // Any other property goes to the base class; the name match ignores case.
    if (!name || strcasecmp(name, "Frame Info") != 0) {
        CObject::ReadCustomPropertyAscii(name, value, stream);
        return;
    }
    CFrameInfo* info = nullptr;
    int v[6];
    // Only a value with all six integers gives an entry; anything else, empty text included, still
    // adds a null slot so that later frames keep their index.
    if (value && sscanf(value, "%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6) {
        info = new CFrameInfo;
        info->m_Left = v[0];
        info->m_Top = v[1];
        info->m_Right = v[2];
        info->m_Bottom = v[3];
        info->m_UpperLeftXOffset = v[4];
        info->m_UpperLeftYOffset = v[5];
    }
    m_ChildList.Add(info);
}

// ---------------------------------------------------------------------------
// Filters

CFrameFilter* CSequence::GetDefaultFilter() {
    // The filter is one shared static object rebuilt on every call, so a later call resets a chain
    // that an earlier caller may still hold.
    static CFrameFilter s_DefaultFilter;
    s_DefaultFilter.RemoveAll();
    s_DefaultFilter.Add(CFrameFilter::kRemoveDeadAlpha);
    s_DefaultFilter.Add(CFrameFilter::kCropColor0);
    s_DefaultFilter.Add(CFrameFilter::kRemoveBlackBlending);
    s_DefaultFilter.Add(CFrameFilter::kChangeBitDepth);
    s_DefaultFilter.Add(CFrameFilter::kRLE);
    return &s_DefaultFilter;
}

CFrameFilter* CSequence::SetFilterFromFlags(CFrameFilter* filter) {
    if (!filter)
        filter = GetDefaultFilter();
    // Dithering swaps in the dithering version of the bit-depth step.
    if (m_Flags & kSeqDoDither) {
        filter->Remove(CFrameFilter::kChangeBitDepth);
        filter->Add(CFrameFilter::kChangeBitDepthDither);
    }
    // 8-bit alpha swaps in the matching RLE step and replaces the dead-alpha step with one built
    // with an explicit threshold.
    if (m_Flags & kSeqUse8BitAlpha) {
        filter->Remove(CFrameFilter::kRLE);
        filter->Add(CFrameFilter::kRLEAlpha8);
        if (filter->CheckForFilter(CFrameFilter::kRemoveDeadAlpha)) {
            filter->Remove(CFrameFilter::kRemoveDeadAlpha);
            filter->Add(new CFilterRemoveDeadAlpha(3.0f / 255.0f));
        }
    }
    // This check runs after the 8-bit-alpha swap, so that either RLE variant is dropped when
    // run-length encoding is off.
    if (!(m_Flags & kSeqRunLengthEncode)) {
        filter->Remove(CFrameFilter::kRLE);
        filter->Remove(CFrameFilter::kRLEAlpha8);
    }
    if (m_Flags & kSeqCenterHotSpot)
        filter->Add(CFrameFilter::kCenterHotSpot);
    if (!(m_Flags & kSeqBlendedWithBlack))
        filter->Remove(CFrameFilter::kRemoveBlackBlending);
    const CBlitType* blit = GetBlitType();
    // These blit checks come after the black-blending flag and remove that step again, replacing
    // it with a step suited to the blit.
    if (blit == &BlackBiasBlit) {
        filter->Remove(CFrameFilter::kRemoveBlackBlending);
        filter->Add(CFrameFilter::kBlackBias);
    }
    if (blit == &BlendAmplifyLightBlit) {
        filter->Remove(CFrameFilter::kRemoveBlackBlending);
        filter->Add(CFrameFilter::kZeroAlphaOnBlack);
    }
    if (!(m_Flags & kSeqCropColor0))
        filter->Remove(CFrameFilter::kCropColor0);
    return filter;
}

// ---------------------------------------------------------------------------
// Loading and building

bool CSequence::LoadIfFailBuildNative(const char* folder, const char* name, CFrameFilter* filter) {
    CJString cache;
    GetCompressedPathAndName(&cache, folder, name);
    // A cache inside an archive is loaded without a freshness check, because it cannot be rebuilt
    // there. Otherwise it is loaded only when no source file is newer.
    if (CFile::IsFileInAnArchive(cache.GetCharPtr(), 0) || !NeedRebuild(folder, name, filter)) {
        if (LoadACompressedSequence(folder, name))
            return true;
    }
    CJString text;
    text.Format("Building sequence \"%s/%s\" from Images", folder, name);
    CSystemSurfacePrinter::Instance()->Print(text.GetCharPtr());
    // Building writes a new cache as a side effect, so the next start takes the load path above.
    if (LoadFromImagesAndSaveNative(folder, name, filter))
        return true;
    // Without images an older cache is still better than nothing.
    return LoadACompressedSequence(folder, name);
}

bool CSequence::NeedRebuild(const char* folder, const char* name, CFrameFilter*) {
    CJString cache;
    GetCompressedPathAndName(&cache, folder, name);
    // Any source image newer than the cache; every image is asked.
    CFileNameArray images;
    CJString look;
    EnumerateSourceImages(folder, name, &images, &look);
    bool newer = false;
    for (uint32_t i = 0; i < images.GetNumItems(); ++i) {
        CJString image(look);
        image += images.GetFileNameCharPtr(i);
        if (CFile::IsNewer(image.GetCharPtr(), cache.GetCharPtr()))
            newer = true;
    }
    if (newer)
        return true;
    CJString properties;
    properties.Format("%s/-%s/Properties.txt", folder, name);
    if (CFile::IsNewer(properties.GetCharPtr(), cache.GetCharPtr()))
        return true;
    // With 8-bit frames the game palette also shapes the pixels, so a newer palette file makes the
    // cache stale too.
    if (CFrame::GetDefaultGraphicBitDepth() == 8)
        return CFile::IsNewer("Cache/Palettes/GamePalette.pal", cache.GetCharPtr()) != 0;
    return false;
}

void CSequence::ReadPropertiesFile(const char* folder, const char* name) {
    CJString path;
    path.Format("%s/-%s/Properties.txt", folder, name);
    {
        CLoaderStream stream;
        // A readable properties file is read inside a last-file scope and a loading scope, and
        // then nothing else is done.
        if (stream.Open(path.GetCharPtr(), kFileRead, CObjectStream::kReferencesOff)) {
            CLastFileScope last(path.GetCharPtr());
            CSequenceLoadingScope loading;
            ReadAscii(&stream);
            return;
        }
    }
    // Without a readable file the sequence falls back to its defaults and writes them out as a new
    // Properties.txt. Only if that write also fails does a fatal error end the load.
    ResetToDefault();
    CObjectStream out;
    if (out.Open(path.GetCharPtr(), kFileCreate | kFileWrite, CObjectStream::kReferencesOff)) {
        WriteAscii(&out, true);
        if (out.Close())
            return;
    }
    CJString text;
    text.Format("The sequence \"%s/%s\" has no Properties.txt or it is unreadable and one cannot be created!\n"
                "It has most likely been zipped without first being tested in the game.\n"
                "Unzip it and test it, then zip it back up.  Or delete the properties.txt and let the game build a new one.",
                folder, name);
    FatalError("Can't Read Or Save Properties", text);
}

bool CSequence::LoadFromImagesAndSaveNative(const char* folder, const char* name, CFrameFilter* filter) {
    CJString cache;
    GetCompressedPathAndName(&cache, folder, name);
    // A cache inside an archive cannot be deleted or replaced, so rebuilding stops with a fatal
    // error.
    if (CFile::IsFileInAnArchive(cache.GetCharPtr(), 0)) {
        CJString text;
        text.Format("Sequence \"%s\" could not be re-built because it is storred in an achive", cache.GetCharPtr());
        FatalError("Fatal Error loading a sequence", text);
        return false;
    }
    CFileNameArray images;
    CJString look;
    EnumerateSourceImages(folder, name, &images, &look);
    // The names that fit the build's table, their extensions cut off.
    CArrayNonPOD<CJString> stems;
    // At most kMaxSourceImages names are kept. Names longer than kMaxSourceNameChars or shorter
    // than four characters are skipped, and the last four characters are dropped, so
    // "walk0001.tga" becomes "walk0001".
    for (uint32_t i = 0; i < images.GetNumItems() && stems.GetCount() < kMaxSourceImages; ++i) {
        CJString stem = images.GetFileNameString(i);
        if (stem.GetLen() > kMaxSourceNameChars || stem.GetLen() < 4)
            continue;
        stems.Add(stem.Mid(0, stem.GetLen() - 4));
    }
    // With no usable images, false is returned before properties are read or the old cache is
    // deleted, so the caller can still fall back to that cache.
    if (!stems.GetCount())
        return false;

    // Properties are read before the filter chain is built because SetFilterFromFlags reads the
    // flags and blit type they set.
    ReadPropertiesFile(folder, name);
    CFrameFilter* chain = SetFilterFromFlags(filter);
    if (CFile::Exists(cache.GetCharPtr(), 0))
        CFile::Delete(cache.GetCharPtr(), 0);

    // Frame skipping picks names before any image is read.
    const uint32_t n = stems.GetCount();
    // A zero m_UseEvery counts as 1. With 11 images and k = 3, indexes 0, 3, 6 and 9 are kept, and
    // "always include last" adds 10 because 10 % 3 is 1. With 10 images, 9 % 3 is 0, so 9 is
    // already in the list and nothing is added.
    const uint32_t k = m_UseEvery ? m_UseEvery : 1;
    CArrayPOD<uint32_t> kept;
    for (uint32_t j = 0; j * k < n; ++j)
        kept.Add(j * k);
    if (m_AlwaysIncludeLastFrame && (n - 1) % k != 0)
        kept.Add(n - 1);

    FreeFrames();
    CSystemSurfacePrinter::Instance()->Print(" : Seq Frm(?\?\?): ");
    // This is recorded before the RLE steps are taken out below, so that the cache still marks the
    // frames as RLE and its reader adds that step again.
    const bool wasRLE = chain->CheckForFilter(CFrameFilter::kRLE) || chain->CheckForFilter(CFrameFilter::kRLEAlpha8);
    if (CFrame::GetDoCompression()) {
        // The cache's reader applies these when it unpacks the frames.
        chain->Remove(CFrameFilter::kChangeBitDepth);
        chain->Remove(CFrameFilter::kRLE);
        chain->Remove(CFrameFilter::kRLEAlpha8);
    }
    CFrame** frames = NewFrames(kept.GetCount());
    CJString sourceFolder;
    sourceFolder.Format("%s/-%s", folder, name);
    for (uint32_t j = 0; j < kept.GetCount(); ++j) {
        CJString number;
        // Progress is printed as the 1-based output frame number, not the source index.
        number.Format("%04u", j + 1);
        CSystemSurfacePrinter::Instance()->Print(number.GetCharPtr());
        CFrame* frame = new CFrame;
        CFrameImageIO* reader = CFrameImageIO::CreateCompatibleImageIOForExistingFile(
            sourceFolder.GetCharPtr(), stems[kept[j]].GetCharPtr(), 0);
        // A file that has no reader or fails to load leaves its slot unset and its CFrame deleted,
        // so one bad image does not stop the build.
        if (reader && reader->LoadAndProcessFrame(frame, chain, 0)) {
            frames[j] = frame;
        } else {
            delete frame;
        }
        delete reader;
    }
    SetFrameArray(frames, kept.GetCount());
    PostLoadCleanUp();
    // Only a sequence with at least one frame slot is saved and reloaded in its cached form; true
    // is returned either way.
    if (m_ArrayCount)
        BecomeCachedForm(folder, name, m_JPEGQuality, (m_Flags & kSeqLossLess) != 0, wasRLE);
    return true;
}

// A sequence just built from its images becomes what its cache holds, read
// back from the bytes in memory: the same pixels whether this process's cache
// file is written or not (another process writing the same cache holds it, or
// the folder cannot be written). The frames as built stay when even that fails.
void CSequence::BecomeCachedForm(const char* folder, const char* name, uint32_t quality, bool lossless,
                                 bool wasRLE) {
    CFile content;
    // The whole cache is first built in a memory buffer. If that fails, the sequence keeps the
    // frames it was built with.
    if (!content.Open(new CMemFileBuf, kFileWrite | kFileRead) ||
        !SaveCompressedSequenceToOpenFile(&content, quality, lossless, wasRLE))
        return;
    CJString path;
    GetCompressedPathAndName(&path, folder, name);
    WriteCacheFile(path.GetCharPtr(), static_cast<const CMemFileBuf*>(content.GetFileBuf()), kCacheWriteFlags);
    // Writing left the position at the end of the buffer, so it is moved back to the start before
    // reading the first record.
    content.SeekAbsolute(0);
    LoadCompressedSequenceFromOpenFile(&content);
}

// ---------------------------------------------------------------------------
// The cache file

bool CSequence::SaveACompressedSequence(const char* folder, const char* name, uint32_t quality, bool lossless,
                                        bool wasRLE) {
    CJString path;
    GetCompressedPathAndName(&path, folder, name);
    CObjectStream file;
    if (!file.Open(path.GetCharPtr(), kCacheWriteFlags, CObjectStream::kReferencesOff))
        return false;
    const bool ok = SaveCompressedSequenceToOpenFile(&file, quality, lossless, wasRLE);
    // The file is closed even when saving failed, and the result is true only if both steps
    // succeeded.
    return file.Close() && ok;
}

bool CSequence::SaveCompressedSequenceToOpenFile(CFile* file, uint32_t quality, bool lossless, bool wasRLE) {
    CSequenceFrameInfoList infos;
    infos.m_WasRLE = wasRLE;
    infos.m_Flags = m_Flags;
    infos.m_BlitType = m_BlitType;
    infos.m_FPS = m_FramesPerSecond;
    int32_t x = 0;
    int32_t height = 0;
    // Frames are packed left to right on one row: widths 4 and 6 with heights 5 and 3 give the
    // rectangles 0..4 by 0..5 and 4..10 by 0..3, in a packed image 10 by 5. A missing frame takes
    // no width and is stored as a null entry.
    for (uint32_t i = 0; i < m_ArrayCount; ++i) {
        const CFrame* frame = m_ppFrames[i];
        if (!frame) {
            infos.m_ChildList.Add(nullptr);
            continue;
        }
        CFrameInfo* info = new CFrameInfo;
        info->m_Left = x;
        info->m_Top = 0;
        info->m_Right = x + int32_t(frame->GetWidth());
        info->m_Bottom = int32_t(frame->GetHeight());
        info->m_UpperLeftXOffset = frame->GetUpperLeftOffsetX();
        info->m_UpperLeftYOffset = frame->GetUpperLeftOffsetY();
        infos.m_ChildList.Add(info);
        x = info->m_Right;
        if (info->m_Bottom > height)
            height = info->m_Bottom;
    }

    CMemFileBuf* buffer = new CMemFileBuf;
    CObjectStream text;
    text.Open(buffer, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
    // The text record holds the sequence's own properties followed by the frame list, and the
    // reader reads them back in the same order.
    WriteAscii(&text, true);
    infos.WriteAscii(&text, true);
    text.Flush();
    CZLibCompressor compressor;
    bool ok = compressor.CompressAndWrite(file, buffer->GetData(), buffer->GetLength(), kZLibBest) != 0;

    // With no frame pixels only the text record is written; the reader handles a missing packed
    // image by giving empty frame slots.
    if (x > 0 && height > 0) {
        CFrame packed;
        packed.Initialize(uint32_t(x), uint32_t(height), 32);
        packed.Erase();
        for (uint32_t i = 0; i < m_ArrayCount; ++i) {
            const CFrameInfo* info = infos.m_ChildList[i];
            if (info)
                packed.Blit(m_ppFrames[i], info->m_Left - info->m_UpperLeftXOffset,
                            info->m_Top - info->m_UpperLeftYOffset, &BlitNormal);
        }
        // The packed-image result is combined with the text record's result, so a failure in
        // either one makes the save return false.
        ok = packed.SaveCompressedToOpenFile(file, quality, lossless) && ok;
    }
    return ok;
}

bool CSequence::LoadACompressedSequence(const char* folder, const char* name) {
    CJString path;
    GetCompressedPathAndName(&path, folder, name);
    CLastFileScope last(path.GetCharPtr());
    CObjectStream file;
    // A missing or unopenable cache returns false, which callers treat as a cue to build from
    // images.
    if (!file.Open(path.GetCharPtr(), kCacheReadFlags, CObjectStream::kReferencesOff))
        return false;
    return LoadCompressedSequenceFromOpenFile(&file);
}

bool CSequence::LoadCompressedSequenceFromOpenFile(CFile* file) {
    CSequenceLoadingScope loading;
    FreeFrames();
    CZLibCompressor compressor;
    uint32_t size = 0;
    unsigned char* bytes = compressor.ReadAndDecompress(file, &size);
    if (!bytes)
        return false;
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->Open(bytes, size);
    CObjectStream text;
    CSequenceFrameInfoList infos;
    // Settings come from the frame list rather than from the sequence's own text, so the values
    // used at build time win.
    if (!text.Open(buffer, kFileRead, CObjectStream::kReferencesOff) || !ReadAscii(&text) || !infos.ReadAscii(&text))
        return false;
    m_Flags = infos.m_Flags;
    m_BlitType = infos.m_BlitType;
    m_FramesPerSecond = infos.m_FPS;

    const uint32_t count = infos.m_ChildList.GetCount();
    bool anyFrame = false;
    for (uint32_t i = 0; i < count; ++i)
        anyFrame = anyFrame || infos.m_ChildList[i];
    CFrame packed;
    // When no entry has a frame or the packed image cannot be read, the sequence gets count empty
    // slots and still loads successfully.
    if (!anyFrame || !packed.LoadCompressedFromOpenFile(file)) {
        SetFrameArray(NewFrames(count), count);
        RecalculateBounds();
        return true;
    }
    const CRect packedRect(0, 0, int32_t(packed.GetWidth()), int32_t(packed.GetHeight()));
    for (uint32_t i = 0; i < count; ++i) {
        const CFrameInfo* info = infos.m_ChildList[i];
        if (!info) {
            AddFrame(nullptr);
            continue;
        }
        // A rectangle outside the packed image is damage: that frame is missing.
        CRect rect(info->m_Left, info->m_Top, info->m_Right, info->m_Bottom);
        // For example, in a 10 by 5 packed image, a rectangle 8..12 by 0..3 goes past the right
        // edge, and 4..4 has zero width; both give a missing frame.
        if (rect.left < 0 || rect.top < 0 || rect.right > packedRect.right || rect.bottom > packedRect.bottom ||
            rect.Width() <= 0 || rect.Height() <= 0) {
            AddFrame(nullptr);
            continue;
        }
        CFrame* frame = new CFrame;
        // Each frame is cut from the packed image and then gets the bit-depth and RLE steps that
        // were left out at build time.
        frame->Initialize(&packed, &rect);
        CFrameFilter chain;
        chain.Add((m_Flags & kSeqDoDither) ? CFrameFilter::kChangeBitDepthDither : CFrameFilter::kChangeBitDepth);
        if (infos.m_WasRLE)
            chain.Add(CFrameFilter::kRLE);
        chain.Filter(frame);
        frame->SetUpperLeftOffset(info->m_UpperLeftXOffset, info->m_UpperLeftYOffset);
        AddFrame(frame);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Rebuilding after an edit

void SimpleSequenceDeleteAndRebuild(CSequence* sequence) {
    // `s_Busy` stops a call made while a rebuild is still running from starting a second one, and
    // the loading flag skips rebuilds triggered while any sequence is loading.
    static int s_Busy = 0;
    if (CSequence::s_LoadingInProgress || s_Busy || !sequence)
        return;
    s_Busy = 1;
    SaveObjectProperties(sequence);
    CJString path;
    if (GetObjectPathName(sequence, &path)) {
        // "<folder>/-<name>/Properties.txt"
        CJString dashFolder, file, folder, dashName;
        // For "Data/Seqs/-Walk/Properties.txt" the two splits give "Data/Seqs" and "-Walk", and
        // the leading dash is removed to give "Walk".
        CJString::SplitPathName(path, &dashFolder, &file);
        CJString::SplitPathName(dashFolder, &folder, &dashName);
        const char* name = dashName.GetCharPtr();
        if (*name == '-')
            ++name;
        CJString nameOnly(name);
        sequence->FreeFrames();
        // File times count whole seconds: a settings file saved in the second its
        // cache was built would not look newer, and the old cache would undo the
        // edit. Unless the cache is installed data, the images are built at once.
        CJString cache;
        GetCompressedPathAndName(&cache, folder.GetCharPtr(), nameOnly.GetCharPtr());
        // A build that fails or cannot run, for example when no images are left, falls back to the
        // normal load, which uses whatever cache exists.
        if (CFile::IsFileInAnArchive(cache.GetCharPtr(), 0) ||
            !sequence->LoadFromImagesAndSaveNative(folder.GetCharPtr(), nameOnly.GetCharPtr(), nullptr))
            sequence->LoadIfFailBuildNative(folder.GetCharPtr(), nameOnly.GetCharPtr(), nullptr);
    }
    s_Busy = 0;
}
