// The recording proxy: drawing calls written into a batch in memory and played
// onto the target later.
//
// A batch is a run of records, each an 8-byte identifier and its fields in the
// machine's byte order without padding (longs and floats 4 bytes, rectangles
// four longs, colours the four bytes of the colour's 32-bit form, addresses 8
// bytes), closed by an all-zero identifier.

#include <cstring>

#include "drawing/BlitType.h"
#include "drawing/ProxyFrame.h"
#include "foundation/FileBuf.h"

DEFINE_CLASS_INFO(CBatchedProxyFrame, CProxyFrame, 0.0f, false)

void CBatchedProxyFrame::AddProperties() {}

namespace {

// Shared by every batched proxy (playback runs on the drawing thread and is
// not reentrant): the blit type's own state kept across a played blit, and
// the colour handed to the target with its one-entry decoding cache. Made on
// first use and kept to the end of the run.
struct SPlayback {
    CMemFileBuf     m_SavedState;
    CColor          m_Colour;
    uint32_t        m_Word = 0;                 // the colour word m_Colour was decoded from
    bool            m_HasWord = false;          // no word decoded yet

    SPlayback() : m_Colour(0, 0, 0, 255) {}
};

SPlayback& Playback() {
    static SPlayback* s_pPlayback = new SPlayback;
    return *s_pPlayback;
}

} // namespace

CBatchedProxyFrame::CBatchedProxyFrame() : m_pBatch(nullptr) { Init(); }
CBatchedProxyFrame::CBatchedProxyFrame(CFrameInterface* target) : CProxyFrame(target), m_pBatch(nullptr) { Init(); }
CBatchedProxyFrame::~CBatchedProxyFrame() { delete m_pBatch; }

void CBatchedProxyFrame::Init() {
    delete m_pBatch;
    m_pBatch = new CMemFileBuf;
}

void CBatchedProxyFrame::DeleteBatch() { m_pBatch->Zero(); }
void CBatchedProxyFrame::TerminateBatch() { WriteFunction(kEndMark); }

// ---------------------------------------------------------------------------
// Recording

// Each record starts at the end of the batch, also after a playback moved the position.
void CBatchedProxyFrame::WriteFunction(uint64_t identifier) {
    m_pBatch->SeekAbsolute(int(m_pBatch->GetLength()));
    m_pBatch->Write(&identifier, sizeof(identifier));
}

void CBatchedProxyFrame::WriteLong(int32_t value)           { m_pBatch->Write(&value, sizeof(value)); }
void CBatchedProxyFrame::WriteFloat(float value)            { m_pBatch->Write(&value, sizeof(value)); }

void CBatchedProxyFrame::WriteRect(const CRect* rect) {
    WriteLong(rect->left);
    WriteLong(rect->top);
    WriteLong(rect->right);
    WriteLong(rect->bottom);
}

void CBatchedProxyFrame::WriteColor(const CColor& colour) { m_pBatch->Write(&colour.Get32(), 4); }

void CBatchedProxyFrame::WriteAddress(const void* address) {
    const uint64_t value = uint64_t(reinterpret_cast<uintptr_t>(address));
    m_pBatch->Write(&value, sizeof(value));
}

int CBatchedProxyFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                             const CBlitType* blitType) {
    WriteFunction(kRecordBlit);
    WriteAddress(source);
    WriteRect(sourceRect);
    WriteRect(destRect);
    WriteAddress(blitType);
    if (blitType)
        blitType->WriteState(m_pBatch);
    return 1;
}

void CBatchedProxyFrame::Erase(CRect* rect) {
    WriteFunction(kRecordErase);
    WriteRect(rect);
}

void CBatchedProxyFrame::FillBox(const CRect* rect, const CColor& colour) {
    WriteFunction(kRecordFillBox);
    WriteRect(rect);
    WriteColor(colour);
}

void CBatchedProxyFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) {
    WriteFunction(kRecordLine);
    WriteLong(x1);
    WriteLong(y1);
    WriteLong(x2);
    WriteLong(y2);
    WriteColor(colour);
}

void CBatchedProxyFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) {
    WriteFunction(kRecordLineFloat);
    WriteFloat(x1);
    WriteFloat(y1);
    WriteFloat(x2);
    WriteFloat(y2);
    WriteFloat(width);
    WriteColor(colour);
}

void CBatchedProxyFrame::PSet(int32_t x, int32_t y, const CColor& colour) {
    WriteFunction(kRecordPSet);
    WriteLong(x);
    WriteLong(y);
    WriteColor(colour);
}

void CBatchedProxyFrame::TransBox(const CRect* rect, CPalette* lookup) {
    WriteFunction(kRecordTransBox);
    WriteRect(rect);
    WriteAddress(lookup);
}

// ---------------------------------------------------------------------------
// Playback

bool CBatchedProxyFrame::ReadFunction(uint64_t* identifier) {
    *identifier = kEndMark;
    return m_pBatch->Read(identifier, sizeof(*identifier)) == sizeof(*identifier);
}

int32_t CBatchedProxyFrame::ReadLong() {
    int32_t value = 0;
    m_pBatch->Read(&value, sizeof(value));
    return value;
}

float CBatchedProxyFrame::ReadFloat() {
    float value = 0.0f;
    m_pBatch->Read(&value, sizeof(value));
    return value;
}

void CBatchedProxyFrame::ReadRect(CRect* rect) {
    rect->left = ReadLong();
    rect->top = ReadLong();
    rect->right = ReadLong();
    rect->bottom = ReadLong();
}

const CColor& CBatchedProxyFrame::ReadColor() {
    SPlayback& playback = Playback();
    uint32_t word = 0;
    m_pBatch->Read(&word, sizeof(word));
    if (!playback.m_HasWord || word != playback.m_Word) {
        Pixel32 bytes;
        memcpy(&bytes, &word, sizeof(bytes));
        playback.m_Colour.SetFast(bytes.red, bytes.green, bytes.blue, 255);   // played opaque
        playback.m_Word = word;
        playback.m_HasWord = true;
    }
    return playback.m_Colour;
}

void* CBatchedProxyFrame::ReadAddress() {
    uint64_t value = 0;
    m_pBatch->Read(&value, sizeof(value));
    return reinterpret_cast<void*>(uintptr_t(value));
}

void CBatchedProxyFrame::PlayBackBatch() {
    typedef void (CBatchedProxyFrame::*PlayBack)();
    static const struct {
        uint64_t    m_Identifier;
        PlayBack    m_PlayBack;
    } kRecords[] = {
        {kRecordBlit, &CBatchedProxyFrame::PlayBackBlit},
        {kRecordErase, &CBatchedProxyFrame::PlayBackErase},
        {kRecordFillBox, &CBatchedProxyFrame::PlayBackFillBox},
        {kRecordLine, &CBatchedProxyFrame::PlayBackLine},
        {kRecordLineFloat, &CBatchedProxyFrame::PlayBackLineFloat},
        {kRecordPSet, &CBatchedProxyFrame::PlayBackPSet},
        {kRecordTransBox, &CBatchedProxyFrame::PlayBackTransBox},
    };
    m_pBatch->SeekAbsolute(0);
    uint64_t identifier;
    while (ReadFunction(&identifier) && identifier != kEndMark) {
        PlayBack playBack = nullptr;
        for (const auto& record : kRecords)
            if (record.m_Identifier == identifier)
                playBack = record.m_PlayBack;
        if (!playBack)
            return;
        (this->*playBack)();
    }
}

// The blit is drawn with the blit type's state as recorded; the blit type is
// left as it was before.
void CBatchedProxyFrame::PlayBackBlit() {
    const CFrameInterface* source = static_cast<const CFrameInterface*>(ReadAddress());
    CRect sourceRect, destRect;
    ReadRect(&sourceRect);
    ReadRect(&destRect);
    CBlitType* blitType = static_cast<CBlitType*>(ReadAddress());
    if (!blitType) {
        GetTarget()->Blit(source, &sourceRect, &destRect, nullptr);
        return;
    }
    CMemFileBuf& saved = Playback().m_SavedState;
    saved.SeekAbsolute(0);
    blitType->WriteState(&saved);
    blitType->ReadState(m_pBatch);
    GetTarget()->Blit(source, &sourceRect, &destRect, blitType);
    saved.SeekAbsolute(0);
    blitType->ReadState(&saved);
}

void CBatchedProxyFrame::PlayBackErase() {
    CRect rect;
    ReadRect(&rect);
    GetTarget()->Erase(const_cast<const CRect*>(&rect));
}

void CBatchedProxyFrame::PlayBackFillBox() {
    CRect rect;
    ReadRect(&rect);
    GetTarget()->FillBox(&rect, ReadColor());
}

void CBatchedProxyFrame::PlayBackLine() {
    const int32_t x1 = ReadLong(), y1 = ReadLong(), x2 = ReadLong(), y2 = ReadLong();
    GetTarget()->Line(x1, y1, x2, y2, ReadColor());
}

void CBatchedProxyFrame::PlayBackLineFloat() {
    const float x1 = ReadFloat(), y1 = ReadFloat(), x2 = ReadFloat(), y2 = ReadFloat(), width = ReadFloat();
    GetTarget()->LineFloat(x1, y1, x2, y2, ReadColor(), width);
}

void CBatchedProxyFrame::PlayBackPSet() {
    const int32_t x = ReadLong(), y = ReadLong();
    GetTarget()->PSet(x, y, ReadColor());
}

void CBatchedProxyFrame::PlayBackTransBox() {
    CRect rect;
    ReadRect(&rect);
    GetTarget()->TransBox(&rect, static_cast<CPalette*>(ReadAddress()));
}
