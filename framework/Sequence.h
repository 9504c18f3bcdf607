#pragma once
// Animation sequences: frames shown in order at a rate, with a hot-spot policy,
// a global offset, the blit type they are drawn with and the options their
// frames are built with. A sequence is authored as a "-Name" folder of numbered
// images plus "Properties.txt", and used from its compressed ".Sequence" cache.
// The sequence list finds them by folder and loads each on first use.
// Sources: Sequence.cpp; SequenceCache.cpp (the ".Sequence" cache).

#include <cstdint>

#include "foundation/Point.h"
#include "images/Color.h"
#include "images/FrameFilter.h"
#include "objects/Object.h"
#include "objects/ObjectArrayTemplate.h"

class CBlitType;
class CFile;
class CFrame;
class CFrameInterface;
class CSequence;

// Build-option bits of a sequence's flag word.
enum : uint32_t {
    kSeqCenterHotSpot       = 0x01,
    kSeqBlendedWithBlack    = 0x02,
    kSeqCropColor0          = 0x04,
    kSeqUse8BitAlpha        = 0x08,
    kSeqRunLengthEncode     = 0x10,
    kSeqDoDither            = 0x20,
    kSeqLossLess            = 0x40,
    kSeqDefaultFlags        = 0x37                      // what a read sequence starts from
};

typedef void (*CSequenceRebuildCallBack)(CSequence* sequence);

class CSequence : public CObject {
    DECLARE_CLASS_INFO(CSequence)
public:
                            CSequence();
                            ~CSequence() override;      // frees the frames

    // Hooks of the sequence list: items are "-" folders, built data "SEQUENCE" or "seq".."seq32".
    static const char*      GetSourceDataFileMask()     { return ""; }
    static const char*      GetNativeDataFileMask();    // null for a depth without a native form
    static int              CountSourceFilesOrFolders() { return 1; }

    // Object hooks
    void                    ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;
    void                    WriteCustomPropertiesBin(CObjectStream* stream) const override;   // bounds, then frames
    bool                    ReadCustomPropertiesBin(CObjectStream* stream) override;          // false: all frames freed
    void                    ResetToDefault() override;  // quietly: no rebuild; the frames stay
    void                    Copy(const CObject* source) override;   // the settings; the frames stay
    uint32_t                GetMemorySize() const override;

    // Building and the cache (SequenceCache.cpp)
    virtual bool            LoadFromImagesAndSaveNative(const char* folder, const char* name, CFrameFilter* filter);
    virtual bool            Load(const char*, const char*)  { return false; }   // loading is LoadIfFailBuildNative
    bool                    LoadIfFailBuildNative(const char* folder, const char* name, CFrameFilter* filter);
    static bool             NeedRebuild(const char* folder, const char* name, CFrameFilter* filter);
    void                    ReadPropertiesFile(const char* folder, const char* name);
    static CFrameFilter*    GetDefaultFilter();         // 3, 6, 7, 11, 8
    CFrameFilter*           SetFilterFromFlags(CFrameFilter* filter);  // null: a fresh default chain
    virtual bool            SaveACompressedSequence(const char* folder, const char* name, uint32_t quality,
                                                    bool lossless, bool wasRLE);
    bool                    SaveCompressedSequenceToOpenFile(CFile* file, uint32_t quality, bool lossless, bool wasRLE);
    virtual bool            LoadACompressedSequence(const char* folder, const char* name);
    bool                    LoadCompressedSequenceFromOpenFile(CFile* file);   // false: text damaged; no frames
    void                    BecomeCachedForm(const char* folder, const char* name, uint32_t quality, bool lossless,
                                             bool wasRLE);
    virtual CSequenceRebuildCallBack GetDeleteAndRebuildCallBack() const;
    bool                    Save(const char* path) const;   // binary object data; false when not opened
    // What an export to a movie came to.
    enum CAVIExport : uint32_t {
        kAVIWritten = 0,                                // the pictures and the movie are in the folder
        kAVINoFrames,                                   // no frame with pixels: nothing to export
        kAVINoSourceFolder,                             // not read from a folder of images: no place to put it
        kAVINotWritten,                                 // the folder refused a file: nothing of it is left there
    };
    // The frames as numbered ".BMP" pictures of the bounds' size on the
    // background colour, and an uncompressed movie of them, under
    // "AVIs/<folder>/-<name>/" of the working folder (SequenceAVI.cpp).
    // outputFolder, when given, receives that folder once it is known.
    virtual CAVIExport      SaveToAVI(CJString* outputFolder = nullptr);
    static void             SetAVIBackgroundColor(const CColor& colour);
    static CColor           s_AVIBackgroundColor;       // opaque black at start

    // Frames
    virtual CFrame*         GetpFrame(uint32_t i);      // null past the end or for a frame that failed
    virtual const CFrame*   GetpFrame(uint32_t i) const;
    virtual CFrame*         GetpFrameAmbientAnimation();    // the frame a looping animation shows now
    virtual CFrame*         GetpFrameFloat(float position); // 0 .. 1; outside gives the last frame
    virtual uint32_t        GetTotalFrames() const      { return m_ArrayCount; }
    virtual uint32_t        GetFrameIndex(const CFrameInterface* frame) const;     // 0 when absent
    void                    AddFrame(CFrame* frame, bool cropColor0 = false, bool centerHotSpot = false);  // owned
    void                    Initialize(const CFrameInterface* strip, uint32_t count, uint32_t cropColor0,
                                       uint32_t centerHotSpot);     // equal frames cut from a strip
    void                    RLEColor0();                // run-length encodes every frame
    void                    FreeFrames();

    // Timing
    virtual float           GetFPS() const;             // frames per second over use every
    void                    SetFPS(float rate)          { m_FramesPerSecond = rate; }
    float                   GetStoredFPS() const        { return m_FramesPerSecond; }
    uint32_t                GetUseEveryXFrames() const  { return m_UseEvery; }
    void                    CopyFrameRateInfo(const CSequence* other);
    virtual void            RecalculateAndSetFPS()      {}
    virtual float           GetAllowedToInterruptTimePercent() { return 0.0f; }
    virtual float           GetQuickRePlayTimePercent() { return 0.0f; }
    virtual void            SetGlobalRenderingContext() {}

    // Hot spot, offsets and bounds
    virtual void            OffsetHotSpot(int dx, int dy);
    int                     SetXOffset(int x);
    int                     SetYOffset(int y);
    virtual void            PostLoadCleanUp();          // offsets once, then bounds
    virtual void            GetBoundingRect(CRect* out) const;
    virtual void            RecalculateBounds();

    // Settings
    CBlitType*              GetBlitType() const;        // null for an index outside the blit-type list
    uint32_t                GetBlitTypeIndex() const    { return m_BlitType; }
    uint32_t                GetFlags() const            { return m_Flags; }
    int                     GetXOffset() const          { return m_XOffset; }
    int                     GetYOffset() const          { return m_YOffset; }
    uint32_t                GetJPEGQuality() const      { return m_JPEGQuality; }
    bool                    GetAlwaysIncludeLastFrame() const { return m_AlwaysIncludeLastFrame; }
    void                    SetAlwaysIncludeLastFrame(bool on) { m_AlwaysIncludeLastFrame = on; }

    // Editor setters: an unchanged value does nothing, a change saves and rebuilds.
    unsigned int            EditorSetBlitType(unsigned int index);
    unsigned int            EditorSetUseEveryXFrames(unsigned int every);
    unsigned int            EditorSetQuality(unsigned int quality);
    unsigned int            EditorSetCenterHotSpot(unsigned int on)     { return SetFlagAndRebuild(kSeqCenterHotSpot, on); }
    unsigned int            EditorSetBlendedWithBlack(unsigned int on)  { return SetFlagAndRebuild(kSeqBlendedWithBlack, on); }
    unsigned int            EditorSetCropColor0(unsigned int on)        { return SetFlagAndRebuild(kSeqCropColor0, on); }
    unsigned int            EditorSetUse8BitAlpha(unsigned int on)      { return SetFlagAndRebuild(kSeqUse8BitAlpha, on); }
    unsigned int            EditorSetRunLengthEncode(unsigned int on)   { return SetFlagAndRebuild(kSeqRunLengthEncode, on); }
    unsigned int            EditorSetDoDither(unsigned int on)          { return SetFlagAndRebuild(kSeqDoDither, on); }
    unsigned int            EditorSetLossLess(unsigned int on)          { return SetFlagAndRebuild(kSeqLossLess, on); }

    static uint32_t         s_LoadingInProgress;        // nonzero while settings are read or reset: no rebuilds

private:
    unsigned int            SetFlagAndRebuild(uint32_t bit, unsigned int on);
    void                    Rebuild();
    bool                    ReadFramesBin(CObjectStream* stream);
    void                    SetFrameArray(CFrame** frames, uint32_t count);     // owned; the old one freed

    CFrame**                m_ppFrames;                 // owned, as are the frames; entries may be null
    int32_t                 m_BoundsLeft;
    int32_t                 m_BoundsTop;
    int32_t                 m_BoundsRight;
    int32_t                 m_BoundsBottom;
    unsigned int            m_Flags;
    unsigned int            m_BlitType;                 // -1 until the settings are first read
    float                   m_FramesPerSecond;
    unsigned int            m_FrameCount;               // binary data's count; follows m_ArrayCount
    unsigned int            m_UseEvery;
    bool                    m_AlwaysIncludeLastFrame;
    int                     m_XOffset;
    int                     m_YOffset;
    unsigned int            m_JPEGQuality;
    uint32_t                m_ArrayCount;               // entries of m_ppFrames
};

// Raises the class-wide loading flag for a scope, restoring what it was.
class CSequenceLoadingScope {
public:
                            CSequenceLoadingScope() : m_Saved(CSequence::s_LoadingInProgress) { CSequence::s_LoadingInProgress = 1; }
                            ~CSequenceLoadingScope()    { CSequence::s_LoadingInProgress = m_Saved; }

private:
    uint32_t                m_Saved;
};

CFrame**                    NewFrames(uint32_t count);  // count null entries
// The frame a looping animation shows now; only the phase's low 15 bits count. 0 for no frames.
uint32_t                    GetAmbientAnimationFrameIndexX(float fps, uint32_t frameCount, uint32_t phase);
void                        GetCompressedPathAndName(CJString* out, const char* folder, const char* name);
void                        SimpleSequenceDeleteAndRebuild(CSequence* sequence);
// An uncompressed RIFF AVI of plain 24-bit pictures of one size at a whole
// number of frames a second (0 counts as 1); false when nothing was written.
bool                        WriteUncompressedAVI(const char* path, const CFrame* const* pictures, uint32_t count,
                                                 uint32_t framesPerSecond);

// Where one frame lies in a cache's packed image.
class CFrameInfo : public CObject {
    DECLARE_CLASS_INFO(CFrameInfo)
public:
                            CFrameInfo()                { InitProperties(); }
                            ~CFrameInfo() override      { FreeProperties(); }

    int32_t                 m_Left;                     // "Left"; right and bottom exclusive
    int32_t                 m_Top;                      // "Top"
    int32_t                 m_Right;                    // "Right"
    int32_t                 m_Bottom;                   // "Bottom"
    int                     m_UpperLeftXOffset;         // "UpperLeftXOffset"
    int                     m_UpperLeftYOffset;         // "UpperLeftYOffset"
};

// The index written beside a sequence in its cache: one entry per frame (null
// for a missing frame) and the settings the frames were built with.
class CSequenceFrameInfoList : public CObject {
    DECLARE_CLASS_INFO(CSequenceFrameInfoList)
public:
                            CSequenceFrameInfoList()    { InitProperties(); }
                            ~CSequenceFrameInfoList() override;     // the entries too

    void                    WriteCustomPropertiesAscii(CObjectStream* stream) const override;   // "Frame Info" lines
    void                    ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;
    void                    ResetToDefault() override;  // no entries

    CArrayPOD<CFrameInfo*>  m_ChildList;                // "Frame Infos"; owned
    bool                    m_WasRLE;                   // "WasRLE"
    unsigned int            m_Flags;                    // "Flags"
    unsigned int            m_BlitType;                 // "BlitType"
    float                   m_FPS;                      // "FPS"
};

// The named list of every sequence; each item is a "-" folder with its images
// and "Properties.txt", or, without sources, a built ".Sequence" file.
class CSequenceList : public CObjectArrayTemplate<CSequence, CSequence> {
public:
                            CSequenceList() : m_StartingFilterSet(0) {}

    using CObjectArrayTemplate<CSequence, CSequence>::Load;
    using CObjectArrayTemplate<CSequence, CSequence>::Add;
    CSequence*              Load(const char* folder, const char* name, CSequence** slot) override;  // never null
    int                     Add(const CJString& name) override;    // a default sequence; its folder made
    CImageBrowserItemBridgeFactory GetImageBrowserBridgeFactory() override;   // a sequence browser item
    void                    SetStartingFrameFilter(const CFrameFilter* filter);    // a copy
    void                    GetStartingFrameFilter(CFrameFilter* out);     // a copy; the sequence default first time

    // Code-made sequences, as the overlay blitter's tests use them.
    uint32_t                Add(CSequence* sequence);   // owned; named by its index
    uint32_t                GetCount() const            { return GetNumItems(); }
    void                    DeleteAll()                 { FreeList(); }

private:
    CFrameFilter            m_StartingFilter;
    int32_t                 m_StartingFilterSet;
};

extern CSequenceList        DefaultSequenceList;        // "Sequences" under "Resources"
