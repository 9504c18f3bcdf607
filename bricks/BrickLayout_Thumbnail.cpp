// A round's thumbnail: a 105 x 80 picture of the playfield kept as JPEG data
// in the round file, decoded on demand, and recaptured when the layout changed.

#include "bricks/BrickLayout.h"

#include <cstring>

#include "bricks/BrickServices.h"
#include "drawing/BlitTypes.h"
#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/LocalizedText.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "images/FrameList.h"
#include "images/ImageFileHandler.h"
#include "playfield/DavUVidoza.h"

namespace {
// The playfield area, in pixels, that the capture box is pushed back into; the board message after
// a capture stays up for ten seconds.
const int32_t kAreaLeft = 11, kAreaTop = 10, kAreaRight = 626, kAreaBottom = 600;
const float kThumbnailMessageSeconds = 10.0f;
CTranslatedJString ThumbnailUpdatedString("Thumbnail Updated");
}

CBrickLayout::~CBrickLayout() {
    FreeProperties();
    DeleteThumbnailFrame();
}

// The board is cleared first when it is showing this very frame, so it is never left holding a
// picture that is about to be deleted; the pointer is then nulled so later calls see no frame.
void CBrickLayout::DeleteThumbnailFrame() {
    CDavUVidoza* board = CDavUVidoza::Instance();
    if (board && m_pThumbnailFrame && board->GetPicture() == m_pThumbnailFrame)
        board->Clear();
    delete m_pThumbnailFrame;
    m_pThumbnailFrame = nullptr;
}

void CBrickLayout::GetThumbnailCaptureRect(CRect* rect) const {
    const int32_t w = int32_t(m_CaptureWidth);
    rect->left = m_CaptureCenter.x - w / 2;
    rect->right = rect->left + w;
    // The box keeps the thumbnail's 105:80 shape around the capture centre: for a width of 210 it
    // runs from x-105 to x+105 and from y-80 to y+80.
    rect->top = m_CaptureCenter.y - (w * 80) / 210;
    rect->bottom = rect->top + (w * 80) / 105;
    // Kept inside the playfield, in this order.
    if (rect->left < kAreaLeft) {
        // An overhang moves the whole box rather than shrinking it: a box with its left edge at 5
        // moves 6 pixels right, keeping its width.
        rect->right += kAreaLeft - rect->left;
        rect->left = kAreaLeft;
    }
    // Because the right edge is checked after the left, a box wider than the area ends flush with
    // the right edge and still hangs past the left; the same holds for height and the top edge.
    if (rect->right > kAreaRight) {
        rect->left -= rect->right - kAreaRight;
        rect->right = kAreaRight;
    }
    if (rect->top < kAreaTop) {
        rect->bottom += kAreaTop - rect->top;
        rect->top = kAreaTop;
    }
    if (rect->bottom > kAreaBottom) {
        rect->top -= rect->bottom - kAreaBottom;
        rect->bottom = kAreaBottom;
    }
}

// Outlines the capture box in green on the given frame, only when the capture box display is
// switched on.
void CBrickLayout::ShowThumbnailCaptureArea(CFrameInterface* frame) const {
    if (!m_ShowCaptureRect || !frame)
        return;
    CRect r;
    GetThumbnailCaptureRect(&r);
    const CColor colour(100, 255, 100, 255);
    frame->Line(r.left, r.top, r.right, r.top, colour);
    frame->Line(r.right, r.top, r.right, r.bottom, colour);
    frame->Line(r.right, r.bottom, r.left, r.bottom, colour);
    frame->Line(r.left, r.bottom, r.left, r.top, colour);
}

void CBrickLayout::CaptureThumbnail(bool force) {
    // Without a picture of the playfield there is nothing to capture, and the
    // thumbnail the round has is kept.
    CFrame* buffer = CBrickGameServices::Get()->GetGameBufferFrame();
    if (!buffer || !GetIsWriteable())
        return;
    // Unless forced, a capture happens only for automatic thumbnails and only when the layout's
    // CRC differs from the one stored at the last capture, so an unchanged layout is not
    // re-encoded or re-saved.
    if (!force && (!m_AutomaticThumbnail || CaulculateCRCForBrickLayout() == m_CRCAtLastCapture))
        return;
    if (force)
        m_AutomaticThumbnail = false;               // a picture taken by hand is kept
    m_CRCAtLastCapture = CaulculateCRCForBrickLayout();
    DeleteThumbnailFrame();
    m_pThumbnailFrame = new CFrame;
    // The filtering scale reads 32-bit pixels only into 24-bit ones; the JPEG
    // data is turned back to the display's depth anyway.
    const uint32_t depth = buffer->GetBitDepth() == 32 ? 24 : buffer->GetBitDepth();
    m_pThumbnailFrame->Initialize(kThumbnailWidth, kThumbnailHeight, depth);
    CRect from, to(0, 0, int32_t(kThumbnailWidth), int32_t(kThumbnailHeight));
    GetThumbnailCaptureRect(&from);
    // Scales the capture box of the game picture down onto the whole thumbnail frame.
    m_pThumbnailFrame->Blit(buffer, &from, &to, &BlitFilterScale);
    CompressThumbnail();
    // The round is saved right after the JPEG data is made, and the frame is then rebuilt from
    // that data, so the picture shown matches what was stored, JPEG losses included.
    Save();
    DecompressThumbnail();
    if (CDavUVidoza* board = CDavUVidoza::Instance()) {
        CJString size;
        size.Format("%u bytes", m_CompressedThumbnailSize);
        board->Set(GetThumbnail(), kThumbnailMessageSeconds, false);
        board->AddLine(&ThumbnailUpdatedString, CDavUVidoza::kSmall);
        board->AddLine(&size, CDavUVidoza::kSmall);
    }
}

void CBrickLayout::CompressThumbnail() {
    if (!m_pThumbnailFrame)
        return;
    CMemFileBuf* buffer = new CMemFileBuf;
    CFile file;
    file.Open(buffer, kFileRead | kFileWrite);
    // If encoding fails, the earlier compressed data and size stay as they were.
    if (!CJPEGFileIO::SaveJPEGToOpenFile(m_pThumbnailFrame, &file, m_ThumbnailQuality,
                                         CJPEGFileIO::kExternalOrBuiltInEncoder))
        return;
    delete[] m_pCompressedThumbnail;
    // The encoded bytes are copied out of the memory buffer into an array this object owns,
    // replacing the previous one.
    m_CompressedThumbnailSize = buffer->GetLength();
    m_pCompressedThumbnail = new unsigned char[m_CompressedThumbnailSize];
    memcpy(m_pCompressedThumbnail, buffer->GetData(), m_CompressedThumbnailSize);
}

void CBrickLayout::DecompressThumbnail() {
    // The frame is dropped first, so with no data or on a decode failure the layout has no frame
    // and GetThumbnail builds the fallback.
    DeleteThumbnailFrame();
    if (!m_pCompressedThumbnail || !m_CompressedThumbnailSize)
        return;
    CFile file;
    file.Open(new CMemFileBuf(m_pCompressedThumbnail, m_CompressedThumbnailSize, false), kFileRead);
    CFrame* frame = new CFrame;
    if (!CJPEGFileIO::LoadJPEGFromOpenFile(frame, &file)) {
        delete frame;                               // damaged data: the folder picture stands in
        return;
    }
    CFrameFilter filters;
    filters.Add(CFrameFilter::kChangeBitDepth);
    filters.Add(CFrameFilter::kRLE);
    filters.Filter(frame);
    m_pThumbnailFrame = frame;
}

CFrame* CBrickLayout::GetThumbnail() {
    // Decoding is lazy, and once any frame exists, decoded or fallback, it is reused, so damaged
    // data is not decoded again after the fallback is made.
    if (!m_pThumbnailFrame && m_pCompressedThumbnail)
        DecompressThumbnail();
    if (!m_pThumbnailFrame) {
        m_pThumbnailFrame = new CFrame;
        // The fallback is a blank thumbnail-sized frame at the default depth, with the large
        // folder picture drawn at its top-left corner when the default frame list has it.
        m_pThumbnailFrame->Initialize(kThumbnailWidth, kThumbnailHeight, CFrame::GetDefaultGraphicBitDepth());
        const int at = DefaultFrameList.Find("Large Folder");
        if (const CFrame* folder = at >= 0 ? DefaultFrameList.GetObject(uint32_t(at)) : nullptr)
            m_pThumbnailFrame->Blit(folder, 0, 0, &BlitNormal);
    }
    return m_pThumbnailFrame;
}
