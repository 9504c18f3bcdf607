/*
 * Draws a framed window of a chosen skin theme over a draw target. AddProperties registers the
 * theme index, position, size and title as editable properties, each reaching its member by byte
 * offset. Draw builds a throwaway theme specifier and window from those values on every call. It
 * draws the window through an offset-clipped proxy of the target and then deletes both, so nothing
 * outlives the call.
 */
#include "windows/FrameOverlayJWindowOverlay.h"

#include <cstddef>

#include "drawing/ProxyFrame.h"
#include "objects/ListProperty.h"
#include "objects/PointProperty.h"
#include "windows/FrameWindow.h"
#include "windows/SkinTheme.h"
#include "windows/SkinThemeList.h"

DEFINE_CLASS_INFO(CFrameOverlayJWindowOverlay, CFrameOverlayOverlay, 0.0f, false)
void CFrameOverlayJWindowOverlay::AddProperties() {
    // Each property reads and writes its member through the offsetof value it is given, so field
    // and offset must stay paired. The skin theme list supplies the choices for the stored theme
    // index.
    AddProperty2(new CListProperty("Skin Theme", offsetof(CFrameOverlayJWindowOverlay, m_SkinTheme),
                                   sizeof(unsigned int), nullptr, &CSkinThemeList::Instance(), CProperty::kEditable,
                                   nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CPointPropertyTemplate<int32_t>("Position", offsetof(CFrameOverlayJWindowOverlay, m_Position),
                                                     sizeof(CPoint), nullptr, CProperty::kEditable, 0, 0, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CPointPropertyTemplate<int32_t>("Size", offsetof(CFrameOverlayJWindowOverlay, m_Size),
                                                     sizeof(CPoint), nullptr, CProperty::kEditable, 100, 100, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CJStringProperty("Title", offsetof(CFrameOverlayJWindowOverlay, m_Title),
                                      sizeof(CLocalizedStringProperty), static_cast<CLocalizedStringProperty*>(nullptr),
                                      CProperty::kEditable, "", nullptr),
                 __FILE__, __LINE__);
}

void CFrameOverlayJWindowOverlay::Draw(CDrawParams* params) const {
    // With no target nothing is built at all, so an overlay without a surface costs no allocation.
    if (!params->m_pTarget)
        return;
    CJString title = m_Title.GetLocalString();
    // Substitutions, when present, rewrite the localized title before the window measures and
    // shows it.
    if (params->m_pSubstitutions)
        title = params->m_pSubstitutions->ApplyToString(title);
    // The specifier is the window's parent only for its theme: the window
    // takes the theme when made and is never added to it.
    CThemeSpecifier* specifier = new CThemeSpecifier(m_SkinTheme);
    CJFrameWindow* window = new CJFrameWindow(specifier, title);
    window->SetPosAndSize(m_Position.x, m_Position.y, m_Size.x, m_Size.y);
    {
        // The proxy lives in its own block, so it is destroyed before the window it was set up for
        // is deleted.
        COffsetClippedProxyFrame surface(params->m_pTarget);
        window->SetupOffsetAndClipForDrawingThisWindow(&surface);
        window->Draw(&surface);
    }
    // The window is deleted before the specifier it took its theme from, so the specifier never
    // goes first.
    delete window;
    delete specifier;
}
