/*
 * Runs the level editor's tool palette: a menu bar of editor and palette commands, a row for
 * moving between rounds, a background chooser, the count of selected bricks, the Ed.Poly and Snap
 * boxes, two lines of validation report and a grid of radio buttons, one for each brick style
 * sheet usable on the current round's background. FillStyleSheetPalette collects and sorts sheet
 * indexes into m_StyleSheets, and CreateSheetPaletteButtons then makes button i for
 * m_StyleSheets[i], so a checked button's position turns into a sheet index through that array.
 * Choosing another background repeats both steps. Each Update keeps the Ed.Poly box in step with
 * the polygon tool and, about once a second, refreshes the report, which can push the buttons down
 * and resize the palette.
 */
#include "editors/BrickToolPalette.h"

#include <algorithm>
#include <cstring>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickStyleSheet.h"
#include "bricks/BrickStyleSheetArray.h"
#include "drawing/Font.h"
#include "editors/AssetDependencyBrowser.h"
#include "editors/BrickPolygonEditor.h"
#include "editors/EditorTool.h"
#include "editors/ImageBrowserFrameWindow.h"
#include "editors/LevelEditor.h"
#include "editors/ListBrowser.h"
#include "editors/ObjectEditor.h"
#include "editors/RoundValidation.h"
#include "foundation/Settings.h"
#include "foundation/VirtualTree.h"
#include "framework/Command.h"
#include "framework/EventPump.h"
#include "framework/GameBase.h"
#include "framework/Sequence.h"
#include "objects/ClassInfo.h"
#include "objects/ProgramInfo.h"
#include "playfield/DavUVidoza.h"
#include "playfield/Playfield.h"
#include "playfield/PowerUpTypeArray.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"
#include "windows/ComboBox.h"
#include "windows/Menu.h"
#include "windows/PowerupWeightEditor.h"
#include "windows/ScreenWindow.h"
#include "windows/Static.h"

namespace {

// The level editor's polygon tool as a tool, null while there is none.
CEditorTool* PolygonTool(CBrickLayoutEditorWindow* editor) {
    // A null editor gives null, so callers may pass m_pLevelEditor without checking it.
    return editor ? editor->GetBrickPolygonEditor() : nullptr;
}

// The Snap box's value is kept under kSettingsSection/kSnapKey in the config file;
// kPositionSection is where LoadPosition finds the palette's stored place.
const char  kSettingsSection[] = "Editor";
const char  kSnapKey[] = "Snap";
const char  kPositionSection[] = "Brick Tool Palette";
const char  kDocumentationKey[] = "Level Editor Documentation URL";
constexpr unsigned kPrevRoundCharacter = 0x25C4;        // a left-pointing pointer
// The counterpart character, shown on the next-round button.
constexpr unsigned kNextRoundCharacter = 0x25BA;
// The gap between the menu bar and the row of round buttons below it.
constexpr int   kBelowMenuBar = 6;                      // font units
// Hot key of "Edit Round Set" in the Edit menu.
constexpr unsigned kGraveAccent = '`';

// CEditorCommand calls a member of the level editor, CPaletteCommand a member of this palette.
typedef CObjectFunctionCommand<CBrickLayoutEditorWindow> CEditorCommand;
typedef CObjectFunctionCommand<CJBrickToolPalette> CPaletteCommand;

// The index of the background definition named "Common", 0 when there is none.
uint32_t CommonBackgroundSet() {
    // Only the file part of each entry's path is compared, ignoring case, so the folder an entry
    // sits in does not matter; when "Common" is item 0, the result looks the same as when there is
    // none.
    CBackgroundDefinitionList& backgrounds = CBackgroundDefinitionList::Instance();
    for (uint32_t i = 0; i < backgrounds.GetNumItems(); ++i) {
        CJString file;
        CJString::SplitPathName(backgrounds.GetJString(i), nullptr, &file);
        if (file.CompareNoCase("Common") == 0)
            return i;
    }
    return 0;
}

// With no playfield, the helpers below answer a null round, round 0 and (without an active round
// set) 0 rounds.
CPlayfield* Playfield()             { return CPlayfield::Instance(); }

CBrickLayout* CurrentRound() {
    CPlayfield* playfield = Playfield();
    return playfield ? playfield->GetBrickLayout() : nullptr;
}

uint32_t CurrentRoundNumber() {
    CPlayfield* playfield = Playfield();
    return playfield ? playfield->GetRoundNumber() : 0;
}

uint32_t NumberOfRounds() {
    // An active round set's count takes precedence over the playfield's total.
    if (CRoundSet* set = CRoundSet::Active())
        return set->GetNumItems();
    CPlayfield* playfield = Playfield();
    return playfield ? playfield->GetTotalNumberOfRounds() : 0;
}

// The object whose file holds the current round: its set, or the round itself.
CObject* ObjectThatStoresTheRound() {
    CRoundSet* set = CRoundSet::Active();
    const uint32_t round = CurrentRoundNumber();
    // Falls back to the round itself when there is no set, the round number is past the set's
    // count, or the set gives no parent for the round.
    if (set && round < set->GetNumItems())
        if (CObject* parent = set->GetParentObjectForRound(round))
            return parent;
    return CurrentRound();
}

bool CurrentPlayerCompleted(uint32_t round) {
    CPlayerStatsForRoundSet* progress = CStats::Instance()->GetCurrentPlayerStats();
    // A player with no stats counts as not having completed any round.
    return progress && progress->GetWasRoundCompleted(round);
}

bool CanGoToNextRound() {
    const uint32_t round = CurrentRoundNumber();
    // Both a later round must exist and the current one must be completed: with 5 rounds, round 2
    // needs 3 < 5 and a completion; round 4 gives 5 < 5, false.
    return round + 1 < NumberOfRounds() && CurrentPlayerCompleted(round);
}

// The object editor on an object, in front of the level editor's children.
void OpenObjectEditorInFront(CBrickLayoutEditorWindow* editor, CObject* object, CObject* fileObject) {
    // Any open property editor is closed first, so a null object just closes it.
    editor->CloseObjectPropertyEditor();
    if (!object)
        return;
    CObjectEditor* window = new CObjectEditor(editor, object, fileObject, true);
    // Added as the first child so it stands in front, then moved to lie wholly inside the editor.
    editor->AddChildAsFirst(window);
    window->MoveWholeIntoParent();
}

void AddTextItem(CJPullDownMenu* menu, const char* title, CCommand* command, unsigned hotKey = 0) {
    menu->AddItem(new CJTextMenuItem(menu, title, command, hotKey));
}

// A report line as wide as the palette's inside; a line longer than that
// wraps onto more lines instead of running past the palette's edge.
void ShowReportLine(CJStatic* line, const CJString& text, int width) {
    CFont* font = line->GetFont();
    // Without a font a line never wraps; with one, a 150-wide text with 4 of space around it gives
    // 158, which wraps in a 140-wide palette and limits the line to 140.
    const bool wraps = font && int(font->GetWidth(text)) + 2 * line->GetSpaceAroundText() > width;
    const unsigned int limit = wraps ? unsigned(width) : unsigned(CJStatic::kNoLimit);
    // Resized only when the limit changes, so the line is not reset on every refresh.
    if (line->GetMaxWidth() != limit) {
        // Sized afresh: a line that stops wrapping shrinks to one line's height again.
        line->SetSize(1, 1);
        line->SetMaxSize(limit, CJStatic::kNoLimit);
    }
    line->SetTitle(text);
    // The width is set after the title, so the line's width is always the palette's inside,
    // whatever the text.
    line->SetWidth(width);
}

} // namespace

// ---- Building -----------------------------------------------------------------------------------------

CJBrickToolPalette::CJBrickToolPalette(CBrickLayoutEditorWindow* editor)
    : CJToolPalette(editor, kGripTop), m_pLevelEditor(editor), m_pMenuBar(nullptr), m_pPrevRoundButton(nullptr),
      m_pRoundButton(nullptr), m_pNextRoundButton(nullptr), m_pRoundName(nullptr), m_pBackgroundLabel(nullptr),
      m_pBackgroundChooser(nullptr), m_pSelectedLabel(nullptr), m_pSelectedCount(nullptr), m_pEdPolyBox(nullptr),
      m_pSnapBox(nullptr), m_Snap(true), m_SnapDistance(kSnapDistance), m_pValidationText{nullptr, nullptr},
      m_CheckedButton(-1), m_ReportTimer(1.0f) {
    // Read once here: with no playfield, round 0 and no layout leave the previous button disabled,
    // the name empty and the chooser without a selection.
    const uint32_t round = CurrentRoundNumber();
    CBrickLayout* layout = CurrentRound();

    // Built first, since every row below is placed under it.
    BuildMenuBar();
    AddChild(m_pMenuBar, kWinPosTopLeft, nullptr, 0, 0);

    m_pPrevRoundButton = new CJButton(this);
    m_pPrevRoundButton->SetTitleFromSingleChar(kPrevRoundCharacter);
    m_pPrevRoundButton->SetHotKey(kKeyLeft);
    // These states hold for the moment of building; ParentNotify checks the same conditions again
    // before changing the round.
    m_pPrevRoundButton->SetEnabled(round != 0);
    AddChild(m_pPrevRoundButton, kWinPosBelow, m_pMenuBar, 0, kBelowMenuBar);

    CJString number;
    CPlayfield::FormatRoundNumber(&number, round);
    m_pRoundButton = new CJButton(this, number, nullptr);
    m_pRoundButton->SetCommand(new CEditorCommand(editor, &CBrickLayoutEditorWindow::DoEditRoundSet));
    AddChild(m_pRoundButton, kWinPosRightOfPrevious);

    m_pNextRoundButton = new CJButton(this);
    m_pNextRoundButton->SetTitleFromSingleChar(kNextRoundCharacter);
    m_pNextRoundButton->SetHotKey(kKeyRight);
    m_pNextRoundButton->SetEnabled(CanGoToNextRound());
    AddChild(m_pNextRoundButton, kWinPosRightOfPrevious);

    m_pRoundName = new CJStatic(this, layout ? layout->GetDisplayName().GetLocalString() : CJString());
    AddChild(m_pRoundName, kWinPosBelow, m_pPrevRoundButton);

    m_pBackgroundLabel = new CJStatic(this, "Background:");
    AddChild(m_pBackgroundLabel, kWinPosBelowPrevious);
    // The chooser is as wide as the row from the previous-round button to the next-round button,
    // at least 1.
    const int chooserWidth = m_pPrevRoundButton->GetWidthTo(m_pNextRoundButton);
    // Over the list's folder tree, where an item's node is its index; a
    // folder node is never below the count.
    CBackgroundDefinitionList& backgrounds = CBackgroundDefinitionList::Instance();
    const unsigned width = unsigned(chooserWidth > 0 ? chooserWidth : 1);
    if (CVirtualTree* tree = backgrounds.GetVirtualTree())
        m_pBackgroundChooser = new CJPopUpMenu(this, tree, width, nullptr);
    else
        m_pBackgroundChooser = new CJPopUpMenu(this, &backgrounds, width, nullptr);
    // Set without notifying, so building does not run ParentNotify, which would rewrite the
    // round's background and rebuild the style buttons.
    if (layout)
        m_pBackgroundChooser->SetCurSel(layout->GetBackgroundType(), kDoNotNotifyParent);
    AddChild(m_pBackgroundChooser, kWinPosRightOfCentered, m_pBackgroundLabel);

    m_pSelectedLabel = new CJStatic(this, "Qty. Selected:");
    AddChild(m_pSelectedLabel, kWinPosBelow, m_pBackgroundLabel);
    m_pSelectedCount = new CJStatic(this, "0");
    AddChild(m_pSelectedCount, kWinPosRightOfPrevious);

    m_pEdPolyBox = new CJCheckBox(this, "Ed.Poly", nullptr);
    m_pEdPolyBox->SetHotKeyAddCharacterToTitleIfNotInTitleAlready('P');
    AddChild(m_pEdPolyBox, kWinPosBelow, m_pSelectedLabel);

    // A missing setting reads as 1, so snapping is on by default; the box edits m_Snap through its
    // pointer and ParentNotify writes the new value back.
    m_Snap = ReadINIInt(ConfigFile.GetFileName(), kSettingsSection, kSnapKey, 1) != 0;
    m_pSnapBox = new CJCheckBox(this, CJString("Snap Tool"), &m_Snap, nullptr);
    AddChild(m_pSnapBox, kWinPosBelowPrevious);

    // Two report lines, empty until the first report, which comes once m_ReportTimer (started at
    // 1.0) has run out in Update.
    for (CJStatic*& text : m_pValidationText) {
        text = new CJStatic(this, "");
        AddChild(text, kWinPosBelowPrevious);
    }

    // Filling comes first because the buttons are made from m_StyleSheets, and the first button is
    // placed under the second report line, so the lines must already exist.
    FillStyleSheetPalette();
    CreateSheetPaletteButtons();

    // A check box draws its box at its very left, where a label has its text's
    // margin: in line with the labels' text, the boxes stand clear of the edge
    // (moved once everything below them is placed at the labels' left).
    for (CJCheckBox* box : {m_pEdPolyBox, m_pSnapBox})
        box->SetXPos(m_pSelectedLabel->GetPos().left + m_pSelectedLabel->GetSpaceAroundText() + 1);

    // The menu bar is fitted after all the rows are placed, to the palette's inside width.
    m_pMenuBar->SetWidth(GetWidth() - 2 * GetMargin());
    int screenWidth = 0;
    // The screen width comes from the active screen window, else the editor's parent, else stays
    // 0.
    if (const CJWindow* screen = CScreenWindow::Active())
        screenWidth = screen->GetWidth();
    else if (editor && editor->GetParent())
        screenWidth = editor->GetParent()->GetWidth();
    // Placed against the right edge at the top; LoadPosition may then put it where it was stored
    // under kPositionSection.
    SetXYPos(screenWidth - GetWidth(), 0);
    LoadPosition(kPositionSection, false);
}

CJBrickToolPalette::~CJBrickToolPalette() {
    m_StyleButtons.RemoveAll();                         // the window tree frees them
}

void CJBrickToolPalette::BuildMenuBar() {
    CBrickLayoutEditorWindow* e = m_pLevelEditor;
    typedef CBrickLayoutEditorWindow W;
    m_pMenuBar = new CJMenuBar(this);
    // Each pull-down hangs as the submenu of a title item with no command of its own; the bar gets
    // five of them.
    auto addMenu = [this](const char* title, CJPullDownMenu* menu) {
        CJTextMenuItem* item = new CJTextMenuItem(m_pMenuBar, title, nullptr, 0);
        item->SetSubMenu(menu, false);
        m_pMenuBar->AddItem(item);
    };

    CJPullDownMenu* file = new CJPullDownMenu(this);
    AddTextItem(file, "Select/Create Round Set", new CEditorCommand(e, &W::DoSelectRoundSet));
    file->AddSeparator();
    // The same editor member is used for both entries, with false and then true as its argument.
    AddTextItem(file, "Test Play Round (&F6&)",
                new CObjectFunctionLParamCommand<W, bool>(e, false, &W::TestPlayCurrentRound));
    AddTextItem(file, "Test Play Round with markers (&F7&)",
                new CObjectFunctionLParamCommand<W, bool>(e, true, &W::TestPlayCurrentRound));
    file->AddSeparator();
    AddTextItem(file, "Exit", new CEditorCommand(e, &W::DoExit));
    addMenu("File", file);

    CJPullDownMenu* edit = new CJPullDownMenu(this);
    AddTextItem(edit, "Edit Brick Properties",
                new CEditorCommand(e, &W::EditBrickProperties, &W::AtLeastOneBrickSelected), kKeyReturn);
    edit->AddSeparator();
    AddTextItem(edit, "Cut (&Ctrl+X&)", new CPaletteCommand(this, &CJBrickToolPalette::DoCut));
    AddTextItem(edit, "Copy (&Ctrl+C&)", new CPaletteCommand(this, &CJBrickToolPalette::DoCopy));
    AddTextItem(edit, "Paste (&Ctrl+V&)", new CPaletteCommand(this, &CJBrickToolPalette::DoPaste));
    AddTextItem(edit, "Delete (&Del&)", new CPaletteCommand(this, &CJBrickToolPalette::DoDelete));
    edit->AddSeparator();
    AddTextItem(edit, "Paste Replacement Plug-In ",
                new CEditorCommand(e, &W::DoPasteReplacePlugIn, &W::CanDoPasteReplacePlugIn), '+');
    AddTextItem(edit, "Remove All Plug-Ins ",
                new CEditorCommand(e, &W::DeleteAllPlugInFromSelectedBricks, &W::AtLeastOneEditableBrickSelected));
    AddTextItem(edit, "Disable Spawning by Brick Layer",
                new CEditorCommand(e, &W::DisableSpawningByBrickLayer, &W::AtLeastOneEditableBrickSelected));
    AddTextItem(edit, "Enable Spawning by Brick Layer",
                new CEditorCommand(e, &W::EnableSpawningByBrickLayer, &W::AtLeastOneEditableBrickSelected));
    AddTextItem(edit, "Autoselect Starfish Type",
                new CEditorCommand(e, &W::AutoselectStarfishType, &W::AtLeastOneBrickSelected));
    edit->AddSeparator();
    AddTextItem(edit, "Edit Round Set", new CEditorCommand(e, &W::DoEditRoundSet), kGraveAccent);
    edit->AddSeparator();
    AddTextItem(edit, "Edit Level Properties",
                new CPaletteCommand(this, &CJBrickToolPalette::DoOpenLevelProperties), 'M');
    AddTextItem(edit, "Display Power-Up Weight",
                new CPaletteCommand(this, &CJBrickToolPalette::DoOpenPowerupsWindow), 'W');
    edit->AddSeparator();
    // The browser entries exist only when a game is present and it grants the "Browsers" feature.
    if (pTheGame && pTheGame->GetIsEditorFeatureAccessible("Browsers")) {
        AddTextItem(edit, "Asset Dependency Browser",
                    new CPaletteCommand(this, &CJBrickToolPalette::DoOpenAssetDependencyBrowser), 'A');
        AddTextItem(edit, "List Browser", new CPaletteCommand(this, &CJBrickToolPalette::DoOpenListBrowser), 'L');
        AddTextItem(edit, "Image Browser", new CPaletteCommand(this, &CJBrickToolPalette::DoOpenImageBrowser), 'B');
    }
    addMenu("Edit", edit);

    CJPullDownMenu* select = new CJPullDownMenu(this);
    AddTextItem(select, "All With Same Name",
                new CEditorCommand(e, &W::SelectAllWithSameName, &W::AtLeastOneBrickSelected), 'N');
    AddTextItem(select, "All With Same Brick Style",
                new CEditorCommand(e, &W::SelectAllWithSameStyle, &W::AtLeastOneBrickSelected), 'S');
    AddTextItem(select, "All With Same Brick Type",
                new CEditorCommand(e, &W::SelectAllWithSameType, &W::AtLeastOneBrickSelected), 'T');
    AddTextItem(select, "All With Same Plug-Ins",
                new CEditorCommand(e, &W::SelectAllWithSamePlugIns, &W::AtLeastOneBrickSelected), 'I');
    select->AddSeparator();
    AddTextItem(select, "All With References to This",
                new CEditorCommand(e, &W::SelectAllBrickWithReferencesToSelectedBrick, &W::AtLeastOneBrickSelected),
                'R');
    addMenu("Select", select);

    CJPullDownMenu* align = new CJPullDownMenu(this);
    AddTextItem(align, "Align Left", new CEditorCommand(e, &W::AlignSelectedBrickLeft, &W::CanAlignSelectedBrick), '4');
    AddTextItem(align, "Align Right", new CEditorCommand(e, &W::AlignSelectedBrickRight, &W::CanAlignSelectedBrick),
                '6');
    // This "Align Center" is horizontal; the one after "Align Bottom" is vertical.
    AddTextItem(align, "Align Center",
                new CEditorCommand(e, &W::AlignSelectedBrickHorizontalCenter, &W::CanAlignSelectedBrick));
    align->AddSeparator();
    AddTextItem(align, "Align Top", new CEditorCommand(e, &W::AlignSelectedBrickTop, &W::CanAlignSelectedBrick), '8');
    AddTextItem(align, "Align Bottom", new CEditorCommand(e, &W::AlignSelectedBrickBottom, &W::CanAlignSelectedBrick),
                '2');
    AddTextItem(align, "Align Center",
                new CEditorCommand(e, &W::AlignSelectedBrickVerticalCenter, &W::CanAlignSelectedBrick), '5');
    align->AddSeparator();
    AddTextItem(align, "Space Evenly", new CEditorCommand(e, &W::SpaceSelectedBricksEvenly, &W::CanAlignSelectedBrick),
                'E');
    align->AddSeparator();
    AddTextItem(align, "Bring Forward", new CEditorCommand(e, &W::BringForward, &W::AtLeastOneEditableBrickSelected),
                kKeyPageUp);
    AddTextItem(align, "Bring To Front", new CEditorCommand(e, &W::BringToFront, &W::AtLeastOneEditableBrickSelected),
                kKeyHome);
    AddTextItem(align, "Send To Back", new CEditorCommand(e, &W::SendToBack, &W::AtLeastOneEditableBrickSelected),
                kKeyEnd);
    AddTextItem(align, "Send Backward", new CEditorCommand(e, &W::SendBackward, &W::AtLeastOneEditableBrickSelected),
                kKeyPageDown);
    addMenu("Align", align);

    CJPullDownMenu* help = new CJPullDownMenu(this);
    AddTextItem(help, "Quick Start - Editor Basics", new CEditorCommand(e, &W::DoLevelEditorQuickStart));
    CJString address;
    CChannelConfig::Instance().GetString(kDocumentationKey, &address);
    // The entry appears only when the channel config has a non-empty address under
    // kDocumentationKey.
    if (address.ContainsSomething())
        AddTextItem(help, "Editor Documentation", new CEditorCommand(e, &W::DoLevelEditorDocumentation));
    AddTextItem(help, "Game Documentation", new CEditorCommand(e, &W::DoGameDocumentation));
    addMenu("Help", help);
}

int CompareBrickStyleSheetForPaletteSorting(unsigned int* a, unsigned int* b) {
    CBrickStyleSheetArray& sheets = CBrickStyleSheetArray::Instance();
    const CBrickStyleSheet* first = sheets.GetObject(*a);
    const CBrickStyleSheet* second = sheets.GetObject(*b);
    // Sheets on the same background set go by brick class name, then by index. Otherwise the
    // Common set comes first, then the lower set: with Common at 2, a set-2 sheet precedes a set-5
    // one, and set 5 precedes set 7. A missing sheet counts as set 0 with an empty name.
    const uint32_t firstSet = first ? first->GetBackgroundSet() : 0;
    const uint32_t secondSet = second ? second->GetBackgroundSet() : 0;
    if (firstSet == secondSet) {
        const CClassInfo* firstClass = first ? first->GetBrickClass() : nullptr;
        const CClassInfo* secondClass = second ? second->GetBrickClass() : nullptr;
        const int byName = strcmp(firstClass ? firstClass->GetName() : "",
                                  secondClass ? secondClass->GetName() : "");
        if (byName != 0)
            return byName;
        // The index tie-break makes the order total, so the sorted result does not depend on how
        // QSort treats equal items.
        return *a < *b ? -1 : (*a > *b ? 1 : 0);
    }
    const uint32_t common = CommonBackgroundSet();
    if (firstSet == common)
        return -1;
    if (secondSet == common)
        return 1;
    return firstSet < secondSet ? -1 : 1;
}

void CJBrickToolPalette::FillStyleSheetPalette() {
    // Emptied first, so a refill after a background change does not add the same sheets twice.
    m_StyleSheets.RemoveAll();
    CBrickLayout* round = CurrentRound();
    const uint32_t common = CommonBackgroundSet();
    // With no round, only the Common set's sheets are offered.
    const uint32_t background = round ? round->GetBackgroundType() : common;
    CBrickStyleSheetArray& sheets = CBrickStyleSheetArray::Instance();
    // Item 0 stands for no style: a brick painted with it would be dropped when the round is read.
    for (uint32_t i = 1; i < sheets.GetNumItems(); ++i) {
        const CBrickStyleSheet* sheet = sheets.GetObject(i);
        // A sheet is offered only when it has a brick class and belongs to the Common set or the
        // round's background.
        if (sheet && sheet->GetBrickClass() &&
            (sheet->GetBackgroundSet() == common || sheet->GetBackgroundSet() == background))
            m_StyleSheets.Add(i);
    }
    m_StyleSheets.QSort(&CompareBrickStyleSheetForPaletteSorting);
}

void CJBrickToolPalette::CreateSheetPaletteButtons() {
    // Old buttons are destroyed and the checked position reset before the new set is made.
    for (CJRadioButton* button : m_StyleButtons)
        button->Destroy();
    m_StyleButtons.RemoveAll();
    m_CheckedButton = -1;

    CBrickStyleSheetArray& sheets = CBrickStyleSheetArray::Instance();
    for (uint32_t i = 0; i < m_StyleSheets.GetCount(); ++i) {
        const uint32_t index = m_StyleSheets[i];
        CBrickStyleSheet* sheet = sheets.GetObject(index);
        // Each button joins the radio group of the one before it, so all the style buttons make
        // one group.
        CJRadioButton* previous = i ? m_StyleButtons[i - 1] : nullptr;
        CJRadioButton* button = new CJRadioButton(this, sheet->GetName().GetLocalString(), previous);
        if (CClassInfo* brickClass = sheet->GetBrickClass()) {
            // A brick of the sheet's class is made only to read its friendly name for the tool
            // tip, and deleted right after.
            if (CObject* made = brickClass->New(__FILE__, __LINE__)) {
                if (made->IsA(CBrickBase::SGetClassInfo()))
                    button->SetToolTip(static_cast<CBrickBase*>(made)->GetFriendlyName(), kToolTipToDisplayWindow);
                delete made;
            }
        }
        // Double-clicking opens the properties of the sheet at that index in the sheet array, not
        // the button's position.
        button->SetDoubleClickCommand(new CFunctionLParamCommand<unsigned int>(&OpenPropertiesForBrickStyleSheet, index));
        if (CFrame* image = sheet->GetEditorButtonImage())
            button->SetImage(image, false, true);
        button->SetSize(kStyleButtonWidth, kStyleButtonHeight);
        // Button 0 goes under the errors line, every kStyleButtonsPerRow-th button under the first
        // button of the row above, and the rest to the right of the previous one, bottoms aligned.
        if (i == 0)
            AddChild(button, kWinPosBelow, m_pValidationText[1]);
        else if (i % kStyleButtonsPerRow == 0)
            AddChild(button, kWinPosBelow, m_StyleButtons[i - kStyleButtonsPerRow]);
        else
            AddChild(button, kWinPosRightOfBottomAligned, previous);
        m_StyleButtons.Add(button);
    }
    // The rows are rearranged before the first button is checked, so checking does not depend on
    // the layout.
    KeepAboveTheMessageBoard();
    // The first sorted sheet becomes the current style; with no buttons m_CheckedButton stays -1.
    if (m_StyleButtons.GetCount()) {
        m_StyleButtons[0]->SetValue(1);
        m_CheckedButton = 0;
    }
}

// The palette stands over the screen's right column, where the message board
// is: rows of four that would reach down over the board's lines (its round's
// title) become longer rows, as few more buttons a row as it takes to end
// above them.
void CJBrickToolPalette::KeepAboveTheMessageBoard() {
    const CDavUVidoza* board = CDavUVidoza::Instance();
    const uint32_t count = m_StyleButtons.GetCount();
    if (!board || count == 0)
        return;
    // The right edge before any widening, so the palette can be put back against it.
    const int right = GetPos().right;
    // The last button's position is relative to the palette, so the palette's screen top is added
    // to compare with the board's text.
    auto bottom = [&] { return GetScreenRect().top + m_StyleButtons[count - 1]->GetPos().bottom; };
    auto rightmost = [&] {
        int most = 0;
        for (CJRadioButton* button : m_StyleButtons)
            most = std::max(most, int(button->GetPos().right));
        return most;
    };
    // Each pass tries one more button per row, stopping once the last row ends above the board's
    // text or one row would hold every button: with 10 buttons at 4 a row there are 3 rows; at 5,
    // 2 rows.
    for (uint32_t perRow = kStyleButtonsPerRow + 1; bottom() > board->GetTextTop() && perRow <= count; ++perRow) {
        const int oldBottom = m_StyleButtons[count - 1]->GetPos().bottom, oldRight = rightmost();
        // Button 0 keeps its place; every other button is laid out again from it.
        for (uint32_t i = 1; i < count; ++i) {
            if (i % perRow == 0)
                m_StyleButtons[i]->Position(kWinPosBelow, m_StyleButtons[i - perRow], kNoCoordinate, kNoCoordinate,
                                            0);
            else
                m_StyleButtons[i]->Position(kWinPosRightOfBottomAligned, m_StyleButtons[i - 1], kNoCoordinate,
                                            kNoCoordinate, 0);
        }
        // Fitted again to the new rows: wider by the longer rows, shorter by the rows saved.
        const int wider = std::max(0, rightmost() - oldRight);
        const int shorter = oldBottom - m_StyleButtons[count - 1]->GetPos().bottom;
        SetSize(GetWidth() + wider, GetHeight() - shorter);
    }
    // When the resizing moved the right edge, the palette is shifted back so its right edge stays
    // where it was, and the menu bar is fitted to the new width.
    if (GetPos().right != right && right > 0) {
        SetXPos(right - GetWidth());
        m_pMenuBar->SetWidth(GetWidth() - 2 * GetMargin());
    }
}

// ---- Events -------------------------------------------------------------------------------------------

bool CJBrickToolPalette::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (child == m_pBackgroundChooser) {
        // Every message from the chooser is consumed, but only a value change acts on it.
        if (message == kNotifyValueChanged) {
            const uintptr_t chosen = m_pBackgroundChooser->GetCurSelItem();
            CBackgroundDefinitionList& backgrounds = CBackgroundDefinitionList::Instance();
            CBrickLayout* round = CurrentRound();
            // A chosen value not below the count (such as a folder node) changes nothing;
            // otherwise the round and the playfield take the background, and the buttons are
            // rebuilt because the usable sheets depend on it.
            if (chosen < backgrounds.GetNumItems() && round) {
                round->SetBackgroundType(uint32_t(chosen));
                if (CPlayfield* playfield = Playfield())
                    playfield->SetBackgroundFrame(backgrounds.GetObject(uint32_t(chosen)));
                FillStyleSheetPalette();
                CreateSheetPaletteButtons();
            }
        }
        return true;
    }
    // The other children act only when activated; anything else goes to the base palette.
    if (message != kNotifyActivated)
        return CJToolPalette::ParentNotify(child, message);

    if (child == m_pSnapBox) {
        // The box has already changed m_Snap; this only stores it.
        WriteINIInt(ConfigFile.GetFileName(), kSettingsSection, kSnapKey, m_Snap ? 1 : 0);
        return true;
    }
    if (child == m_pEdPolyBox) {
        if (m_pLevelEditor)
            m_pLevelEditor->SelectCustomTool(m_pEdPolyBox->GetValue() ? PolygonTool(m_pLevelEditor) : nullptr);
        return true;
    }
    if (child == m_pPrevRoundButton) {
        const uint32_t round = CurrentRoundNumber();
        // Checked again here, since the buttons' enabled states were set only when the palette was
        // built.
        if (round != 0)
            CBrickLayoutEditorWindow::EditRound(round - 1);
        return true;
    }
    if (child == m_pNextRoundButton) {
        if (CanGoToNextRound())
            CBrickLayoutEditorWindow::EditRound(CurrentRoundNumber() + 1);
        return true;
    }
    // A click on a style button only records its position; the sheet index is looked up when asked
    // for.
    for (uint32_t i = 0; i < m_StyleButtons.GetCount(); ++i) {
        if (m_StyleButtons[i] == child) {
            m_CheckedButton = int32_t(i);
            return true;
        }
    }
    return CJToolPalette::ParentNotify(child, message);
}

void CJBrickToolPalette::Update(float seconds) {
    CJToolPalette::Update(seconds);
    if (m_pLevelEditor && m_pEdPolyBox) {
        // The tool's enabled state is worked out again each frame, and the box mirrors it.
        CEditorTool* tool = PolygonTool(m_pLevelEditor);
        if (tool)
            tool->AutoSetEnabled();
        m_pEdPolyBox->SetEnabled(tool && tool->IsEnabled());
        // The box is unchecked when there is no tool or another custom tool is selected, as after
        // the tool switches itself off on a selection change.
        if (m_pEdPolyBox->GetValue() && (!tool || m_pLevelEditor->GetCustomTool() != tool))
            m_pEdPolyBox->SetValue(0);
    }
    m_ReportTimer -= seconds;
    // UpdateValidationReport sets the timer back to 1.0, so the report is refreshed about once a
    // second.
    if (m_ReportTimer < 0.0f)
        UpdateValidationReport();
}

// ---- What the editor asks -----------------------------------------------------------------------------

int32_t CJBrickToolPalette::GetCurrentStyleSheet() const {
    // -1 when no button is checked or the position is past the list. Otherwise it is an index into
    // the sheet array: with m_StyleSheets {3, 7, 12} and button 1 checked, the answer is 7.
    if (m_CheckedButton < 0 || uint32_t(m_CheckedButton) >= m_StyleSheets.GetCount())
        return -1;
    return int32_t(m_StyleSheets[uint32_t(m_CheckedButton)]);
}

void CJBrickToolPalette::SelectBrickMatching(const CBrickBase* brick) {
    if (!brick)
        return;
    // A brick whose sheet is not offered for this background leaves the palette as it is; a found
    // position is also the button's position, since the buttons are made in the list's order.
    const uint32_t at = m_StyleSheets.Find(brick->GetStyleSheetIndex());
    if (at == kArrayAbsent || at >= m_StyleButtons.GetCount())
        return;
    m_StyleButtons[at]->SetValue(1);
    m_CheckedButton = int32_t(at);
}

void CJBrickToolPalette::UpdateValidationReport() {
    m_ReportTimer = 1.0f;
    CBrickLayout* round = CurrentRound();
    CRingCounter rings;
    // Both counters are run on the current round, which may be null when there is no playfield.
    rings.Evaluate(round);
    CBadBricksCounter bad;
    bad.Evaluate(round);

    CJString ringLine("Rings:");
    ringLine += rings.GetText();
    CJString errors = bad.GetText();
    if (!rings.GetResult())
        errors.AppendStringWithSeparatorIfNeeded(", ", "missing rings");
    // The extra-rings error applies only when the current round is the last one.
    if (rings.GetHasMoreThan5Rings() && CurrentRoundNumber() + 1 == NumberOfRounds())
        errors.AppendStringWithSeparatorIfNeeded(", ", "Last round has extra rings");
    CJString errorLine("Errors:");
    // With no counter errors, no missing rings and no extra rings, the line reads "none".
    errorLine += errors.IsEmpty() ? CJString("none") : errors;

    const int width = GetWidth() - 2 * GetMargin();
    CJStatic* const ringsText = m_pValidationText[0];
    CJStatic* const errorsText = m_pValidationText[1];
    // The gaps the palette was built with, kept while the lines change height.
    const int reportGap = ringsText && errorsText ? errorsText->GetPos().top - ringsText->GetPos().bottom : 0;
    const int oldReportBottom = errorsText ? errorsText->GetPos().bottom : 0;
    if (ringsText)
        ShowReportLine(ringsText, ringLine, width);
    if (errorsText) {
        if (ringsText)
            errorsText->SetYPos(ringsText->GetPos().bottom + reportGap);
        ShowReportLine(errorsText, errorLine, width);
        // A line that wrapped (or no longer wraps) moves the style buttons below it, and the palette's
        // bottom with them.
        const int shift = errorsText->GetPos().bottom - oldReportBottom;
        if (shift) {
            for (CJRadioButton* button : m_StyleButtons)
                button->SetYPos(button->GetPos().top + shift);
            SetSize(GetWidth(), GetHeight() + shift);
        }
    }
}

void CJBrickToolPalette::SetSelectedCount(uint32_t count) {
    if (m_pSelectedCount)
        m_pSelectedCount->SetValue(int(count));
}

void CJBrickToolPalette::ShowRoundName() {
    CBrickLayout* layout = CurrentRound();
    if (!m_pRoundName || !layout)
        return;
    const CJString name = layout->GetDisplayName().GetLocalString();
    // The title is set only when the name differs, not on every call.
    if (name.Compare(m_pRoundName->GetTitleJ()) != 0)
        m_pRoundName->SetTitle(name);
}

void CJBrickToolPalette::HideMenuBar() {
    if (m_pMenuBar)
        m_pMenuBar->ShowWindow(0, kKeepActivation);
}

void CJBrickToolPalette::ShowMenuBar() {
    if (m_pMenuBar)
        m_pMenuBar->ShowWindow(1, kKeepActivation);
}

// ---- Menu commands ------------------------------------------------------------------------------------

void CJBrickToolPalette::DoCut()        { GetRootParent()->Cut(kClipboardPerform); }
// Cut, copy, paste and delete go to the root window with kClipboardPerform, not to the palette.
void CJBrickToolPalette::DoCopy()       { GetRootParent()->Copy(kClipboardPerform); }
void CJBrickToolPalette::DoPaste()      { GetRootParent()->Paste(kClipboardPerform); }
void CJBrickToolPalette::DoDelete()     { GetRootParent()->Delete(kClipboardPerform); }

void CJBrickToolPalette::DoOpenLevelProperties() {
    if (m_pLevelEditor)
        OpenObjectEditorInFront(m_pLevelEditor, CurrentRound(), ObjectThatStoresTheRound());
}

void CJBrickToolPalette::DoOpenPowerupsWindow() {
    // Opened only when there is a current round.
    if (CBrickLayout* round = CurrentRound())
        OpenWindow(new CPowerupWeightEditor(this, round), kWinPosCentered);
}

// A browser opened from the palette stands in front of the editor's windows,
// the palette too, and whole on the screen.
void CJBrickToolPalette::OpenBrowser(CJWindow* browser) {
    // Callers check m_pLevelEditor before calling, since this dereferences it.
    m_pLevelEditor->AddChildAsFirst(browser, kWinPosKeep);
    m_pLevelEditor->ActivateChild(browser);             // a browser that settles its own children keeps the front
    browser->MoveWholeIntoParent();
}

void CJBrickToolPalette::DoOpenImageBrowser() {
    if (!m_pLevelEditor)
        return;
    OpenBrowser(new CImageBrowserFrameWindow(m_pLevelEditor, CJString("Image Browser"),
                                             CImageBrowserFrameWindow::kBrowseAllLists, nullptr, nullptr,
                                             &DefaultSequenceList));
}

void CJBrickToolPalette::DoOpenListBrowser() {
    if (m_pLevelEditor)
        OpenBrowser(new CListBrowserWindow(m_pLevelEditor));
}

void CJBrickToolPalette::DoOpenAssetDependencyBrowser() {
    if (m_pLevelEditor)
        OpenBrowser(new CAssetDependencyBrowserWindow(m_pLevelEditor));
}

// Used as the double-click command of the style buttons; it finds the editor through its static
// pointer and does nothing without an editor or a sheet at that index.
void OpenPropertiesForBrickStyleSheet(unsigned int index) {
    CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow;
    CBrickStyleSheet* sheet = CBrickStyleSheetArray::Instance().GetObject(index);
    if (editor && sheet)
        OpenObjectEditorInFront(editor, sheet, sheet);
}
