// The push button through the window test driver: presses, releases, moving
// out and back, auto-repeat on the fake clock, drags past 4 pixels, right and
// double clicks, the hot key (and the error sound when disabled), the level
// editor's keys through a ring, rings and their Tab stop, the press latch and
// flash, tool tips and their highlight, images with the title as tool tip,
// the pixel hit test, the command's can-execute test, and the image button's
// choice of image by state.

#include "windows/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/Font.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "objects/Message.h"
#include "windows/WindowSkin.h"
#include "tests/windows/ButtonFixture.h"
#include "windows/ImageButton.h"

namespace {

// Offers and counts drags; accepts them when told.
class CDraggableButton : public CJButton {
public:
    // Drag is switched on here so that moving a held press far enough is offered to MouseDragged;
    // m_Accept is the answer to that offer, and the tests below expect an accepted drag to end the
    // hold.
    CDraggableButton(const CJWindow* parent, bool accept) : CJButton(parent, "Drag", nullptr), m_Accept(accept) {
        SetDragEnabled(true);
    }
    // Only offers whose button mask has bit 0 set are counted; returning m_Accept tells the window
    // whether the drag is taken.
    bool MouseDragged(CPoint*, CPoint*, unsigned int buttons, CSequence**) override {
        if (buttons & 1u)
            ++m_Offers;
        return m_Accept;
    }
    // Counts finished drags; in the drag test this reaches 1 only when the drag was accepted.
    void MouseDoneDragging(CPoint*, unsigned int) override { ++m_Done; }
    bool m_Accept;
    int  m_Offers = 0;
    int  m_Done = 0;
};

// A 32-bit image of w x h: opaque colour from x = opaqueFrom on, clear left of it.
void MakeImage(CFrame* frame, int w, int h, const CColor& colour, int opaqueFrom = 0) {
    // Depth 32 gives each pixel its own alpha, which the clear part and the pixel hit test rely
    // on.
    frame->Initialize(uint32_t(w), uint32_t(h), 32);
    // The clear rect spans the whole frame and the solid one only the columns from opaqueFrom to
    // the right edge; with w = 20 and opaqueFrom = 10, columns 0 to 9 stay clear and 10 to 19 take
    // the colour.
    const CRect clear(0, 0, w, h), solid(opaqueFrom, 0, w, h);
    // The whole frame is cleared to zero alpha first, so the solid fill that follows overwrites
    // only its part; in the other order the clear fill would wipe the colour.
    frame->FillBox(&clear, CColor(0, 0, 0, 0));
    frame->FillBox(&solid, colour);
}

class Buttons : public ButtonFixture {
protected:
    // Every button goes to (40, 40) on the board; with a counter it gets a command, so its presses
    // run the command instead of notifying the board.
    CJButton* NewButton(const char* title, int* count = nullptr) {
        CJButton* button = Put(new CJButton(m_pBoard, title, nullptr), 40, 40);
        if (count)
            button->SetCommand(new CCountingCommand(count));
        return button;
    }
    // Counts only the button action sound, so other sounds such as the error sound leave the
    // result alone; each press is expected to add one.
    size_t Clicks() const {
        size_t n = 0;
        for (const std::string& sound : m_Sounds.m_Sounds)
            n += sound == "UI/Button Action.wav";
        return n;
    }
};

// ---- The press state machine ---------------------------------------------------------------------

TEST_F(Buttons, PressesFollowWherePressAndReleaseHappenAndTheRepeatsOfAHeldButton) {
    // pressesBeforeRelease is checked after the holding and presses after the release, so the
    // difference between them is what the release itself adds.
    struct Case {
        const char* name;
        bool        autoRepeat;
        bool        outAndBack;         // moved away while held, then back
        bool        releaseOutside;
        int         heldMs;             // beyond the press's own frame; repeats counted when >= 500
        int         repeatSteps;        // further 30 ms steps after the first repeat
        int         pressesBeforeRelease;
        int         presses;            // in all
    } const cases[] = {
        {"press and release inside", false, false, false, 100, 0, 0, 1},
        {"press inside, release outside", false, false, true, 100, 0, 0, 0},
        {"out and back", false, true, false, 100, 0, 0, 1},
        {"a click shorter than 0.5 s", true, false, false, 200, 0, 0, 1},
        {"held 0.5 s", true, false, false, 500, 0, 1, 1},
        {"held 0.5 s + 3 x 0.03 s", true, false, false, 500, 3, 4, 4},
        {"held 0.5 s + 10 x 0.03 s", true, false, false, 500, 10, 11, 11},
        {"held without auto-repeat", false, false, false, 800, 0, 0, 1},
    };
    // Each case clears the sound list and builds a fresh button at the same spot, so counts start
    // from zero per case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int count = 0;
        m_Sounds.m_Sounds.clear();
        CJButton* button = NewButton("Go", &count);
        button->SetAutoRepeat(c.autoRepeat);
        const CPoint at = Middle(button);
        // The out-and-back case expects the button not to be under the pointer at this point, 200
        // pixels right and 120 down from its middle.
        const CPoint away(at.x + 200, at.y + 120);
        // Waiting 350 ms keeps this press apart in time from the previous case's release on the
        // same spot.
        Wait(350);
        Press(kMouseButtonLeft, at.x, at.y);
        Tick();
        EXPECT_TRUE(button->IsMouseButtonHeld());
        if (c.outAndBack) {
            MoveTo(away.x, away.y);
            Tick();
            EXPECT_FALSE(button->IsMouseOver());
            // Away from the button the hold stays but the pressed look goes; coming back restores
            // it.
            EXPECT_FALSE(button->ShowsPressed());
            MoveTo(at.x, at.y);
            Tick();
            EXPECT_TRUE(button->ShowsPressed());
        }
        // With auto-repeat the first repeat comes at 500 ms of holding and then one per 30 ms
        // step: 500 ms plus 3 steps gives 1 + 3 = 4 presses before release, and the release adds
        // none.
        if (c.heldMs >= 500) {
            Wait(uint32_t(c.heldMs));
            Update();
            for (int i = 0; i < c.repeatSteps; ++i) {
                Wait(30);
                Update();
            }
        } else {
            // Shorter holds take this branch and get no press before release; the 800 ms row
            // without auto-repeat takes the other branch and still expects none.
            Wait(uint32_t(c.heldMs));
            Update();
        }
        // For example "a click shorter than 0.5 s" expects 0 here and 1 after the release.
        EXPECT_EQ(count, c.pressesBeforeRelease);
        // Releasing at the away point cancels the press, so that row expects 0 presses in all.
        const CPoint release = c.releaseOutside ? away : at;
        Release(kMouseButtonLeft, release.x, release.y);
        Tick();
        EXPECT_FALSE(button->IsMouseButtonHeld());
        EXPECT_EQ(count, c.presses);
        // Each press plays the action sound once, repeats included, so the sound count must equal
        // the presses.
        EXPECT_EQ(Clicks(), size_t(c.presses));
        EXPECT_EQ(Activations(), 0u);                 // the command ran instead
        // Closing and ticking removes the button before the next case places its own at the same
        // spot.
        button->Close();
        Tick();
    }
}

TEST_F(Buttons, APressWithoutACommandTellsTheParentAndRightClicksNeedACommand) {
    // Without a command a press notifies the board with the title and sets a latch that WasPressed
    // reads once and clears.
    CJButton* plain = NewButton("Plain");
    ClickOn(plain);
    EXPECT_EQ(m_pBoard->m_Activations, std::vector<std::string>{"Plain"});
    EXPECT_TRUE(plain->WasPressed());
    EXPECT_FALSE(plain->WasPressed());

    // A right click without a command is not claimed and presses nothing.
    CPoint at = Middle(plain);
    // Calling MouseDown directly shows the right button is not claimed while no right-click
    // command exists; the click through the driver then adds no activation.
    EXPECT_FALSE(plain->MouseDown(kMouseButtonRight, &at));
    ClickOn(plain, kMouseButtonRight);
    EXPECT_EQ(Activations(), 1u);
    EXPECT_FALSE(plain->WasPressed());

    int right = 0, doubled = 0;
    // With a right-click command, MouseDown runs it at once (right becomes 1), still without
    // telling the board.
    plain->SetRightClickCommand(new CCountingCommand(&right));
    EXPECT_TRUE(plain->MouseDown(kMouseButtonRight, &at));
    EXPECT_EQ(right, 1);
    EXPECT_EQ(Activations(), 1u);

    bool alsoPress = false;
    // A double click is taken only with a double-click command and only for the left button;
    // doubled ends at 1 from the one taken call.
    EXPECT_FALSE(plain->MouseDoubleClick(kMouseButtonLeft, &at, &alsoPress));
    plain->SetDoubleClickCommand(new CCountingCommand(&doubled));
    EXPECT_TRUE(plain->MouseDoubleClick(kMouseButtonLeft, &at, &alsoPress));
    EXPECT_FALSE(plain->MouseDoubleClick(kMouseButtonRight, &at, &alsoPress));
    EXPECT_EQ(doubled, 1);
    EXPECT_EQ(Activations(), 1u);
}

TEST_F(Buttons, ADragIsOfferedOnlyPastFourPixelsAndItsReleasePressesNothing) {
    struct Case {
        bool accept;
        // Accepted: no press, one offer, one finish; refused: the release still presses once and
        // no finish is reported.
        int  presses, offers, done;
    } const cases[] = {{true, 0, 1, 1}, {false, 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accept ? "accepted" : "refused");
        CDraggableButton* button = Put(new CDraggableButton(m_pBoard, c.accept), 40, 40);
        int count = 0;
        button->SetCommand(new CCountingCommand(&count));
        const CPoint at = Middle(button);
        Wait(350);
        Press(kMouseButtonLeft, at.x, at.y);
        Tick();
        MoveTo(at.x + 3, at.y + 2);                     // 13 squared pixels: no drag yet
        Tick();
        EXPECT_EQ(button->m_Offers, 0);
        MoveTo(at.x + 4, at.y + 1);                     // 17: past 4 pixels
        Tick();
        EXPECT_EQ(button->m_Offers, 1);
        // An accepted drag ends the button's hold and a refused one keeps it, which is why only
        // the refused case presses on release.
        EXPECT_EQ(button->IsMouseButtonHeld(), !c.accept);
        Release(kMouseButtonLeft, at.x + 4, at.y + 1);
        Tick();
        EXPECT_EQ(count, c.presses);
        EXPECT_EQ(button->m_Offers, c.offers);
        EXPECT_EQ(button->m_Done, c.done);
        button->Close();
        Tick();
    }
}

TEST_F(Buttons, TheHotKeyPressesAnEnabledButtonAndADisabledOneSoundsTheError) {
    int count = 0;
    // The ampersand marks the next letter as the hot key, so "&Go" gives 'G', and the lower-case
    // key 'g' still reaches it.
    CJButton* button = NewButton("&Go", &count);
    EXPECT_EQ(button->GetHotKey(), 'G');
    EXPECT_TRUE(Screen()->KeyDown('g'));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(m_Sounds.m_Sounds, std::vector<std::string>{"UI/Button Action.wav"});

    m_Sounds.m_Sounds.clear();
    // Once disabled, the button refuses its shortcut, yet KeyDown still reports the key as
    // handled; the command stays unrun and the error sound plays instead of the action sound.
    button->SetEnabled(false);
    EXPECT_FALSE(button->ActivatedByShortcutMessage());
    EXPECT_TRUE(Screen()->KeyDown('g'));              // taken all the same
    EXPECT_EQ(count, 1);
    EXPECT_EQ(m_Sounds.m_Sounds, std::vector<std::string>{"Player Error.wav"});
}

TEST_F(Buttons, ThePressLatchReadsOnceAndTheFlashLastsUntilTheNextDrawingWhileVisible) {
    CJButton* button = NewButton("Flash");
    EXPECT_FALSE(button->WasPressed());
    // Pressed sets both the flash, which makes the button show as pressed, and the latch; reading
    // the latch leaves the flash alone.
    button->Pressed();
    EXPECT_TRUE(button->GetPressedFlash());
    EXPECT_TRUE(button->ShowsPressed());
    EXPECT_TRUE(button->WasPressed());
    EXPECT_FALSE(button->WasPressed());
    // Drawing is what ends the flash, so the pressed look lasts until the next drawing.
    Draw();
    EXPECT_FALSE(button->GetPressedFlash());
    EXPECT_FALSE(button->ShowsPressed());

    m_pBoard->ShowWindow(0, kKeepActivation);         // hidden with its parent: a latch, no flash
    button->PressedSilent();
    EXPECT_FALSE(button->GetPressedFlash());
    EXPECT_TRUE(button->WasPressed());
    // Pressed and PressedSilent each notified the board, as the button has no command.
    EXPECT_EQ(Activations(), 2u);
    EXPECT_EQ(m_Sounds.m_Sounds, std::vector<std::string>{"UI/Button Action.wav"});   // PressedSilent: none
}

TEST_F(Buttons, TheCommandsTestDecidesTheEnabledFlag) {
    int count = 0;
    bool can = false;
    CJButton* button = NewButton("Test");
    // AutoSetEnabled on the screen sets a button's flag from its command's can-execute test; with
    // no command the flag is kept.
    Screen()->AutoSetEnabled();
    EXPECT_TRUE(button->IsEnabled());                 // no command: left alone
    button->SetCommand(new CCountingCommand(&count, &can));
    Screen()->AutoSetEnabled();
    EXPECT_FALSE(button->IsEnabled());
    can = true;
    Screen()->AutoSetEnabled();
    EXPECT_TRUE(button->IsEnabled());
    // The replacement command has no test, so AutoSetEnabled keeps the flag SetEnabled(false) gave
    // it.
    button->SetCommand(new CCountingCommand(&count));   // without a test: the flag stays
    button->SetEnabled(false);
    Screen()->AutoSetEnabled();
    EXPECT_FALSE(button->IsEnabled());
}

// ---- Rings -----------------------------------------------------------------------------------------

TEST_F(Buttons, ARingRunsInConstructionOrderAndItsCheckedMemberIsTheOnlyTabStop) {
    // A null last argument makes a a ring of its own; alone it is a Tab stop and has no next
    // member.
    CJButton* a = Put(new CJButton(m_pBoard, "A", nullptr), 10, 10);
    EXPECT_TRUE(a->IsTargetable());
    EXPECT_EQ(a->GetNextInGroup(), nullptr);
    // Each later member names a as its ring and is linked in right after a, so the order becomes
    // a, c, b and back to a.
    CJButton* b = Put(new CJButton(m_pBoard, "B", a), 60, 10);
    CJButton* c = Put(new CJButton(m_pBoard, "C", a), 110, 10);
    EXPECT_EQ(a->GetNextInGroup(), c);
    EXPECT_EQ(c->GetNextInGroup(), b);
    EXPECT_EQ(b->GetNextInGroup(), a);
    for (CJButton* member : {a, b, c})
        EXPECT_FALSE(member->IsTargetable());          // a fresh group has no Tab stop

    // Checking c unchecks a, the member checked before it.
    a->SetValue(1);
    c->SetValue(1);
    EXPECT_EQ(a->GetValue(), 0u);
    b->SetValue(1);
    struct Expect {
        CJButton* member;
        unsigned  value;
        bool      targetable;
    } const expected[] = {{a, 0, false}, {b, 1, true}, {c, 0, false}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.member->GetTitleASCII());
        EXPECT_EQ(e.member->GetValue(), e.value);
        EXPECT_EQ(e.member->IsTargetable(), e.targetable);
    }
    // Unchecking the checked member leaves the ring with no Tab stop again.
    b->SetValue(0);
    EXPECT_FALSE(b->IsTargetable());
    // Outside a ring a value is only stored.
    CJButton* alone = Put(new CJButton(m_pBoard, "Alone", nullptr), 160, 10);
    // A button in no ring stays a Tab stop whatever its value.
    alone->SetValue(1);
    EXPECT_TRUE(alone->IsTargetable());
    alone->SetValue(0);
    EXPECT_TRUE(alone->IsTargetable());
}

TEST_F(Buttons, TheLevelEditorsKeysWalkTheRingBothWaysAndPressWhatTheyReach) {
    CJRadioButton* a = Put(new CJRadioButton(m_pBoard, "A", nullptr), 10, 10);
    CJRadioButton* b = Put(new CJRadioButton(m_pBoard, "B", a), 60, 10);
    CJRadioButton* c = Put(new CJRadioButton(m_pBoard, "C", a), 110, 10);
    m_pBoard->ActivateChild(a);
    const unsigned kLeft = 11, kRight = 12;
    // Outside the editor the keys leave the ring alone.
    for (unsigned key : {kLeft, kRight, 32u})
        Screen()->KeyDown(key);
    // No member was checked and a stayed active: the keys did nothing while the editor was closed.
    EXPECT_EQ(a->GetValue() + b->GetValue() + c->GetValue(), 0u);
    EXPECT_TRUE(a->IsActive());

    // The hook reports the editor open until TearDown restores the saved one.
    SetLevelEditorOpen(true);
    // Key 32 checks the active member a; kRight then follows GetNextInGroup (a to c to b to a) and
    // kLeft walks back, each step checking and activating the member reached.
    struct Step {
        unsigned    key;
        CJButton*   checked;
    } const steps[] = {{32, a}, {kRight, c}, {kRight, b}, {kRight, a}, {kLeft, b}, {kLeft, c}, {kLeft, a}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.key) + " to " + step.checked->GetTitleASCII());
        EXPECT_TRUE(Screen()->KeyDown(step.key));
        EXPECT_TRUE(step.checked->IsActive());
        for (CJButton* member : {static_cast<CJButton*>(a), static_cast<CJButton*>(b), static_cast<CJButton*>(c)})
            EXPECT_EQ(member->GetValue(), member == step.checked ? 1u : 0u);
    }
    // Each member reached notified the board once, so the titles list the path in order, starting
    // with the key 32 press on A.
    EXPECT_EQ(m_pBoard->m_Activations, (std::vector<std::string>{"A", "C", "B", "A", "B", "C", "A"}));
}

// ---- Tool tips and images ------------------------------------------------------------------------

TEST_F(Buttons, AToolTipShowsOverTheButtonAndAnEmptyOneAsksTheParent) {
    CJButton* tipped = Put(new CJButton(m_pBoard, "Save", nullptr), 10, 10);
    CJButton* plain = Put(new CJButton(m_pBoard, "Other", nullptr), 200, 10);
    tipped->SetToolTip("Save the round (Ctrl+S)", 25, CJWindow::kToolTipFloating, 0);
    EXPECT_EQ(tipped->GetToolTipHighlightStart(), 25);
    EXPECT_EQ(tipped->GetToolTipHighlightLength(), 1u);   // a start with length 0 highlights one
    // Hovering the button and ticking is enough for the screen to show its tip; moving over a
    // button without one empties the text.
    const CPoint over = Middle(tipped);
    MoveTo(over.x, over.y);
    Tick();
    EXPECT_EQ(std::string(Screen()->GetToolTipText().GetCharPtr()), "Save the round (Ctrl+S)");
    const CPoint other = Middle(plain);
    MoveTo(other.x, other.y);
    Tick();
    EXPECT_TRUE(Screen()->GetToolTipText().IsEmpty());

    // A null text clears the tip and drops the highlight start back to -1.
    tipped->SetToolTip(static_cast<const char*>(nullptr), CJWindow::kToolTipFloating);
    EXPECT_TRUE(tipped->GetToolTip().IsEmpty());
    EXPECT_EQ(tipped->GetToolTipHighlightStart(), -1);
    tipped->SetToolTip("Tip", CJWindow::kToolTipFloating);
    // Turning on the forced text overlay clears the tip just set.
    tipped->SetForceTextOverlay(true);
    EXPECT_TRUE(tipped->GetForceTextOverlay());
    EXPECT_TRUE(tipped->GetToolTip().IsEmpty());
}

TEST_F(Buttons, AnImageSizesTheButtonAndItsTitleBecomesTheToolTip) {
    CFrame image, pressed;
    MakeImage(&image, 30, 20, CColor(200, 60, 60, 255));
    MakeImage(&pressed, 34, 22, CColor(60, 200, 60, 255));
    // The title without its ampersand becomes the tip and the hot-key letter's place in that text
    // the highlight start ("Sa&ve" gives "Save" and 2); without an ampersand the start is -1, and
    // a tip set beforehand is kept.
    struct Case {
        const char* title;
        const char* tip;            // set before the image; null: none
        bool        pressedImage;
        const char* expectedTip;
        int         highlightStart;
    } const cases[] = {
        {"&Open", nullptr, false, "Open", 0},
        {"Sa&ve", nullptr, true, "Save", 2},
        {"Plain", nullptr, false, "Plain", -1},
        {"&Open", "Own tip", true, "Own tip", -1},
        {"", nullptr, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CJButton* button = Put(new CJButton(m_pBoard, c.title, nullptr), 10, 10);
        if (c.tip)
            button->SetToolTip(c.tip, CJWindow::kToolTipFloating);
        // The spacing is read before SetImage, which may change it.
        const int s = button->GetSpaceAroundText();
        CFrame* used = c.pressedImage ? &pressed : &image;
        button->SetImage(used, c.pressedImage, true);
        EXPECT_EQ(c.pressedImage ? button->GetPressedImage() : button->GetImage(), used);
        EXPECT_TRUE(button->GetCenterImage());
        // A pressed image drops the spacing to 0 and the frame; a normal image keeps both, so a 30
        // x 20 image with spacing s makes a button of 30 + 2s by 20 + 2s.
        const int space = c.pressedImage ? 0 : s;
        EXPECT_EQ(button->GetSpaceAroundText(), space);
        EXPECT_EQ(button->GetAlwaysFramed(), !c.pressedImage);
        EXPECT_EQ(button->GetWidth(), int(used->GetWidth()) + 2 * space);
        EXPECT_EQ(button->GetHeight(), int(used->GetHeight()) + 2 * space);
        EXPECT_EQ(std::string(button->GetToolTip().GetCharPtr()), c.expectedTip);
        if (c.expectedTip[0] && !c.tip) {
            EXPECT_EQ(button->GetToolTipHighlightStart(), c.highlightStart);
        }
        button->SetImage(nullptr, false, false);       // a null image is only stored
        EXPECT_EQ(button->GetImage(), nullptr);
        EXPECT_FALSE(button->GetCenterImage());
        button->Close();
    }
}

TEST_F(Buttons, WithPressedAndFrameImagesOnlyThePressedImagesOpaquePixelsHit) {
    CFrame pressed, frame;
    // Columns 0 to 9 of the pressed image are clear and 10 to 19 opaque.
    MakeImage(&pressed, 20, 20, CColor(220, 180, 40, 255), 10);   // clear on its left half
    MakeImage(&frame, 20, 20, CColor(40, 40, 40, 255));
    CJButton* button = Put(new CJButton(m_pBoard, "Hit", nullptr), 10, 10);
    button->SetImages(nullptr, &pressed, &frame, false, 0, 0);
    EXPECT_EQ(button->GetWidth(), 20);
    EXPECT_EQ(button->GetHeight(), 20);
    // With the pixel test (15, 10) is opaque and hits while (3, 10) is clear and misses; without
    // it (3, 10) hits as it lies inside 20 x 20, while (25, 10) and (-1, 5) miss either way. The
    // fully opaque frame image does not make (3, 10) hit.
    struct Case {
        int  x, y;
        bool pixels, hit;
    } const cases[] = {
        {15, 10, true, true}, {3, 10, true, false}, {3, 10, false, true}, {25, 10, false, false}, {-1, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (c.pixels ? " pixels" : ""));
        button->SetHitTestImagePixels(c.pixels);
        EXPECT_EQ(button->IsLocalPointInControl(CPoint(c.x, c.y)), c.hit);
    }
    // The whole way: a press on the clear half is not the button's.
    button->SetHitTestImagePixels(true);
    int count = 0;
    button->SetCommand(new CCountingCommand(&count));
    const CRect& r = button->GetScreenRect();
    // Through the driver a click on the clear half does not reach the command; one on the opaque
    // half does.
    Click(kMouseButtonLeft, r.left + 3, r.top + 10);
    EXPECT_EQ(count, 0);
    Click(kMouseButtonLeft, r.left + 15, r.top + 10);
    EXPECT_EQ(count, 1);
}

TEST_F(Buttons, PlacedImagesPutTheirHotSpotsOnThePointAsked) {
    CFrame image, pressed;
    MakeImage(&image, 20, 10, CColor(200, 200, 200, 255));
    MakeImage(&pressed, 24, 12, CColor(100, 100, 100, 255));
    // Each offset is half its image's size, putting the hot spot at the middle: 20 x 10 by (-10,
    // -5), 24 x 12 by (-12, -6).
    image.SetUpperLeftOffset(-10, -5);
    pressed.SetUpperLeftOffset(-12, -6);
    CJButton* button = Put(new CJButton(m_pBoard, "&Spot", nullptr), 0, 0);
    // With placement on, the button takes the pressed image's size and is moved so its hot spot
    // lands on (50, 40): left 50 - 12 = 38, top 40 - 6 = 34, scrolled by the same offset.
    button->SetImages(&image, &pressed, nullptr, true, 50, 40);
    EXPECT_EQ(button->GetWidth(), 24);
    EXPECT_EQ(button->GetHeight(), 12);
    EXPECT_EQ(button->GetPos().left, 50 - 12);
    EXPECT_EQ(button->GetPos().top, 40 - 6);
    EXPECT_EQ(button->GetScrollX(), -12);
    EXPECT_EQ(button->GetScrollY(), -6);
    EXPECT_EQ(button->GetSpaceAroundText(), 0);
    EXPECT_FALSE(button->GetAlwaysFramed());
    // As with SetImage, the title without its ampersand becomes the tip, with the hot key at 0.
    EXPECT_EQ(std::string(button->GetToolTip().GetCharPtr()), "Spot");
    EXPECT_EQ(button->GetToolTipHighlightStart(), 0);
}

// ---- The skin -------------------------------------------------------------------------------------

TEST_F(Buttons, SizingAndSkinMessagesGoThroughTheThemesSkin) {
    CMessage remove(s_RemoveButtonBorderMessageID), other("Some Other Message");
    CJButton* classic = NewButton("Classic");
    EXPECT_FALSE(classic->HandleSkinMessage(&remove));  // the classic skin takes none
    classic->SetTitleASCII("A longer classic title");
    // Under the classic skin FixSize gives the text width plus the spacing on both sides plus 2,
    // and the font's line height plus the same.
    classic->FixSize();
    const int s = classic->GetSpaceAroundText();
    EXPECT_EQ(classic->GetWidth(), int(Font()->GetWidth("A longer classic title")) + 2 * s + 2);
    EXPECT_EQ(classic->GetHeight(), Font()->GetHeightBetweenBottomAndTopLine() + 2 * s + 2);

    // The theme is set on a parent window on the stack, and the button below takes its skin from
    // that parent.
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    CJWindow holder(nullptr);
    holder.SetSkinTheme(theme);
    CJButton textured(&holder, "Textured", nullptr);
    EXPECT_FALSE(textured.HandleSkinMessage(&other));
    EXPECT_FALSE(textured.GetTransparentBackgroundFlag());
    // This skin takes the remove message, and taking it also turns on the transparent background.
    EXPECT_TRUE(textured.HandleSkinMessage(&remove));   // the border goes, the background with it
    EXPECT_TRUE(textured.GetTransparentBackgroundFlag());
}

// ---- Image buttons ---------------------------------------------------------------------------------

TEST_F(Buttons, AnImageButtonShowsTheImageOfItsStateAndOnlyADefaultImageInEveryState) {
    CFrame press, hover, disable, def;
    MakeImage(&press, 30, 20, CColor(255, 0, 0, 255));
    MakeImage(&hover, 28, 24, CColor(0, 255, 0, 255));
    MakeImage(&disable, 20, 20, CColor(90, 90, 90, 255));
    MakeImage(&def, 26, 18, CColor(0, 0, 255, 255));
    // With all four images the button is as wide as the widest (press, 30) and as tall as the
    // tallest (hover, 24).
    CJImageButton* full = Put(new CJImageButton(m_pBoard), 10, 10);
    full->SetPressImage(&press);
    full->SetHoverImage(&hover);
    full->SetDisableImage(&disable);
    full->SetDefaultImage(&def);
    EXPECT_EQ(full->GetWidth(), 30);
    EXPECT_EQ(full->GetHeight(), 24);
    CJImageButton* only = Put(new CJImageButton(m_pBoard, CJString("Only"), nullptr), 100, 10);
    only->SetDefaultImage(&def);
    EXPECT_EQ(only->GetWidth(), 26);
    EXPECT_EQ(only->GetHeight(), 18);

    // Disabled shows the disable image whatever else is set; otherwise a flash, a checked value or
    // a hold under the pointer shows press, hover alone shows hover, and a hold away from the
    // pointer falls back to default.
    struct Case {
        const char* state;
        bool        over, held, enabled, flash;
        unsigned    value;
        CFrame*     shown;
    } const cases[] = {
        {"normal", false, false, true, false, 0, &def},
        {"hover", true, false, true, false, 0, &hover},
        {"held over", true, true, true, false, 0, &press},
        {"held outside", false, true, true, false, 0, &def},
        {"flashed", false, false, true, true, 0, &press},
        {"checked", false, false, true, false, 1, &press},
        {"checked under the mouse", true, false, true, false, 1, &press},
        {"disabled", true, true, false, true, 1, &disable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        for (CJImageButton* button : {full, only}) {
            button->SetMouseOver(c.over);
            button->SetMouseButtonHeld(c.held);
            button->SetEnabled(c.enabled);
            button->SetPressedFlash(c.flash);
            button->SetValue(c.value);
        }
        // Drawing chooses the image and also ends the flash, which is why GetPressedFlash is false
        // afterwards.
        Draw();
        EXPECT_EQ(full->GetShownImage(), c.shown);
        EXPECT_EQ(only->GetShownImage(), &def);
        EXPECT_FALSE(full->GetPressedFlash());
        // What was drawn: the shown image's colour in the button's middle.
        CColor drawn;
        const CPoint at = Middle(full);
        Frame()->PPoint(at.x, at.y, &drawn);
        CColor expected;
        c.shown->PPoint(int32_t(c.shown->GetWidth() / 2), int32_t(c.shown->GetHeight() / 2), &expected);
        EXPECT_EQ(drawn.GetRed(), expected.GetRed());
        EXPECT_EQ(drawn.GetGreen(), expected.GetGreen());
        EXPECT_EQ(drawn.GetBlue(), expected.GetBlue());
    }
    // Without images it is a plain button drawn by its skin.
    CJImageButton* bare = Put(new CJImageButton(m_pBoard, CJString("Bare"), nullptr), 200, 10);
    Draw();
    EXPECT_EQ(bare->GetShownImage(), nullptr);
}

} // namespace
