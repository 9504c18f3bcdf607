#pragma once
// The chain of image filters every picture built from a source file passes
// through: a head node followed by filter nodes kept in ascending type order.
// A node owns the rest of the chain behind it.

#include <cstdint>

#include "foundation/MemoryPool.h"
#include "foundation/Point.h"

class CFrameInterface;

class CFrameFilter : public CPooledClassBase {
public:
    enum FilterType : int32_t {
        kNone                   = 0,                    // chain head
        kSubtract               = 1,
        kCenterHotSpot          = 2,
        kRemoveDeadAlpha        = 3,
        kBlackBias              = 4,
        kZeroAlphaOnBlack       = 5,
        kCropColor0             = 6,
        kRemoveBlackBlending    = 7,
        kRLE                    = 8,
        kRLEAlpha8              = 9,
        kCreateBestPalette      = 10,
        kChangeBitDepth         = 11,
        kChangeBitDepthDither   = 12
    };

    explicit                CFrameFilter(FilterType type = kNone);
    virtual                 ~CFrameFilter();            // the rest of the chain too
    virtual CFrameFilter*   Clone() const;              // same class and settings, not linked
    virtual bool            ProcessFrame(CFrameInterface* frame, const CRect* rect);

    bool                    Add(FilterType type);       // false: locked, present, or not made here
    bool                    Add(CFrameFilter* filter);  // owned on success only
    bool                    Remove(FilterType type);    // destroys that one node
    void                    RemoveAll();
    bool                    CheckForFilter(FilterType type) const;  // nodes behind this one
    CFrameFilter*           GetpFilter(FilterType type) const;
    uint32_t                GetPostFilterDepth() const; // the depth node's target, else GetDepthToLoad
    uint32_t                GetDepthToLoad() const;     // the default graphic depth when not set
    void                    SetDepthToLoad(int32_t depth)   { m_DepthToLoad = depth; }
    void                    Copy(CFrameFilter* destination) const;  // clones of the nodes behind this one
    void                    Lock()                      { m_Locked = 1; }
    bool                    Filter(CFrameInterface* frame);          // every node, then compacts
    FilterType              GetType() const             { return m_Type; }
    CFrameFilter*           GetNext() const             { return m_pNext; }
    bool                    MakeShadowOnly(char*, const char*) { return false; }

    static bool             m_DeleteSubFilters;

protected:
    FilterType              m_Type;

private:
    CFrameFilter*           m_pNext;
    int32_t                 m_DepthToLoad;              // <= 0: the default graphic depth
    int32_t                 m_Locked;
};

// Centre the hot spot on the image.
class CFilterCenterHotSpot : public CFrameFilter {
public:
                            CFilterCenterHotSpot() : CFrameFilter(kCenterHotSpot) {}
    CFrameFilter*           Clone() const override      { return new CFilterCenterHotSpot; }
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
};

// Alphas below the threshold (of 255) become 0; 32-bit frames only.
class CFilterRemoveDeadAlpha : public CFrameFilter {
public:
    explicit                CFilterRemoveDeadAlpha(float threshold);
    CFrameFilter*           Clone() const override;
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
    uint32_t                GetThreshold() const        { return m_Threshold; }

private:
    uint32_t                m_Threshold;
};

// Black is transparency: alpha from brightness (or black to colour 0 at 8 bits).
class CFilterBlackBias : public CFrameFilter {
public:
                            CFilterBlackBias() : CFrameFilter(kBlackBias) {}
    CFrameFilter*           Clone() const override      { return new CFilterBlackBias; }
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
};

// Near-black pixels become fully transparent; 32-bit frames only.
class CFilterZeroAlphaOnBlack : public CFrameFilter {
public:
    explicit                CFilterZeroAlphaOnBlack(uint32_t threshold)
                                : CFrameFilter(kZeroAlphaOnBlack), m_Threshold(threshold) {}
    CFrameFilter*           Clone() const override      { return new CFilterZeroAlphaOnBlack(m_Threshold); }
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;

private:
    uint32_t                m_Threshold;
};

// Crops away the transparent border, keeping every visible pixel in place.
class CFilterCropColor0 : public CFrameFilter {
public:
                            CFilterCropColor0() : CFrameFilter(kCropColor0) {}
    CFrameFilter*           Clone() const override      { return new CFilterCropColor0; }
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
};

// Un-premultiplies partly transparent colours; 32-bit frames only.
class CFilterRemoveBlackBlending : public CFrameFilter {
public:
                            CFilterRemoveBlackBlending() : CFrameFilter(kRemoveBlackBlending) {}
    CFrameFilter*           Clone() const override      { return new CFilterRemoveBlackBlending; }
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
};
