#pragma once
// The level editor's tool palette: a vertical tool window at the top right of
// the screen with the editor's menu bar, the round navigator (previous round,
// round number, next round), the round's name, the background chooser, the
// selection count, the "Ed.Poly" and "Snap Tool" options, the two validation
// report lines and one radio button per brick style sheet the round can use
// ("Common" sheets first). The checked button is the style that painting and
// inserting use.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/List.h"
#include "windows/ToolPalette.h"

class CBrickBase;
class CBrickLayoutEditorWindow;
class CJButton;
class CJCheckBox;
class CJMenuBar;
class CJPopUpMenu;
class CJRadioButton;
class CJStatic;

class CJBrickToolPalette : public CJToolPalette {
public:
    enum : int { kSnapDistance = 6, kStyleButtonWidth = 41, kStyleButtonHeight = 25, kStyleButtonsPerRow = 4 };

    explicit                CJBrickToolPalette(CBrickLayoutEditorWindow* editor);
                            ~CJBrickToolPalette() override;

    // ---- The window's operations, in slot order ----------------------------------------------------
    void                    Update(float seconds) override;         // Ed.Poly's state, the report every second
    bool                    KeyDown(unsigned int) override  { return false; }   // keys go on to the editor
    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    // ---- Building ------------------------------------------------------------------------------------
    void                    BuildMenuBar();
    void                    FillStyleSheetPalette();    // "Common" and the round's background, sorted
    void                    CreateSheetPaletteButtons();    // rows of four; the first checked

    // ---- What the editor asks ------------------------------------------------------------------------
    int32_t                 GetCurrentStyleSheet() const;   // the checked button's sheet index; -1: none
    void                    SelectBrickMatching(const CBrickBase* brick);   // its sheet's button, when shown
    void                    UpdateValidationReport();   // the "Rings:" and "Errors:" lines
    void                    SetSelectedCount(uint32_t count);   // the "Qty. Selected:" value
    void                    ShowRoundName();            // the current round's name as it is now
    bool                    GetSnap() const             { return m_Snap; }
    int                     GetSnapDistance() const     { return m_SnapDistance; }
    void                    HideMenuBar();
    void                    ShowMenuBar();
    CJCheckBox*             GetEdPolyBox() const        { return m_pEdPolyBox; }

    // ---- Menu commands of the palette itself -----------------------------------------------------------
    void                    DoCut();                    // each hands the operation to the root window
    void                    DoCopy();
    void                    DoPaste();
    void                    DoDelete();
    void                    DoOpenLevelProperties();
    void                    DoOpenPowerupsWindow();
    void                    DoOpenImageBrowser();
    void                    DoOpenListBrowser();
    void                    DoOpenAssetDependencyBrowser();

    // ---- For tests and the editor's drawing ------------------------------------------------------------
    CBrickLayoutEditorWindow* GetLevelEditor() const    { return m_pLevelEditor; }
    CJMenuBar*              GetMenuBar() const          { return m_pMenuBar; }
    CJButton*               GetPrevRoundButton() const  { return m_pPrevRoundButton; }
    CJButton*               GetRoundButton() const      { return m_pRoundButton; }
    CJButton*               GetNextRoundButton() const  { return m_pNextRoundButton; }
    CJPopUpMenu*            GetBackgroundChooser() const    { return m_pBackgroundChooser; }
    CJCheckBox*             GetSnapBox() const          { return m_pSnapBox; }
    CJStatic*               GetSelectedCountText() const    { return m_pSelectedCount; }
    CJStatic*               GetRingsText() const        { return m_pValidationText[0]; }
    CJStatic*               GetErrorsText() const       { return m_pValidationText[1]; }
    uint32_t                GetNumStyleButtons() const  { return m_StyleButtons.GetCount(); }
    CJRadioButton*          GetStyleButton(uint32_t i) const    { return m_StyleButtons[i]; }
    uint32_t                GetStyleSheetOfButton(uint32_t i) const { return m_StyleSheets[i]; }
    int32_t                 GetCheckedButton() const    { return m_CheckedButton; }

private:
    void                    KeepAboveTheMessageBoard(); // longer rows where four a row would cover it
    void                    OpenBrowser(CJWindow* browser);     // in front of the editor's windows, whole

    CBrickLayoutEditorWindow* m_pLevelEditor;           // the parent; not owned
    CJMenuBar*              m_pMenuBar;                 // children, each
    CJButton*               m_pPrevRoundButton;
    CJButton*               m_pRoundButton;
    CJButton*               m_pNextRoundButton;
    CJStatic*               m_pRoundName;
    CJStatic*               m_pBackgroundLabel;
    CJPopUpMenu*            m_pBackgroundChooser;
    CJStatic*               m_pSelectedLabel;
    CJStatic*               m_pSelectedCount;
    CJCheckBox*             m_pEdPolyBox;
    CJCheckBox*             m_pSnapBox;
    bool                    m_Snap;                     // bound to "Snap Tool"; INI "Editor", "Snap"
    int                     m_SnapDistance;             // pixels
    CJStatic*               m_pValidationText[2];       // "Rings:…", "Errors:…"
    CArrayPOD<uint32_t>     m_StyleSheets;              // sheet indexes in button order
    CList<CJRadioButton*>   m_StyleButtons;             // children, in the same order
    int32_t                 m_CheckedButton;            // -1: none
    float                   m_ReportTimer;              // seconds until the next report
};

// The palette's order of two style sheets: the "Common" set first, then by
// brick class name (strcmp), then by index.
int         CompareBrickStyleSheetForPaletteSorting(unsigned int* a, unsigned int* b);

// A style button's double click: the object editor on that style sheet.
void        OpenPropertiesForBrickStyleSheet(unsigned int index);
