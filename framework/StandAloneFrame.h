#pragma once
// A single image that carries its own build options: run-length encoding,
// cropping, dithering, depth change, hot-spot centring, black handling,
// lossless or JPEG cache and the blit type it is drawn with. The frame lists
// make their items of this class; each item's options live in its properties
// file, and an option edited while the level editor is open saves that file
// and rebuilds the image at once.

#include <cstdint>

#include "images/Frame.h"

class CBlitType;
class CFrameFilter;

// Option bits of a stand-alone frame's flag word.
enum : uint32_t {
    kSAFLossLess            = 0x001,
    kSAFRunLengthEncode     = 0x002,
    kSAFChangeBitDepth      = 0x004,
    kSAFCropColor0          = 0x008,
    kSAFDoDither            = 0x010,
    kSAFRLEAllCopy          = 0x020,
    kSAFCenterHotSpot       = 0x040,
    kSAFLoadBlackBiased     = 0x080,
    kSAFBlendedWithBlack    = 0x100,
    kSAFDefaultFlags        = 0x11E
};

class CStandAloneFrame : public CFrame {
    DECLARE_CLASS_INFO(CStandAloneFrame)
public:
                            CStandAloneFrame();         // the property defaults
                            ~CStandAloneFrame() override;

    static constexpr uint32_t kAllCopyMinFillSize = 64;     // "RLE All Copy": no fills in practice
    static constexpr uint32_t kCacheLossyQuality  = 65;     // the cache setting outside a build

    bool                    GetFlag(uint32_t mask) const { return (m_Options & mask) != 0; }     // any of them
    void                    SetFlag(uint32_t mask, bool on) { m_Options = on ? (m_Options | mask) : (m_Options & ~mask); }
    uint32_t                GetOptionFlags() const      { return m_Options; }
    uint32_t                GetQuality() const          { return m_Quality; }
    uint32_t                GetBlitTypeIndex() const    { return m_BlitType; }
    CBlitType*              GetBlitType() const;        // the entry of the blit-type list

    // Option setters: an unchanged value does nothing; a change is stored and
    // DeleteAndRebuild runs. Each answers the value.
    unsigned int            SetLossLess(unsigned int on)        { return SetOption(kSAFLossLess, on); }
    unsigned int            SetRLE(unsigned int on)             { return SetOption(kSAFRunLengthEncode, on); }
    unsigned int            SetCropColor0(unsigned int on)      { return SetOption(kSAFCropColor0, on); }
    unsigned int            SetDither(unsigned int on)          { return SetOption(kSAFDoDither, on); }
    unsigned int            SetRLEAllCopy(unsigned int on)      { return SetOption(kSAFRLEAllCopy, on); }
    unsigned int            SetCenterHotSpot(unsigned int on)   { return SetOption(kSAFCenterHotSpot, on); }
    unsigned int            SetBlendedWithBlack(unsigned int on) { return SetOption(kSAFBlendedWithBlack, on); }
    unsigned int            SetQuality(unsigned int quality);   // the stored quality
    unsigned int            SetBlackBias(unsigned int on);      // also "Blend Black Bias" or "Transparent Mask"
    unsigned int            EditorSetBlitType(unsigned int index);  // also "Load Black Biased" for black bias

    // Object and image hooks
    void                    PostReadCleanUp(CGenericTypedCObjectPointer* owner) override;  // black bias gets its blit type
    bool                    LoadAndBuildIfRequired(const char* folder, const char* name, CFrameFilter* chain,
                                                   bool flag, uint32_t fileFlags) override;
    // The chain a build runs with: given (or the image default chain) shaped by the options.
    void                    MakeBuildFilter(const CFrameFilter* given, CFrameFilter* out) const;

    // Saves the frame's options and rebuilds its image, only while the level
    // editor is open and no other rebuild runs.
    static void             DeleteAndRebuild(CStandAloneFrame* frame);

private:
    unsigned int            SetOption(uint32_t mask, unsigned int on);

    uint32_t                m_Options;                  // the option bits above
    uint32_t                m_Quality;                  // "JPEG Quality 2"
    unsigned int            m_BlitType;                 // into the blit-type list
};

// The game's frame lists make their items of this class (set at start-up,
// before the lists are built).
void                        MakeFrameListsOfStandAloneFrames();
