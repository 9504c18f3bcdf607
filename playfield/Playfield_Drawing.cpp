// What the playfield draws: the theme's layers around its sprite lists, and
// what goes over the lists and the scoreboard. Front to back a round shows:
// Foreground Image2, the foreground image, the front creatures, the playfield's
// own sprites (with their shadows under them), the midground, the back
// creatures and the background image. Layers that never change live in the
// pre-composed background the game buffer is erased from; those drawn over
// the sprites but static are redrawn only where something else drew. The
// sprite lists, the clipping of the game buffer and the animated mid-ground
// layer are also written as blocks while a demo records and performed again
// onto the playback surface.

#include "playfield/Playfield.h"

#include <cstdio>

#include "drawing/BlitTypes.h"
#include "drawing/DirtyRectFrame.h"
#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "objects/NetworkMessageStream.h"
#include "playfield/BallCountDownDisplayOptions.h"
#include "playfield/DemoRecorder.h"
#include "playfield/PlayfieldServices.h"
#include "sound/MusicMixer.h"

namespace {

const uint32_t kAnimatedDetail = 2;             // the background detail that animates the mid-ground
const int kGameOverLeft = 11;                   // the playfield's width the "Game Over" picture centres in
const int kGameOverWidth = 615;
const uint32_t kLayerForegroundSpritesNumber = 0;   // the editor's layers: the front creatures ...
const uint32_t kLayerBackgroundSpritesNumber = 1;   // ... and the back ones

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

namespace {
CPlayfield::CBackgroundArtResolver s_BackgroundArtResolver = nullptr;
}

CPlayfield::CBackgroundArtResolver CPlayfield::SetBackgroundArtResolver(CBackgroundArtResolver resolver) {
    const CBackgroundArtResolver previous = s_BackgroundArtResolver;
    s_BackgroundArtResolver = resolver;
    return previous;
}

void CPlayfield::SetBackgroundFrame(CBackgroundDefinition* background) {
    CPlayfieldBackgroundArt art{};
    bool showScoreboard = true;
    if (background && s_BackgroundArtResolver)
        showScoreboard = s_BackgroundArtResolver(background, &art);
    SetBackground(background, showScoreboard);
    SetBackgroundArt(art);
}

void CPlayfield::SetBackgroundArt(const CPlayfieldBackgroundArt& art) {
    m_Art = art;
    m_BackgroundNeedsRebuilding = 1;
    // A demo being played back keeps the music its viewer chose.
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    const bool playingBack = recorder && recorder->GetState() == kDemoPlayingBack;
    if (art.m_pMusicTracks && !playingBack)
        CMusicMixer::Instance()->SetMusicMixerData(art.m_pMusicTracks);
}

void CPlayfield::MakeBackgroundCompositeFrame(CFrameInterface* background, uint32_t detailLevel) {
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

void CPlayfield::DrawBottom(CDirtyRectFrame* buffer, uint32_t detailLevel) {
    CPlayfieldEditorServices* editor = CPlayfieldEditorServices::Get();
    const bool editing = editor->HasLevelEditorWindow();

    AdjustClippingRect(buffer, true);
    DrawSpriteList(m_pBackEffectsList, buffer);
    if (editing)
        editor->EditorDrawBackgroundSprites(buffer, kLayerBackgroundSpritesNumber);
    DrawMidLayer(buffer, buffer, detailLevel);
    if (detailLevel == kAnimatedDetail && m_Art.m_DrawShadows) {
        CSprite::SetGlobalShadowOffset(&m_Art.m_ShadowOffset);
        DrawShadows(buffer);
    }
    if (editing)
        editor->LevelEditorDrawUnderlay(buffer);
    // The creatures of the back and front lists are the theme's, drawn around these.
    CSpriteList* const lists[] = {m_pMiddleEffectsList, m_pShipList, m_pBrickList, m_pBallList, m_pTrappedBallList,
                                  m_pCapsuleList, m_pShotList, m_pFrontEffectsList};
    for (CSpriteList* list : lists)
        DrawSpriteList(list, buffer);
    if (editing) {
        editor->EditorDrawBackgroundSprites(buffer, kLayerForegroundSpritesNumber);
        m_pBrickList->EditorDraw(buffer);
        editor->LevelEditorDrawOverlay(buffer);
    }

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
            CPlayfieldGameServices::Get()->DrawChannelLogo(buffer);
            buffer->SetDrawingMode(mode);
        }
    }
    AdjustClippingRect(buffer, false);
    if (m_GameOverPending)
        DrawGameOver(buffer);
}

void CPlayfield::DrawShadows(CFrameInterface* target) {
    CSpriteList* const lists[] = {m_pShipList, m_pBrickList, m_pBallList, m_pTrappedBallList, m_pCapsuleList,
                                  m_pShotList};
    for (CSpriteList* list : lists)
        list->DrawShadows(target);
}

void CPlayfield::DrawGameOver(CFrameInterface* target) {
    const int index = DefaultFrameList.Find("Frames/Game Over");
    CFrame* frame = index >= 0 ? DefaultFrameList.GetObject(uint32_t(index)) : nullptr;
    if (!frame)
        return;
    // Centred over the playfield's own width (x 11 to 626), also on a full-screen
    // background. Signed halves: a picture wider than that is centred, not thrown off.
    const int x = (kGameOverWidth - int(frame->GetWidth())) / 2 + kGameOverLeft;
    const int y = (int(target->GetHeight()) - int(frame->GetHeight())) / 2;
    target->Blit(frame, x, y, &BlitTrans);
}

namespace {

CBlockReaderFunction DrawListBlockReader("!CPlayfield::DrawSpriteListFromStream", 3,
                                         &CPlayfield::DrawSpriteListFromStream);
CBlockReaderFunction ClipBlockReader("!CPlayfield::AdjustClippingRectFromStream", 3,
                                     &CPlayfield::AdjustClippingRectFromStream);
CBlockReaderFunction MidLayerBlockReader("!CPlayfield::DrawMidLayerFromStream", 3,
                                         &CPlayfield::DrawMidLayerFromStream);

CNetworkMessageStream* RecordingStream() {
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    return recorder->IsRecording() ? recorder->GetStream() : nullptr;
}

}  // namespace

void CPlayfield::DrawSpriteList(CSpriteList* list, CFrameInterface* target) {
    if (CNetworkMessageStream* stream = RecordingStream()) {
        stream->WriteBlockBegin(&DrawListBlockReader, CNetworkMessageStream::kDeliveryUnguaranteed);
        stream->WriteIntAsBits(int(GetSpriteListNumber(list)), 0, int(kSpriteListCount - 1));
    }
    list->Draw(target);
}

void CPlayfield::AdjustClippingRect(CDirtyRectFrame* target, bool on) {
    if (CNetworkMessageStream* stream = RecordingStream()) {
        stream->WriteBlockBegin(&ClipBlockReader, CNetworkMessageStream::kDeliveryUnguaranteed);
        stream->WriteRaw(on);
    }
    if (target)
        target->SetClippingRect(on ? &m_ClipRect : nullptr);
}

void CPlayfield::DrawMidLayer(CFrameInterface* target, CDirtyRectFrame* buffer) {
    DrawMidLayer(target, buffer, CPlayfieldGameServices::Get()->GetBackgroundDetailLevel());
}

void CPlayfield::DrawMidLayer(CFrameInterface* target, CDirtyRectFrame* buffer, uint32_t detailLevel) {
    if (CNetworkMessageStream* stream = RecordingStream())
        stream->WriteBlockBegin(&MidLayerBlockReader, CNetworkMessageStream::kDeliveryUnguaranteed);
    if (!m_Art.m_pMidground || detailLevel != kAnimatedDetail)
        return;
    CFrame* frame = m_Art.m_pMidground->GetpFrameAmbientAnimation();
    if (!frame)
        return;
    const CBlitType* blitType = MidgroundBlitType(m_Art.m_pMidground);
    if (buffer && m_Art.m_MidgroundIsStatic)
        BlitIntoDirty(buffer, frame, blitType);
    else
        target->Blit(frame, 0, 0, blitType);
}

void CPlayfield::DrawTop(CFrameInterface* surface) {
    // Over a full-screen background there is no scoreboard to draw over.
    if (!m_ShowScoreboard)
        return;
    // The brick layer's machine goes over everything else of this pass.
    if (m_pBrickLayer)
        CPlayfieldBrickServices::Get()->DrawLayer(m_pBrickLayer, surface);
    // A round newly laid is pictured from the frame just drawn.
    if (m_CaptureThumbnailPending) {
        CPlayfieldBrickServices::Get()->CaptureThumbnail(GetBrickLayout());
        m_CaptureThumbnailPending = 0;
    }
    DrawResumeCountDown(surface);
}

void CPlayfield::DrawResumeCountDown(CFrameInterface* surface) {
    const uint32_t digit = BallCountDownDigit(m_ResumeCountDown);
    if (!digit)
        return;
    const CBallCountDownDisplayOptions* options = CBallCountDownDisplayOptions::Instance();
    CFrame* picture = options->GetFrame() && options->GetFrame() < DefaultFrameList.GetNumItems()
                          ? DefaultFrameList.GetObject(options->GetFrame()) : nullptr;
    CFont* font = options->GetFont() < FontList.GetNumItems() ? FontList.GetObject(options->GetFont()) : nullptr;
    char digits[12];
    snprintf(digits, sizeof digits, "%u", digit);
    // Trapped balls are not counted down: they wait for the ship anyway.
    for (CSprite* ball = m_pBallList->GetFirst(); ball; ball = ball->m_pNext) {
        const int x = int(ball->m_Position.x);
        const int y = int(ball->m_Position.y);
        if (picture)
            surface->Blit(picture, x + options->GetFrameX(), y + options->GetFrameY(), &BlitNormal);
        if (font)
            font->Print(surface, x + options->GetFontX(), y + options->GetFontY(), digits, kJustifyCenter);
    }
}

// ---- The blocks on playback ----------------------------------------------------------

void CPlayfield::DrawSpriteListFromStream(const CNetworkMessageStream* stream) {
    const uint32_t number = uint32_t(stream->ReadIntAsBits(0, int(kSpriteListCount - 1)));
    CPlayfield* playfield = Instance();
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    // The ranged read stays within the nine lists; a number written wider
    // leaves bits set in the byte's padding, which the stream refuses.
    if (number >= kSpriteListCount) {
        stream->Refuse();
        return;
    }
    if (playfield && recorder->GetPlaybackSurface())
        playfield->DrawSpriteList(playfield->ListOfNumber(number), recorder->GetPlaybackSurface());
}

void CPlayfield::AdjustClippingRectFromStream(const CNetworkMessageStream* stream) {
    bool on = false;
    stream->ReadRaw(&on);
    if (CPlayfield* playfield = Instance())
        playfield->AdjustClippingRect(CDemoRecorder::Instance()->GetPlaybackBuffer(), on);
}

void CPlayfield::DrawMidLayerFromStream(const CNetworkMessageStream*) {
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    CPlayfield* playfield = Instance();
    if (playfield && recorder->GetPlaybackSurface())
        playfield->DrawMidLayer(recorder->GetPlaybackSurface(), recorder->GetPlaybackBuffer());
}
