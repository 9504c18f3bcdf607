/*
 * Draws each brick's editor outlines from lines kept per brick, and draws them again only when
 * something they came from changed. DrawOutlines finds the brick's record and, if the record is
 * stale, draws the brick through a proxy frame that records its float lines. It then replays those
 * lines, or falls back to the brick's own drawing. Records sit in an owned array in drawing order,
 * and Find inserts new ones at the cursor so that order follows the frames. Each draw stamps the
 * record with the current pass; Sweep, between frames, destroys records left unstamped and starts
 * a new pass.
 */
#include "editors/BrickOutlineLayer.h"

#include "drawing/ProxyFrame.h"
#include "framework/LayeredSprite.h"
#include "framework/Polygon2D.h"

namespace {

// A surface that keeps the thick lines drawn onto it and draws nothing; any
// other drawing makes what is drawn unfit to keep. Its size is its target's.
class CLineKeepingFrame : public CProxyFrame {
public:
    CLineKeepingFrame(CFrameInterface* target, CKeptLines* lines) : CProxyFrame(target), m_pLines(lines) {}

    using CProxyFrame::Blit;
    using CProxyFrame::Erase;
    using CProxyFrame::FillBox;
    using CProxyFrame::Line;
    using CProxyFrame::LineFloat;
    using CProxyFrame::TransBox;

    // Records the line into the kept lines, with the frame's current size, instead of drawing it.
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) override {
        m_pLines->Add(x1, y1, x2, y2, colour, width, GetWidth(), GetHeight());
    }
    // Every other drawing call draws nothing and marks the recording unkeepable, so DrawOutlines
    // draws this brick directly instead of from kept lines.
    int Blit(const CFrameInterface*, CRect*, CRect*, const CBlitType*) override { return Refuse(); }
    int BlitX(const CBlitXParams&) override                                     { return Refuse(); }
    int RenderShape2D(Marvokine::CShape2D*, const CShape2DRenderParams&) override { return Refuse(); }
    void Erase() override                                       { Refuse(); }
    void Erase(const CRect*) override                           { Refuse(); }
    void Fill(const CColor&) override                           { Refuse(); }
    void Fill8(uint32_t) override                               { Refuse(); }
    void FillBox(const CRect*, const CColor&) override          { Refuse(); }
    // Asking for the raw buffer also counts as other drawing, and returning null gives the caller
    // no pixels to write. The flag is mutable because this method is const.
    uint8_t* GetBuffer(const CRect*) const override             { m_Keepable = false; return nullptr; }
    void Line(int32_t, int32_t, int32_t, int32_t, const CColor&) override { Refuse(); }
    void PSet(int32_t, int32_t, const CColor&) override         { Refuse(); }
    void TransBox(const CRect*, CPalette*) override             { Refuse(); }

    bool IsKeepable() const                                     { return m_Keepable; }

private:
    int Refuse() {
        m_Keepable = false;
        return 0;
    }

    CKeptLines*     m_pLines;
    mutable bool    m_Keepable = true;
};

// The polygon's points, or none for no polygon.
void CopyPoints(const CPolygon2D* polygon, CArrayPOD<CFPoint>* out) {
    // Emptied first, so a null polygon leaves no points.
    out->SetNumItems(0);
    for (uint32_t i = 0; polygon && i < polygon->GetNumPoints(); ++i)
        out->Add(polygon->GetPoint(i));
}

// Coordinates are compared exactly. A null polygon matches only an empty array, and a count
// mismatch fails before any point is read.
bool SamePoints(const CPolygon2D* polygon, const CArrayPOD<CFPoint>& points) {
    const uint32_t count = polygon ? polygon->GetNumPoints() : 0;
    if (count != points.GetCount())
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (polygon->GetPoint(i).x != points[i].x || polygon->GetPoint(i).y != points[i].y)
            return false;
    return true;
}

} // namespace

// One brick's kept lines and what they were drawn from.
struct CBrickOutlineLayer::CKeptBrick {
    const CBrickBase*   m_pBrick = nullptr;         // compared only: the brick may be gone
    CFPoint             m_Position;
    uint32_t            m_Selected = 0;
    uint32_t            m_Width = 0;                // the frame's size
    uint32_t            m_Height = 0;
    CArrayPOD<CFPoint>  m_GridPoints;
    CArrayPOD<CFPoint>  m_CollisionPoints;          // a selected brick's only
    bool                m_Keepable = false;         // false: drawn as they are every frame
    // The pass in which the brick was last drawn; Sweep destroys records whose pass is not the
    // current one.
    uint32_t            m_DrawnPass = 0;
    CKeptLines          m_Lines;
};

CBrickOutlineLayer::CBrickOutlineLayer() : m_Cursor(0), m_Pass(0), m_DrawnInPass(0), m_Redrawn(0) {}

CBrickOutlineLayer::~CBrickOutlineLayer() {
    // The layer owns its records, so each one is destroyed with it.
    m_Bricks.DestroyAll();
}

uint32_t CBrickOutlineLayer::GetNumKeptBricks() const {
    uint32_t kept = 0;
    for (const CKeptBrick* brick : m_Bricks)
        kept += brick->m_Keepable ? 1 : 0;
    return kept;
}

void CBrickOutlineLayer::DrawOutlines(CBrickBase* brick, CBrickBaseEditorDrawParams* params) {
    // Surfaces that can't replay kept lines get the brick's own drawing and no record, so the
    // layer's state is left untouched.
    if (!CKeptLines::CanDrawOnto(params->m_pFrame)) {
        brick->DrawEditorOutlines(params);
        return;
    }
    CKeptBrick* kept = Find(brick);
    // The record is stamped first, so Sweep keeps it even when its lines turn out unkeepable.
    kept->m_DrawnPass = m_Pass;
    ++m_DrawnInPass;
    if (!IsCurrent(*kept, brick, *params))
        Keep(kept, brick, params);
    // Falls back to the brick's own drawing when the recording saw other drawing or replaying the
    // lines fails, so the picture matches direct drawing either way.
    if (!kept->m_Keepable || !kept->m_Lines.Draw(params->m_pFrame))
        brick->DrawEditorOutlines(params);
}

// Bricks are drawn in the same order frame after frame: the next one is looked for where the last one was.
CBrickOutlineLayer::CKeptBrick* CBrickOutlineLayer::Find(const CBrickBase* brick) {
    // E.g. kept A, B, C and a frame drawing A then C: A matches at the cursor (0, so the cursor
    // becomes 1). C misses B there, is found at 2 by the scan, and leaves the cursor at 3.
    const uint32_t count = m_Bricks.GetCount();
    if (m_Cursor < count && m_Bricks[m_Cursor]->m_pBrick == brick)
        return m_Bricks[m_Cursor++];
    for (uint32_t i = 0; i < count; ++i) {
        if (m_Bricks[i]->m_pBrick == brick) {
            m_Cursor = i + 1;
            return m_Bricks[i];
        }
    }
    // A new record goes in at the cursor, right after the last brick drawn; a brick D drawn after
    // A lands at index 1. The clamp keeps the index within the array.
    if (m_Cursor > count)
        m_Cursor = count;
    CKeptBrick* kept = new CKeptBrick;
    kept->m_pBrick = brick;
    *m_Bricks.InsertAt(m_Cursor++) = kept;
    return kept;
}

bool CBrickOutlineLayer::IsCurrent(const CKeptBrick& kept, CBrickBase* brick, const CBrickBaseEditorDrawParams& params) {
    // Any difference in position, selection, frame size or either polygon's points makes the kept
    // lines stale.
    const CFPoint& at = params.m_pSprite->m_Position;
    const uint32_t selected = params.m_Selected ? 1 : 0;
    if (kept.m_Position.x != at.x || kept.m_Position.y != at.y || kept.m_Selected != selected ||
        kept.m_Width != params.m_pFrame->GetWidth() || kept.m_Height != params.m_pFrame->GetHeight())
        return false;
    if (!SamePoints(brick->GetGridPolygon(), kept.m_GridPoints))
        return false;
    // An unselected brick is compared against no collision polygon, which matches the empty points
    // Keep stored for it.
    return SamePoints(selected ? brick->GetCollisionPolygon(params.m_pSprite) : nullptr, kept.m_CollisionPoints);
}

void CBrickOutlineLayer::Keep(CKeptBrick* kept, CBrickBase* brick, CBrickBaseEditorDrawParams* params) {
    // The params are copied so that only the frame changes. The recording frame takes its size
    // from the real frame, so the recorded lines are sized like direct drawing.
    kept->m_Lines.Clear();
    CLineKeepingFrame keeping(params->m_pFrame, &kept->m_Lines);
    CBrickBaseEditorDrawParams onto = *params;
    onto.m_pFrame = &keeping;
    brick->DrawEditorOutlines(&onto);
    // Only after the drawing is it known whether the brick drew nothing but float lines.
    kept->m_Keepable = keeping.IsKeepable();
    kept->m_Position = params->m_pSprite->m_Position;
    kept->m_Selected = params->m_Selected ? 1 : 0;
    kept->m_Width = params->m_pFrame->GetWidth();
    kept->m_Height = params->m_pFrame->GetHeight();
    CopyPoints(brick->GetGridPolygon(), &kept->m_GridPoints);
    CopyPoints(kept->m_Selected ? brick->GetCollisionPolygon(params->m_pSprite) : nullptr, &kept->m_CollisionPoints);
    ++m_Redrawn;
}

// A sweep after which no brick was drawn forgets nothing: the frame drew no bricks.
void CBrickOutlineLayer::Sweep() {
    // The cursor restarts so the next frame's first brick is looked for at index 0.
    m_Cursor = 0;
    if (!m_DrawnInPass)
        return;
    // Walks backward so that destroying an entry doesn't shift the entries still to be checked.
    for (uint32_t i = m_Bricks.GetCount(); i-- > 0;)
        if (m_Bricks[i]->m_DrawnPass != m_Pass)
            m_Bricks.DestroyByIndex(i);
    // The new pass leaves every record unstamped until it is drawn again.
    ++m_Pass;
    m_DrawnInPass = 0;
}
