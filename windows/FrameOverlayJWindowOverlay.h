#pragma once
// The window overlay of a frame overlay set: an empty framed window of a
// chosen skin theme, with its title (substitutions applied), drawn over the
// picture at a position and size. The window is made and destroyed within
// one draw; only its frame and title show.

#include "drawing/FrameOverlayOptions.h"
#include "foundation/Point.h"
#include "objects/StringProperty.h"

class CFrameOverlayJWindowOverlay : public CFrameOverlayOverlay {
    DECLARE_CLASS_INFO(CFrameOverlayJWindowOverlay)
public:
                            CFrameOverlayJWindowOverlay()   { InitProperties(); ResetToDefault(); }
                            ~CFrameOverlayJWindowOverlay() override { FreeProperties(); }

    void                    Draw(CDrawParams* params) const override;

    unsigned int            m_SkinTheme;                // "Skin Theme": an index of the theme list
    CPoint                  m_Position;                 // "Position"
    CPoint                  m_Size;                     // "Size"
    CLocalizedStringProperty m_Title;                   // "Title"
};
