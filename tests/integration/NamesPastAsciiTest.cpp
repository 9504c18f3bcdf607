// Names with characters past ASCII typed by the player, as the player types
// them through the event pump, in a program folder of the test's own: new
// players named on the player pages are in "Stats.dat" as the game reads it
// back and as its bytes hold them; new round sets named in the round-set page's
// new-set dialog are files of "Rounds" whose names are the typed text in UTF-8,
// and a set so named is listed and opens again after the game starts anew on
// the same folder. A name typed with '/' or ".." makes no file outside "Rounds".

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "editors/BrickToolPalette.h"
#include "editors/LevelEditor.h"
#include "foundation/PathUtils.h"
#include "framework/EventPump.h"
#include "shell/Brixelon.h"
#include "shell/MainMenu.h"
#include "shell/NewGameMenu.h"
#include "shell/PlayerEditWindow.h"
#include "shell/PlayerSelectWindow.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "shell/RoundSetMenu.h"
#include "shell/Stats.h"
#include "tests/common/FrameClock.h"
#include "tests/common/PushedEvents.h"
#include "tests/integration/CaseProgramFolder.h"
#include "tests/integration/ShippedGame.h"
#include "windows/Button.h"
#include "windows/Edit.h"
#include "windows/ListBox.h"
#include "windows/Menu.h"

using namespace Integration;

namespace {

const float kStep = 1.0f / 60.0f;

const std::u16string kLatinPlayer = u"Zoë Ørsted";
const std::u16string kWidePlayer = u"Łódź 星";
const std::u16string kWideSet = u"Łódź 星 ✓";
const std::u16string kLatinSet = u"Zoë Ørsted";

std::u16string Units(const CJString& text) {
    std::u16string units;
    for (uint32_t i = 0; i < text.GetLen(); ++i)
        units += char16_t(text.GetCharacter(i));
    return units;
}

// The text's UTF-8 bytes, written out here from the encoding's rule.
std::string Utf8(const std::u16string& text) {
    std::string bytes;
    for (char16_t c : text) {
        if (c < 0x80) {
            bytes += char(c);
        } else if (c < 0x800) {
            bytes += char(0xC0 | (c >> 6));
            bytes += char(0x80 | (c & 0x3F));
        } else {
            bytes += char(0xE0 | (c >> 12));
            bytes += char(0x80 | ((c >> 6) & 0x3F));
            bytes += char(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text a file kept as one compression record holds: a format byte (1), the
// deflated length and the text's length (little-endian, 32 bits each), then
// the zlib stream. Empty when the file is no such record.
std::string Inflated(const std::string& file) {
    if (file.size() < 9 || file[0] != 1)
        return std::string();
    auto le32 = [&](size_t at) {
        uLong value = 0;
        for (size_t i = 0; i < 4; ++i)
            value |= uLong(uint8_t(file[at + i])) << (8 * i);
        return value;
    };
    const uLong deflated = le32(1);
    uLongf length = le32(5);
    if (deflated != file.size() - 9)
        return std::string();
    std::string text(length, '\0');
    if (uncompress(reinterpret_cast<Bytef*>(&text[0]), &length, reinterpret_cast<const Bytef*>(file.data() + 9),
                   deflated) != Z_OK)
        return std::string();
    text.resize(length);
    return text;
}

class NamesPastAscii : public ::testing::Test {
protected:
    void SetUp() override {
        m_pFolder.reset(new CCaseProgramFolder("names-past-ascii", {}));
        // A preferences folder of the case's own: the players' files and sets start empty here.
        ASSERT_TRUE(makePrefPath());
        m_SharedPreferences = GPrefPath;
        m_Preferences = std::filesystem::path(m_pFolder->Folder()) / "Preferences";
        std::filesystem::create_directories(m_Preferences);
        snprintf(GPrefPath, sizeof GPrefPath, "%s", m_Preferences.c_str());
        Start(&m_FirstStats);
    }
    void TearDown() override {
        CloseWindows();
        m_pGame.reset();
        CStats::Replace(m_pPreviousStats);
        if (!m_SharedPreferences.empty())
            snprintf(GPrefPath, sizeof GPrefPath, "%s", m_SharedPreferences.c_str());
        m_pFolder.reset();
        SDL_SetModState(KMOD_NONE);
    }

    // The game made on the folder, with statistics read from its "Stats.dat" as a start reads them.
    void Start(CStats* stats) {
        CStats* previous = CStats::Replace(stats);
        if (!m_pPreviousStats)
            m_pPreviousStats = previous;
        m_pGame.reset(new CProgramGame(m_pFolder->Folder()));
        stats->Load();
        stats->GetCurrentPlayer();                      // the guest, as a first start makes it
        SDL_SetModState(KMOD_NONE);
    }
    void Restart(CStats* stats) {
        CloseWindows();
        m_pGame.reset();
        Start(stats);
    }

    CJWindow* Root() const { return m_pGame->GetRootJWindow(); }
    CJWindow* Front() const { return Root() ? Root()->GetFirstChild() : nullptr; }
    std::u16string FrontTitle() const { return Front() ? Units(Front()->GetTitleJ()) : u"(none)"; }
    void CloseWindows() {
        CBrickLayoutEditorWindow::Deactivate();
        CJWindow* root = m_pGame ? Root() : nullptr;
        for (int i = 0; root && root->GetFirstChild() && i < 8; ++i)
            root->CloseAllChildren();
        CBrixelonMainMenu::CloseIfOpen();
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            CFrameClock::Advance();
            ProcessSystemEvents();
            m_pGame->Update(kStep);
            m_pGame->Draw();
        }
    }
    void ClickAt(int x, int y) {
        CFrameClock::AdvanceMilliseconds(600);            // never a double click
        PushMotion(uint16_t(x), uint16_t(y));
        Frame();
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, uint16_t(x), uint16_t(y));
        Frame();
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, uint16_t(x), uint16_t(y));
        Frame(2);
    }
    void ClickOn(const CJWindow* window) {
        ASSERT_NE(window, nullptr);
        const CRect& r = window->GetVisibleScreenRect();
        ASSERT_GT(r.Width(), 0) << "the control is not on the screen";
        ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Typed as a keyboard types them: ASCII on its keys (capitals with Shift), a
    // letter of the Latin-1 row on its own key, a wider one by its character alone.
    void Type(const std::u16string& text) {
        for (char16_t c : text) {
            const bool upper = c >= 'A' && c <= 'Z';
            const SDLKey key = c < 128 ? SDLKey(upper ? c + 32 : c)
                               : c >= 160 && c < 256 ? SDLKey(SDLK_WORLD_0 + (c - 160)) : SDLK_UNKNOWN;
            SDL_SetModState(upper ? KMOD_LSHIFT : KMOD_NONE);
            PushTyped(key, uint16_t(c), upper ? KMOD_LSHIFT : KMOD_NONE);
            Frame();
        }
        SDL_SetModState(KMOD_NONE);
    }

    // Main menu -> Play: the player selection.
    CPlayerSelectWindow* OpenThePlayerPage() {
        m_pGame->SetModeLimbo();
        m_pGame->ActivatMainMenu();
        Frame(2);
        CBrixelonMainMenu* menu = CBrixelonMainMenu::GetLive();
        if (!menu)
            return nullptr;
        ClickOn(menu->GetPlayButton());
        return FrontTitle() == u"Select Player" ? static_cast<CPlayerSelectWindow*>(Front()) : nullptr;
    }
    // New Player, the name typed, Save: the selection again.
    void MakePlayer(const std::u16string& name) {
        CPlayerSelectWindow* selection = static_cast<CPlayerSelectWindow*>(Front());
        ClickOn(selection->GetNewPlayerButton());
        ASSERT_EQ(FrontTitle(), u"New Player");
        CPlayerEditWindow* editor = static_cast<CPlayerEditWindow*>(Front());
        Type(name);
        EXPECT_EQ(Units(editor->GetNameEdit()->GetTitleJ()), name) << "the edit holds what was typed";
        ClickOn(editor->GetSaveButton());
        ASSERT_EQ(FrontTitle(), u"Select Player");
    }
    // The player's button of that name pressed: the round-set page.
    CSelectRoundSetMenu* ChoosePlayer(const std::u16string& name) {
        CPlayerSelectWindow* selection = static_cast<CPlayerSelectWindow*>(Front());
        for (uint32_t i = 0; i < selection->GetNumPlayerButtons(); ++i)
            if (Units(selection->GetPlayerButton(i)->GetTitleJ()) == name) {
                ClickOn(selection->GetPlayerButton(i));
                return FrontTitle() == u"Select Round Set" ? static_cast<CSelectRoundSetMenu*>(Front()) : nullptr;
            }
        ADD_FAILURE() << "no button for the player";
        return nullptr;
    }
    // The shown control of that title below the window (the root when null).
    CJWindow* FindControl(const std::u16string& title, CJWindow* below = nullptr) const {
        CJWindow* start = below ? below : Root();
        for (CJWindow* child = start ? start->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
            if (!child->IsVisible())
                continue;
            if (Units(child->GetTitleJ()) == title && child->GetVisibleScreenRect().Width() > 0)
                return child;
            if (CJWindow* deeper = FindControl(title, child))
                return deeper;
        }
        return nullptr;
    }
    // Main menu -> Level Editor -> File -> Select/Create Round Set: the round-set page with its New button.
    CSelectRoundSetMenu* OpenTheEditorsRoundSetPage() {
        CloseWindows();
        m_pGame->SetModeLimbo();
        m_pGame->ActivatMainMenu();
        Frame(2);
        ClickOn(FindControl(u"Level Editor"));
        Frame(5);
        CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow;
        if (!editor || !editor->GetPalette()) {
            ADD_FAILURE() << "the level editor did not open";
            return nullptr;
        }
        // The player's first visit: the editor's tutorial page stands over it,
        // and a key once its delay has passed closes it.
        if (m_pGame->GetRootJWindow()->GetFirstChild() != static_cast<CJWindow*>(editor)) {
            Frame(60);
            Type(u" ");
            Frame(30);
        }
        EXPECT_EQ(m_pGame->GetRootJWindow()->GetFirstChild(), static_cast<CJWindow*>(editor))
            << "the editor in front, its tutorial page closed";
        ClickOn(FindControl(u"File", editor->GetPalette()->GetMenuBar()));
        ClickOn(FindControl(u"Select/Create Round Set"));
        return static_cast<CSelectRoundSetMenu*>(FindControl(u"Select Round Set"));
    }
    // New, the name typed, Save: what the name's edit held.
    std::u16string MakeSet(CSelectRoundSetMenu* page, const std::u16string& name) {
        ClickOn(page->GetNewButton());
        CNewRoundSetDialog* dialog = static_cast<CNewRoundSetDialog*>(FindControl(u"New Round Set"));
        if (!dialog) {
            ADD_FAILURE() << "no new-set dialog";
            return std::u16string();
        }
        Type(name);
        const std::u16string typed = Units(dialog->GetNameEdit()->GetTitleJ());
        ClickOn(dialog->GetSaveButton());
        EXPECT_EQ(FindControl(u"New Round Set"), nullptr) << "the dialog closed on Save";
        return typed;
    }
    // The page's line whose name is that, clicked: false when the page lists no such set.
    bool ClickTheLineOf(CSelectRoundSetMenu* page, const std::u16string& name) {
        CJListBox* list = page->GetList();
        for (uint32_t line = 0; line < list->GetNumLines(); ++line) {
            const std::u16string text = Units(list->GetItemText(line));
            if (text.substr(0, text.find(u'\t')) != name)
                continue;
            CPoint item;
            list->GetItemPos(line, &item);
            const CRect& box = list->GetVisibleScreenRect();
            const int y = list->GetScreenRect().top + item.y + int(list->GetItemHeight()) / 2;
            EXPECT_TRUE(box.PtInRect(box.left + 20, y)) << "the line shows";
            ClickAt(box.left + 20, y);
            EXPECT_EQ(list->GetSelectedLine(), line) << "the click chose the line";
            return true;
        }
        return false;
    }

    CFrameClock                         m_Clock;        // presses far apart are never double clicks
    std::unique_ptr<CCaseProgramFolder> m_pFolder;
    std::unique_ptr<CProgramGame>       m_pGame;
    std::string                         m_SharedPreferences;
    std::filesystem::path               m_Preferences;  // the game's working folder
    CStats                              m_FirstStats;
    CStats                              m_RestartedStats;
    CStats*                             m_pPreviousStats = nullptr;
};

TEST_F(NamesPastAscii, TypedNamesAreInStatsDatAndTheSetsFileNamesInUtf8AndTheSetOpensAgainAfterARestart) {
    const std::filesystem::path folder = m_pFolder->Folder();
    const std::filesystem::path& preferences = m_Preferences;
    ASSERT_NE(OpenThePlayerPage(), nullptr);
    MakePlayer(kLatinPlayer);
    MakePlayer(kWidePlayer);

    // "Stats.dat" as the game reads it, and as its bytes hold the names: 8-bit
    // text as it stands, text past Latin-1 in the file's 16-bit hex form.
    {
        CStats read;
        ASSERT_TRUE(read.Load()) << "\"Stats.dat\" written into the preferences folder";
        std::set<std::u16string> names;
        for (uint32_t i = 0; i < read.GetNumPlayers(); ++i)
            names.insert(Units(read.GetPlayerStats(i)->m_Name));
        EXPECT_EQ(names, (std::set<std::u16string>{kLatinPlayer, kWidePlayer, u"Anonymous Guest"}));
        const std::string bytes = Inflated(ReadAll(preferences / "Stats.dat"));
        ASSERT_FALSE(bytes.empty()) << "\"Stats.dat\" is one compression record";
        EXPECT_NE(bytes.find("Name=Zo\xEB \xD8rsted\r\n"), std::string::npos);
        EXPECT_NE(bytes.find("Name=UNICODE-HEX<014100F30064017A0020661F>\r\n"), std::string::npos);
    }

    // Sets named on the level editor's round-set page.
    CSelectRoundSetMenu* page = OpenTheEditorsRoundSetPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetNewButton(), nullptr);
    const struct {
        std::u16string m_Typed;
        std::u16string m_Kept;          // what the name's edit keeps of it
    } sets[] = {
        {kWideSet, kWideSet},
        {kLatinSet, kLatinSet},
        {u"../Out", u"..Out"},          // no '/' enters the name
        {u"..", u".."},
    };
    for (const auto& set : sets)
        EXPECT_EQ(MakeSet(page, set.m_Typed), set.m_Kept);
    for (const auto& set : sets)
        EXPECT_TRUE(ClickTheLineOf(page, set.m_Kept)) << "the page lists the new set";

    // "Rounds" holds each set under its name in UTF-8; no set file lies anywhere else.
    std::set<std::string> inRounds, elsewhere;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_symlink() || entry.path().extension() != ".BrixelonDR")
            continue;
        (entry.path().parent_path() == preferences / "Rounds" ? inRounds : elsewhere).insert(entry.path().filename());
    }
    EXPECT_EQ(inRounds, (std::set<std::string>{Utf8(kWideSet) + ".BrixelonDR", Utf8(kLatinSet) + ".BrixelonDR",
                                               "..Out.BrixelonDR", "...BrixelonDR"}));
    EXPECT_TRUE(elsewhere.empty()) << *elsewhere.begin();
    for (const char* outside : {"Out.BrixelonDR", ".BrixelonDR"})
        EXPECT_FALSE(std::filesystem::exists(preferences / outside) || std::filesystem::exists(folder / outside) ||
                     std::filesystem::exists(folder.parent_path() / outside)) << outside;

    // The game started anew on the folder: the player chooses the set by its name and it opens.
    Restart(&m_RestartedStats);
    ASSERT_EQ(m_RestartedStats.GetNumPlayers(), 3u) << "\"Stats.dat\" read by the new start";
    ASSERT_NE(OpenThePlayerPage(), nullptr);
    page = ChoosePlayer(kWidePlayer);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ClickTheLineOf(page, kWideSet)) << "the page lists the set after the restart";
    const int chosen = page->GetSelectedSet();
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(std::string(CRoundSetList::Instance()->GetFileName(uint32_t(chosen)).GetCharPtr()), Utf8(kWideSet));
    ClickOn(page->GetSelectButton());
    ASSERT_EQ(FrontTitle(), u"New Game Options");
    CRoundSet* active = CRoundSet::Active();
    ASSERT_EQ(active, CRoundSetList::Instance()->GetObject(uint32_t(chosen))) << "the chosen set is the one opened";
    EXPECT_EQ(Units(active->GetName()), kWideSet);
    ASSERT_GT(active->GetNumItems(), 0u) << "the set read from its file holds its first round";
    CNewGameMenu* newGame = static_cast<CNewGameMenu*>(Front());
    EXPECT_EQ(newGame->GetNumCheckpoints(), 1u) << "the new set's ten rounds make one checkpoint";
    ASSERT_NE(active->GetRound(0), nullptr) << "the set's first round is read";
    EXPECT_STREQ(active->GetRound(0)->GetDisplayName().c_str(), "Template");
}

} // namespace
