#include "shell/MainMenuOptions.h"

#include <cstddef>
#include <cstring>

#include "drawing/BlitTypes.h"
#include "foundation/File.h"
#include "foundation/Platform.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "images/ImageFileHandler.h"
#include "objects/GeneralObjectArray.h"
#include "objects/ListProperty.h"
#include "objects/PointProperty.h"
#include "playfield/PlayfieldServices.h"

namespace {

const char kLogoImage[] = "ChannelM.jpg";   // beside the program

CFrame* FrameAt(unsigned int index) {
    return index < DefaultFrameList.GetNumItems() ? DefaultFrameList.GetObject(index) : nullptr;
}

} // namespace

DEFINE_CLASS_INFO(CMainMenuOptions, CObject, 0.0f, false)
void CMainMenuOptions::AddProperties() {
    typedef CMainMenuOptions C;
    AddProperty2(new CPointProperty("Channel Logo Position", offsetof(C, m_ChannelLogoPosition), sizeof(CPoint),
                                    nullptr, CProperty::kEditable, 486, 519, nullptr), __FILE__, __LINE__);
    AddProperty2(new CListProperty("Channel Logo Filler", offsetof(C, m_ChannelLogoFiller), sizeof(unsigned int),
                                   nullptr, &DefaultFrameList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CListProperty("Channel Logo Overlay", offsetof(C, m_ChannelLogoOverlay), sizeof(unsigned int),
                                   nullptr, &DefaultFrameList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
}

CMainMenuOptions::~CMainMenuOptions() {
    delete m_pChannelLogo;
    FreeProperties();
}

CMainMenuOptions* CMainMenuOptions::Instance() {
    static int s_Index = -1;
    static uint32_t s_Items = uint32_t(-1);
    CGeneralObjectArray& general = CGeneralObjectArray::Instance();
    if (general.GetNumItems() != s_Items) {
        s_Items = general.GetNumItems();
        s_Index = general.Find("Main Menu Options");
    }
    if (s_Index < 0 || uint32_t(s_Index) >= general.GetNumItems())
        return nullptr;
    return TemplateSafeCast<CMainMenuOptions>(general.GetObject(uint32_t(s_Index)));
}

void CMainMenuOptions::LoadAndCropChannelLogo() {
    delete m_pChannelLogo;
    m_pChannelLogo = nullptr;
    char path[1024] = {};
    GetProgramPath(path, sizeof(path) - sizeof(kLogoImage) - 1);
    const size_t length = strlen(path);
    if (length && path[length - 1] != '/')
        strcat(path, "/");
    strcat(path, kLogoImage);
    CFrame* image = new CFrame;
    if (!CJPEGFileIO::LoadJPEG(image, path, kFileNativePath) || !image->GetWidth()) {
        delete image;
        image = nullptr;
    }

    CFrame* filler = FrameAt(m_ChannelLogoFiller);
    m_pChannelLogo = new CFrame;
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
    if (CFrame* overlay = FrameAt(m_ChannelLogoOverlay))
        m_pChannelLogo->Blit(overlay, 0, 0, &BlitNormal);
}

void CMainMenuOptions::DrawChannelLogo(CFrameInterface* surface) {
    if (!m_pChannelLogo)
        LoadAndCropChannelLogo();
    if (surface && m_pChannelLogo->GetWidth())
        surface->Blit(m_pChannelLogo, m_ChannelLogoPosition.x, m_ChannelLogoPosition.y, &BlitNormal);
}
