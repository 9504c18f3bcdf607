#pragma once
// Skin themes: how the windows of the toolkit look. Every window holds one
// theme (not owned); the theme sets a new window's font, colours and spacing
// and makes the skins through which buttons, static texts and frame windows
// draw. The classic theme is built in and has no settings; the alpha theme is
// read from theme files ("*.JWindowSkin" below "Resources") and draws with
// textures, alpha-shaped corners, highlight pieces, colours and fonts.
// Its border drawing lives in SkinTheme_Borders.cpp.

#include <cstdint>

#include "images/Color.h"
#include "objects/Object.h"
#include "windows/JWindow.h"

class CButtonSkin;
class CFont;
class CFrame;
class CFrameInterface;
class CFrameWindowSkin;
class CJButton;
class CJFrameWindow;
class CJStatic;
class COffsetClippedProxyFrame;
class CSkinBorder;
class CStaticTextSkin;

// Abstract: a theme gives new windows their settings and makes the skins.
class CSkinTheme : public CObject {
    DECLARE_CLASS_INFO(CSkinTheme)
public:
                        CSkinTheme()                        { InitProperties(); }
                        ~CSkinTheme() override              { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "JWindowSkin"; }

    // Gives a window under construction its theme-dependent settings;
    // parent may be null.
    virtual void        InitializeNewWindow(CJWindow* window, const CJWindow* parent) = 0;
    // The texture drawn behind the window, or null.
    virtual CFrame*     GetBackgroundFrame(CJWindow* window);
    // New skins, owned by the control they are made for.
    virtual CButtonSkin*        CreateButtonSkin(CJButton* button) = 0;
    virtual CStaticTextSkin*    CreateStaticTextSkin(CJStatic* text) = 0;
    virtual CFrameWindowSkin*   CreateFrameWindowSkin(CJFrameWindow* window) = 0;
};

// The bevelled look without settings: one instance for the whole program,
// made on first use; the theme of every window until a default is chosen.
class CJWindowClassicTheme : public CSkinTheme {
    DECLARE_CLASS_INFO(CJWindowClassicTheme)
public:
                        CJWindowClassicTheme()              { InitProperties(); }
                        ~CJWindowClassicTheme() override    { FreeProperties(); }

    static CJWindowClassicTheme* Instance();

    void                InitializeNewWindow(CJWindow* window, const CJWindow* parent) override;  // the parent's font
    CButtonSkin*        CreateButtonSkin(CJButton* button) override;
    CStaticTextSkin*    CreateStaticTextSkin(CJStatic* text) override;
    CFrameWindowSkin*   CreateFrameWindowSkin(CJFrameWindow* window) override;
};

// The settings of an alpha theme. A font choice is 0 for none, else one more
// than the font's index in FontList; frame choices are indices into
// DefaultFrameList, 0 ("!None") for none. The margin and the
// spacing are kept by windows in signed 8-bit fields, so files are held to
// -128 ... 127.
class CAlphaSkinData : public CObject {
    DECLARE_CLASS_INFO(CAlphaSkinData)
public:
    enum : int32_t { kComputedContentsOffset = -1, kSmallestSpacing = -128, kLargestSpacing = 127,
                     kLargestOffset = 4096 };       // the heading and contents offsets, either way

                        CAlphaSkinData();
                        ~CAlphaSkinData() override          { FreeProperties(); }

    // The fonts with their fallbacks: the general font falls back to the
    // global system font, the other two to the general font.
    CFont*              GetGeneralFont() const;
    CFont*              GetStaticTextControlFont() const;
    CFont*              GetWindowHeadingFont() const;

    const CColor&       GetShortcutKeyHighlightColor() const    { return m_ShortcutKeyHighlightColor; }
    const CColor&       GetBackgroundColor() const              { return m_BackgroundColor; }
    const CColor&       GetSelectColor() const                  { return m_SelectColor; }
    int                 GetWindowHeadingOffset() const;         // within -4096 ... 4096
    // -1: the frame skin computes it from the window's font; else within 0 ... 4096.
    int                 GetWindowContentsOffsetWhenTitlePresent() const;
    int                 GetSpaceBetweenControls() const;        // within -128 ... 127
    int                 GetMargin() const;
    CSkinBorder*        GetWindowBorder() const                 { return m_pWindowBorder; }
    CSkinBorder*        GetListBoxBorder() const                { return m_pListBoxBorder; }
    CSkinBorder*        GetButtonBorder() const                 { return m_pButtonBorder; }
    CSkinBorder*        GetPressedButtonBorder() const          { return m_pPressedButtonBorder; }   // may be null
    CSkinBorder*        GetHoverButtonBorder() const            { return m_pHoverButtonBorder; }     // may be null
    int                 GetButtonSpaceAroundText() const        { return m_ButtonSpaceAroundText; }
    bool                GetApplyButtonTextOffsetWhenPressed() const { return m_ApplyButtonTextOffsetWhenPressed; }

    // For tools and tests that build a theme without a file; a font choice
    // is 0 for none, else the font's index in FontList plus one.
    unsigned int        GetGeneralFontChoice() const            { return m_GeneralFont; }
    void                SetGeneralFontChoice(unsigned int choice)           { m_GeneralFont = choice; }
    void                SetStaticTextControlFontChoice(unsigned int choice) { m_StaticTextControlFont = choice; }
    void                SetWindowHeadingFontChoice(unsigned int choice)     { m_WindowHeadingFont = choice; }
    void                SetWindowContentsOffsetWhenTitlePresent(int offset) { m_ContentsOffsetWhenTitlePresent = offset; }
    void                SetSpaceBetweenControls(int pixels)     { m_SpaceBetweenControls = pixels; }
    void                SetMargin(int pixels)                   { m_Margin = pixels; }
    void                SetBackgroundColor(const CColor& color) { m_BackgroundColor = color; }
    // Each takes the border (null clears the optional ones); the old one is deleted.
    void                SetWindowBorder(CSkinBorder* border);
    void                SetButtonBorder(CSkinBorder* border);
    void                SetPressedButtonBorder(CSkinBorder* border);
    void                SetHoverButtonBorder(CSkinBorder* border);

private:
    static CFont*       FontAt(unsigned int choice);            // null for none

    unsigned int        m_GeneralFont;                          // "General Font"
    CColor              m_ShortcutKeyHighlightColor;            // "Shortcut Key Highlight Color"
    CColor              m_BackgroundColor;                      // "Background Color"
    CColor              m_SelectColor;                          // "Select Color"
    unsigned int        m_StaticTextControlFont;                // "Static Text Control"
    unsigned int        m_WindowHeadingFont;                    // "Window/Window Heading Font"
    int                 m_WindowHeadingOffset;                  // "Window/Window Heading Offset"
    int                 m_ContentsOffsetWhenTitlePresent;       // -1: computed from the font
    int                 m_SpaceBetweenControls;                 // "Window/Space Between Controls"
    int                 m_Margin;                               // "Window/Margin"
    CSkinBorder*        m_pWindowBorder;                        // owned; frame windows and their background
    CSkinBorder*        m_pListBoxBorder;                       // owned
    CSkinBorder*        m_pButtonBorder;                        // owned
    CSkinBorder*        m_pPressedButtonBorder;                 // owned; null: the button border
    CSkinBorder*        m_pHoverButtonBorder;                   // owned; null: the button border
    int                 m_ButtonSpaceAroundText;                // "Button/Space Around Text", dialog pixels
    bool                m_ApplyButtonTextOffsetWhenPressed;
};

// The textured look of the theme files.
class CJWindowAlphaTheme : public CSkinTheme {
    DECLARE_CLASS_INFO(CJWindowAlphaTheme)
public:
    // Which top-right highlight a border takes: the special one goes with a close button.
    enum CTopRightCornerOption : uint32_t { kTopRightNoCloseButton = 0, kTopRightCloseButton = 1 };

                        CJWindowAlphaTheme();
                        ~CJWindowAlphaTheme() override      { FreeProperties(); }

    CAlphaSkinData*     GetOptions() const;                 // the defaults when a file cleared them

    void                InitializeNewWindow(CJWindow* window, const CJWindow* parent) override;
    CFrame*             GetBackgroundFrame(CJWindow* window) override;  // the window border's texture
    CButtonSkin*        CreateButtonSkin(CJButton* button) override;
    CStaticTextSkin*    CreateStaticTextSkin(CJStatic* text) override;
    CFrameWindowSkin*   CreateFrameWindowSkin(CJFrameWindow* window) override;

    // Border drawing, in the window's own coordinates (SkinTheme_Borders.cpp).
    static void         DrawABorder(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                                    const CSkinBorder* border, bool drawBackground, CTopRightCornerOption corner,
                                    bool drawHighlight);
    static void         DrawAnAlphaBackground(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                                              const CSkinBorder* border);
    static void         DrawABorderHighlight(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                                             const CSkinBorder* border, CTopRightCornerOption corner);
    static void         DrawAnAlphaFrameWithTextureBackground(CJWindow* window, COffsetClippedProxyFrame* frame, int x,
                                                              int y, CFrameInterface* alphaFrame,
                                                              CFrameInterface* texture);

private:
    CAlphaSkinData*     m_pOptions;                         // "Options", owned, never null after construction
};

// A parentless window that only carries a theme: windows constructed with it
// as their parent take its theme, and keep it after the specifier is gone.
// Made from a theme's index in the skin theme list or from its name (any case);
// a name the list lacks ends the program.
class CThemeSpecifier : public CJWindow {
public:
    explicit            CThemeSpecifier(unsigned int index);
    explicit            CThemeSpecifier(const char* name);
                        ~CThemeSpecifier() override {}
};
