/*
 * Registers the editable properties of the power-up hot area and of the main-menu options object,
 * finds that options object by name among the general objects, and builds and draws the channel
 * logo. Instance keeps the found index and searches again only when the count of general objects
 * changes. DrawChannelLogo builds the logo through LoadAndCropChannelLogo the first time it finds
 * none. Later calls reuse that frame, even one of zero width, which is then never drawn. Filler
 * and overlay are indexes into DefaultFrameList, turned into frames only through FrameAt.
 */
#include "shell/MainMenuOptions.h"

#include <cstddef>
#include <cstring>

#include "drawing/BlitTypes.h"
#include "foundation/File.h"
#include "foundation/Platform.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "images/ImageFileHandler.h"
#include "objects/ArrayProperty.h"
#include "objects/GeneralObjectArray.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/PointProperty.h"
#include "objects/StringProperty.h"
#include "playfield/PlayfieldServices.h"
#include "playfield/PowerUpTypeArray.h"
#include "windows/SkinThemeList.h"

namespace {

// Joined to the program's folder in LoadAndCropChannelLogo; its sizeof, which counts the
// terminator, also sets how much of the path buffer is kept free.
const char kLogoImage[] = "ChannelM.jpg";   // beside the program

// Registers a translatable button text on CMainMenuOptions at the given member offset, with
// defaultText as its starting value.
void AddText(const char* name, unsigned offset, const char* defaultText) {
    CMainMenuOptions::AddProperty2(new CJStringProperty(name, offset, sizeof(CLocalizedStringProperty),
                                                        static_cast<CLocalizedStringProperty*>(nullptr),
                                                        CProperty::kEditable, defaultText, nullptr),
                                   __FILE__, __LINE__);
}

// An index past the end of the list gives null, so a filler or overlay choice that points nowhere
// is left out instead of being read out of range.
CFrame* FrameAt(unsigned int index) {
    return index < DefaultFrameList.GetNumItems() ? DefaultFrameList.GetObject(index) : nullptr;
}

} // namespace

DEFINE_CLASS_INFO(CMainMenuPowerupButton, CObject, 0.0f, false)
void CMainMenuPowerupButton::AddProperties() {
    typedef CMainMenuPowerupButton C;
    // Stored as an index into the power-up type list, not as a type object.
    AddProperty2(new CListProperty("Power-up", offsetof(C, m_PowerUp), sizeof(unsigned int), nullptr,
                                   &CPowerUpTypeArray::Instance(), CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CPointProperty("Position", offsetof(C, m_Position), sizeof(CPoint), nullptr,
                                    CProperty::kEditable, 0, 0, nullptr), __FILE__, __LINE__);
    // The two numbers are the starting width and height, as 0, 0 is the starting position above.
    AddProperty2(new CPointProperty("Size", offsetof(C, m_Size), sizeof(CPoint), nullptr, CProperty::kEditable, 10,
                                    10, nullptr), __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CMainMenuOptions, CObject, 0.0f, false)
void CMainMenuOptions::AddProperties() {
    typedef CMainMenuOptions C;
    AddProperty2(new CListProperty("JWindow Skin Theme", offsetof(C, m_SkinTheme), sizeof(unsigned int), nullptr,
                                   &CSkinThemeList::Instance(), CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CPointProperty("First Button Position", offsetof(C, m_FirstButtonPosition), sizeof(CPoint),
                                    nullptr, CProperty::kEditable, 0, 0, nullptr), __FILE__, __LINE__);
    // Accepts -4096 to 4096 pixels and starts at 0.
    AddProperty2(new CIntProperty("Space Between Buttons", "Pixels", offsetof(C, m_SpaceBetweenButtons), sizeof(int),
                                  nullptr, CProperty::kEditable, 0, nullptr, -4096, 4096), __FILE__, __LINE__);
    AddText("Play Game", offsetof(C, m_PlayGame), "Play Game");
    AddText("Other Games", offsetof(C, m_OtherGames), "Other Games");
    AddText("High Scores", offsetof(C, m_HighScores), "High Scores");
    AddText("Options", offsetof(C, m_Options), "Options");
    AddText("Exit", offsetof(C, m_Exit), "Exit");
    AddProperty2(new CBoolProperty("Stretch All Buttons To Widest Width", offsetof(C, m_StretchAllButtonsToWidestWidth),
                                   sizeof(bool), nullptr, CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
    AddProperty2(new CPointProperty("Channel Logo Position", offsetof(C, m_ChannelLogoPosition), sizeof(CPoint),
                                    nullptr, CProperty::kEditable, 486, 519, nullptr), __FILE__, __LINE__);
    AddProperty2(new CListProperty("Channel Logo Filler", offsetof(C, m_ChannelLogoFiller), sizeof(unsigned int),
                                   nullptr, &DefaultFrameList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CListProperty("Channel Logo Overlay", offsetof(C, m_ChannelLogoOverlay), sizeof(unsigned int),
                                   nullptr, &DefaultFrameList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    // The array property is described by the offsets of its count, capacity and item pointer
    // inside m_PowerupButtons, so the property system can size and fill that array in place. Each
    // element is an object pointer of class CMainMenuPowerupButton.
    typedef CMainMenuOptions::CPowerupButtons CButtons;
    const unsigned buttons = offsetof(C, m_PowerupButtons);
    AddProperty2(new CPropertyArrayProperty("Power-up/Power-up Buttons", unsigned(buttons + CButtons::CountOffset()),
                                            sizeof(uint32_t), nullptr, unsigned(buttons + CButtons::CapacityOffset()),
                                            sizeof(uint32_t), nullptr, unsigned(buttons + CButtons::ItemsOffset()),
                                            sizeof(CMainMenuPowerupButton**), nullptr, buttons, sizeof(CButtons),
                                            nullptr, "m_PowerupButtons", CButtons::ContainsPOD(),
                                            new CPObjectProperty("Power-up/Power-up Button", 0,
                                                                 sizeof(CMainMenuPowerupButton*), nullptr,
                                                                 CMainMenuPowerupButton::SGetClassInfo(),
                                                                 CProperty::kEditable, nullptr, nullptr),
                                            CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

CMainMenuOptions::~CMainMenuOptions() {
    // The built logo is owned here and goes before the properties are freed.
    delete m_pChannelLogo;
    FreeProperties();
}

CMainMenuOptions* CMainMenuOptions::Instance() {
    static int s_Index = -1;
    // Starts at the largest uint32_t, which no real list count matches, so the first call always
    // searches.
    static uint32_t s_Items = uint32_t(-1);
    CGeneralObjectArray& general = CGeneralObjectArray::Instance();
    if (general.GetNumItems() != s_Items) {
        s_Items = general.GetNumItems();
        s_Index = general.Find("Main Menu Options");
    }
    // Find gives a negative index when no object has that name, and then the result is null.
    if (s_Index < 0 || uint32_t(s_Index) >= general.GetNumItems())
        return nullptr;
    return TemplateSafeCast<CMainMenuOptions>(general.GetObject(uint32_t(s_Index)));
}

void CMainMenuOptions::LoadAndCropChannelLogo() {
    // Any earlier logo is dropped first, so calling this again rebuilds it from the current file
    // and frame choices.
    delete m_pChannelLogo;
    m_pChannelLogo = nullptr;
    char path[1024] = {};
    // The limit keeps room after the folder path for a slash, the file name and the terminator, so
    // the two strcat calls stay inside the 1024 bytes.
    GetProgramPath(path, sizeof(path) - sizeof(kLogoImage) - 1);
    const size_t length = strlen(path);
    // A separator is added only to a non-empty path that lacks one; an empty path leaves just the
    // bare file name.
    if (length && path[length - 1] != '/')
        strcat(path, "/");
    strcat(path, kLogoImage);
    CFrame* image = new CFrame;
    // A file that fails to load, or loads with zero width, is treated as absent, and the filler is
    // used instead.
    if (!CJPEGFileIO::LoadJPEG(image, path, kFileNativePath) || !image->GetWidth()) {
        delete image;
        image = nullptr;
    }

    CFrame* filler = FrameAt(m_ChannelLogoFiller);
    m_pChannelLogo = new CFrame;
    // The canvas takes the filler's size; without a filler it is 0 by 0, and DrawChannelLogo then
    // draws nothing.
    m_pChannelLogo->Initialize(filler ? filler->GetWidth() : 0, filler ? filler->GetHeight() : 0,
                               CFrame::GetDefaultGraphicBitDepth());
    if (image) {
        // Centred, and cut to the filler's size when larger; the filler is not under it.
        m_pChannelLogo->Blit(image, (int32_t(m_pChannelLogo->GetWidth()) - int32_t(image->GetWidth())) / 2,
                             (int32_t(m_pChannelLogo->GetHeight()) - int32_t(image->GetHeight())) / 2, &BlitNormal);
        delete image;
    } else if (filler) {
        m_pChannelLogo->Blit(filler, 0, 0, &BlitNormal);
    }
    // The overlay goes on last, over the image or the filler.
    if (CFrame* overlay = FrameAt(m_ChannelLogoOverlay))
        m_pChannelLogo->Blit(overlay, 0, 0, &BlitNormal);
}

void CMainMenuOptions::DrawChannelLogo(CFrameInterface* surface) {
    if (!m_pChannelLogo)
        LoadAndCropChannelLogo();
    // A null surface still leads to the logo being built, but nothing is drawn.
    if (surface && m_pChannelLogo->GetWidth())
        surface->Blit(m_pChannelLogo, m_ChannelLogoPosition.x, m_ChannelLogoPosition.y, &BlitNormal);
}
