// CBrixelon: the start-up data loading. Every list of game data is built in
// turn while the splash slide show is up and the loading animation steps on the
// screen; then the buffers, the windows, the controls and the skin theme are
// set up and the splash fades into the game screen.

#include "shell/Brixelon.h"

#include <cstring>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickInfoList.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/RoundList.h"
#include "drawing/FontList.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "drawing/ScreenFrame.h"
#include "foundation/File.h"
#include "foundation/Platform.h"
#include "framework/ControlConfiguration.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SlideShow.h"
#include "images/FrameFilter.h"
#include "images/FrameList.h"
#include "images/ImageFileHandler.h"
#include "objects/GeneralObjectArray.h"
#include "playfield/DavUVidoza.h"
#include "playfield/Playfield.h"
#include "playfield/PowerUpTypeArray.h"
#include "shell/Cheats.h"
#include "shell/GameControls.h"
#include "shell/LoadingFeedback.h"
#include "shell/ScoreBoardLayout.h"
#include "shell/ScoreboardAdvertisement.h"
#include "shell/Stats.h"
#include "shell/TutorialArray.h"
#include "sound/SoundList.h"
#include "windows/JWindow.h"
#include "windows/OverlayText.h"

namespace {

const uint32_t kDefaultWidth = 800;
const uint32_t kDefaultHeight = 600;
const float kFadeUpSeconds = 0.5f;
const char kChannelSplash[] = "Channel.jpg";        // beside the program
const char kPackedInstallMarker[] = "Credits.txt";  // in an archive only in a packed installation
const char kEditorIniName[] = ".\\Brixelon Editor.ini";

// A font of the list by name; a missing one is the list's first, as any missing item.
CFont* FontNamed(const char* name) {
    if (!FontList.GetNumItems())
        return nullptr;
    int found = FontList.Find(name);
    if (found < 0) {
        CJString inFolder("Fonts/");
        inFolder += name;
        found = FontList.Find(inFolder);
    }
    return FontList.GetObject(found >= 0 ? uint32_t(found) : 0u);
}

// "Channel.jpg" from the program's folder at the game's depth; null when it
// is missing or not a picture.
CFrame* LoadChannelSplash() {
    char path[1024] = {};
    GetProgramPath(path, sizeof(path) - sizeof(kChannelSplash) - 1);
    const size_t length = strlen(path);
    if (length && path[length - 1] != '/')
        strcat(path, "/");
    strcat(path, kChannelSplash);
    CFrame* image = new CFrame;
    if (!CJPEGFileIO::LoadJPEG(image, path, kFileNativePath) || !image->GetWidth()) {
        delete image;
        return nullptr;
    }
    CFrameFilter depth;
    depth.Add(CFrameFilter::kChangeBitDepth);
    depth.Filter(image);
    return image;
}

void PreloadSounds() {
    for (uint32_t i = 0; i < SoundList.GetNumItems(); ++i)
        SoundList.PreloadItemNow(i);
}

// A packed installation reads everything at start-up, so no object file is
// read during play.
void ForceLoadEverything() {
    FontList.ForceLoadAllNow();
    PreloadSounds();
    PreloadSounds();
    ParticleGeneratorInfoList.ForceLoadAllNow();
    BrickInfoList.ForceLoadAllNow();
    FrameOverlayOptionsList.ForceLoadAllNow();
    DefaultFrameList.ForceLoadAllNow();
    DefaultSequenceList.ForceLoadAllNow();
}

bool IsPackedInstall() {
    return CFile::IsFileInAnArchive(kPackedInstallMarker, 0);
}

} // namespace

// ---------------------------------------------------------------------------
// Data loading

void CBrixelon::LoadGameData(CSlideShow* splash) {
    // The sound list.
    CGameBase::LoadGameData(splash);
    // The windows' own textures, at the game's depth (dithered unless the game is at 8 bits).
    CFrameFilter depth;
    depth.Add(CFrame::GetDefaultGraphicBitDepth() == 8 ? CFrameFilter::kChangeBitDepth
                                                        : CFrameFilter::kChangeBitDepthDither);
    UiTextureFrameList.SetStartingFrameFilter(&depth);
    UiTextureFrameList.BuildObjectList("User Interface Textures", "Interface/Textures", 0);
    PreloadSounds();

    // The channel's picture first, then the game's splash; the slide show
    // holds the channel's until the next picture has faded in.
    CFrame* channel = splash ? LoadChannelSplash() : nullptr;
    if (channel)
        splash->Show(channel, nullptr, nullptr);
    if (splash && DefaultFrameList.GetNumItems()) {
        const int frame = DefaultFrameList.Find("Splash");
        const int overlay = FrameOverlayOptionsList.Find("Splash");
        splash->Show(DefaultFrameList.GetObject(frame >= 0 ? uint32_t(frame) : 0u),
                     overlay >= 0 ? FrameOverlayOptionsList.GetObject(uint32_t(overlay)) : nullptr, nullptr);
    }
    delete channel;

    LoadObjectLists();
    m_DataLoaded = true;
    if (IsPackedInstall())
        ForceLoadEverything();

    BindStandardCursors(&DefaultSequenceList);
    RegisterBrixelonCheatCodes();
    CountDownLaunchesSinceVersionCheck();

    // The message board over the layout's rectangle.
    if (!m_pMessageBoard) {
        const CDavUVidozaLayout& board = CDavUVidozaLayout::Instance();
        m_pMessageBoard = new CDavUVidoza(FontNamed("Small Blue"), FontNamed("Davuvidoza"),
                                          FontNamed("OCR Monospaced Numbers"), board.m_Position.x,
                                          board.m_Position.y, board.m_Size.x, board.m_Size.y);
    }

    // The game buffer at the screen's size, one page more than the screen's back pages.
    CScreenFrame* screen = CScreenFrame::Instance();
    const uint32_t width = screen->GetWidth() ? screen->GetWidth() : kDefaultWidth;
    const uint32_t height = screen->GetHeight() ? screen->GetHeight() : kDefaultHeight;
    SetBufferSize(width, height);
    m_pGameBuffer->SetNumBuffers(screen->GetBackBufferCount() + 1);
    m_pGameBuffer->SetAllBuffersDirty();
    s_GameBufferFrameIsConstructedHack = true;         // activation changes may mark it dirty from now on

    InitializeJWindowingServices(m_pGameBuffer, &DefaultFrameList, &UiTextureFrameList,
                                 FontNamed("OCR Monospaced Numbers"), FontNamed("Small Blue"));
    // The screen window binds the cursors it knows; a missing one is the list's first here too.
    BindStandardCursors(&DefaultSequenceList);
    CJWindow::INIFileName = kEditorIniName;
    CreatePlayerControls();
    UpdateInstallPathRegistryKey();

    if (!m_pAdvertisement)
        m_pAdvertisement = new CScoreboardAdvertisement;
    if (m_pPlayfield)
        COverlayText::Instance()->SetDisplayArea(&m_pPlayfield->GetClipRect());

    // Every window takes the game's skin theme; without it the program cannot go on.
    ChooseStartUpSkinTheme(GetRootJWindow());

    // The player's round set is read while the animation still runs.
    CRoundSet::Active();
    CObject::SetNotifyReadObjectCallback(nullptr);

    if (splash) {
        splash->FadeOutLast();
        delete splash;
    }
    if (screen->GetWidth() && screen->GetHeight()) {
        screen->CLS();
        screen->DoGammaFadeUp(kFadeUpSeconds, CScreenFrame::kFadeByUpdate);
    }
    CKeyboard::Instance()->FlushKeys(kFlushPumpEventsFirst);
}

// Every object-file list of the game by list name and folder, in the order
// the game reads them, with the earlier names of their items; the loading
// animation steps from the first read of the later lists on.
void CBrixelon::LoadObjectLists() {
    CPowerUpTypeArray::Instance().BuildObjectList("PowerUp", "Resources/Power Ups", 0);
    CPowerUpTypeArray::Instance().AddLegacyNames();
    CBrickStyleSheetArray::Instance().BuildObjectList("BrickStyleSheet", "Resources/Brick Style Sheets", 0);
    CBrickStyleSheetArray::Instance().AddLegacyNames();
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    AddLegacyShipNames(&DefaultSequenceList);

    for (int step = 0; step < 3; ++step)
        UpdateLoadActiveImage();
    CObject::SetNotifyReadObjectCallback(UpdateLoadActiveImage);

    BrickInfoList.BuildObjectList("Brick Info", "Resources", 0);
    CBackgroundDefinitionList::Instance().BuildObjectList("Background Definition", "Resources", 0);
    CRoundList::Instance().BuildObjectList("Rounds", "Resources", 0);
    CSkinThemeList::Instance().BuildObjectList("Skin Themes", "Resources", 0);
    m_RoundSets.BuildObjectList("Round Sets", "Resources", 0);
    ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources/Particles", 0);
    CTutorialArray::Instance().BuildObjectList("Tutorial", "Resources", 0);
}

void CBrixelon::CreatePlayerControls() {
    for (unsigned int player = 0; player < kPlayers; ++player)
        if (!m_pControls[player])
            m_pControls[player] = CreateABrixelonConfigControl(player);
}

// Every item let go, in the reverse order of loading.
void CBrixelon::FreeGameData() {
    // The default theme is an item of the game's theme list.
    CJWindow::s_DefaultSkinTheme = nullptr;
    CTutorialArray::Instance().UnloadAllItems();
    CGeneralObjectArray::Instance().UnloadAllItems();     // the brick layers hold sequences
    m_RoundSets.UnloadAllItems();
    CSkinThemeList::Instance().UnloadAllItems();
    CRoundList::Instance().UnloadAllItems();
    CBackgroundDefinitionList::Instance().UnloadAllItems();
    BrickInfoList.UnloadAllItems();
    CBrickStyleSheetArray::Instance().UnloadAllItems();
    CPowerUpTypeArray::Instance().UnloadAllItems();
    ParticleGeneratorInfoList.UnloadAllItems();
    DefaultSequenceList.DeleteAll();
    FrameOverlayOptionsList.UnloadAllItems();
    FontList.UnloadAllItems();
    UiTextureFrameList.UnloadAllItems();
    DefaultFrameList.UnloadAllItems();
}

bool CBrixelon::GetIsEditorFeatureAccessible(const char*) {
    static const bool s_Accessible = !IsPackedInstall();
    return s_Accessible;
}
