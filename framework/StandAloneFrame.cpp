/*
 * Sets up the stand-alone frame's editable properties, turns its option bits into the filter chain
 * an image build runs with, and rebuilds the image when an option changes in the level editor.
 * Every option setter stores its change and calls DeleteAndRebuild. That saves the properties,
 * deletes the cached build file and calls LoadAndBuildIfRequired. This override shapes the chain
 * with MakeBuildFilter and sets the process-wide lossless, quality and RLE fill-size settings
 * around the base build. SetBlackBias, EditorSetBlitType and PostReadCleanUp keep the black-bias
 * flag and the blit-type index in step.
 */
#include "framework/StandAloneFrame.h"

#include <cstddef>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "foundation/File.h"
#include "foundation/JString.h"
#include "foundation/LevelEditorHook.h"
#include "foundation/Platform.h"
#include "images/FrameFilter.h"
#include "images/FrameList.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectSaveHooks.h"

namespace {

// The blit types are registered on first use, so that a setting read before
// the screen exists still finds its entry by name.
CBlitTypeList* BlitTypes() {
    RegisterAllBlitters();
    return CBlitTypeList::Instance();
}

unsigned int BlitTypeIndex(const char* name) {
    // The index found by name is what m_BlitType stores and what GetBlitType looks up again.
    return unsigned(BlitTypes()->FindNoFail(name));
}

} // namespace

void MakeFrameListsOfStandAloneFrames() {
    // Both lists get this class info, so each frame they make is a CStandAloneFrame.
    DefaultFrameList.SetFrameClass(CStandAloneFrame::SGetClassInfo());
    UiTextureFrameList.SetFrameClass(CStandAloneFrame::SGetClassInfo());
}

DEFINE_CLASS_INFO(CStandAloneFrame, CFrame, 9.0f, false)
void CStandAloneFrame::AddProperties() {
    typedef CBitProperty::CSetter CBitSetter;
    // Each row names a bit of m_Options, its default and its setter; a null setter makes the
    // property not editable, as "Change Bit Depth" is.
    struct CBit { const char* name; uint32_t bit; bool on; CBitSetter setter; };
    const CBit leading[] = {
        { "Run Length Encode", kSAFRunLengthEncode, true, static_cast<CBitSetter>(&CStandAloneFrame::SetRLE) },
        { "RLE All Copy", kSAFRLEAllCopy, false, static_cast<CBitSetter>(&CStandAloneFrame::SetRLEAllCopy) },
        { "Crop Color 0", kSAFCropColor0, true, static_cast<CBitSetter>(&CStandAloneFrame::SetCropColor0) },
        { "Do Dither", kSAFDoDither, true, static_cast<CBitSetter>(&CStandAloneFrame::SetDither) },
        { "Change Bit Depth", kSAFChangeBitDepth, true, nullptr },
        { "Loss Less 2", kSAFLossLess, false, static_cast<CBitSetter>(&CStandAloneFrame::SetLossLess) },
    };
    // Properties are added in row order, so each SetDescription below attaches to the property
    // just added.
    for (const CBit& bit : leading) {
        AddProperty2(new CBitProperty(bit.name, offsetof(CStandAloneFrame, m_Options), sizeof(uint32_t), nullptr,
                                      bit.bit, bit.setter ? CProperty::kEditable : CProperty::kNotEditable, bit.on,
                                      bit.setter), __FILE__, __LINE__);
        if (bit.bit == kSAFRunLengthEncode)
            GetLastProperty()->SetDescription(
                "This controls if the image is held in memory in a compressed format.  Images with tanslucency must "
                "be RLE to see the tanslucency.           Images that are designed to wrap (like window background "
                "textures) or that draw directly to the screen (like a load spinner) cannont be RLE encoded.");
        else if (bit.bit == kSAFRLEAllCopy)
            GetLastProperty()->SetDescription(
                "This forces a frame that is RLEed to have no Fills in it.  Fills are   when the same pixel is "
                "repeated many times.  Things like JWindow Skin Alpha channels should set this so that they get the "
                "correct texture.   ");
    }
    // After the loop the last property added is "Loss Less 2", so this description belongs to it.
    GetLastProperty()->SetDescription(
        "This controls if the image is saved with lossy or loss less   compression.  Lossy compression makes a lower "
        "quality image   and a smaller file size, Loss Less is perfect quality but a   larger file size.");
    // Stored in m_Quality with a default of 80 and a range of 0 to 100; edits go through
    // SetQuality, which rebuilds only on a change.
    AddProperty2(new CUintProperty("JPEG Quality 2", offsetof(CStandAloneFrame, m_Quality), sizeof(uint32_t), nullptr,
                                   CProperty::kEditable, 80,
                                   static_cast<CUintProperty::CSetter>(&CStandAloneFrame::SetQuality), 0, 100),
                 __FILE__, __LINE__);
    GetLastProperty()->SetDescription(
        "This controls the quality of the lossy compression.  A higher number makes a higher quality image with a "
        "larger file size.  A lower number will make a lower quality image with a smaller file size.");
    const CBit trailing[] = {
        { "Center Hot Spot", kSAFCenterHotSpot, false, static_cast<CBitSetter>(&CStandAloneFrame::SetCenterHotSpot) },
        { "Blended With Black", kSAFBlendedWithBlack, true,
          static_cast<CBitSetter>(&CStandAloneFrame::SetBlendedWithBlack) },
        { "Load Black Biased", kSAFLoadBlackBiased, false, static_cast<CBitSetter>(&CStandAloneFrame::SetBlackBias) },
    };
    // Every trailing bit is editable, unlike the leading loop, where editability follows whether a
    // setter is given.
    for (const CBit& bit : trailing)
        AddProperty2(new CBitProperty(bit.name, offsetof(CStandAloneFrame, m_Options), sizeof(uint32_t), nullptr,
                                      bit.bit, CProperty::kEditable, bit.on, bit.setter), __FILE__, __LINE__);
    // Stored as an index into the blit-type list, defaulting to "Transparent Mask"; edits go
    // through EditorSetBlitType, which also sets the black-bias flag.
    AddProperty2(new CListProperty("Blit Type", offsetof(CStandAloneFrame, m_BlitType), sizeof(unsigned int), nullptr,
                                   BlitTypes(), CProperty::kEditable, "Transparent Mask",
                                   static_cast<CListPropertyABC::CSetter>(&CStandAloneFrame::EditorSetBlitType),
                                   false),
                 __FILE__, __LINE__);
    // These names go to the class info as deleted property names; none matches a property added
    // above ("Loss Less" and "JPEG Quality" differ from their "2" forms).
    static const char* const deleted[] = { "Loss Less", "JPEG Quality", "Quality", "Image Quality", "Dither",
                                           "Remove Dead Alpha", "Remove Black Blending", "Final Bit Depth" };
    for (const char* name : deleted)
        SGetClassInfo()->AddDeletedPropertyName(name);
}

CStandAloneFrame::CStandAloneFrame() {
    // The defaults are assigned after InitProperties. kSAFDefaultFlags 0x11E is RLE 0x2, depth
    // change 0x4, crop 0x8, dither 0x10 and blended with black 0x100, the same bits the property
    // rows default to on.
    InitProperties();
    m_Options = kSAFDefaultFlags;
    m_Quality = 80;
    m_BlitType = BlitTypeIndex("Transparent Mask");
}

CStandAloneFrame::~CStandAloneFrame() {
    FreeProperties();
}

CBlitType* CStandAloneFrame::GetBlitType() const {
    return BlitTypes()->GetBlitType(m_BlitType);
}

unsigned int CStandAloneFrame::SetOption(uint32_t mask, unsigned int on) {
    // The flag is compared as a bool, so SetRLE(5) with the bit already set returns 5 without a
    // rebuild; the value is returned as given, not as 0 or 1.
    if (GetFlag(mask) == (on != 0))
        return on;
    SetFlag(mask, on != 0);
    // DeleteAndRebuild does nothing outside the level editor, so there the setter only stores the
    // bit.
    DeleteAndRebuild(this);
    return on;
}

unsigned int CStandAloneFrame::SetQuality(unsigned int quality) {
    if (quality != m_Quality) {
        m_Quality = quality;
        DeleteAndRebuild(this);
    }
    return m_Quality;
}

unsigned int CStandAloneFrame::SetBlackBias(unsigned int on) {
    if (GetFlag(kSAFLoadBlackBiased) == (on != 0))
        return on;
    SetFlag(kSAFLoadBlackBiased, on != 0);
    // The flag also chooses the blit type, so clearing it goes back to "Transparent Mask" even if
    // some other type was chosen before black bias.
    m_BlitType = BlitTypeIndex(on ? "Blend Black Bias" : "Transparent Mask");
    DeleteAndRebuild(this);
    return on;
}

unsigned int CStandAloneFrame::EditorSetBlitType(unsigned int index) {
    if (index == m_BlitType)
        return index;
    m_BlitType = index;
    // The flag follows the chosen entry: picking the black-bias blit sets it and any other choice
    // clears it.
    SetFlag(kSAFLoadBlackBiased, BlitTypes()->GetBlitType(index) == &BlackBiasBlit);
    DeleteAndRebuild(this);
    return index;
}

void CStandAloneFrame::PostReadCleanUp(CGenericTypedCObjectPointer* owner) {
    // After the base cleanup, a set black-bias flag overrides whatever blit-type index was read.
    CFrame::PostReadCleanUp(owner);
    // Older files set only the flag.
    if (GetFlag(kSAFLoadBlackBiased))
        m_BlitType = BlitTypeIndex("Blend Black Bias");
}

void CStandAloneFrame::MakeBuildFilter(const CFrameFilter* given, CFrameFilter* out) const {
    // The chain starts as a copy of the given one, or of the image default chain when given is
    // null.
    out->RemoveAll();
    (given ? given : CFrame::GetDefaultFilter())->Copy(out);
    // RLE is taken out here and added back below only when the run-length option is set.
    out->Remove(CFrameFilter::kRLE);
    // The chain holds one depth-change node, dithered or not; a dithered one
    // of the starting chain stays.
    const CFilterChangeBitDepth* depth =
        static_cast<const CFilterChangeBitDepth*>(out->GetpFilter(CFrameFilter::kChangeBitDepth));
    if (depth && !depth->GetDither())
        out->Remove(CFrameFilter::kChangeBitDepth);
    // Black bias wins over blending: with both flags set, kRemoveBlackBlending is added, then
    // removed, and kBlackBias is added.
    if (GetFlag(kSAFBlendedWithBlack))
        out->Add(CFrameFilter::kRemoveBlackBlending);
    else
        out->Remove(CFrameFilter::kRemoveBlackBlending);
    if (GetFlag(kSAFLoadBlackBiased)) {
        out->Remove(CFrameFilter::kRemoveBlackBlending);
        out->Add(CFrameFilter::kBlackBias);
    }
    // With kSAFChangeBitDepth clear, the depth node is left as shaped above.
    if (GetFlag(kSAFChangeBitDepth)) {
        // Undithered after a dithered change is an undithered change: the
        // second finds the image at its depth already.
        if (!GetFlag(kSAFDoDither))
            out->Remove(CFrameFilter::kChangeBitDepth);
        out->Add(GetFlag(kSAFDoDither) ? CFrameFilter::kChangeBitDepthDither : CFrameFilter::kChangeBitDepth);
    }
    if (GetFlag(kSAFRunLengthEncode))
        out->Add(CFrameFilter::kRLE);
    // Hot spot and crop are set both ways, so the starting chain's own setting for them never
    // decides the result.
    if (GetFlag(kSAFCenterHotSpot))
        out->Add(CFrameFilter::kCenterHotSpot);
    else
        out->Remove(CFrameFilter::kCenterHotSpot);
    if (GetFlag(kSAFCropColor0))
        out->Add(CFrameFilter::kCropColor0);
    else
        out->Remove(CFrameFilter::kCropColor0);
}

bool CStandAloneFrame::LoadAndBuildIfRequired(const char* folder, const char* name, CFrameFilter* chain, bool flag,
                                              uint32_t fileFlags) {
    // The chain is built into a local, so the caller's chain is left as it was.
    CFrameFilter local;
    MakeBuildFilter(chain, &local);
    // These are process-wide settings read during the base build, so they are set just before it
    // and reset after it.
    CFrame::SetSingleFrameLossLess(GetFlag(kSAFLossLess));
    CFrame::SetSingleFrameLossyQuality0To100(m_Quality);
    // The current minimum fill size is kept so it can be put back after the build.
    const uint32_t minFill = CFilterRLEColor0::GetMinFillSize();
    // The all-copy fill size applies only when the frame is also run-length encoded.
    if (GetFlag(kSAFRunLengthEncode) && GetFlag(kSAFRLEAllCopy))
        CFilterRLEColor0::SetMinFillSize(kAllCopyMinFillSize);
    const bool result = CFrame::LoadAndBuildIfRequired(folder, name, &local, flag, fileFlags);
    // Whatever is saved to the cache next, outside a build, is lossy at the usual quality.
    CFilterRLEColor0::SetMinFillSize(minFill);
    CFrame::SetSingleFrameLossLess(false);
    CFrame::SetSingleFrameLossyQuality0To100(kCacheLossyQuality);
    return result;
}

void CStandAloneFrame::DeleteAndRebuild(CStandAloneFrame* frame) {
    // One guard for all frames: a setter called while a rebuild is running returns at once instead
    // of starting another rebuild.
    static bool s_Rebuilding = false;
    if (!frame || !LevelEditorIsActive() || s_Rebuilding)
        return;
    CJString path;
    // A frame with no object path is not rebuilt, and the guard stays clear.
    if (!GetObjectPathName(frame, &path) || path.IsEmpty())
        return;
    s_Rebuilding = true;
    SaveObjectProperties(frame);
    CJString folder, file;
    CJString::SplitPathName(path, &folder, &file);
    const uint32_t length = file.GetLen();
    // The search starts at the last character. For "brick.png" the dot at 5 gives the name
    // "brick". A name with no dot, or an empty one, is used whole.
    const int32_t dot = length ? file.FindCharacter('.', length - 1, false) : -1;
    const CJString name = dot == -1 ? file : file.Mid(0, uint32_t(dot));
    CJString stale;
    // The cached build is "<cache folder>/<folder>/-<name>.frm16"; deleting it makes the following
    // load build the image again.
    stale.Format("%s/%s/-%s.frm16", CFile::GetCacheFolderName(), folder.GetCharPtr(), name.GetCharPtr());
    CFile::Delete(stale.GetCharPtr());
    // A null chain makes MakeBuildFilter start from the image default chain; the frame's own
    // options still shape it.
    frame->LoadAndBuildIfRequired(folder.GetCharPtr(), name.GetCharPtr(), nullptr, true, 0);
    // The guard is cleared only after the build returns.
    s_Rebuilding = false;
}
