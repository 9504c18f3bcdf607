#pragma once
// The static text: a label whose text is its title. It sizes itself to its
// text (one line that only ever grows, several lines, or wrapped within a
// maximum width), prints it justified, hands its hot key to the control after
// it, and shows its whole text over itself when it is cut off, with its own
// tool tip on a further line. The static box is a bevelled frame, or a
// separator line when one pixel thin, that fills its parent in each dimension
// it was not given.

#include <cstdint>

#include "foundation/JString.h"
#include "windows/JWindow.h"
#include "windows/Resize.h"

class CStaticTextSkin;

class CJStatic : public CJWindow {
public:
    // Where a tool tip is shown: 1 laid exactly over the label's text,
    // otherwise where the screen window puts it.
    enum CToolTipPosition : uint32_t { kToolTipWhereTheScreenChooses = 0, kToolTipOverText = 1 };
    enum : uint32_t { kNoLimit = 0xFFFFFFFFu };

    explicit                CJStatic(const CJWindow* parent);
                            CJStatic(const CJWindow* parent, const char* text);
                            CJStatic(const CJWindow* parent, const CJString* text);
                            CJStatic(const CJWindow* parent, const CJString& text);
                            ~CJStatic() override;       // the skin with it

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    void                    SetTitle(const CJString& text) override;   // sized again when auto-sizing
    void                    SetFont(CFont* font) override;             // sized afresh to the new font
    bool                    UpdateToolTip(const CPoint* position) override;
    bool                    GetWantsHotkey() override;  // the next sibling is a Tab stop that wants none

    virtual void            SetJustification(unsigned int justification)   { m_Justification = justification; }
    virtual void            SetTitleWithoutResizing(const CJString& text)   { CJWindow::SetTitle(text); }
    virtual void            SetFontWithoutResizing(CFont* font)             { CJWindow::SetFont(font); }
    virtual int             SetTitleWithoutResizing(const char*)            { return 0; }

    void                    SetMaxSize(unsigned int maxWidth, unsigned int maxHeight);  // kNoLimit: none
    void                    SetToolTip(const CJString& text, CToolTipOption option, CToolTipPosition position);
    void                    SetAutoSize(bool on)        { m_AutoSize = on ? 1 : 0; }
    // The layout arguments after the justification of a wrapped print: the
    // first line's margins, the other lines' justification and margins.
    void                    SetWrapMargins(unsigned int firstLeft, unsigned int firstRight, unsigned int otherJustification,
                                           unsigned int otherLeft, unsigned int otherRight);

    unsigned int            GetJustification() const    { return m_Justification; }
    unsigned int            GetMaxWidth() const         { return m_MaxWidth; }
    unsigned int            GetMaxHeight() const        { return m_MaxHeight; }
    bool                    IsMultiLine() const         { return m_MultiLine != 0; }
    const CJString&         GetToolTip() const          { return m_ToolTip; }
    CStaticTextSkin*        GetSkin() const             { return m_pSkin; }
    bool                    IsTextCutOff();             // one unwrapped line wider than the label

protected:
    void                    CommonConstructor(const CJString& text);
    int                     WrapWidth() const;          // the maximum width less the margins

    CJString                m_ToolTip;
    CToolTipOption          m_ToolTipOption;
    CToolTipPosition        m_ToolTipPosition;
    uint8_t                 m_MultiLine;                // the text holds line breaks
    uint32_t                m_AutoSize;                 // SetTitle sizes the label
    uint32_t                m_MaxWidth;                 // kNoLimit: none
    uint32_t                m_MaxHeight;
    uint32_t                m_Justification;            // 0 left, 1 centre, 2 right
    uint32_t                m_WrapMargins[5];
    CStaticTextSkin*        m_pSkin;                    // owned

private:
    bool                    m_AskingWantsHotkey;        // the question is under way
};

class CJStaticBox : public CJWindow {
public:
    // 0 in a dimension: the box fills its parent there.
                            CJStaticBox(const CJWindow* parent, int width, int height);
                            ~CJStaticBox() override {}

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    void                    SetPos(const CRect* rect) override;     // and filling the parent again

    void                    FixSize();                  // fits the free dimensions to the parent

protected:
    int32_t                 m_FixedWidth;
    int32_t                 m_FixedHeight;
};
