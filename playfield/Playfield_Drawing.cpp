// What the playfield draws: the theme's layers around its sprite lists, and
// what goes over the lists and the scoreboard. Front to back a round shows:
// Foreground Image2, the foreground image, the front creatures, the playfield's
// own sprites (with their shadows under them), the midground, the back
// creatures and the background image. Layers that never change live in the
// pre-composed background the game buffer is erased from; those drawn over
// the sprites but static are redrawn only where something else drew.

#include "playfield/Playfield.h"

#include "drawing/BlitTypes.h"
#include "drawing/DirtyRectFrame.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "playfield/DemoRecorder.h"
#include "playfield/PlayfieldServices.h"
#include "sound/MusicMixer.h"

namespace {

const uint32_t kAnimatedDetail = 2;

// Draws only where the frame is dirty already, for static layers over the sprites.
void BlitIntoDirty(CDirtyRectFrame* buffer, CFrame* image, const CBlitType* blitType) {
    const CDirtyRectFrame::CDrawingMode mode = buffer->GetDrawingMode();
    buffer->SetDrawingMode(CDirtyRectFrame::kOnlyIntoDirty);
    buffer->Blit(image, 0, 0, blitType);
    buffer->SetDrawingMode(mode);
}

// The midground's frames are see-through sprites: they are drawn with their
// sequence's own blitter, since the plain one copies 32-bit pixels as they are,
// transparent ones included, and would blank the creatures behind them.
const CBlitType* MidgroundBlitType(const CSequence* midground) {
    const CBlitType* own = midground->GetBlitType();
    return own ? own : &BlitNormal;
}

}  // namespace

void CPlayfield::SetBackgroundArt(const CPlayfieldBackgroundArt& art) {
    m_Art = art;
    m_BackgroundNeedsRebuilding = 1;
    // A demo being played back keeps the music its viewer chose.
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    const bool playingBack = recorder && recorder->GetState() == kDemoPlayingBack;
    if (art.m_pMusicTracks && !playingBack)
        CMusicMixer::Instance()->SetMusicMixerData(art.m_pMusicTracks);
}

void CPlayfield::RebuildBackground(CFrameInterface* background, uint32_t detailLevel) {
    m_BackgroundNeedsRebuilding = 0;
    if (detailLevel >= 1 && m_Art.m_pBackgroundImage)
        background->Blit(m_Art.m_pBackgroundImage, 0, 0, &BlitTrans);
    if (detailLevel >= 1 && m_Art.m_pMidground && m_Art.m_MidgroundIsStatic)
        if (CFrame* first = m_Art.m_pMidground->GetpFrame(0))
            background->Blit(first, 0, 0, MidgroundBlitType(m_Art.m_pMidground));
    if (m_Art.m_pForegroundImage && m_Art.m_ForegroundIsStatic)
        background->Blit(m_Art.m_pForegroundImage, 0, 0, &BlitNormal);
    if (m_Art.m_pForegroundImage2)
        background->Blit(m_Art.m_pForegroundImage2, 0, 0, &BlitNormal);
    if (!m_ShowScoreboard)
        CPlayfieldGameServices::Get()->DrawChannelLogo(background);
}

void CPlayfield::Draw(CDirtyRectFrame* buffer, uint32_t detailLevel) {
    CRect clip = m_ClipRect;
    buffer->SetClippingRect(&clip);
    const bool animated = detailLevel == kAnimatedDetail;
    CPlayfieldGameServices* game = CPlayfieldGameServices::Get();

    m_pBackEffectsList->Draw(buffer);
    game->EditorDrawBackgroundSprites(buffer, 1);
    if (animated && m_Art.m_pMidground) {
        if (CFrame* frame = m_Art.m_pMidground->GetpFrameAmbientAnimation()) {
            if (m_Art.m_MidgroundIsStatic)
                BlitIntoDirty(buffer, frame, MidgroundBlitType(m_Art.m_pMidground));
            else
                buffer->Blit(frame, 0, 0, MidgroundBlitType(m_Art.m_pMidground));
        }
    }
    // Creatures in the back and front lists cast no shadows.
    CSpriteList* const withShadows[] = {m_pCapsuleList, m_pBrickList, m_pBallList, m_pTrappedBallList, m_pShotList,
                                        m_pShipList};
    if (animated && m_Art.m_DrawShadows) {
        CSprite::SetGlobalShadowOffset(&m_Art.m_ShadowOffset);
        for (CSpriteList* list : withShadows)
            list->DrawShadows(buffer);
    }
    m_pMiddleEffectsList->Draw(buffer);
    for (CSpriteList* list : withShadows)
        list->Draw(buffer);
    m_pFrontEffectsList->Draw(buffer);
    game->EditorDrawBackgroundSprites(buffer, 0);

    if (m_Art.m_pForegroundImage) {
        if (m_Art.m_ForegroundIsStatic)
            BlitIntoDirty(buffer, m_Art.m_pForegroundImage, &BlitNormal);
        else
            buffer->Blit(m_Art.m_pForegroundImage, 0, 0, &BlitNormal);
    }
    if (m_Art.m_pForegroundImage2) {
        BlitIntoDirty(buffer, m_Art.m_pForegroundImage2, &BlitNormal);
        if (!m_ShowScoreboard) {
            const CDirtyRectFrame::CDrawingMode mode = buffer->GetDrawingMode();
            buffer->SetDrawingMode(CDirtyRectFrame::kOnlyIntoDirty);
            game->DrawChannelLogo(buffer);
            buffer->SetDrawingMode(mode);
        }
    }
    buffer->SetClippingRect(nullptr);
}

void CPlayfield::DrawTop(CFrameInterface* surface) {
    // The brick layer's machine goes over everything else of this pass.
    if (m_pBrickLayer)
        CPlayfieldBrickServices::Get()->DrawLayer(m_pBrickLayer, surface);
}
