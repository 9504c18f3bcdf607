/*
 * Wraps one sequence as an image-browser item that can be drawn, played and edited. The
 * constructors either find the sequence in a tree's list or take it directly. While playing,
 * Update moves a fractional frame position on by the sequence's frames per second times the
 * elapsed seconds. Draw blits the frame at the truncated position and then any markers that are
 * switched on. NextFrame, PreviousFrame and the setters step the position by hand, and MouseDown
 * stores a per-frame coordinate only while paused. With a null sequence, drawing and clicks do
 * nothing and the bounds are empty.
 */
#include "framework/SequenceBrowserItem.h"

#include "foundation/VirtualTree.h"
#include "framework/Sequence.h"
#include "framework/SequenceOfCoordinates.h"
#include "images/Frame.h"

namespace {

// One white pixel with the eight around it black.
void DrawMarker(CFrameInterface* target, int x, int y) {
    // The 3 by 3 block is centred on (x, y); the centre is the only cell where dx and dy are both
    // zero, so it alone is white.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            target->PSet(x + dx, y + dy, dx || dy ? CColor(0, 0, 0, 255) : CColor(255, 255, 255, 255));
}

CSequence* SequenceOfTree(CVirtualTree* tree, unsigned int index) {
    // Only a sequence list answers this item's factory, so a tree with a list
    // is over a sequence list.
    CVirtualArray* array = tree ? tree->GetVirtualArray() : nullptr;
    // With no tree or no array, the shared DefaultSequenceList is searched instead, so an item
    // built with a null tree still looks up its index there.
    CSequenceList* list = array ? static_cast<CSequenceList*>(array) : &DefaultSequenceList;
    // An index past the end of the list leaves the item without a sequence instead of failing.
    return index < list->GetNumItems() ? list->GetObject(index) : nullptr;
}

} // namespace

// Every item starts playing at position 0 with both markers off.
CSequenceBrowserItem::CSequenceBrowserItem(CVirtualTree* tree, unsigned int index)
    : CImageBrowserItemBridge(tree, index), m_Playing(1), m_ShowHotSpot(0), m_ShowCoordinates(0),
      m_pSequence(SequenceOfTree(tree, index)), m_Position(0.0f) {}

CSequenceBrowserItem::CSequenceBrowserItem(CSequence* sequence)
    : CImageBrowserItemBridge(nullptr, 0), m_Playing(1), m_ShowHotSpot(0), m_ShowCoordinates(0),
      m_pSequence(sequence), m_Position(0.0f) {}

float CSequenceBrowserItem::Advance(float position, float frames, unsigned int frameCount) {
    if (frameCount == 0)
        return 0.0f;                                    // nothing to wrap round
    position += frames;
    // Only a forward overrun wraps, once per full length: position 9.5 moved on by 2 frames with a
    // count of 10 gives 11.5, then 1.5.
    while (position >= float(frameCount))
        position -= float(frameCount);
    return position;
}

unsigned int CSequenceBrowserItem::GetCurFrame() const {
    // Truncates toward zero, so 3.7 shows frame 3; a negative position, which SetPosition accepts,
    // shows frame 0.
    return m_Position > 0.0f ? unsigned(m_Position) : 0u;
}

void CSequenceBrowserItem::NextFrame() {
    const unsigned int count = m_pSequence ? m_pSequence->GetTotalFrames() : 0;
    // Stepping drops the fraction, so from 3.7 the next position is exactly 4.0.
    m_Position = float(GetCurFrame() + 1);
    // With no frames the count is 0, so every position fails this test and goes back to 0.
    if (m_Position >= float(count))
        m_Position = 0.0f;
}

void CSequenceBrowserItem::PreviousFrame() {
    const unsigned int count = m_pSequence ? m_pSequence->GetTotalFrames() : 0;
    // Computed as a signed value so that frame 0 gives -1, which then wraps: with 5 frames, 0 goes
    // to 4.
    m_Position = float(int(GetCurFrame()) - 1);
    if (m_Position < 0.0f)
        m_Position = count ? float(count - 1) : 0.0f;
}

void CSequenceBrowserItem::Update(float seconds) {
    if (!m_Playing || !m_pSequence)
        return;
    m_Position = Advance(m_Position, m_pSequence->GetFPS() * seconds, m_pSequence->GetTotalFrames());
}

void CSequenceBrowserItem::Draw(CFrameInterface* target, CPoint* at) {
    if (!m_pSequence)
        return;
    // The rendering context is set before any blit from this sequence, even when only markers end
    // up being drawn.
    m_pSequence->SetGlobalRenderingContext();
    const unsigned int frame = GetCurFrame();
    // A position past the frame count, which SetCurFrame or SetPosition can produce, skips the
    // image but still draws the markers.
    if (frame < m_pSequence->GetTotalFrames()) {
        if (CFrame* image = m_pSequence->GetpFrame(frame)) {
            if (const CBlitType* blitType = m_pSequence->GetBlitType())
                target->Blit(image, at->x, at->y, blitType);
        }
    }
    if (m_ShowHotSpot)
        DrawMarker(target, at->x, at->y);
    if (m_ShowCoordinates) {
        const CSequenceOfCoordinates* coordinates = CSequenceOfCoordinates::GetSequenceOfCoordinates(m_pSequence);
        // Coordinates are offsets from the draw point; a frame with no stored coordinate draws no
        // marker.
        if (coordinates && coordinates->HasCoordinate(frame)) {
            const CPoint& point = coordinates->GetCoordinate(frame);
            DrawMarker(target, at->x + point.x, at->y + point.y);
        }
    }
}

bool CSequenceBrowserItem::MouseDown(unsigned int button, CPoint* point) {
    // A click is only taken when coordinates are shown, the item is paused and the button is 0; in
    // every other case it returns false.
    if (!m_ShowCoordinates || m_Playing || button != 0 || !m_pSequence)
        return false;
    CSequenceOfCoordinates* coordinates = CSequenceOfCoordinates::GetSequenceOfCoordinates(m_pSequence);
    if (!coordinates)
        return false;
    // Passing the frame count lets the list grow to one entry per frame on the first click.
    coordinates->SetCoordinate(GetCurFrame(), *point, m_pSequence->GetTotalFrames());
    return true;
}

void CSequenceBrowserItem::GetBoundingRect(CRect* out) {
    if (m_pSequence)
        m_pSequence->GetBoundingRect(out);
    else
        out->SetRect(0, 0, 0, 0);
}

CImageBrowserItemBridge* SequenceToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index) {
    return new CSequenceBrowserItem(tree, index);
}

CImageBrowserItemBridge* SequenceToImageBrowserBridgeFactory(CSequence* sequence) {
    return new CSequenceBrowserItem(sequence);
}
