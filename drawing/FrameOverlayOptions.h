#pragma once
// Texts and pictures laid over an image: the captions of the splash and slide
// screens and the results of the completed-game screen. A set of overlays is a
// text object file ("FOO"); its texts may hold tokens ("%s[score]") that a
// substitution list replaces before they are drawn.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "foundation/List.h"
#include "foundation/LocalizedText.h"
#include "foundation/Point.h"
#include "objects/Object.h"

class CFont;
class CFrameInterface;
class CFrameOverlayOptions;

// Ordered token and replacement pairs; each pair is applied to the result of the ones before.
class CTextSubstitutionList {
public:
    struct CPair {
        CJString            m_Token;
        CJString            m_Text;
    };

    void                    AddSubstitution(const char* token, CJString text);
    void                    AddSubstitution(const CJString* token, const CJString* text);
    void                    AddSubstitution(CJString token, CJString text);
    void                    AddSubstitution(const char* token, int value);     // "1,234,567"
    void                    AddSubstitution(CJString token, int value);
    CJString                ApplyToString(const CJString& text) const;        // case-sensitive
    uint32_t                GetNumSubstitutions() const { return m_Pairs.GetCount(); }

private:
    CList<CPair>            m_Pairs;
};

CJString    ReplaceTokenInString(const CJString& text, const CJString& token, const CJString& replacement);

// One thing drawn over the image.
class CFrameOverlayOverlay : public CObject {
    DECLARE_CLASS_INFO(CFrameOverlayOverlay)
public:
    struct CDrawParams {
        CFrameInterface*                m_pTarget;
        const CTextSubstitutionList*    m_pSubstitutions;   // may be null
        const CFrameOverlayOptions*     m_pOptions;         // the set being drawn
    };

                            CFrameOverlayOverlay()      { InitProperties(); }
                            ~CFrameOverlayOverlay() override { FreeProperties(); }

    virtual void            Draw(CDrawParams* params) const = 0;
};

// A text wrapped to a width, each wrapped line justified on its own.
class CFrameOverlayTextOverlay : public CFrameOverlayOverlay {
    DECLARE_CLASS_INFO(CFrameOverlayTextOverlay)
public:
                            CFrameOverlayTextOverlay()  { InitProperties(); ResetToDefault(); }
                            ~CFrameOverlayTextOverlay() override { FreeProperties(); }

    void                    Draw(CDrawParams* params) const override;
    CFont*                  GetFont(const CFrameOverlayOptions* options) const;   // its own, else the set's

    CLocalizedStringProperty m_TextString;              // "Text String"
    unsigned int            m_TextFont;                 // "Text Font": 0 means the set's
    CPoint                  m_BoundsLeft;               // "Text Bounds Left"
    unsigned int            m_BoundsWidth;              // "Text Bounds Width"
    unsigned int            m_PixelsBetweenLines;       // "Pixels Between Lines"
    unsigned int            m_Justification;            // "Justification"
};

// A frame of the default frame list drawn with its hot spot at a position.
class CFrameOverlayFrameOverlay : public CFrameOverlayOverlay {
    DECLARE_CLASS_INFO(CFrameOverlayFrameOverlay)
public:
                            CFrameOverlayFrameOverlay() { InitProperties(); ResetToDefault(); }
                            ~CFrameOverlayFrameOverlay() override { FreeProperties(); }

    void                    Draw(CDrawParams* params) const override;

    unsigned int            m_Image;                    // "Image"
    CPoint                  m_Position;                 // "Position"
};

class CFrameOverlayOptions : public CObject {
    DECLARE_CLASS_INFO(CFrameOverlayOptions)
public:
                            CFrameOverlayOptions()      { InitProperties(); ResetToDefault(); }
                            ~CFrameOverlayOptions() override { FreeProperties(); }   // the overlays too

    static const char*      GetSourceDataFileMask()     { return "FOO"; }

    // Every overlay in order; null entries are skipped.
    void                    ApplyToFrame(CFrameInterface* target, CTextSubstitutionList* substitutions) const;
    CFont*                  GetTextFont() const;
    uint32_t                GetNumOverlays() const      { return m_ListOfOverlays.GetCount(); }
    CFrameOverlayOverlay*   GetOverlay(uint32_t i) const { return m_ListOfOverlays[i]; }
    void                    AddOverlay(CFrameOverlayOverlay* overlay) { m_ListOfOverlays.Add(overlay); }   // owned

    unsigned int            m_TextFont;                 // "Text Font"
    unsigned int            m_FrameToPreviewOn;         // "Frame To Preview On": 0, the frame named like the set
    CArrayPOD<CFrameOverlayOverlay*> m_ListOfOverlays;  // "Text Overlays", owned
};
