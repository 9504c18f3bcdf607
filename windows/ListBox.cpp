// The list box's lines, data source, tree, sorting, selection, keys,
// type-ahead and mouse; scrolling, drawing and tool tips are in
// ListBox_Drawing.cpp.

#include "windows/ListBox.h"

#include <cstdlib>

#include "drawing/Font.h"
#include "foundation/Platform.h"
#include "foundation/TextHelpers.h"
#include "foundation/VirtualArray.h"
#include "framework/EngineMessages.h"
#include "framework/EventPump.h"
#include "objects/GamePlugIn.h"
#include "objects/ListFilter.h"
#include "windows/ListHeader.h"
#include "windows/WindowCommands.h"

namespace {

// Shows a flat array or a tree as a column of lines: each line records a node, its parent, its
// depth, whether it is open and has children, and bits telling which levels it is the last child
// of. SetDataSource rebuilds the lines from the root through AddLinesForChildren, which filters,
// sorts and may open each group, while Expand and Collapse insert or remove a folder's lines just
// after it. The selection is held both as a line index and as the selected node, so
// ReFindSelection can find the line again whenever lines move. Sorting uses qsort with a static
// compare function, so its settings live in file-wide statics that Sort saves and restores around
// each call. Keys move the selection among selectable lines, and printable keys build a typed text
// that is looked up by prefix, then by containment, then among the array's file names.
enum : unsigned int { kTabKey = 9 };

// Item numbers and nodes are the same bits; IsNodeIncluded treats a node value below the array's
// item count as that array item.
void* NodeOf(uintptr_t item) { return reinterpret_cast<void*>(item); }
uintptr_t ItemOf(void* node) { return reinterpret_cast<uintptr_t>(node); }
// All bits set: the "no item" result of the uintptr_t lookups, distinct from every item number a
// 32-bit array can hold.
const uintptr_t kNoItem = ~uintptr_t(0);

// The class-wide state of one sort.
CVirtualTree*               s_pSortSource = nullptr;
// These are read by ListItemCompare, which as a qsort callback gets no context argument; Sort sets
// them before qsort and restores the previous values after, so a nested sort leaves an outer one's
// settings intact.
CListItemCompareFunction    s_pSortCompare = nullptr;
bool                        s_SortColumnsUsed = false;
// -1 until a Sort sets it from the header's sort column.
int                         s_SortColumn = -1;

} // namespace

// Class-wide, like the statics above: Sort sets both from the header's column and puts the old
// values back afterwards.
bool CJListBox::s_NumericCompair = false;
bool CJListBox::s_ListSortBackwards2 = false;

// ---- Construction -----------------------------------------------------------------------------------

CJListBox::CJListBox(const CJWindow* parent, CVirtualArray* items, const CListFilter* filter, unsigned int width,
                     CSortOption sort)
    : CJWindow(parent, "~CJListBox"), m_TreeBridge(nullptr) {
    // Set before SetDataSource because AddLinesForChildren sorts each group only when m_SortOption
    // is kSorted; CommonConstructor leaves it alone.
    m_SortOption = sort;
    // Must run before SetDataSource, which reads m_Selection, m_LinesThatFit and the other fields
    // set here.
    CommonConstructor(width);
    SetDataSource(items, filter);
    // Needs m_MaxItemWidth and m_VisibleLines, which only SetDataSource computes.
    SizeAfterConstruction();
}

CJListBox::CJListBox(const CJWindow* parent, CVirtualTree* items, const CListFilter* filter, unsigned int width,
                     CSortOption sort)
    : CJWindow(parent, "~CJListBox"), m_TreeBridge(nullptr) {
    m_SortOption = sort;
    CommonConstructor(width);
    // Not root-only: the root's children become the top-level lines.
    SetDataSource(items, filter, false);
    SizeAfterConstruction();
}

void CJListBox::CommonConstructor(unsigned int width) {
    m_Selection = kNoLine;
    m_ScrollOffset = m_TargetScrollOffset = 0;
    m_VisibleLines = m_LinesThatFit = 1;
    m_pDataSource = nullptr;
    m_MaxItemWidth = 0;
    m_pFilter = nullptr;
    m_MatchPosition = 0;
    m_TypedTime = 0;
    // The width is given in font units and stored in pixels, computed in 64 bits and clamped to
    // 0x7FFFFFFF; for example, width 40 with a font unit of 3 gives 120.
    m_RequestedWidth = uint32_t(uint64_t(width) * uint32_t(FontUnit()) > 0x7FFFFFFFu
                                    ? 0x7FFFFFFFu : uint64_t(width) * uint32_t(FontUnit()));
    m_SingleLineDisplay = 0;
    m_ToolTipFollowsSelection = 0;
    m_LayoutActive = 0;
    m_HasFolders = 0;
    m_ExtraIndentLevels = 0;
    // The gap added below each line's text, counted in GetItemHeight.
    m_SpaceBetweenLines = uint32_t(2 * FontUnit());
    m_StartConnectors = 0;
    m_LeavesAsOpenFolders = 0;
    m_pCompare = nullptr;
    m_pHeader = nullptr;
    m_pScrollBar = nullptr;
    m_ToolTips = 1;
    m_Border = 1;
    m_ExternalScrollBar = 0;
    m_LooksDisabled = 0;
    m_ErrorSound = 1;
    m_pSelectedNode = nullptr;
    m_HandlingDoubleClick = false;
    SetTargetable(true);
    SetAlwaysFramed(true);
}

// The width is the smaller of the requested width and the widest item, plus borders; with a unit
// of 3, requested 120, widest 90, item height 21 and one visible line the size is 99 by 29.
void CJListBox::SizeAfterConstruction() {
    const int unit = FontUnit();
    const uint32_t width = m_RequestedWidth < m_MaxItemWidth ? m_RequestedWidth : m_MaxItemWidth;
    SetSize(int(width) + 2 * unit + 3, GetItemHeight() * int(m_VisibleLines) + 2 * unit + 2);
    // Marks layout as live only once the first size is set.
    m_LayoutActive = 1;
}

CJListBox::~CJListBox() {}

// One fifth of the font height without descenders, for example 15 / 5 = 3; with no font it is 0,
// and sizes shrink to the fixed border constants.
int CJListBox::FontUnit() const {
    CFont* const font = GetFont();
    return font ? int(font->GetHeightWithoutDecenders() / 5) : 0;
}

// Never below 1, so dividing by it in GetItemUnderMouse and elsewhere cannot divide by zero; for
// example, a 15-pixel font with a 6-pixel gap gives 21.
int CJListBox::GetItemHeight() const {
    CFont* const font = GetFont();
    const int height = (font ? int(font->GetHeightWithoutDecenders()) : 0) + int(m_SpaceBetweenLines);
    return height > 0 ? height : 1;
}

int CJListBox::GetIndentPixels() const { return 4 * FontUnit(); }
int CJListBox::GetTopBoarderHeight() const { return FontUnit() + 1; }

// Clamped at 0; SetCurSelBySortedItemNumber treats 0 as unknown room and skips its bottom-edge
// check.
int CJListBox::GetNonBoarderHeight() const {
    const int height = GetHeight() - 2 * GetTopBoarderHeight();
    return height > 0 ? height : 0;
}

// ---- The data source and the lines -----------------------------------------------------------------

void CJListBox::SetDataSource(CVirtualArray* items, const CListFilter* filter) {
    // Held in a member so the tree pointer handed to the other overload lives as long as the list
    // box; each call builds a new bridge.
    m_TreeBridge = CVirtualTreeToVirtualArrayBridge(items);
    SetDataSource(items ? &m_TreeBridge : nullptr, filter, false);
}

void CJListBox::SetDataSource(CVirtualTree* items, const CListFilter* filter, bool rootOnly) {
    m_pFilter = filter;
    // Read before the lines are cleared: this is the item number, not the line, so the same item
    // can be selected again after the rebuild.
    const int remembered = GetCurSel();
    m_pDataSource = items;
    SetVScrollOffsetPixels(0);
    // Clearing through SetSelectionRaw also drops the node, so the ReFindSelection calls made by
    // Expand during the rebuild return at once.
    SetSelectionRaw(kNoLine);
    m_HasFolders = 0;
    m_Lines.RemoveAll();
    m_MaxItemWidth = 0;
    if (items) {
        void* const root = items->GetRootNode();
        // Root-only shows the root itself as one folder line marked last at depth 0, then opens
        // it.
        if (rootOnly) {
            CJListLineItem* line = m_Lines.Add();
            line->m_pNode = root;
            line->m_pParentNode = root;
            line->m_Expanded = 0;
            line->m_HasChildren = 1;
            line->m_Depth = 0;
            line->m_LastChildBits = 1;
            Expand(0);
        } else {
            AddLinesForChildren(root, 0, 0, 0);
            CVirtualArray* const array = items->GetVirtualArray();
            // A small array (at most kAutoExpandItems items) has every folder opened.
            if (array && array->GetNumItems() <= kAutoExpandItems)
                ExpandAll();
        }
        CalculateMaxItemWidth();
    }
    // Folder lists get half as much width again, for example 200 becomes 300, on top of the indent
    // room CalculateMaxItemWidth has already added.
    if (m_HasFolders)
        m_MaxItemWidth += m_MaxItemWidth / 2;
    RecalculateVisibleLines();
    // The remembered item is chosen again only when its number is below the new line count;
    // otherwise the selection is cleared. Neither case notifies the parent.
    if (remembered != -1 && uint32_t(remembered) < m_Lines.GetCount())
        SetCurSel(uintptr_t(uint32_t(remembered)), kDoNotNotifyParent);
    else
        SetCurSelBySortedItemNumber(kNoLine, kDoNotNotifyParent);
    FixScrollBar();
}

// Open folders are not kept: the auto-open rules in SetDataSource and AddLinesForChildren decide
// again.
void CJListBox::Refresh() { SetDataSource(m_pDataSource, m_pFilter, false); }

// m_pDataSource must be set. With no filter or no array, every node is shown. Array item 0 whose
// text contains "none" is always kept, so such a choice cannot be filtered away; nodes beyond the
// item count are folders, judged on their full text with their parents' text.
bool CJListBox::IsNodeIncluded(void* node) {
    CVirtualArray* const array = m_pDataSource->GetVirtualArray();
    if (!m_pFilter || !array)
        return true;
    const uintptr_t item = ItemOf(node);
    if (item < array->GetNumItems()) {
        if (item == 0) {
            const char* const first = array->GetString(0);
            if (first && CJString(first).FindStringNoCase("none") >= 0)
                return true;
        }
        return m_pFilter->ShouldItemBeIncluded(array, unsigned(item));
    }
    return m_pFilter->ShouldFolderBeIncluded(m_pDataSource->GetNodeFullTextWithParentText(node));
}

// Inserts the visible, included children of a node as one run of lines starting at firstLine, each
// inheriting the parent's last-child bits, then sorts only that run.
void CJListBox::AddLinesForChildren(void* parentNode, uint32_t depth, uint32_t firstLine, uint32_t bits) {
    CVirtualTree* const source = m_pDataSource;
    const uint32_t children = source->GetNumChildren(parentNode);
    uint32_t added = 0;
    for (uint32_t i = 0; i < children; ++i) {
        void* const node = source->GetChild(parentNode, i);
        if (!source->IsVisible(node) || !IsNodeIncluded(node))
            continue;
        CJListLineItem* line = m_Lines.InsertAt(firstLine + added);
        line->m_pNode = node;
        line->m_Expanded = 0;
        line->m_HasChildren = source->GetNumChildren(node) > 0 ? 1 : 0;
        line->m_Depth = depth;
        line->m_pParentNode = parentNode;
        line->m_LastChildBits = bits;
        ++added;
    }
    Sort(firstLine, added);
    // Set after sorting, so the bit marks the last line in shown order; depths from 32 on get no
    // bit because the shift would pass the 32-bit width.
    if (added > 0 && depth < 32)
        m_Lines[firstLine + added - 1].m_LastChildBits |= 1u << depth;
    // A run of one or two lines opens its last line; Expand calls back here, so a chain of small
    // folders opens all the way down.
    if (added == 1 || added == 2)
        Expand(firstLine + added - 1);
}

// Measures every line's text; if any line is a folder, room for four indents and an icon is added
// once.
void CJListBox::CalculateMaxItemWidth() {
    CFont* const font = GetFont();
    uint32_t widest = 0;
    m_HasFolders = 0;
    for (uint32_t i = 0; i < m_Lines.GetCount(); ++i) {
        if (font) {
            const uint32_t width = font->GetWidth(GetItemText(i));
            if (width > widest)
                widest = width;
        }
        if (m_Lines[i].m_HasChildren)
            m_HasFolders = 1;
    }
    if (m_HasFolders)
        widest += uint32_t(4 * GetIndentPixels() + GetMaxIconWidth());
    m_MaxItemWidth = widest;
}

// The smaller of the lines that fit and the lines there are.
void CJListBox::RecalculateVisibleLines() {
    const uint32_t count = m_Lines.GetCount();
    m_VisibleLines = m_LinesThatFit < count ? m_LinesThatFit : count;
}

// Keeps the line and its node in step; an out-of-range line, kNoLine included, leaves no node.
void CJListBox::SetSelectionRaw(uint32_t line) {
    m_Selection = line;
    m_pSelectedNode = line < m_Lines.GetCount() ? m_Lines[line].m_pNode : nullptr;
}

// After lines are inserted, removed or sorted, searches for the selected node's new line; if the
// node is no longer shown, the selection is cleared.
void CJListBox::ReFindSelection() {
    if (m_Selection == kNoLine)
        return;
    for (uint32_t i = 0; i < m_Lines.GetCount(); ++i)
        if (m_Lines[i].m_pNode == m_pSelectedNode) {
            m_Selection = i;
            return;
        }
    SetSelectionRaw(kNoLine);
}

// ---- The tree ---------------------------------------------------------------------------------------

void CJListBox::Expand(unsigned int line) {
    // Does nothing for a line out of range, already open, or without children.
    if (line >= m_Lines.GetCount() || m_Lines[line].m_Expanded || !m_Lines[line].m_HasChildren)
        return;
    m_Lines[line].m_Expanded = 1;
    // A copy, not a reference, because the insertions that follow change m_Lines.
    const CJListLineItem item = m_Lines[line];
    AddLinesForChildren(item.m_pNode, item.m_Depth + 1, line + 1, item.m_LastChildBits);
    RecalculateVisibleLines();
    ReFindSelection();
    FixScrollBar();
}

// Removes the lines directly after this one whose parent is this node.
void CJListBox::Collapse(unsigned int line) {
    if (line < m_Lines.GetCount() && m_Lines[line].m_Expanded) {
        m_Lines[line].m_Expanded = 0;
        void* const node = m_Lines[line].m_pNode;
        bool hidSelection = false;
        while (line + 1 < m_Lines.GetCount() && m_Lines[line + 1].m_pParentNode == node) {
            // An open child is collapsed first so its own lines, which sit between it and its next
            // sibling, are gone before the loop tests the next line's parent; otherwise they would
            // end the loop early and stay.
            if (m_Lines[line + 1].m_Expanded)
                Collapse(line + 1);
            if (m_Selection != kNoLine && m_Lines[line + 1].m_pNode == m_pSelectedNode)
                hidSelection = true;
            m_Lines.RemoveByIndex(line + 1);
        }
        RecalculateVisibleLines();
        if (hidSelection)
            SetSelectionRaw(line);              // a hidden selection moves to its folder
        else
            ReFindSelection();
    }
    // Called even when the line was already closed or out of range.
    FixScrollBar();
}

// One forward pass: the count is re-read each time, so children inserted after line i are reached
// later and every level opens.
void CJListBox::ExpandAll() {
    for (uint32_t i = 0; i < m_Lines.GetCount(); ++i)
        if (m_Lines[i].m_HasChildren && !m_Lines[i].m_Expanded)
            Expand(i);
}

// Collapsing line i removes only lines after it, so the index stays valid and the pass continues.
void CJListBox::CollapseAll() {
    for (uint32_t i = 0; i < m_Lines.GetCount(); ++i)
        if (m_Lines[i].m_Expanded)
            Collapse(i);
}

// Opens each folder from the top down to the node. If the parent has no line, the parent is shown
// first by recursion and then looked up again. For example, with only A shown and C under B under
// A, showing C recurses for B, which opens A; back in the first call, B now has a line and is
// opened, so C appears.
void CJListBox::ExpandToShowNode(void* node) {
    if (!m_pDataSource)
        return;
    void* const root = m_pDataSource->GetRootNode();
    if (node == root || m_pDataSource->GetNumChildren(root) == 0)
        return;
    void* const parent = m_pDataSource->GetParentNode(node);
    uint32_t line = GetOriginalItemsSortedPosition(ItemOf(parent));
    if (line == kNoLine) {
        // A parent equal to the node means there is nowhere further to climb.
        if (parent == root || parent == node)
            return;                             // the climb ends at the root
        ExpandToShowNode(parent);
        line = GetOriginalItemsSortedPosition(ItemOf(parent));
    }
    if (line != kNoLine)
        Expand(line);
}

// ---- Mapping and searching --------------------------------------------------------------------------

uintptr_t CJListBox::GetItemsOriginalItemNumber(unsigned long line) const {
    if (line >= m_Lines.GetCount())
        return kNoItem;
    return ItemOf(m_Lines[uint32_t(line)].m_pNode);
}

// The reverse of GetItemsOriginalItemNumber, by linear search; kNoLine when the item has no line,
// for example inside a closed folder.
uint32_t CJListBox::GetOriginalItemsSortedPosition(uintptr_t originalItem) const {
    for (uint32_t i = 0; i < m_Lines.GetCount(); ++i)
        if (ItemOf(m_Lines[i].m_pNode) == originalItem)
            return i;
    return kNoLine;
}

CJString CJListBox::GetItemText(unsigned long line) const {
    if (line >= m_Lines.GetCount() || !m_pDataSource)
        return CJString();
    return m_pDataSource->GetNodeDisplayText(m_Lines[uint32_t(line)].m_pNode);
}

// The first leaf line whose text starts with text, ignoring case; folder lines never match. text
// must not be null because of strlen.
uint32_t CJListBox::FindItem(const char* text) const {
    const uint32_t length = uint32_t(strlen(text));
    for (uint32_t i = 0; i < m_Lines.GetCount(); ++i)
        if (!m_Lines[i].m_HasChildren && GetItemText(i).ComparePartialNoCase(text, length) == 0)
            return i;
    return kNoLine;
}

// As FindItem, but on the printed text of each line.
uint32_t CJListBox::FindPrintedItem(const CJString& text) const {
    const uint32_t length = text.GetLen();
    for (uint32_t i = 0; i < m_Lines.GetCount(); ++i)
        if (!m_Lines[i].m_HasChildren && GetPrintedItemText(i).ComparePartialNoCase(text, length) == 0)
            return i;
    return kNoLine;
}

// Leaf lines are tried first; folder lines are searched only when no leaf contains the text.
uint32_t CJListBox::FindPrintedItemContaining(const CJString& text, unsigned int* position) const {
    const uint32_t line = FindPrintedItemContaining(text, position, true);
    return line != kNoLine ? line : FindPrintedItemContaining(text, position, false);
}

uint32_t CJListBox::FindPrintedItemContaining(const CJString& text, unsigned int* position, bool leavesOnly) const {
    for (uint32_t i = 0; i < m_Lines.GetCount(); ++i) {
        if (leavesOnly && m_Lines[i].m_HasChildren)
            continue;
        const int32_t at = GetPrintedItemText(i).FindStringNoCase(text);
        if (at >= 0) {
            if (position)
                *position = unsigned(at);
            return i;
        }
    }
    return kNoLine;
}

// Searches the array's items, not the lines, by file name with the path removed. The search runs
// from start to the end, then wraps from 0 up to start; for example, with 10 items and start 7 it
// checks 7 to 9, then 0 to 6. Start 0 takes one pass. Matches can be filtered out or sit in closed
// folders, and the result is an item number.
uintptr_t CJListBox::FindFlatItemContaining(const char* text, unsigned int* position, unsigned int start) const {
    CVirtualArray* const array = m_pDataSource ? m_pDataSource->GetVirtualArray() : nullptr;
    if (!array)
        return kNoItem;
    const uint32_t count = array->GetNumItems();
    for (uint32_t pass = 0; pass < 2; ++pass) {
        const uint32_t from = pass == 0 ? start : 0;
        const uint32_t to = pass == 0 ? count : (start < count ? start : count);
        for (uint32_t i = from; i < to; ++i) {
            const char* const name = array->GetString(i);
            if (!name)
                continue;
            const int32_t at = CJString(GetFileNameFromPathName(name)).FindStringNoCase(text);
            if (at >= 0) {
                if (position)
                    *position = unsigned(at);
                return i;
            }
        }
        if (start == 0)
            break;
    }
    return kNoItem;
}

// ---- Sorting ----------------------------------------------------------------------------------------

void ListItemExtractColumnText(const CJString& text, CJString* out, int column) {
    // Column 0 is the text up to the first tab. The skip loop also counts the end of the text as a
    // separator, so a missing column leaves start past length and gives an empty result. For
    // example, for "a\tbc\td", column 1 starts at 2 and ends at 4, giving "bc"; column 3 is empty.
    const uint32_t length = text.GetLen();
    uint32_t start = 0;
    for (int skipped = 0; skipped < column && start <= length; ++start)
        if (start == length || text.GetCharacter(start) == 9)
            ++skipped;
    if (start > length) {
        out->Empty();
        return;
    }
    uint32_t end = start;
    while (end < length && text.GetCharacter(end) != 9)
        ++end;
    *out = text.Mid(start, end - start);
}

// Compares two line records by their nodes' display text, or by the header's sort column when one
// is in use. A numeric column keeps only digits and dots, so "12 kg" against "9" compares 12 with
// 9. A custom compare takes precedence over both the numeric and the text comparison. A descending
// column flips the sign.
int CJListBox::ListItemCompare(const void* a, const void* b) {
    const CJListLineItem* const lineA = static_cast<const CJListLineItem*>(a);
    const CJListLineItem* const lineB = static_cast<const CJListLineItem*>(b);
    CJString textA = s_pSortSource->GetNodeDisplayText(lineA->m_pNode);
    CJString textB = s_pSortSource->GetNodeDisplayText(lineB->m_pNode);
    if (s_SortColumnsUsed) {
        CJString columnA, columnB;
        ListItemExtractColumnText(textA, &columnA, s_SortColumn);
        ListItemExtractColumnText(textB, &columnB, s_SortColumn);
        textA = columnA;
        textB = columnB;
        if (s_NumericCompair) {
            textA.StripAllBut("0123456789.");
            textB.StripAllBut("0123456789.");
        }
    }
    textA.LTrim();
    textB.LTrim();
    int result;
    if (s_pSortCompare) {
        result = s_pSortCompare(s_SortColumn, textA, textB, s_pSortSource, lineA->m_pNode, lineB->m_pNode);
    } else if (s_NumericCompair) {
        // Compared, not subtracted: a difference of two large values does not fit.
        const int32_t valueA = textA.Atol(), valueB = textB.Atol();
        result = valueA < valueB ? -1 : valueA > valueB ? 1 : 0;
    } else {
        result = textA.Compare(textB);
    }
    if (s_ListSortBackwards2)
        result = result < 0 ? 1 : result > 0 ? -1 : 0;
    return result;
}

// Sorts only lines firstLine to firstLine + count - 1, clipped to the end; lists that are not
// sorted, empty runs and lists without a source are left alone.
void CJListBox::Sort(unsigned int firstLine, unsigned int count) {
    if (m_SortOption != kSorted || count == 0 || !m_pDataSource || firstLine >= m_Lines.GetCount())
        return;
    if (count > m_Lines.GetCount() - firstLine)
        count = m_Lines.GetCount() - firstLine;
    CVirtualTree* const savedSource = s_pSortSource;
    const CListItemCompareFunction savedCompare = s_pSortCompare;
    const bool savedColumns = s_SortColumnsUsed, savedNumeric = s_NumericCompair,
               savedBackwards = s_ListSortBackwards2;
    const int savedColumn = s_SortColumn;
    s_pSortSource = m_pDataSource;
    s_pSortCompare = m_pCompare;
    s_SortColumn = int(GetSelColumn());
    s_NumericCompair = false;
    s_ListSortBackwards2 = false;
    s_SortColumnsUsed = false;
    // The unsigned cast makes a negative column fail the test. With no header, column 0 is used
    // but the whole text is compared.
    if (m_pHeader && uint32_t(s_SortColumn) < m_pHeader->GetNumColumns()) {
        s_SortColumnsUsed = true;
        s_NumericCompair = m_pHeader->GetColumnIsNumeric(unsigned(s_SortColumn));
        s_ListSortBackwards2 = m_pHeader->GetColumnSortOrder(unsigned(s_SortColumn)) == kSortDescending;
    }
    // qsort moves the line records themselves, and equal lines may change order, so the selected
    // index is found again by node afterwards.
    qsort(m_Lines.GetItems() + firstLine, count, sizeof(CJListLineItem), &CJListBox::ListItemCompare);
    s_pSortSource = savedSource;
    s_pSortCompare = savedCompare;
    s_SortColumnsUsed = savedColumns;
    s_NumericCompair = savedNumeric;
    s_ListSortBackwards2 = savedBackwards;
    s_SortColumn = savedColumn;
    ReFindSelection();
}

// A press on a header column runs SortByClickingHeader through the command object given to the
// header.
void CJListBox::SetHeader(CJHeader* header) {
    m_pHeader = header;
    if (header)
        header->SetCommandToExecuteWhenColumnPressed(
            new CJWindowFunctionCommand(this, &CJListBox::SortByClickingHeader));
}

// A flat list sorts all its lines at once. A tree cannot, because one sort over all lines would
// mix the children of different folders.
void CJListBox::SortByClickingHeader() {
    if (!m_HasFolders || !m_pDataSource) {
        Sort(0, m_Lines.GetCount());
        return;
    }
    // A tree sorts within each folder: the lines are made again, sorted group
    // by group, with the same folders open.
    CArrayPOD<void*> open;
    for (const CJListLineItem& line : m_Lines)
        if (line.m_Expanded)
            open.Add(line.m_pNode);
    // Root-only mode is recognised by the first line being the root node.
    const bool rootOnly = m_Lines.GetCount() && m_Lines[0].m_pNode == m_pDataSource->GetRootNode();
    const bool selected = m_Selection != kNoLine;
    void* const selectedNode = m_pSelectedNode;
    // With no selection, the ReFindSelection calls made by Expand during the rebuild do nothing;
    // the node is kept aside.
    m_Selection = kNoLine;                      // found again once the lines are back
    m_Lines.RemoveAll();
    void* const root = m_pDataSource->GetRootNode();
    if (rootOnly) {
        CJListLineItem* line = m_Lines.Add();
        line->m_pNode = line->m_pParentNode = root;
        line->m_Expanded = 0;
        line->m_HasChildren = 1;
        line->m_Depth = 0;
        line->m_LastChildBits = 1;
    } else {
        AddLinesForChildren(root, 0, 0, 0);
    }
    // The re-read count lets the pass reach children inserted by earlier expansions, so nested
    // open folders open again. Small runs may also open on their own through AddLinesForChildren.
    for (uint32_t i = 0; i < m_Lines.GetCount(); ++i)
        if (!m_Lines[i].m_Expanded && open.IsInArray(m_Lines[i].m_pNode))
            Expand(i);
    RecalculateVisibleLines();
    if (selected) {
        // Any value other than kNoLine, so that ReFindSelection searches for the kept node instead
        // of returning; if the node is not found, the selection is cleared.
        m_Selection = 0;
        m_pSelectedNode = selectedNode;
        ReFindSelection();
    }
    FixScrollBar();
}

// Column 0 when there is no header.
unsigned int CJListBox::GetSelColumn() const { return m_pHeader ? m_pHeader->GetSortColumn() : 0; }

// ---- Selection --------------------------------------------------------------------------------------

int CJListBox::GetCurSel() const {
    // Returns the selected item number, not the line, or -1 when nothing is selected.
    if (m_Selection >= m_Lines.GetCount())
        return -1;
    return int(intptr_t(ItemOf(m_Lines[m_Selection].m_pNode)));
}

CJString CJListBox::GetCurSelString() const {
    return m_Selection < m_Lines.GetCount() ? GetItemText(m_Selection) : CJString();
}

// Lines out of range, or in a list without a source, are never selectable.
bool CJListBox::IsLineSelectable(uint32_t line) const {
    return line < m_Lines.GetCount() && m_pDataSource && m_pDataSource->IsSelectable(m_Lines[line].m_pNode);
}

// An empty list, kNoLine or ~0ul clears the selection; a line out of range or not selectable
// changes nothing. Otherwise the view is asked to scroll until the line shows.
void CJListBox::SetCurSelBySortedItemNumber(unsigned long line, CNotifyParentOption option) {
    const uint32_t count = m_Lines.GetCount();
    uint32_t wanted = count == 0 || line == kNoLine || line == ~0ul ? kNoLine : uint32_t(line);
    if (wanted != kNoLine && (line >= count || !IsLineSelectable(wanted)))
        return;
    const uint32_t old = m_Selection;
    SetSelectionRaw(wanted);
    if (wanted != kNoLine) {
        const int64_t height = GetItemHeight();
        // Measured against where the view is going, so that a second move
        // before the view arrived still shows its line.
        const int64_t top = int64_t(wanted) * height - int64_t(m_TargetScrollOffset);
        if (top < 0)
            SetDesiredVScrollOffsetPixels(long(int64_t(wanted) * height));
        const int64_t inside = GetNonBoarderHeight();
        if (inside && top + height > inside)
            SetDesiredVScrollOffsetPixels(long(int64_t(m_TargetScrollOffset) + top + height - inside));
    }
    // A list showing one line jumps to the target at once instead of moving toward it.
    if (m_VisibleLines <= 1)
        SetActualVScrollOffsetPixels(m_TargetScrollOffset);
    // The parent hears only of a real change, and only when asked.
    if (old != m_Selection && option == kNotifyParentOfChange)
        NotifyParent(kNotifyValueChanged);
}

void CJListBox::SetCurSel(uintptr_t originalItem, CNotifyParentOption option) {
    if (originalItem == uintptr_t(uint32_t(kNoLine)))
        originalItem = kNoItem;                 // -1 from a 32-bit item number
    // The item is mapped to its line; if it has none, the folders above it are opened and the
    // lookup runs again.
    uint32_t line = GetOriginalItemsSortedPosition(originalItem);
    if (line == kNoLine && originalItem != kNoItem) {
        ExpandToShowNode(NodeOf(originalItem));
        line = GetOriginalItemsSortedPosition(originalItem);
    }
    SetCurSelBySortedItemNumber(line, option);
}

// Does nothing more than scroll if the last line is not selectable, since
// SetCurSelBySortedItemNumber then leaves the selection as it was; the view then jumps straight to
// its target.
void CJListBox::SelectLastItem() {
    if (m_Lines.GetCount() == 0)
        return;
    SetCurSelBySortedItemNumber(m_Lines.GetCount() - 1, kNotifyParentOfChange);
    SetActualVScrollOffsetPixels(m_TargetScrollOffset);
}

void CJListBox::CenterSelection() {
    if (m_Selection == kNoLine)
        return;
    const uint32_t count = m_Lines.GetCount();
    uint32_t top = m_Selection > m_VisibleLines / 2 ? m_Selection - m_VisibleLines / 2 : 0;
    const uint32_t highest = count > m_VisibleLines ? count - m_VisibleLines : 0;
    if (top > highest)
        top = highest;
    SetVScrollOffsetPixels(top * uint32_t(GetItemHeight()));
}

uint32_t CJListBox::FindFirstSelectableItem() { return FindSelectableItemAfter(0); }

uint32_t CJListBox::FindLastSelectableItem() {
    return m_Lines.GetCount() ? FindSelectableItemBefore(m_Lines.GetCount() - 1) : kNoLine;
}

// Searches upward from the line above the selection; kNoLine with no selection or at the top.
uint32_t CJListBox::FindPrevSelectableItem() {
    if (m_Selection == kNoLine || m_Selection == 0)
        return kNoLine;
    return FindSelectableItemBefore(m_Selection - 1);
}

// Searches downward from the line below the selection; kNoLine with no selection.
uint32_t CJListBox::FindNextSelectableItem() {
    return m_Selection == kNoLine ? kNoLine : FindSelectableItemAfter(m_Selection + 1);
}

uint32_t CJListBox::FindSelectableItemAfter(unsigned long line) {
    for (unsigned long i = line; i < m_Lines.GetCount(); ++i)
        if (IsLineSelectable(uint32_t(i)))
            return uint32_t(i);
    return kNoLine;
}

// Searches backward, including the given line; the signed index lets the loop end below 0.
uint32_t CJListBox::FindSelectableItemBefore(unsigned long line) {
    if (line >= m_Lines.GetCount())
        return kNoLine;
    for (long i = long(line); i >= 0; --i)
        if (IsLineSelectable(uint32_t(i)))
            return uint32_t(i);
    return kNoLine;
}

// ---- Editing ----------------------------------------------------------------------------------------

void CJListBox::RemoveAll() {
    // Each edit goes through the source's array and then rebuilds the lines through the array
    // overload, so the source becomes that array's bridge. With no array it does nothing.
    CVirtualArray* const array = m_pDataSource ? m_pDataSource->GetVirtualArray() : nullptr;
    if (!array)
        return;
    array->RemoveAll();
    SetDataSource(array, m_pFilter);
}

void CJListBox::Add(const char* text) {
    CVirtualArray* const array = m_pDataSource ? m_pDataSource->GetVirtualArray() : nullptr;
    if (!array)
        return;
    array->Add(text);
    SetDataSource(array, m_pFilter);
}

void CJListBox::Remove(unsigned int item) {
    CVirtualArray* const array = m_pDataSource ? m_pDataSource->GetVirtualArray() : nullptr;
    if (!array)
        return;
    array->Remove(item);
    SetDataSource(array, m_pFilter);
}

void CJListBox::Swap(unsigned int a, unsigned int b) {
    // Unlike the other edits, the lines are not rebuilt here.
    if (CVirtualArray* const array = m_pDataSource ? m_pDataSource->GetVirtualArray() : nullptr)
        array->Swap(a, b);
}

// ---- Keys and type-ahead ----------------------------------------------------------------------------

bool CJListBox::KeyDown(unsigned int key) {
    // The base window gets the key first.
    if (CJWindow::KeyDown(key))
        return true;
    // Folder keys apply only when the list has folders, and they are consumed even when nothing is
    // selected. Left closes an open line or else selects its parent. Because '/' is consumed here,
    // the type-ahead '/' case below runs only in lists without folders.
    if (m_HasFolders) {
        const bool selected = m_Selection < m_Lines.GetCount();
        switch (key) {
        case kKeyLeft:
            if (selected) {
                const CJListLineItem& line = m_Lines[m_Selection];
                if (line.m_Expanded)
                    Collapse(m_Selection);
                else if (line.m_Depth > 0)
                    SetCurSel(ItemOf(m_pDataSource->GetParentNode(line.m_pNode)), kNotifyParentOfChange);
            }
            return true;
        case kKeyRight:
        case '+':
            if (selected)
                Expand(m_Selection);
            return true;
        case '*':
            ExpandAll();
            return true;
        case '-':
            if (selected)
                Collapse(m_Selection);
            return true;
        case '/':
            CollapseAll();
            return true;
        default:
            break;
        }
    }
    const uint32_t count = m_Lines.GetCount();
    const bool selected = m_Selection < count;
    uint32_t line = kNoLine;
    switch (key) {
    case kKeyHome:
        line = FindFirstSelectableItem();
        break;
    case kKeyUp:
        // Up at the top line is consumed and the selection stays.
        if (selected && m_Selection == 0) {
            ResetTypedCharsString();
            return true;
        }
        line = selected ? FindPrevSelectableItem() : FindFirstSelectableItem();
        if (selected && line == kNoLine) {
            ResetTypedCharsString();            // nothing selectable above: the selection stays
            return true;
        }
        break;
    case kKeyPageUp:
        // Searches forward from the line one page up, landing on the first selectable line at or
        // after it; for example, selection 25 with 10 visible starts the search at 15.
        line = selected && m_Selection >= m_VisibleLines ? FindSelectableItemAfter(m_Selection - m_VisibleLines)
                                                         : FindFirstSelectableItem();
        break;
    case kKeyDown:
        if (selected && m_Selection + 1 == count) {
            ResetTypedCharsString();
            return true;
        }
        line = selected ? FindNextSelectableItem() : FindFirstSelectableItem();
        if (selected && line == kNoLine) {
            ResetTypedCharsString();            // nothing selectable below: the selection stays
            return true;
        }
        break;
    case kKeyEnd:
        line = FindLastSelectableItem();
        break;
    // Searches backward from the line one page down, or takes the last selectable line when that
    // page would pass the end.
    case kKeyPageDown:
        if (!selected)
            line = FindFirstSelectableItem();
        else if (m_Selection + m_VisibleLines >= count)
            line = FindLastSelectableItem();
        else
            line = FindSelectableItemBefore(m_Selection + m_VisibleLines);
        break;
    case kTabKey:
        // With no typed text, Tab is not consumed and can pass to the owner.
        if (m_TypedText.IsEmpty())
            return false;
        // Refreshes the typed text's time so it outlives the lifetime check.
        m_TypedTime = GetSystemTickCount();
        SelectNextMathingItem();
        return true;
    // Completes the typed text up to the selected line's next slash and then adds the slash. For
    // example, with "Maps/Desert/Oasis" selected and "ma" typed, the typed text becomes "Maps" and
    // then "Maps/", in the line's own case.
    case '/':
        if (selected) {
            const CJString text = GetItemText(m_Selection);
            const uint32_t typed = m_TypedText.GetLen();
            if (typed < text.GetLen()) {
                const int32_t slash = text.FindCharacter('/', typed);
                if (slash >= 0) {
                    m_TypedText = text.Mid(0, uint32_t(slash));
                    m_TypedTime = GetSystemTickCount();
                }
            }
        }
        return HandleTypingInList(key);
    default:
        return HandleTypingInList(key);
    }
    // Navigation keys select their line, tell the parent and end the type-ahead.
    SetCurSelBySortedItemNumber(line, kNotifyParentOfChange);
    ResetTypedCharsString();
    return true;
}

bool CJListBox::HandleTypingInList(unsigned int key) {
    // Keys outside printable ASCII, other than backspace, end the type-ahead and are not consumed.
    if ((key < 32 || key > 126) && key != kKeyBackspace) {
        ResetTypedCharsString();
        return false;
    }
    const uint32_t now = GetSystemTickCount();
    // After kTypedTextLifetime ticks without typing, the text starts afresh; unsigned subtraction
    // still gives the right gap when the tick counter wraps.
    if (now - m_TypedTime > kTypedTextLifetime)
        ResetTypedCharsString();
    m_TypedTime = now;
    const bool wasEmpty = m_TypedText.IsEmpty();
    if (key == kKeyBackspace) {
        // Backspace on empty typed text is not consumed.
        if (wasEmpty)
            return false;
        m_TypedText = m_TypedText.Mid(0, m_TypedText.GetLen() - 1);
    } else {
        m_TypedText += char(key);
    }

    unsigned int position = 0;
    // The search order is: a leaf line starting with the text, then any line containing it with
    // leaves first, then an array item whose file name contains it, which may open folders through
    // SetCurSel.
    uint32_t line = FindPrintedItem(m_TypedText);
    if (line != kNoLine) {
        SetCurSelBySortedItemNumber(line, kNotifyParentOfChange);
        m_MatchPosition = 0;
        return true;
    }
    line = FindPrintedItemContaining(m_TypedText, &position);
    if (line != kNoLine) {
        SetCurSelBySortedItemNumber(line, kNotifyParentOfChange);
        m_MatchPosition = position;
        return true;
    }
    const uintptr_t item = FindFlatItemContaining(m_TypedText.GetCharPtr(), &position, 0);
    if (item != kNoItem) {
        SetCurSel(item, kNotifyParentOfChange);
        m_MatchPosition = position;
        return true;
    }
    // A first character that matches nothing is kept and makes no sound.
    if (wasEmpty)
        return true;
    // The character that broke the match is dropped, so the text stays at the last match.
    if (m_TypedText.GetLen())
        m_TypedText = m_TypedText.Mid(0, m_TypedText.GetLen() - 1);
    if (m_ErrorSound) {
        CPlaySoundMessage error("Player Error.wav");
        CGamePlugInManager::Instance()->HandleMessage(&error);
    }
    return true;
}

// Continues the file-name search after the current item and wraps around; with no selection,
// current is -1 and the search starts at 0.
void CJListBox::SelectNextMathingItem() {
    unsigned int position = 0;
    const int current = GetCurSel();
    const uintptr_t item =
        FindFlatItemContaining(m_TypedText.GetCharPtr(), &position, unsigned(current + 1));
    if (item != kNoItem) {
        SetCurSel(item, kNotifyParentOfChange);
        m_MatchPosition = position;
    }
}

// ---- The mouse --------------------------------------------------------------------------------------

bool CJListBox::MouseDown(CMouseButtonNumber button, CPoint* position) {
    // Presses go straight to the base window; selection by mouse happens in MouseDragged and
    // MouseDoubleClick.
    return CJWindow::MouseDown(button, position);
}

bool CJListBox::MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons, CSequence** cursor) {
    // Dragging with the left button inside the visible rectangle selects the line under the
    // pointer, but not while a double click's press is being passed through MouseDown.
    if ((buttons & (1u << kMouseButtonLeft)) && !m_HandlingDoubleClick && m_VisibleScreenRect.PtInRect(position)) {
        HandleLeftMouseDrag(position);
        return true;
    }
    return CJWindow::MouseDragged(position, delta, buttons, cursor);
}

bool CJListBox::HandleLeftMouseDrag(const CPoint* point) {
    if (m_VisibleLines == 0)
        return false;
    // Returns false without selecting.
    if (m_VisibleLines == 1 && m_Selection != kNoLine)
        return false;                           // a one-line list leaves clicks to its owner
    const uint32_t line = GetItemUnderMouse(point);
    if (line < m_Lines.GetCount())
        SetCurSelBySortedItemNumber(line, kNotifyParentOfChange);
    return true;
}

uint32_t CJListBox::GetItemUnderMouse(const CPoint* point) const {
    if (m_VisibleLines == 0)
        return kNoLine;
    const int64_t y = int64_t(point->y) - m_ScreenRect.top + GetScrollY() - FontUnit() + m_ScrollOffset;
    if (y < 0)
        return kNoLine;
    return uint32_t(y / GetItemHeight());
}

bool CJListBox::MouseDoubleClick(CMouseButtonNumber button, const CPoint* position, bool* alsoPress) {
    if (button != kMouseButtonLeft)
        return false;
    // Two presses close in time count as a double click wherever they land. One whose first press
    // went elsewhere (another line, another window) and whose second lands on a line not selected
    // is that line's ordinary press: it selects the line and activates nothing, least of all the
    // line selected before.
    if (m_VisibleLines > 1 && m_VisibleScreenRect.PtInRect(position)) {
        // A press on a visible child window, such as a scroll bar, does not count as a press on a
        // line.
        bool onChild = false;
        for (const CJWindow* child = GetFirstChild(); child && !onChild; child = child->GetNextSibling())
            onChild = child->IsVisible() && child->GetVisibleScreenRect().PtInRect(position);
        const uint32_t line = onChild ? kNoLine : GetItemUnderMouse(position);
        if (line < m_Lines.GetCount() && line != m_Selection)
            return false;
    }
    // The press is sent on through a copy because MouseDown takes a writable point; the flag keeps
    // MouseDragged from reselecting meanwhile.
    CPoint at = *position;
    m_HandlingDoubleClick = true;
    const bool childTook = CJWindow::MouseDown(button, &at);
    m_HandlingDoubleClick = false;
    if (childTook) {
        // When a child handled the press, alsoPress is set for the caller.
        if (alsoPress)
            *alsoPress = true;
        return true;
    }
    if (m_Selection < m_Lines.GetCount()) {
        // A double click on the selected folder toggles it open or closed; for any selected line
        // the parent is told it was activated.
        if (m_Lines[m_Selection].m_HasChildren) {
            if (m_Lines[m_Selection].m_Expanded)
                Collapse(m_Selection);
            else
                Expand(m_Selection);
        }
        NotifyParent(kNotifyActivated);
    }
    return true;
}

bool CJListBox::MouseWheelMoved(int delta, CPoint*) {
    if (m_VisibleLines > 1) {
        // Moves the target up by delta lines, so a positive delta scrolls toward the top.
        SetDesiredVScrollOffsetPixels(long(m_TargetScrollOffset) - long(delta) * GetItemHeight());
        return true;
    }
    // A list showing one line turns the wheel into Up and Down keys: a delta below 1 is Down.
    return KeyDown(delta < 1 ? kKeyDown : kKeyUp);
}

bool CJListBox::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // The scroll bar's value is a pixel offset, applied directly.
    if (child && child == m_pScrollBar && message == kNotifyValueChanged) {
        SetVScrollOffsetPixels((unsigned long)(m_pScrollBar->GetValue()));
        return true;
    }
    return CJWindow::ParentNotify(child, message);
}
