// The commands that call windows, and the enabling of a control from the
// command it holds.

#include "windows/WindowCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A dialog that records what its children tell it and offers members to call.
class CRecordingDialog : public CJWindow {
public:
    explicit CRecordingDialog(const char* title = "dialog") : CJWindow(nullptr, title) {}
    // Each note reads "title:message" with the message as its integer value, so kNotifyActivated
    // shows as "ok:0" in the tests below; a null child is written as "null". Returning true
    // reports the note as handled.
    bool ParentNotify(CJWindow* child, CNotifyMessage message) override {
        m_Notes.push_back(std::string(child ? child->GetTitleASCII() : "null") + ":" + std::to_string(message));
        return true;
    }
    // Apply and CanApply are the member and the test that the window-function commands call;
    // m_CanApply lets a test flip the test's answer between checks.
    void Apply() { m_Notes.push_back("apply"); }
    bool CanApply() { return m_CanApply; }

    std::vector<std::string> m_Notes;
    bool m_CanApply = true;
};

// A control that holds a command, as buttons and menu items do.
class CCommandControl : public CJWindow {
public:
    // The control takes ownership of the command it is given and deletes it in its destructor, so
    // each command must belong to only one control.
    CCommandControl(const char* title, CCommand* command) : CJWindow(nullptr, title), m_pCommand(command) {}
    ~CCommandControl() override { delete m_pCommand; }
    // The command's test sets the enabled flag first, then the base handling runs.
    void AutoSetEnabled() override {
        AutoSetEnabledFromCommand(this, m_pCommand);
        CJWindow::AutoSetEnabled();
    }
    // ReplaceCommand gets the member's address so it can delete the old command and store the new
    // one in place.
    void SetCommand(CCommand* command) { ReplaceCommand(&m_pCommand, command); }
    CCommand* GetCommand() const { return m_pCommand; }

private:
    CCommand* m_pCommand;
};

// A command that counts its deletions.
int g_Deleted = 0;
// Each destruction adds one to g_Deleted, which the replacement test resets to 0 before counting.
class CCountedCommand : public CNullCommand {
public:
    ~CCountedCommand() override { ++g_Deleted; }
};

// g_Allowed is read through Allowed, the can-execute function, each time a command asks it, so a
// case sets it before enabling runs.
bool g_Allowed = true;
void Nothing() {}
bool Allowed() { return g_Allowed; }

} // namespace

TEST(WindowCommands, AParentNotifyCommandMakesTheParentSeeTheChildSendIt) {
    const struct {
        CNotifyMessage message;
        const char*    seen;
    } cases[] = {
        {kNotifyActivated, "ok:0"},
        {kNotifyValueChanged, "ok:1"},
    };
    for (const auto& c : cases) {
        CRecordingDialog dialog;
        CJWindow* button = new CJWindow(&dialog, "ok");
        dialog.AddChild(button);
        // The command is aimed at the button's parent, so the dialog hears the note as though the
        // button sent it.
        CParentNotifyCommand command(button->GetParent(), button, c.message);
        EXPECT_TRUE(dialog.m_Notes.empty());
        command.Execute();
        EXPECT_EQ(dialog.m_Notes, std::vector<std::string>{c.seen});
        // Without a can-execute function the command reports that it can always execute.
        EXPECT_TRUE(command.GetCanExecute());
        EXPECT_FALSE(command.GetHasCanExecuteFunction());
    }
    CParentNotifyCommand orphan(nullptr, nullptr, kNotifyActivated);
    orphan.Execute();                                       // nothing to tell, and no crash
}

TEST(WindowCommands, AParentNotifyCommandToTheGrandparentGoesUpTheTreeFromThere) {
    // A window that only passes notes on: the base hands them to its own parent.
    CRecordingDialog dialog;
    CJWindow* group = new CJWindow(&dialog, "group");
    dialog.AddChild(group);
    CJWindow* box = new CJWindow(group, "box");
    group->AddChild(box);
    // The group is a plain CJWindow, so the note reaches the dialog only through the base
    // ParentNotify passing it upward.
    CParentNotifyCommand(group, box, kNotifyActivated).Execute();
    CParentNotifyCommand(group, nullptr, kNotifyFirstDrawn).Execute();    // the drawing's own note stays put
    EXPECT_EQ(dialog.m_Notes, std::vector<std::string>{"box:0"});
}

TEST(WindowCommands, AWindowCommandCallsTheWindowsMembersAndAsksItsTest) {
    CRecordingDialog dialog;
    CJWindowFunctionCommand own(&dialog, &CRecordingDialog::Apply, &CRecordingDialog::CanApply);
    CJWindowFunctionCommand untested(&dialog, &CRecordingDialog::Apply);
    // MarkForClose only marks the dialog; nothing closes it within this test.
    CJWindowFunctionCommand base(&dialog, &CJWindow::MarkForClose);     // a virtual member of the base
    own.Execute();
    untested.Execute();
    EXPECT_EQ(dialog.m_Notes, (std::vector<std::string>{"apply", "apply"}));
    // Only the command built with CanApply follows m_CanApply; the untested one answers true
    // either way.
    for (bool can : {true, false}) {
        dialog.m_CanApply = can;
        EXPECT_EQ(own.GetCanExecute(), can);
        EXPECT_TRUE(own.GetHasCanExecuteFunction());
        EXPECT_TRUE(untested.GetCanExecute());
        EXPECT_FALSE(untested.GetHasCanExecuteFunction());
    }
    EXPECT_FALSE(dialog.IsMarkedForClose());
    base.Execute();
    EXPECT_TRUE(dialog.IsMarkedForClose());
}

TEST(WindowCommands, AControlFollowsItsCommandsTestAndOtherwiseKeepsItsOwnFlag) {
    // A command without a test leaves the flag that SetEnabled set. For example, "test false
    // disables" starts enabled, Allowed returns false, and the control ends disabled.
    const struct {
        const char* name;
        int         command;                                // 0 none, 1 without a test, 2 with a test
        bool        allowed;
        bool        startsEnabled;
        bool        endsEnabled;
    } cases[] = {
        {"no command keeps enabled", 0, false, true, true},
        {"no command keeps disabled", 0, true, false, false},
        {"untested command keeps enabled", 1, false, true, true},
        {"untested command keeps disabled", 1, true, false, false},
        {"test true enables", 2, true, false, true},
        {"test false disables", 2, false, true, false},
    };
    for (const auto& c : cases) {
        g_Allowed = c.allowed;
        CRecordingDialog dialog;
        // Whatever is built here is owned by the control and is deleted along with the dialog at
        // the end of each pass.
        CCommand* command = c.command == 0 ? nullptr
                            : c.command == 1 ? new CFunctionCommand(Nothing)
                                             : new CFunctionCommand(Nothing, Allowed);
        CCommandControl* control = new CCommandControl("control", command);
        dialog.AddChild(control);
        control->SetEnabled(c.startsEnabled);
        dialog.AutoSetEnabled();                            // reaches the control through the tree
        EXPECT_EQ(control->IsEnabled(), c.endsEnabled) << c.name;
    }
}

// The composite holds one untested command and one tested command, and the control follows the
// tested one. The sequence false, true, false checks both directions of the change.
TEST(WindowCommands, AControlFollowsACompositeThatHoldsOneTest) {
    CRecordingDialog dialog;
    CMultipleCommands* both = new CMultipleCommands(new CJWindowFunctionCommand(&dialog, &CRecordingDialog::Apply));
    both->AddCommand(new CJWindowFunctionCommand(&dialog, &CRecordingDialog::Apply, &CRecordingDialog::CanApply));
    CCommandControl* control = new CCommandControl("control", both);
    dialog.AddChild(control);
    for (bool can : {false, true, false}) {
        dialog.m_CanApply = can;
        dialog.AutoSetEnabled();
        EXPECT_EQ(control->IsEnabled(), can);
    }
}

TEST(WindowCommands, ReplacingAControlsCommandDeletesTheOldOneOnce) {
    // Expected counts: 0 after setting the same pointer, 1 after a new one, 2 after null, 3 when
    // the dialog's destruction deletes the last command.
    g_Deleted = 0;
    {
        CRecordingDialog dialog;
        CCountedCommand* first = new CCountedCommand;
        CCommandControl* control = new CCommandControl("control", first);
        dialog.AddChild(control);
        control->SetCommand(first);                         // the same command: kept
        EXPECT_EQ(g_Deleted, 0);
        control->SetCommand(new CCountedCommand);
        EXPECT_EQ(g_Deleted, 1);
        // Replacing with null deletes the current command and leaves the control with none.
        control->SetCommand(nullptr);
        EXPECT_EQ(g_Deleted, 2);
        control->SetCommand(new CCountedCommand);
    }                                                       // the control goes with the dialog
    EXPECT_EQ(g_Deleted, 3);
}
