// Tinker options shown by a test host (no game window shows them): one
// control per option below one another, every change in section "Options" of
// the settings file before the notice returns, values read at start-up through
// the editors' settings hook, keys shared and keys absent, and notices of
// children that belong to no option left alone.

#include <gtest/gtest.h>
#include <dirent.h>

#include <set>
#include <string>

#include "editors/TinkerOptions.h"
#include "foundation/PathUtils.h"
#include "foundation/Settings.h"
#include "foundation/TypedDynamicList.h"
#include "framework/Command.h"
#include "shell/EditorHooks.h"
#include "tests/windows/ControlFixture.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"
#include "windows/ComboBox.h"
#include "windows/FrameWindow.h"
#include "windows/Static.h"

namespace {

// The one section that every keyed option is stored under; SectionFolder and Stored both use it,
// so the folder the tests inspect and the values they read always agree.
const char kSection[] = "Options";

// Counts runs of s_Count, the command behind s_Reload; SetUp sets it back to 0, so each test
// counts from zero.
int s_Runs = 0;
void CountRun() { ++s_Runs; }
CFunctionCommand s_Count(CountRun);

// Builds the combo box's item list on the first call and returns that same list on every later
// call, because s_Speed needs it while statics are being initialised.
CDynamicList* Speeds() {
    static CDynamicList* s_List = [] {
        CDynamicList* list = new CDynamicList;
        // Each item carries its index as its value, so the stored index 2 shows "Fast" and the
        // default index 1 shows "Medium".
        list->Add("Slow", 0u);
        list->Add("Medium", 1u);
        list->Add("Fast", 2u);
        return list;
    }();
    return s_List;
}

// Options as a source file declares them.
CTinkerCheckBox    s_Grid("Tinker Test Grid", "Tinker Test Grid", false);
// A null key makes the option unkeyed: its default true is never read from or written to the
// settings, which the click at the end of the storage test checks.
CTinkerCheckBox    s_Unkeyed("Tinker Test Unkeyed", nullptr, "Test", true);
// A and B share one key, so the stored value is whatever the box changed last set it to; each
// box's own value in memory stays as it is until the values are read again.
CTinkerCheckBox    s_SharedA("Tinker Test Shared A", "Tinker Test Shared", "Test", false);
CTinkerCheckBox    s_SharedB("Tinker Test Shared B", "Tinker Test Shared", "Test", false);
// Clicking this button runs s_Count, and so bumps s_Runs.
CTinkerActionButton s_Reload("Tinker Test Reload", "Test", &s_Count);
// Neither a group nor a command is given: the group reads "Default", and a press runs nothing but
// is still taken.
CTinkerActionButton s_Nothing("Tinker Test Nothing", nullptr);
// Index 1 is the default, which SetUp restores and the foreign-notice checks expect to stay
// unchanged.
CTinkerComboBox    s_Speed("Tinker Test Speed", "Tinker Test Speed", Speeds(), 1);

// A framed window that shows every option and hands its children's notices to the list.
class CTinkerHost : public CJFrameWindow {
public:
    explicit CTinkerHost(const CJWindow* parent) : CJFrameWindow(parent, CJString("Tinker")) {}
    // The option list gets each notice first; the frame handles it only when the list returns
    // false, as it does for children that belong to no option.
    bool ParentNotify(CJWindow* child, CNotifyMessage message) override {
        return CTinkerOptionsList::Instance().ParentNotify(child, message) ||
               CJFrameWindow::ParentNotify(child, message);
    }
};

class TinkerOptions : public ScreenFixture {
protected:
    // Deletes the stored value of each keyed option and then sets every value in memory back to
    // its declared default, so no test sees what an earlier one clicked or wrote.
    void SetUp() override {
        ScreenFixture::SetUp();
        // If the base setup failed fatally there is no screen to work with, so nothing is reset.
        if (HasFatalFailure())
            return;
        for (const char* key : {"Tinker Test Grid", "Tinker Test Shared", "Tinker Test Speed"})
            remove(ValuePath(key).c_str());
        s_Grid.SetValue(false);
        s_Unkeyed.SetValue(true);
        s_SharedA.SetValue(false);
        s_SharedB.SetValue(false);
        s_Speed.SetValue(1);
        s_Runs = 0;
    }
    void TearDown() override {
        // Closes any host a test opened, then ticks once so the closing is handled before the base
        // teardown runs.
        Screen()->CloseAllChildren();
        Tick();
        ScreenFixture::TearDown();
    }

    // Each value is a file named after its key in prefs/INI/<settings file>/Options, which is why
    // SetUp can delete a value with remove and StoredKeys can list the keys with readdir.
    static std::string SectionFolder() {
        char prefs[kMaxPathLength] = {};
        MakePrefPathName(prefs, sizeof prefs);
        std::string ini = ConfigFile.GetFileName();
        return std::string(prefs) + "/INI/" + ini + "/" + kSection;
    }
    static std::string ValuePath(const char* key) { return SectionFolder() + "/" + key; }
    // Returns the entry names in the section folder, or an empty set if the folder is missing; the
    // tests only compare one snapshot with another, so the folder's own entries cancel out.
    static std::set<std::string> StoredKeys() {
        std::set<std::string> keys;
        if (DIR* listing = opendir(SectionFolder().c_str())) {
            while (dirent* entry = readdir(listing))
                keys.insert(entry->d_name);
            closedir(listing);
        }
        return keys;
    }
    // A fallback of -1 marks a missing key, because these options only ever store 0, 1 or an index
    // from 0 to 2.
    static int Stored(const char* key) { return ReadINIInt(ConfigFile.GetFileName(), kSection, key, -1); }

    // Places the host, lets the list add one control per option to it, opens it keeping that
    // position, and ticks so the controls exist before the test reaches them.
    CTinkerHost* OpenHost() {
        CTinkerHost* host = new CTinkerHost(Screen());
        host->SetPosAndSize(20, 20, 40, 40);
        CTinkerOptionsList::Instance().AddControls(host);
        Screen()->OpenWindow(host, kWinPosKeep);
        Tick();
        return host;
    }
    void ClickOn(CJWindow* window) {
        const CRect& at = window->GetVisibleScreenRect();
        Click(kMouseButtonLeft, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
    }
};

// Indices are only compared with each other, so other registered options may sit between the two;
// s_Grid is declared before s_Speed and so must come first. An option with no group reports
// "Default".
TEST_F(TinkerOptions, EveryOptionIsListedInOrderOfDeclarationWithItsGroup) {
    CTinkerOptionsList& list = CTinkerOptionsList::Instance();
    int grid = -1, speed = -1;
    bool declared = false;
    for (uint32_t i = 0; i < list.GetNumOptions(); ++i) {
        CTinkerOption* option = list.GetOption(i);
        grid = option == &s_Grid ? int(i) : grid;
        speed = option == &s_Speed ? int(i) : speed;
        declared = declared || option == &EnableLoadingMessagesOption;
    }
    EXPECT_TRUE(declared);
    ASSERT_GE(grid, 0);
    EXPECT_GT(speed, grid);
    EXPECT_STREQ(s_Grid.GetGroup().GetCharPtr(), "Default");
    EXPECT_STREQ(s_Nothing.GetGroup().GetCharPtr(), "Default");
    EXPECT_STREQ(s_Reload.GetGroup().GetCharPtr(), "Test");
    EXPECT_STREQ(EnableLoadingMessagesOption.GetGroup().GetCharPtr(), "Debug");
}

// Keeps the real stored value (-1 if there was none) so it can be put back at the end; the case
// with 5 shows that any value other than 0 reads as on.
TEST_F(TinkerOptions, TheDeclaredOptionIsOffUntilTheSettingsSayOtherwiseAtStartUp) {
    const int saved = Stored("Enable Loading Messages");
    EXPECT_FALSE(EnableLoadingMessagesOption.GetCurrentValue());
    struct { int stored; bool value; } cases[] = {{1, true}, {0, false}, {5, true}};
    for (const auto& c : cases) {
        WriteINIInt(ConfigFile.GetFileName(), kSection, "Enable Loading Messages", c.stored);
        // Reads the values again through the editors' settings hook, not through the option list
        // directly.
        CEditorHooks::Get()->LoadSettings();
        EXPECT_EQ(EnableLoadingMessagesOption.GetCurrentValue(), c.value) << c.stored;
    }
    if (saved == -1)
        remove(ValuePath("Enable Loading Messages").c_str());
    else
        WriteINIInt(ConfigFile.GetFileName(), kSection, "Enable Loading Messages", saved);
    // The last case left the option on in memory; it is switched off here so later tests see its
    // start-up state again.
    EnableLoadingMessagesOption.SetValue(false);
}

TEST_F(TinkerOptions, TheHostShowsOneControlPerOptionBelowOneAnotherWithTheStoredValues) {
    WriteINIInt(ConfigFile.GetFileName(), kSection, "Tinker Test Grid", 5);
    WriteINIInt(ConfigFile.GetFileName(), kSection, "Tinker Test Speed", 2);
    // Reads the stored 5 and 2 into the options; the shared key has no stored value, so A and B
    // keep false.
    CTinkerOptionsList::Instance().LoadInitialValuesFromConfigFile();
    EXPECT_TRUE(s_Grid.GetCurrentValue());              // any value but 0 is on
    EXPECT_TRUE(s_Unkeyed.GetCurrentValue());           // no key: the default stays
    EXPECT_EQ(s_Speed.GetCurrentValue(), 2);
    EXPECT_EQ(Stored("Tinker Test Shared"), -1);        // an absent value keeps the default, writes nothing
    EXPECT_FALSE(s_SharedA.GetCurrentValue());

    OpenHost();
    ASSERT_NE(s_Grid.GetCheckBox(), nullptr);
    EXPECT_STREQ(s_Grid.GetCheckBox()->GetTitleASCII(), "Tinker Test Grid");
    EXPECT_EQ(s_Grid.GetCheckBox()->GetValue(), 1u);
    EXPECT_EQ(s_Unkeyed.GetCheckBox()->GetValue(), 1u);
    EXPECT_EQ(s_SharedA.GetCheckBox()->GetValue(), 0u);
    EXPECT_STREQ(s_Reload.GetButton()->GetTitleASCII(), "Tinker Test Reload");
    EXPECT_STREQ(s_Speed.GetLabel()->GetTitleASCII(), "Tinker Test Speed");
    EXPECT_EQ(s_Speed.GetComboBox()->GetCurSel(), 2);
    EXPECT_STREQ(s_Speed.GetComboBox()->GetCurSelString().GetCharPtr(), "Fast");
    // Each below the one before, left edges aligned; the combo box right of its label, tops aligned.
    CJWindow* column[] = {s_Grid.GetCheckBox(), s_Unkeyed.GetCheckBox(), s_SharedA.GetCheckBox(),
                         s_SharedB.GetCheckBox(), s_Reload.GetButton(), s_Nothing.GetButton(), s_Speed.GetLabel()};
    // Starting at the second control, each one's top is at or below the bottom of the one before,
    // and its left edge matches the first control's.
    for (size_t i = 1; i < sizeof column / sizeof column[0]; ++i) {
        EXPECT_GE(column[i]->GetPos().top, column[i - 1]->GetPos().bottom) << i;
        EXPECT_EQ(column[i]->GetPos().left, column[0]->GetPos().left) << i;
    }
    EXPECT_EQ(s_Speed.GetComboBox()->GetPos().top, s_Speed.GetLabel()->GetPos().top);
    EXPECT_GE(s_Speed.GetComboBox()->GetPos().left, s_Speed.GetLabel()->GetPos().right);
    EXPECT_LT(s_Speed.GetComboBox()->GetWidth(), 400);  // sized to its items, whatever the limit
}

TEST_F(TinkerOptions, ChangesAreStoredAtOnceUnderTheirKeysAndTheLastChangeOfASharedKeyWins) {
    OpenHost();
    // Keys stored before any click; the count compared at the end must have grown.
    const std::set<std::string> before = StoredKeys();

    struct { const char* step; CTinkerCheckBox* option; const char* key; int stored; } clicks[] = {
        {"the grid on", &s_Grid, "Tinker Test Grid", 1},
        {"the grid off", &s_Grid, "Tinker Test Grid", 0},
        {"A on", &s_SharedA, "Tinker Test Shared", 1},
        {"B on", &s_SharedB, "Tinker Test Shared", 1},
        {"A off: the last change wins", &s_SharedA, "Tinker Test Shared", 0},
    };
    // Stored is read right after each click, so the value must reach the settings before the click
    // returns. Trace: A on stores 1, B on stores 1, A off stores 0, and B stays on in memory.
    for (const auto& c : clicks) {
        const bool was = c.option->GetCurrentValue();
        ClickOn(c.option->GetCheckBox());
        EXPECT_NE(c.option->GetCurrentValue(), was) << c.step;
        EXPECT_EQ(Stored(c.key), c.stored) << c.step;
    }
    EXPECT_TRUE(s_SharedB.GetCurrentValue());           // B's own value stays until read again
    // Reading again loads the shared 0 into B as well.
    CTinkerOptionsList::Instance().LoadInitialValuesFromConfigFile();
    EXPECT_FALSE(s_SharedB.GetCurrentValue());

    // Without a key the box still changes, and nothing is read or written.
    std::set<std::string> withKeys = StoredKeys();
    ClickOn(s_Unkeyed.GetCheckBox());
    EXPECT_FALSE(s_Unkeyed.GetCurrentValue());
    EXPECT_EQ(s_Unkeyed.GetCheckBox()->GetValue(), 0u);
    // The set of stored keys is unchanged, so the unkeyed box wrote nothing.
    EXPECT_EQ(StoredKeys(), withKeys);
    // Reading again leaves the box off, because its default is never read back for a missing key.
    CTinkerOptionsList::Instance().LoadInitialValuesFromConfigFile();
    EXPECT_FALSE(s_Unkeyed.GetCurrentValue());

    // The combo box stores the chosen item's index.
    s_Speed.GetComboBox()->SetCurSel(0, kNotifyParentOfChange);
    EXPECT_EQ(s_Speed.GetCurrentValue(), 0);
    EXPECT_EQ(Stored("Tinker Test Speed"), 0);
    s_Speed.GetComboBox()->SetCurSel(2, kNotifyParentOfChange);
    EXPECT_EQ(Stored("Tinker Test Speed"), 2);
    EXPECT_GT(StoredKeys().size(), before.size());
}

TEST_F(TinkerOptions, ActionButtonsRunTheirCommandAndForeignChildrenAreLeftAlone) {
    CTinkerHost* host = OpenHost();
    ClickOn(s_Reload.GetButton());
    EXPECT_EQ(s_Runs, 1);
    // The test checks below that the list still returns true for this press, so the frame never
    // handles it.
    ClickOn(s_Nothing.GetButton());                     // no command: nothing runs, the press is taken
    EXPECT_EQ(s_Runs, 1);
    EXPECT_TRUE(CTinkerOptionsList::Instance().ParentNotify(s_Nothing.GetButton(), kNotifyActivated));

    CTinkerOptionsList& list = CTinkerOptionsList::Instance();
    // A child of the host that belongs to no option; it has no command, so it cannot change
    // s_Runs.
    CJButton* stranger = new CJButton(host, "Stranger", nullptr);
    host->AddChild(stranger, kWinPosBelowPrevious);
    const std::set<std::string> keys = StoredKeys();
    // Notices the list must decline: an unknown child, a null child, and option children paired
    // with a code their option does not act on.
    struct { const char* what; CJWindow* child; unsigned int code; } foreign[] = {
        {"a child of no option", stranger, kNotifyActivated},
        {"no child", nullptr, kNotifyActivated},
        {"a box's value-changed notice", s_Grid.GetCheckBox(), kNotifyValueChanged},
        {"the combo box activated", s_Speed.GetComboBox(), kNotifyActivated},
        {"a button's value-changed notice", s_Reload.GetButton(), kNotifyValueChanged},
    };
    // Each notice must return false and must leave the command count, the grid box and the speed
    // index as they were.
    for (const auto& f : foreign) {
        EXPECT_FALSE(list.ParentNotify(f.child, f.code)) << f.what;
        EXPECT_EQ(s_Runs, 1) << f.what;
        EXPECT_FALSE(s_Grid.GetCurrentValue()) << f.what;
        EXPECT_EQ(s_Speed.GetCurrentValue(), 1) << f.what;
    }
    // The click reaches the frame's own handler; nothing runs and no key is written.
    ClickOn(stranger);
    EXPECT_EQ(s_Runs, 1);
    EXPECT_EQ(StoredKeys(), keys);
}

} // namespace
