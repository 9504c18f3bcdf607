/*
 * Implements CSequence, an animation held as an owned array of CFrame pointers, together with its
 * reflected properties, binary frame format, bounds and hot-spot offsets, and CSequenceList, which
 * loads sequences from folders and keeps a starting frame filter. m_ArrayCount is the number of
 * allocated frame slots. m_FrameCount is the count the property system streams; before
 * ReadFramesBin it holds the count read from the file. Offsets move every frame's upper-left
 * offset, and bounds are recomputed after frames or offsets change. Editor setters store a changed
 * value and then rebuild through the delete-and-rebuild callback.
 */
#include "framework/Sequence.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "foundation/PerformanceMonitor.h"
#include "foundation/Platform.h"
#include "framework/EngineMessages.h"
#include "framework/SequenceBrowserItem.h"
#include "objects/GamePlugIn.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectStream.h"

// The overlay blit finds its mask and overlay sequences here by index.
CSequenceList DefaultSequenceList;
uint32_t CSequence::s_LoadingInProgress = 0;

// Times ReadCustomPropertiesBin, with recursion allowed.
static CPerformanceMonitor Sequence_ReadCustomPropBin_PMonInstance("CSequence_ReadCustomPropBin", kPMonRecursive,
                                                                   1000.0f);

namespace {

// Save uses these flags so that missing folders are created.
enum : uint32_t { kSaveBinFlags = kFileWrite | kFileCreate | kFileCreateFolders };

// The blit types are registered on first use, so that a setting read before
// the screen exists still finds its entry by name.
CVirtualArray* GetSequenceBlitTypeList() {
    RegisterAllBlitters();
    return CBlitTypeList::Instance();
}

// The image filters reach a sequence's frames through this (subtracting a sequence).
uint32_t SequenceFrameCount(const CSequence* sequence) {
    return sequence->GetTotalFrames();
}

CFrame* SequenceFrame(CSequence* sequence, uint32_t index) {
    return sequence->GetpFrame(index);
}

// Gives the image filters a frame count and frame lookup for a sequence without their depending on
// CSequence.
const CSequenceFrameAccess s_SequenceFrameAccess = { &SequenceFrameCount, &SequenceFrame };
CKickStart s_InstallSequenceFrameAccess([] { SetSequenceFrameAccess(&s_SequenceFrameAccess); });

} // namespace

// ---------------------------------------------------------------------------
// CSequence

DEFINE_CLASS_INFO(CSequence, CObject, 120.0f, false)
void CSequence::AddProperties() {
    typedef CTemplateValueProperty<float> CFloat;
    // The unnamed, non-editable count is streamed with the object; ReadFramesBin takes it as the
    // number of binary entries that follow.
    AddProperty2(new CUintProperty("", offsetof(CSequence, m_FrameCount), sizeof(unsigned int), nullptr,
                                   CProperty::kNotEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    // The stored rate is per source frame; GetFPS divides it by Use Every.
    AddProperty2(new CFloat("Image/Frames Per Second", offsetof(CSequence, m_FramesPerSecond), sizeof(float), nullptr,
                            CProperty::kEditable, 15.0f, nullptr, 0.0f, 0.0f, 1.0f), __FILE__, __LINE__);
    // The blit type is stored as an index into the blit type list; a change goes through
    // EditorSetBlitType, which rebuilds.
    AddProperty2(new CListProperty("Render/Blit Type", offsetof(CSequence, m_BlitType), sizeof(unsigned int), nullptr,
                                   GetSequenceBlitTypeList(), CProperty::kEditable, "Transparent Mask",
                                   static_cast<CListPropertyABC::CSetter>(&CSequence::EditorSetBlitType), false),
                 __FILE__, __LINE__);
    // The setters shift the frames; the property does not just store the value.
    AddProperty2(new CIntProperty("Render/X Offset", offsetof(CSequence, m_XOffset), sizeof(int), nullptr,
                                  CProperty::kEditable, 0, static_cast<CIntProperty::CSetter>(&CSequence::SetXOffset),
                                  0, 0), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Render/Y Offset", offsetof(CSequence, m_YOffset), sizeof(int), nullptr,
                                  CProperty::kEditable, 0, static_cast<CIntProperty::CSetter>(&CSequence::SetYOffset),
                                  0, 0), __FILE__, __LINE__);
    // Values are limited to 1 through 99999.
    AddProperty2(new CUintProperty("Image/Use Every", "Frames", offsetof(CSequence, m_UseEvery), sizeof(unsigned int),
                                   nullptr, CProperty::kEditable, 1,
                                   static_cast<CUintProperty::CSetter>(&CSequence::EditorSetUseEveryXFrames), 1, 99999),
                 __FILE__, __LINE__);
    GetLastProperty()->SetDescription(
        "This allows frames to be skipped.  A value of 1 means to use every frame.  A vale of 2 means to use every "
        "other frame.  A value of 3 would use every third frame.");
    AddProperty2(new CBoolProperty("Image/Always Include Last Frame", offsetof(CSequence, m_AlwaysIncludeLastFrame),
                                   sizeof(bool), nullptr, CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
    GetLastProperty()->SetDescription(
        "Only relevant when frame skipping is used such as \"Use Every 2 frames\".  Checking this box will grantee "
        "the last frame will never be skipped.  This can be important for animation which stop on the last frame "
        "such as death.  This should NOT be used for looping sequences such as walk.\n\nChange does not take effect "
        "until data is reloaded");
    // Each entry becomes a bit property on the shared m_Flags word, with its default and its
    // rebuilding setter.
    struct CBit { const char* name; uint32_t bit; bool on; CBitProperty::CSetter setter; };
    const CBit bits[] = {
        { "Image/Center Hot Spot", kSeqCenterHotSpot, true,
          static_cast<CBitProperty::CSetter>(&CSequence::EditorSetCenterHotSpot) },
        { "Image/Blended With Black", kSeqBlendedWithBlack, true,
          static_cast<CBitProperty::CSetter>(&CSequence::EditorSetBlendedWithBlack) },
        { "Load/Crop Clor 0", kSeqCropColor0, true, static_cast<CBitProperty::CSetter>(&CSequence::EditorSetCropColor0) },
        { "Load/Use 8 Bit Alpha", kSeqUse8BitAlpha, false,
          static_cast<CBitProperty::CSetter>(&CSequence::EditorSetUse8BitAlpha) },
        { "Load/Run Length Encode", kSeqRunLengthEncode, true,
          static_cast<CBitProperty::CSetter>(&CSequence::EditorSetRunLengthEncode) },
        { "Image/Do Dither", kSeqDoDither, true, static_cast<CBitProperty::CSetter>(&CSequence::EditorSetDoDither) },
        { "Image/Loss Less 2", kSeqLossLess, false, static_cast<CBitProperty::CSetter>(&CSequence::EditorSetLossLess) },
    };
    for (const CBit& bit : bits)
        AddProperty2(new CBitProperty(bit.name, offsetof(CSequence, m_Flags), sizeof(unsigned int), nullptr, bit.bit,
                                      CProperty::kEditable, bit.on, bit.setter), __FILE__, __LINE__);
    // After the loop the last property is the final bit, so this description belongs to
    // "Image/Loss Less 2".
    GetLastProperty()->SetDescription(
        "This controls if the image is saved with lossy or loss less   compression.  Lossy compression makes a lower "
        "quality image   and a smaller file size, Loss Less is perfect quality but a   larger file size.");
    AddProperty2(new CUintProperty("Image/JPEG Quality 2", offsetof(CSequence, m_JPEGQuality), sizeof(unsigned int),
                                   nullptr, CProperty::kEditable, 80,
                                   static_cast<CUintProperty::CSetter>(&CSequence::EditorSetQuality), 0, 100),
                 __FILE__, __LINE__);
    GetLastProperty()->SetDescription(
        "This controls the quality of the lossy compression.  A higher number makes a higher quality image with a "
        "larger file size.  A lower number will make a lower quality image with a smaller file size.");
    // Names no longer in use are registered with the class info as deleted.
    static const char* const deleted[] = { "Loss Less", "JPEG Quality", "Quality", "Quality2", "Dither", "Fixed Width" };
    for (const char* name : deleted)
        SGetClassInfo()->AddDeletedPropertyName(name);
}

// The bounds start inverted (left above right), as in RecalculateBounds, so the first frame sets
// them.
CSequence::CSequence()
    : m_ppFrames(nullptr), m_BoundsLeft(99999), m_BoundsTop(999999), m_BoundsRight(-999999),
      m_BoundsBottom(-999999), m_ArrayCount(0) {
    InitProperties();
    // These assignments come after InitProperties, so they override the property defaults: only
    // the centre-hot-spot bit stays set.
    m_Flags = kSeqCenterHotSpot;
    // No valid index, so GetBlitType returns null until a type is chosen.
    m_BlitType = 0xFFFFFFFFu;
    m_XOffset = 0;
    m_YOffset = 0;
    m_FrameCount = 0;
}

// The frames are deleted before the properties are freed.
CSequence::~CSequence() {
    FreeFrames();
    FreeProperties();
}

// A compressed build uses one mask; otherwise the mask follows the default bit depth, and an
// unsupported depth gives null.
const char* CSequence::GetNativeDataFileMask() {
    if (CFrame::GetDoCompression())
        return "SEQUENCE";
    switch (CFrame::GetDefaultGraphicBitDepth()) {
    case 8:     return "seq";
    case 16:    return "seq16";
    case 24:    return "seq24";
    case 32:    return "seq32";
    default:    return nullptr;
    }
}

CFrame** NewFrames(uint32_t count) {
    // A count of 0 gives null; otherwise every slot starts null.
    return count ? new CFrame*[count]() : nullptr;
}

// Takes ownership of frames, after deleting the current ones.
void CSequence::SetFrameArray(CFrame** frames, uint32_t count) {
    FreeFrames();
    m_ppFrames = frames;
    m_ArrayCount = count;
    m_FrameCount = count;
}

// Deletes each frame and then the array, and leaves both counts at zero.
void CSequence::FreeFrames() {
    for (uint32_t i = 0; i < m_ArrayCount; ++i)
        delete m_ppFrames[i];
    delete[] m_ppFrames;
    m_ppFrames = nullptr;
    m_ArrayCount = 0;
    m_FrameCount = 0;
}

// An out-of-range index gives null, as does an empty slot.
CFrame* CSequence::GetpFrame(uint32_t i) {
    return i < m_ArrayCount ? m_ppFrames[i] : nullptr;
}

const CFrame* CSequence::GetpFrame(uint32_t i) const {
    return i < m_ArrayCount ? m_ppFrames[i] : nullptr;
}

uint32_t GetAmbientAnimationFrameIndexX(float fps, uint32_t frameCount, uint32_t phase) {
    if (!frameCount)
        return 0;
    // Only the low 15 bits of phase are used, so phases spread start times by less than 33
    // seconds.
    const uint32_t t = GetSystemTickCountSafeForFPS() + (phase & 0x7FFF);
    // Ticks are taken as milliseconds: 2000 ms at 15 fps gives 30.0, which rounds to 30, and with
    // 8 frames 30 % 8 = 6.
    const float x = float(t) * fps * 0.001f;
    const int32_t rounded = int32_t(x < 0.0f ? x - 0.5f : x + 0.5f);
    return uint32_t(rounded) % frameCount;
}

CFrame* CSequence::GetpFrameAmbientAnimation() {
    return GetpFrame(GetAmbientAnimationFrameIndexX(GetFPS(), m_ArrayCount, 0));
}

// With 8 frames, 0.5 gives 4.0 and frame 4, and 1.0 gives 8, which is out of range, so frame 7.
// With no frames, m_ArrayCount - 1 wraps and GetpFrame returns null.
CFrame* CSequence::GetpFrameFloat(float position) {
    // Outside 0 .. 1 (far outside, or not a number) the last frame, without
    // turning a value past any integer's range into one.
    const float scaled = float(m_ArrayCount) * position;
    const uint32_t i = scaled > -1.0f && scaled < float(m_ArrayCount) ? uint32_t(int32_t(scaled)) : m_ArrayCount - 1;
    return GetpFrame(i);
}

// 0 is returned both for frame 0 and when the frame is not found.
uint32_t CSequence::GetFrameIndex(const CFrameInterface* frame) const {
    for (uint32_t i = 0; i < m_ArrayCount; ++i)
        if (m_ppFrames[i] && static_cast<const CFrameInterface*>(m_ppFrames[i]) == frame)
            return i;
    return 0;
}

CBlitType* CSequence::GetBlitType() const {
    const CBlitTypeList* list = CBlitTypeList::Instance();
    // An index past the list, such as the constructor's 0xFFFFFFFF, gives null.
    return m_BlitType < list->GetNumItems() ? list->GetBlitType(m_BlitType) : nullptr;
}

float CSequence::GetFPS() const {
    // Use Every 0 counts as 1: 30 fps using every 2nd frame gives 15.
    return m_FramesPerSecond / float(m_UseEvery ? m_UseEvery : 1);
}

void CSequence::CopyFrameRateInfo(const CSequence* other) {
    m_FramesPerSecond = other->m_FramesPerSecond;
    m_UseEvery = other->m_UseEvery;
    m_AlwaysIncludeLastFrame = other->m_AlwaysIncludeLastFrame;
}

// Moving the hot spot by (dx, dy) moves each frame's upper-left offset the opposite way.
void CSequence::OffsetHotSpot(int dx, int dy) {
    if (!dx && !dy)
        return;
    for (uint32_t i = 0; i < m_ArrayCount; ++i)
        if (m_ppFrames[i])
            m_ppFrames[i]->AddToUpperLeftOffset(-dx, -dy);
}

int CSequence::SetXOffset(int x) {
    // The old offset is undone before the new one is applied, so changes never accumulate: from 5
    // to 8 the frames move by 3 in all.
    OffsetHotSpot(-m_XOffset, -m_YOffset);
    m_XOffset = x;
    OffsetHotSpot(m_XOffset, m_YOffset);
    RecalculateBounds();
    CChangedAntiAliasingMessage message;
    CGamePlugInManager::Instance()->HandleMessage(&message);
    return x;
}

int CSequence::SetYOffset(int y) {
    OffsetHotSpot(-m_XOffset, -m_YOffset);
    m_YOffset = y;
    OffsetHotSpot(m_XOffset, m_YOffset);
    RecalculateBounds();
    CChangedAntiAliasingMessage message;
    CGamePlugInManager::Instance()->HandleMessage(&message);
    return y;
}

// Applies the stored offsets to freshly loaded frames; it must run once per load, or the offset is
// applied twice.
void CSequence::PostLoadCleanUp() {
    OffsetHotSpot(m_XOffset, m_YOffset);
    RecalculateBounds();
}

void CSequence::GetBoundingRect(CRect* out) const {
    out->left = m_BoundsLeft;
    out->top = m_BoundsTop;
    out->right = m_BoundsRight;
    out->bottom = m_BoundsBottom;
}

// With no frames the bounds stay inverted.
void CSequence::RecalculateBounds() {
    m_BoundsLeft = 99999;
    m_BoundsTop = 999999;
    m_BoundsRight = -999999;
    m_BoundsBottom = -999999;
    for (uint32_t i = 0; i < m_ArrayCount; ++i) {
        if (!m_ppFrames[i])
            continue;
        CRect rect;
        m_ppFrames[i]->GetClippingRect(&rect);
        if (rect.left < m_BoundsLeft)
            m_BoundsLeft = rect.left;
        if (rect.top < m_BoundsTop)
            m_BoundsTop = rect.top;
        if (rect.right > m_BoundsRight)
            m_BoundsRight = rect.right;
        if (rect.bottom > m_BoundsBottom)
            m_BoundsBottom = rect.bottom;
    }
}

// Filters run before the frame is appended. The array is reallocated and copied on every call, and
// a null frame still takes a slot.
void CSequence::AddFrame(CFrame* frame, bool cropColor0, bool centerHotSpot) {
    if (frame && centerHotSpot) {
        CFilterCenterHotSpot centre;
        centre.ProcessFrame(frame, nullptr);
    }
    if (frame && cropColor0) {
        CFilterCropColor0 crop;
        crop.ProcessFrame(frame, nullptr);
    }
    CFrame** grown = NewFrames(m_ArrayCount + 1);
    for (uint32_t i = 0; i < m_ArrayCount; ++i)
        grown[i] = m_ppFrames[i];
    grown[m_ArrayCount] = frame;
    delete[] m_ppFrames;
    m_ppFrames = grown;
    ++m_ArrayCount;
    m_FrameCount = m_ArrayCount;
    RecalculateBounds();
}

void CSequence::Initialize(const CFrameInterface* strip, uint32_t count, uint32_t cropColor0, uint32_t centerHotSpot) {
    FreeFrames();
    // A count of 0 is taken as 1. Frames are equal-width slices: a 100-wide strip in 3 gives 33
    // each and leaves the last column unused.
    if (!count)
        count = 1;
    const uint32_t width = strip->GetWidth() / count;
    const uint32_t height = strip->GetHeight();
    for (uint32_t i = 0; i < count; ++i) {
        CFrame* frame = new CFrame;
        // Rectangles are relative to the strip's hot spot.
        CRect rect(int32_t(i * width), 0, int32_t((i + 1) * width), int32_t(height));
        rect.OffsetRect(strip->GetUpperLeftOffsetX(), strip->GetUpperLeftOffsetY());
        frame->Initialize(strip, &rect);
        AddFrame(frame, cropColor0 != 0, centerHotSpot != 0);
    }
    // The offsets are applied once, after all frames are in place.
    PostLoadCleanUp();
}

void CSequence::RLEColor0() {
    for (uint32_t i = 0; i < m_ArrayCount; ++i) {
        if (!m_ppFrames[i])
            continue;
        CFrameFilter chain;
        chain.Add(CFrameFilter::kRLE);
        chain.Filter(m_ppFrames[i]);
    }
}

// The name is matched ignoring case; a nonzero value selects the black-bias blit type, and other
// names go to the base class.
void CSequence::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) {
    if (name && !strcasecmp(name, "Load Black Bias")) {
        if (value && strtol(value, nullptr, 10) != 0) {
            // Registers the blitters before Find runs.
            GetSequenceBlitTypeList();
            const int found = CBlitTypeList::Instance()->Find(static_cast<CBlitType*>(&BlackBiasBlit));
            if (found >= 0)
                m_BlitType = unsigned(found);
        }
        return;
    }
    CObject::ReadCustomPropertyAscii(name, value, stream);
}

// Writes four int32 bounds, then for each counted entry a presence byte and, when it is 1, the
// frame. Frames with zero width or height, and slots past the array, are written as absent.
void CSequence::WriteCustomPropertiesBin(CObjectStream* stream) const {
    const int32_t bounds[4] = { m_BoundsLeft, m_BoundsTop, m_BoundsRight, m_BoundsBottom };
    stream->Write(bounds, sizeof(bounds));
    for (uint32_t i = 0; i < m_FrameCount; ++i) {
        const CFrame* frame = i < m_ArrayCount ? m_ppFrames[i] : nullptr;
        const uint8_t present = frame && frame->GetWidth() && frame->GetHeight() ? 1 : 0;
        stream->Write(&present, 1);
        if (present)
            frame->Save(stream);
    }
}

bool CSequence::ReadCustomPropertiesBin(CObjectStream* stream) {
    CMonitorScope monitor(Sequence_ReadCustomPropBin_PMonInstance);
    return ReadFramesBin(stream);
}

bool CSequence::ReadFramesBin(CObjectStream* stream) {
    // The count must be taken before FreeFrames sets m_FrameCount to zero.
    const uint32_t count = m_FrameCount;
    FreeFrames();
    int32_t bounds[4];
    if (stream->Read(bounds, sizeof(bounds)) != sizeof(bounds))
        return false;
    // Every entry takes at least its presence byte: a larger count is damage,
    // refused before anything that size is allocated.
    if (count > stream->GetBytesLeft())
        return false;
    m_BoundsLeft = bounds[0];
    m_BoundsTop = bounds[1];
    m_BoundsRight = bounds[2];
    m_BoundsBottom = bounds[3];
    // Sets both counts to count; slots stay null until their frames load, and absent entries stay
    // null.
    SetFrameArray(NewFrames(count), count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t present = 0;
        if (stream->Read(&present, 1) != 1) {
            // Any failed read frees every frame loaded so far and leaves the counts at zero.
            FreeFrames();
            return false;
        }
        if (!present)
            continue;
        CFrame* frame = new CFrame;
        if (!frame->Load(stream)) {
            delete frame;
            FreeFrames();
            return false;
        }
        m_ppFrames[i] = frame;
    }
    return true;
}

// Resetting the properties can change m_FrameCount, so it is resynced to the array actually held.
void CSequence::ResetToDefault() {
    CSequenceLoadingScope loading;
    CObject::ResetToDefault();
    m_FrameCount = m_ArrayCount;
}

// The copied count can differ from this object's array, so it is resynced too.
void CSequence::Copy(const CObject* source) {
    CObject::Copy(source);
    m_FrameCount = m_ArrayCount;
}

uint32_t CSequence::GetMemorySize() const {
    // Counts the object, the pointer array and each frame's own reported size.
    uint32_t size = uint32_t(sizeof(CSequence)) + m_ArrayCount * uint32_t(sizeof(CFrame*));
    for (uint32_t i = 0; i < m_ArrayCount; ++i)
        if (m_ppFrames[i])
            size += m_ppFrames[i]->GetMemorySize();
    return size;
}

// Writes the binary form; the result of Close is returned, so a failed flush reports false.
bool CSequence::Save(const char* path) const {
    CObjectStream stream;
    if (!stream.Open(path, kSaveBinFlags, CObjectStream::kReferencesOff))
        return false;
    WriteBin(&stream);
    return stream.Close();
}

// ---------------------------------------------------------------------------
// Editor setters

CSequenceRebuildCallBack CSequence::GetDeleteAndRebuildCallBack() const {
    return &SimpleSequenceDeleteAndRebuild;
}

void CSequence::Rebuild() {
    // Nothing happens when no callback is set.
    if (CSequenceRebuildCallBack callback = GetDeleteAndRebuildCallBack())
        callback(this);
}

unsigned int CSequence::EditorSetBlitType(unsigned int index) {
    if (index != m_BlitType) {
        m_BlitType = index;
        Rebuild();
    }
    return index;
}

unsigned int CSequence::EditorSetUseEveryXFrames(unsigned int every) {
    if (every != m_UseEvery) {
        m_UseEvery = every;
        Rebuild();
    }
    return every;
}

unsigned int CSequence::EditorSetQuality(unsigned int quality) {
    if (quality != m_JPEGQuality) {
        m_JPEGQuality = quality;
        Rebuild();
    }
    return quality;
}

// Rebuilds only when the flag word changes, and returns on as given.
unsigned int CSequence::SetFlagAndRebuild(uint32_t bit, unsigned int on) {
    const unsigned int flags = on ? (m_Flags | bit) : (m_Flags & ~bit);
    if (flags != m_Flags) {
        m_Flags = flags;
        Rebuild();
    }
    return on;
}

// ---------------------------------------------------------------------------
// CSequenceList

CSequence* CSequenceList::Load(const char* folder, const char* name, CSequence** slot) {
    CJString path;
    // For example, folder "data" and name "walk" give data/-walk/Properties.txt.
    path.Format("%s/-%s/Properties.txt", folder, name);
    CSequence* sequence = nullptr;
    {
        CSequenceLoadingScope loading;
        CObject* object = CObject::NewAndLoad(&path, 0, true, nullptr, false);
        sequence = TemplateSafeCast<CSequence>(object);
        // A loaded object of another class is deleted, and a blank CSequence takes its place.
        if (object && !sequence)
            delete object;
    }
    if (!sequence)
        sequence = new CSequence;
    // The slot is filled before the frames load, so callers see the sequence during loading.
    if (slot)
        *slot = sequence;
    CFrameFilter filter;
    GetStartingFrameFilter(&filter);
    // A sequence that can be neither read nor built stays listed, without frames.
    sequence->LoadIfFailBuildNative(folder, name, &filter);
    return sequence;
}

void CSequenceList::SetStartingFrameFilter(const CFrameFilter* filter) {
    m_StartingFilter.RemoveAll();
    if (filter)
        filter->Copy(&m_StartingFilter);
    m_StartingFilterSet = 1;
}

void CSequenceList::GetStartingFrameFilter(CFrameFilter* out) {
    // The first request copies CSequence's default filter unless a filter was set already.
    if (!m_StartingFilterSet) {
        m_StartingFilter.RemoveAll();
        CSequence::GetDefaultFilter()->Copy(&m_StartingFilter);
        m_StartingFilterSet = 1;
    }
    out->RemoveAll();
    m_StartingFilter.Copy(out);
}

int CSequenceList::Add(const CJString& name) {
    const int index = CObjectArrayTemplate<CSequence, CSequence>::Add(name);
    // The template saves into an existing folder only; a new item's "-" folder is made here.
    if (index >= 0) {
        CJString path;
        GetPropertyFilePathNameForItem(uint32_t(index), &path);
        GetObject(uint32_t(index))->WriteAscii(path.GetCharPtr(), kFileCreateFolders);
    }
    return index;
}

// The name is the current item count in decimal: with 3 items, "3".
uint32_t CSequenceList::Add(CSequence* sequence) {
    CJString name;
    name.Format("%u", GetNumItems());
    return AddObjectToList(sequence, name.GetCharPtr());
}

CImageBrowserItemBridgeFactory CSequenceList::GetImageBrowserBridgeFactory() {
    return SequenceToImageBrowserBridgeFactory;
}
