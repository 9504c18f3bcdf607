// What the playfield draws: its sprite lists, its clipping of the game buffer
// and the animated mid-ground layer, each written as a block while a demo
// records and performed again onto the playback surface; and what goes over
// the lists and the scoreboard.

#include "playfield/Playfield.h"

#include "drawing/BlitTypes.h"
#include "drawing/DirtyRectFrame.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "objects/NetworkMessageStream.h"
#include "playfield/DemoRecorder.h"
#include "playfield/PlayfieldServices.h"

namespace {

const uint32_t kAnimatedDetail = 2;             // the background detail that animates the mid-ground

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
    if (CNetworkMessageStream* stream = RecordingStream())
        stream->WriteBlockBegin(&MidLayerBlockReader, CNetworkMessageStream::kDeliveryUnguaranteed);
    if (!m_pMidgroundSequence || CPlayfieldGameServices::Get()->GetBackgroundDetailLevel() != kAnimatedDetail)
        return;
    const bool still = buffer && CPlayfieldGameServices::Get()->GetMidGroundCanBeDirtyRectOptimized(m_pBackground);
    if (still)
        buffer->SetDrawingMode(CDirtyRectFrame::kOnlyIntoDirty);
    if (const CFrame* frame = m_pMidgroundSequence->GetpFrameAmbientAnimation())
        target->Blit(frame, 0, 0, &BlitNormal);
    if (still)
        buffer->SetDrawingMode(CDirtyRectFrame::kNormal);
}

void CPlayfield::DrawTop(CFrameInterface* surface) {
    // The brick layer's machine goes over everything else of this pass.
    if (m_pBrickLayer)
        CPlayfieldBrickServices::Get()->DrawLayer(m_pBrickLayer, surface);
}

// ---- The blocks on playback ----------------------------------------------------------

void CPlayfield::DrawSpriteListFromStream(const CNetworkMessageStream* stream) {
    const uint32_t number = uint32_t(stream->ReadIntAsBits(0, int(kSpriteListCount - 1)));
    CPlayfield* playfield = Instance();
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    // Four bits can name lists 9 to 15, which do not exist.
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
