// The level editor's selection and what it does with it: selecting by
// likeness, aligning, spacing, drawing order, the brick clipboard, plug-ins
// and the spawning flags.

#include <cmath>

#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickPlugIn.h"
#include "bricks/BrickStarfish.h"
#include "bricks/ScriptReferenceToTarget.h"
#include "editors/BrickToolPalette.h"
#include "editors/EditorTool.h"
#include "editors/LevelEditor.h"
#include "editors/ObjectClipboard.h"
#include "editors/SelectedBricks.h"
#include "framework/Mouse.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "objects/ClassInfo.h"
#include "playfield/Playfield.h"

namespace {

// std::lround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3, and the result
// goes back as a float for positions.
float RoundHalfAway(float value) {
    return float(std::lround(value));
}

// Each brick of the playfield's brick list, in list order.
template <class F>
void ForEachPlayfieldBrick(F visit) {
    // With no playfield or no brick list nothing is visited, so callers then build an empty
    // result.
    const CPlayfield* playfield = CPlayfield::Instance();
    const CSpriteList* bricks = playfield ? playfield->GetBrickList() : nullptr;
    if (!bricks)
        return;
    for (CSprite* sprite = bricks->GetFirst(); sprite; sprite = sprite->m_pNext) {
        // Only the sprite's first AI is looked at, and it is passed on only when IsA reports the
        // CBrickBase class.
        CSpriteAI* ai = sprite->GetFirstAI();
        if (ai && ai->IsA(CBrickBase::SGetClassInfo()))
            visit(static_cast<CBrickBase*>(ai));
    }
}

// Positions less than a pixel apart compare equal.
int CompareX(CBrickBase** a, CBrickBase** b) {
    // The int conversion cuts the float difference toward zero: x of 10.0 and 10.7 give 0, while
    // 10.0 and 12.5 give -2, which QSort reads as a before b.
    return int((*a)->GetBrickPosition().x - (*b)->GetBrickPosition().x);
}
int CompareY(CBrickBase** a, CBrickBase** b) {
    return int((*a)->GetBrickPosition().y - (*b)->GetBrickPosition().y);
}

const float kFar = 1e9f;

} // namespace

// ---- Selecting ------------------------------------------------------------------------------------------

void CBrickLayoutEditorWindow::SelectBrick(CBrickBase* brick, ESelectBrickMode mode) {
    // A null brick clears the selection in any mode, and replace mode clears it before adding. A
    // brick already selected is not added twice. The current brick follows the argument even when
    // it is null.
    if (!brick || mode == kSelectBrickReplace)
        m_Selection.RemoveAll();
    if (brick && m_Selection.IsNotInArray(brick))
        m_Selection.Add(brick);
    m_pCurrentBrick = brick;
    SelectionChanged();
}

void CBrickLayoutEditorWindow::DeSelectBrick(CBrickBase* brick) {
    // Removing an unselected brick changes nothing, but the current brick is still reset to the
    // first remaining one and listeners are still notified.
    const uint32_t i = m_Selection.Find(brick);
    if (i != kArrayAbsent)
        m_Selection.RemoveByIndex(i);
    m_pCurrentBrick = GetFirstSelectedBrick();
    SelectionChanged();
}

void CBrickLayoutEditorWindow::SelectAllFromArray(const CArrayPOD<CBrickBase*>& bricks) {
    // Replaces the whole selection with the array in its order, dropping nulls and repeats, so the
    // first non-null entry becomes current.
    m_Selection.RemoveAll();
    for (uint32_t i = 0; i < bricks.GetCount(); ++i)
        if (bricks[i] && m_Selection.IsNotInArray(bricks[i]))
            m_Selection.Add(bricks[i]);
    m_pCurrentBrick = GetFirstSelectedBrick();
    SelectionChanged();
}

bool CBrickLayoutEditorWindow::IsBrickSelected(const CBrickBase* brick) const {
    return m_Selection.IsInArray(const_cast<CBrickBase*>(brick));
}

CBrickBase* CBrickLayoutEditorWindow::GetFirstSelectedBrick() const {
    return m_Selection.GetCount() ? m_Selection[0] : nullptr;
}

CBrickBase* CBrickLayoutEditorWindow::GetSelectedBrick() const {
    // Unlike GetFirstSelectedBrick, this answers only for a single selection and gives null for
    // two or more bricks.
    return m_Selection.GetCount() == 1 ? m_Selection[0] : nullptr;
}

bool CBrickLayoutEditorWindow::AtLeastOneEditableBrickSelected() const {
    return m_Writeable && AtLeastOneBrickSelected();
}

bool CBrickLayoutEditorWindow::CanAlignSelectedBrick() const {
    // Alignment needs a writable round and at least two bricks, since one brick has nothing to
    // line up with.
    return m_Writeable && m_Selection.GetCount() >= 2;
}

void CBrickLayoutEditorWindow::SelectionChanged() {
    if (m_pPalette)
        m_pPalette->SetSelectedCount(m_Selection.GetCount());
    // While a picker is attached, only it is told; the return skips the property editor and the
    // custom tool.
    if (m_pPicker) {
        m_pPicker->ParentNotify(this, kNotifyValueChanged);
        return;
    }
    UpdateObjectPropertyEditorToNewSelection();
    if (m_pCustomTool)
        m_pCustomTool->SelectionChangedMessage();
}

// ---- Selecting by likeness ------------------------------------------------------------------------------

void CBrickLayoutEditorWindow::SelectAllWithSameName() {
    // The first selected brick is the model. The new selection replaces the old one and holds
    // every playfield brick with an equal scripting name, the model too when it is in the brick
    // list.
    const CBrickBase* model = GetFirstSelectedBrick();
    if (!model)
        return;
    CArrayPOD<CBrickBase*> found;
    ForEachPlayfieldBrick([&](CBrickBase* brick) {
        if (brick->GetScriptingName().Compare(model->GetScriptingName()) == 0)
            found.Add(brick);
    });
    SelectAllFromArray(found);
}

void CBrickLayoutEditorWindow::SelectAllWithSameStyle() {
    const CBrickBase* model = GetFirstSelectedBrick();
    if (!model)
        return;
    CArrayPOD<CBrickBase*> found;
    ForEachPlayfieldBrick([&](CBrickBase* brick) {
        if (brick->GetStyleSheetIndex() == model->GetStyleSheetIndex())
            found.Add(brick);
    });
    SelectAllFromArray(found);
}

void CBrickLayoutEditorWindow::SelectAllWithSameType() {
    const CBrickBase* model = GetFirstSelectedBrick();
    if (!model)
        return;
    CArrayPOD<CBrickBase*> found;
    ForEachPlayfieldBrick([&](CBrickBase* brick) {
        // Class info is compared by pointer, so a brick matches only when it reports the very same
        // class info as the model.
        if (brick->GetClassInfo() == model->GetClassInfo())
            found.Add(brick);
    });
    SelectAllFromArray(found);
}

void CBrickLayoutEditorWindow::SelectAllWithSamePlugIns() {
    CBrickBase* model = GetFirstSelectedBrick();
    if (!model)
        return;
    CArrayPOD<CBrickBase*> found;
    ForEachPlayfieldBrick([&](CBrickBase* brick) {
        if (brick->GetPlugIns()->IsSame(model->GetPlugIns()))
            found.Add(brick);
    });
    SelectAllFromArray(found);
}

// Collects, in visiting order, the bricks whose trees hold a script reference naming the model.
class CFindReferencesToBrick : public CPropertyTreeSearchCallBack {
public:
    explicit CFindReferencesToBrick(CBrickBase* model) : m_pSearchFor(model), m_pVisiting(nullptr) {}
    // Relies on the search visiting each brick before the objects in its tree. A brick becomes the
    // current owner, and a later matching reference is credited to it. References seen before any
    // brick are ignored, and a brick is listed once however many of its references match.
    void ProcessObject(CObject* object) override {
        if (CBrickBase* brick = TemplateSafeCast<CBrickBase>(object)) {
            m_pVisiting = brick;
            return;
        }
        const CScriptReferenceToTarget* reference = TemplateSafeCast<CScriptReferenceToTarget>(object);
        if (reference && m_pVisiting && reference->CheckForMatch(m_pSearchFor) && m_Result.IsNotInArray(m_pVisiting))
            m_Result.Add(m_pVisiting);
    }
    CArrayPOD<CBrickBase*>  m_Result;
    CBrickBase*             m_pSearchFor;
    CBrickBase*             m_pVisiting;
};

void CBrickLayoutEditorWindow::SelectAllBrickWithReferencesToSelectedBrick() {
    // Searches the edited round's property tree rather than the playfield list, and needs both a
    // selected model and a round.
    CBrickBase* model = GetFirstSelectedBrick();
    CBrickLayout* round = GetEditedRound();
    if (!model || !round)
        return;
    CFindReferencesToBrick search(model);
    round->SearchPropertyTree(&search);
    SelectAllFromArray(search.m_Result);
}

// ---- Alignment and spacing ------------------------------------------------------------------------------

namespace {

enum EAxis { kAxisX, kAxisY };
enum EPick { kPickMin, kPickMax, kPickMean };

// Every brick's coordinate on the axis becomes the selection's smallest, largest or rounded mean.
void AlignOn(const CArrayPOD<CBrickBase*>& bricks, EAxis axis, EPick pick) {
    // An empty array changes nothing and avoids dividing by zero for the mean.
    if (!bricks.GetCount())
        return;
    // Min starts at kFar and max at -kFar so the first brick replaces them, while the mean starts
    // at zero and sums. For x of 10, 40 and 25, left gives 10, right 40, and center 75 / 3 = 25.
    float value = pick == kPickMin ? kFar : (pick == kPickMax ? -kFar : 0.0f);
    for (uint32_t i = 0; i < bricks.GetCount(); ++i) {
        const float v = axis == kAxisX ? bricks[i]->GetBrickPosition().x : bricks[i]->GetBrickPosition().y;
        if (pick == kPickMin && v < value)
            value = v;
        else if (pick == kPickMax && v > value)
            value = v;
        else if (pick == kPickMean)
            value += v;
    }
    // Only the mean is rounded: 10 and 11 average 10.5 and land on 11, while min and max keep the
    // exact coordinate.
    if (pick == kPickMean)
        value = RoundHalfAway(value / float(bricks.GetCount()));
    for (uint32_t i = 0; i < bricks.GetCount(); ++i) {
        CFPoint at = bricks[i]->GetBrickPosition();
        (axis == kAxisX ? at.x : at.y) = value;
        bricks[i]->SetBrickPosition(at);
    }
}

} // namespace

void CBrickLayoutEditorWindow::AlignSelectedBrickLeft() {
    AlignOn(m_Selection, kAxisX, kPickMin);
    // Each align command moves the bricks first and then refreshes with the selection kept, so the
    // moved bricks stay selected.
    Refresh(kRefreshKeepSelection);
}

void CBrickLayoutEditorWindow::AlignSelectedBrickRight() {
    AlignOn(m_Selection, kAxisX, kPickMax);
    Refresh(kRefreshKeepSelection);
}

void CBrickLayoutEditorWindow::AlignSelectedBrickHorizontalCenter() {
    AlignOn(m_Selection, kAxisX, kPickMean);
    Refresh(kRefreshKeepSelection);
}

void CBrickLayoutEditorWindow::AlignSelectedBrickTop() {
    AlignOn(m_Selection, kAxisY, kPickMin);
    Refresh(kRefreshKeepSelection);
}

void CBrickLayoutEditorWindow::AlignSelectedBrickBottom() {
    AlignOn(m_Selection, kAxisY, kPickMax);
    Refresh(kRefreshKeepSelection);
}

void CBrickLayoutEditorWindow::AlignSelectedBrickVerticalCenter() {
    AlignOn(m_Selection, kAxisY, kPickMean);
    Refresh(kRefreshKeepSelection);
}

void CBrickLayoutEditorWindow::SpaceSelectedBricksEvenly() {
    const uint32_t n = m_Selection.GetCount();
    // Fewer than two bricks leave nothing to space, and n - 1 below would be zero.
    if (n < 2)
        return;
    float xmin = kFar, xmax = -kFar, ymin = kFar, ymax = -kFar;
    float yAtXmin = 0.0f, yAtXmax = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        const CFPoint& at = m_Selection[i]->GetBrickPosition();
        // Strict comparisons keep the first brick found at a tied extreme, so yAtXmin and yAtXmax
        // come from the earliest such brick in selection order.
        if (at.x < xmin) {
            xmin = at.x;
            yAtXmin = at.y;
        }
        if (at.x > xmax) {
            xmax = at.x;
            yAtXmax = at.y;
        }
        if (at.y < ymin)
            ymin = at.y;
        if (at.y > ymax)
            ymax = at.y;
    }
    // The bricks go on a straight line across their bounding box, from the leftmost x to the
    // rightmost, with n - 1 equal steps on each axis.
    const float stepX = (xmax - xmin) / float(n - 1);
    float stepY = (ymax - ymin) / float(n - 1);
    float y = ymin;
    // When the leftmost brick has the larger y, the line runs from ymax down to ymin instead.
    if (yAtXmin > yAtXmax) {
        stepY = -stepY;
        y = ymax;
    }
    // Sorting decides which brick takes which slot: by x when the x spread is larger, by y
    // otherwise. It reorders m_Selection itself, so the first selected brick can change. Example:
    // (0,0), (30,50) and (90,10) have spreads 90 and 50, sort by x, and land on (0,0), (45,25) and
    // (90,50).
    m_Selection.QSort(xmax - xmin > ymax - ymin ? &CompareX : &CompareY);
    float x = xmin;
    for (uint32_t i = 0; i < n; ++i) {
        m_Selection[i]->SetBrickPosition(CFPoint(RoundHalfAway(x), RoundHalfAway(y)));
        x += stepX;
        y += stepY;
    }
    Refresh(kRefreshKeepSelection);
}

// ---- Drawing order --------------------------------------------------------------------------------------

void CBrickLayoutEditorWindow::BringForward() {
    CBrickLayout* round = GetEditedRound();
    if (!round)
        return;
    CArrayPOD<CBrickBase*>& list = round->GetBrickArray();
    // Bricks are moved in selection order, and each move sees the array as the earlier moves left
    // it.
    for (uint32_t s = 0; s < m_Selection.GetCount(); ++s) {
        const uint32_t from = list.Find(m_Selection[s]);
        // Bricks not in the round, and the one already last, stay put.
        if (from == kArrayAbsent || list.GetCount() == 0 || from == list.GetCount() - 1)
            continue;
        const uint32_t last = list.GetCount() - 1;
        uint32_t to = from + 1;
        // The target skips past selected bricks right after this one but never past the last
        // index. Removal shifts later entries down, so inserting at to places the brick just after
        // the entry that was at to: in A B C D with only B selected, the result is A C B D.
        while (to < last && IsBrickSelected(list[to]))
            ++to;
        CBrickBase* brick = list[from];
        list.RemoveByIndex(from);
        *list.InsertAt(to) = brick;
    }
    Refresh(kRefreshKeepSelection);
}

void CBrickLayoutEditorWindow::BringToFront() {
    CBrickLayout* round = GetEditedRound();
    if (!round)
        return;
    CArrayPOD<CBrickBase*>& list = round->GetBrickArray();
    for (uint32_t s = 0; s < m_Selection.GetCount(); ++s) {
        const uint32_t from = list.Find(m_Selection[s]);
        // Each selected brick in turn goes to the end, so they finish at the back of the array in
        // selection order.
        if (from == kArrayAbsent || from + 1 >= list.GetCount())
            continue;
        CBrickBase* brick = list[from];
        list.RemoveByIndex(from);
        *list.InsertAt(list.GetCount()) = brick;
    }
    Refresh(kRefreshKeepSelection);
}

void CBrickLayoutEditorWindow::SendToBack() {
    CBrickLayout* round = GetEditedRound();
    if (!round)
        return;
    CArrayPOD<CBrickBase*>& list = round->GetBrickArray();
    // Each brick in turn is put at index 0, so the selected bricks finish at the front in reverse
    // selection order.
    for (uint32_t s = 0; s < m_Selection.GetCount(); ++s) {
        const uint32_t from = list.Find(m_Selection[s]);
        if (from == kArrayAbsent || from == 0)
            continue;
        CBrickBase* brick = list[from];
        list.RemoveByIndex(from);
        *list.InsertAt(0) = brick;
    }
    Refresh(kRefreshKeepSelection);
}

void CBrickLayoutEditorWindow::SendBackward() {
    CBrickLayout* round = GetEditedRound();
    if (!round)
        return;
    CArrayPOD<CBrickBase*>& list = round->GetBrickArray();
    for (uint32_t s = 0; s < m_Selection.GetCount(); ++s) {
        const uint32_t from = list.Find(m_Selection[s]);
        if (from == kArrayAbsent || from == 0)
            continue;
        uint32_t to = from - 1;
        // Walks back over selected bricks but stops at index 0. Entries before from do not shift
        // on removal, so the brick lands just before the entry at to: in A B C D with C selected,
        // the result is A C B D.
        while (to > 0 && IsBrickSelected(list[to]))
            --to;
        CBrickBase* brick = list[from];
        list.RemoveByIndex(from);
        *list.InsertAt(to) = brick;
    }
    Refresh(kRefreshKeepSelection);
}

// ---- The brick clipboard --------------------------------------------------------------------------------

bool CBrickLayoutEditorWindow::Copy(CClipboardQueryType query) {
    // A custom tool that asks for clipboard messages takes the request whole; otherwise the base
    // window gets the first chance.
    if (m_pCustomTool && m_pCustomTool->WantClipboardMessages())
        return m_pCustomTool->Copy(query);
    if (CJWindow::Copy(query))
        return true;
    // For a query the answer is just whether anything is selected; only a perform request builds
    // the carried set.
    if (!AtLeastOneBrickSelected())
        return false;
    if (query == kClipboardPerform) {
        CSelectedBricks carried;
        for (uint32_t i = 0; i < m_Selection.GetCount(); ++i)
            carried.AddBrick(m_Selection[i]);
        CObjectClipboard::Instance()->CopyToClipboard(&carried);
        carried.ForgetBricks();                         // they are the round's
    }
    return true;
}

bool CBrickLayoutEditorWindow::Cut(CClipboardQueryType query) {
    if (m_pCustomTool && m_pCustomTool->WantClipboardMessages())
        return m_pCustomTool->Cut(query);
    if (CJWindow::Cut(query))
        return true;
    // Calls this class's Copy directly, not through the virtual. Cut is possible exactly when copy
    // is, and on perform the bricks are copied before Delete removes them.
    const bool possible = CBrickLayoutEditorWindow::Copy(query);
    if (possible && query == kClipboardPerform)
        CBrickLayoutEditorWindow::Delete(kClipboardPerform);
    return possible;
}

bool CBrickLayoutEditorWindow::Delete(CClipboardQueryType query) {
    if (m_pCustomTool && m_pCustomTool->WantClipboardMessages())
        return m_pCustomTool->Delete(query);
    if (CJWindow::Delete(query))
        return true;
    // A query gets false here, so only a perform request reaches the removal.
    if (query != kClipboardPerform)
        return false;
    Delete();
    // Handled: the request goes to no other window once the bricks are gone.
    return true;
}

bool CBrickLayoutEditorWindow::Paste(CClipboardQueryType query) {
    if (m_pCustomTool && m_pCustomTool->WantClipboardMessages())
        return m_pCustomTool->Paste(query);
    if (CJWindow::Paste(query))
        return true;
    // Only a carried brick set on the clipboard can be pasted by this window; any other object
    // leaves the request unanswered.
    if (!CObjectClipboard::Instance()->ObjectOnClipboardIsA(CSelectedBricks::SGetClassInfo()))
        return false;
    if (query == kClipboardPerform)
        PasteBricksIntoLevel();
    return true;
}

void CBrickLayoutEditorWindow::PasteBricksIntoLevel() {
    CBrickLayout* round = GetEditedRound();
    // Nothing is taken from the clipboard when the round is read-only or missing.
    if (!m_Writeable || !round)
        return;
    CObject* object = CObjectClipboard::Instance()->GetObjectFromClipboard(false);
    CSelectedBricks* carried = TemplateSafeCast<CSelectedBricks>(object);
    // From here every path deletes the object taken from the clipboard, the wrong-type and empty
    // cases included.
    if (!carried || !carried->GetNumBricks()) {
        delete object;
        return;
    }
    SelectBrick(nullptr, kSelectBrickReplace);
    CArrayPOD<CBrickBase*> clones;
    CFPoint offset(0.0f, 0.0f);
    for (uint32_t i = 0; i < carried->GetNumBricks(); ++i) {
        const CBrickBase* brick = carried->GetBrick(i);
        // A null or uncloneable entry is skipped, and the offset then comes from the first clone
        // that succeeds.
        CBrickBase* clone = brick ? TemplateSafeCast<CBrickBase>(brick->CloneObject(__FILE__, __LINE__)) : nullptr;
        if (!clone)
            continue;
        const CFPoint& at = clone->GetBrickPosition();
        if (!clones.GetCount()) {
            CPoint mouse;
            CMouse::Instance()->Read(&mouse);
            // Every clone gets the same offset, so the pasted group keeps its shape while its
            // first brick lands at the mouse minus (34, 23). A mouse at (200, 100) with the first
            // brick at (50, 40) gives an offset of (116, 37).
            offset = CFPoint(float(mouse.x - 34) - at.x, float(mouse.y - 23) - at.y);
        }
        clone->SetBrickPosition(CFPoint(at.x + offset.x, at.y + offset.y));
        round->AddBrick(clone);
        clones.Add(clone);
    }
    // Bricks carried from far off (a block from outside may place them anywhere)
    // land on the play area's edge, as reading the round or the closing save puts them.
    if (clones.GetCount())
        round->FixOffScreenBricks();
    delete object;
    // The refresh drops the selection, so the clones are selected again one by one in paste order,
    // leaving the last clone as the current brick.
    Refresh(kRefreshClearSelection);
    for (uint32_t i = 0; i < clones.GetCount(); ++i)
        SelectBrick(clones[i], kSelectBrickAdd);
    if (clones.GetCount() && GetShouldSnap()) {
        // The remainder is zeroed before and after a zero-distance move, so only the snapping step
        // shifts the pasted bricks and no leftover remains.
        m_SnapRemainder = CPoint(0, 0);
        MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(0, 0, &m_SnapRemainder, 20);
        m_SnapRemainder = CPoint(0, 0);
        Refresh(kRefreshKeepSelection);
    }
}

// ---- Plug-ins ---------------------------------------------------------------------------------------------

bool CBrickLayoutEditorWindow::CanDoPasteReplacePlugIn() {
    if (!m_Writeable || !AtLeastOneBrickSelected())
        return false;
    CObjectClipboard* clipboard = CObjectClipboard::Instance();
    return clipboard->ObjectOnClipboardIsA(CBrickPlugIn::SGetClassInfo()) ||
           clipboard->ObjectOnClipboardIsA(CBrickBase::SGetClassInfo()) ||
           clipboard->ObjectOnClipboardIsA(CSelectedBricks::SGetClassInfo());
}

void CBrickLayoutEditorWindow::DoPasteReplacePlugIn() {
    if (!CanDoPasteReplacePlugIn())
        return;
    CObject* object = CObjectClipboard::Instance()->GetObjectFromClipboard(false);
    const CObject* plugIn = nullptr;
    // The source is the plug-in itself, a brick's plug-ins, or those of the first carried brick;
    // any other object leaves it null.
    if (CBrickPlugIn* single = TemplateSafeCast<CBrickPlugIn>(object))
        plugIn = single;
    else if (CBrickBase* brick = TemplateSafeCast<CBrickBase>(object))
        plugIn = brick->GetPlugIns();
    else if (CSelectedBricks* carried = TemplateSafeCast<CSelectedBricks>(object))
        plugIn = carried->GetNumBricks() && carried->GetBrick(0) ? carried->GetBrick(0)->GetPlugIns() : nullptr;
    // Each selected brick gets its own clone. A null source stops the loop at once, and the
    // clipboard object is deleted only after all clones are made.
    for (uint32_t i = 0; plugIn && i < m_Selection.GetCount(); ++i)
        m_Selection[i]->ReplaceAllPlugIns(TemplateSafeCast<CBrickPlugIn>(plugIn->CloneObject(__FILE__, __LINE__)));
    delete object;
}

void CBrickLayoutEditorWindow::DeleteAllPlugInFromSelectedBricks() {
    // Passing null to ReplaceAllPlugIns removes every plug-in; no refresh follows.
    for (uint32_t i = 0; i < m_Selection.GetCount(); ++i)
        m_Selection[i]->ReplaceAllPlugIns(nullptr);
}

// ---- Flags ------------------------------------------------------------------------------------------------

void CBrickLayoutEditorWindow::EnableSpawningByBrickLayer() {
    for (uint32_t i = 0; i < m_Selection.GetCount(); ++i)
        m_Selection[i]->SetSpawnedByBrickLayer(true);
}

void CBrickLayoutEditorWindow::DisableSpawningByBrickLayer() {
    for (uint32_t i = 0; i < m_Selection.GetCount(); ++i)
        m_Selection[i]->SetSpawnedByBrickLayer(false);
}

namespace {

class CStarfishTypeSearch : public CPropertyTreeSearchCallBack {
public:
    // Forwards every visited object to the static callback, so the search keeps no state between
    // bricks.
    void ProcessObject(CObject* object) override { CBrickLayoutEditorWindow::AutoselectStarfishTypeCallback(object); }
};

} // namespace

void CBrickLayoutEditorWindow::AutoselectStarfishType() {
    // Each selected brick's property tree is searched on its own.
    for (uint32_t i = 0; i < m_Selection.GetCount(); ++i) {
        CStarfishTypeSearch search;
        m_Selection[i]->SearchPropertyTree(&search);
    }
}

void CBrickLayoutEditorWindow::AutoselectStarfishTypeCallback(CObject* object) {
    CBrickPlugInStarFish* starfish = TemplateSafeCast<CBrickPlugInStarFish>(object);
    // Objects that are not starfish plug-ins, or whose class has no Image property, are left
    // alone.
    const CProperty* image = starfish ? starfish->GetClassInfo()->FindProperty("Image") : nullptr;
    if (!image)
        return;
    CJString name;
    starfish->GetPropertyAsAscii(image, name);
    // The Image property's text decides the type: if it contains Starfish in any letter case, the
    // plug-in becomes an actual starfish, otherwise just an effect.
    starfish->SetType(name.FindStringNoCase("Starfish") >= 0 ? CBrickPlugInStarFish::kActualStarfish
                                                            : CBrickPlugInStarFish::kJustAnEffect);
}
