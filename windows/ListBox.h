#pragma once
// The one list control of the toolkit: a scrollable, optionally sorted list of
// text lines drawn from a data source, either a flat list (shown through an
// embedded tree bridge, each line's item number being the item's index) or a
// tree whose folders open and close in place with icons and connecting lines.
// The list never copies the items: each line names a node of the source and
// asks the source for its text whenever it needs it.
//
// It splits tab-separated texts into the columns of an attached CJHeader,
// searches as the user types (the typed text lives 2 seconds), scrolls
// smoothly towards a target offset one step per drawn frame, keeps its own
// vertical scroll bar (or uses an external one), shows truncated lines as tool
// tips and dims lines the source reports as not selectable.
//
// The selected line is remembered by its node as well, so that opening,
// closing and sorting lines keep the same item selected.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/VirtualTree.h"
#include "windows/JWindow.h"
#include "windows/ScrollBar.h"

class CJHeader;
class CListFilter;
class CVirtualArray;

// One shown line.
struct CJListLineItem {
    void*       m_pNode;            // the source's node; for a flat list the item index
    uint32_t    m_Expanded;         // 1 while the children are shown below
    uint32_t    m_HasChildren;      // the node had children when the line was made
    uint32_t    m_Depth;            // top-level lines 0
    void*       m_pParentNode;
    uint32_t    m_LastChildBits;    // bit j: the ancestor at depth j (j = depth: the line) is a last child
};

// A custom sort comparison: negative, 0 or positive like strcmp.
typedef int (*CListItemCompareFunction)(int column, const CJString& a, const CJString& b, CVirtualTree* source,
                                        void* nodeA, void* nodeB);

class CJListBox : public CJWindow {
public:
    enum CSortOption : uint32_t { kKeepSourceOrder = 0, kSorted = 1 };
    enum : uint32_t {
        kNoLine = 0xFFFFFFFFu,
        kTypedTextLifetime = 2000,  // milliseconds
        kCaretBlinkBit = 256,
        kSmoothScrollStep = 4,      // pixels per drawn frame
        kAutoExpandItems = 14,      // a tree over at most this many items opens fully
        kMonoSpacedDigits = 56      // the character whose advance mono-spaced digits take
    };

                            CJListBox(const CJWindow* parent, CVirtualArray* items, const CListFilter* filter,
                                      unsigned int width, CSortOption sort);
                            CJListBox(const CJWindow* parent, CVirtualTree* items, const CListFilter* filter,
                                      unsigned int width, CSortOption sort);
                            ~CJListBox() override;

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    bool                    GetLooksDisabled() const override   { return m_LooksDisabled != 0; }
    bool                    MouseDoubleClick(CMouseButtonNumber button, const CPoint* position, bool* alsoPress) override;
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons,
                                         CSequence** cursor) override;
    bool                    MouseWheelMoved(int delta, CPoint* position) override;
    bool                    KeyDown(unsigned int key) override;
    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;
    void                    SetPos(const CRect* rect) override;
    bool                    UpdateToolTip(const CPoint* position) override;
    int32_t                 GetIntValue() const override        { return GetCurSel(); }
    void                    SetValue(int value) override        { SetValue(value, kNotifyParentOfChange); }

    virtual void            DrawList(COffsetClippedProxyFrame* frame, CBox3DShadeDirection direction);
    virtual int             GetCurSel() const;          // the selected line's item number; -1: none
    virtual CJString        GetCurSelString() const;    // empty for none
    virtual void            SetValue(int value, CNotifyParentOption option)    { SetCurSel(uintptr_t(intptr_t(value)), option); }
    virtual void            PrintTextLine(COffsetClippedProxyFrame* frame, int x, int y, int indent, int halfSpace,
                                          int line);
    virtual void            PrintText(COffsetClippedProxyFrame* frame, int x, int y, const CJString& text);
    virtual CJString        GetPrintedItemText(unsigned long line) const    { return GetItemText(line); }
    virtual int             GetItemHeight() const;
    virtual int             GetSpaceBetweenLines() const        { return int(m_SpaceBetweenLines); }
    virtual int             GetIndentPixels() const;
    virtual void            Expand(unsigned int line);
    virtual void            DrawEndConnector(COffsetClippedProxyFrame* frame, int x, int y, int depth, bool leaf);
    virtual void            DrawStartConnector(COffsetClippedProxyFrame* frame, int x, int y, int depth, bool leaf);
    virtual void            DrawMiddleConnector(COffsetClippedProxyFrame* frame, int x, int y, int depth, bool leaf);
    virtual void            DrawLineConnector(COffsetClippedProxyFrame* frame, int x, int y, int depth, bool leaf);
    virtual void            DrawSelectionRect(COffsetClippedProxyFrame* frame, unsigned int y);
    virtual void            DrawOpenIcon(COffsetClippedProxyFrame* frame, int x, int y);
    virtual void            DrawClosedIcon(COffsetClippedProxyFrame* frame, int x, int y);
    virtual void            DrawLeafIcon(COffsetClippedProxyFrame* frame, int x, int y);
    virtual int             GetMaxIconWidth();
    virtual CJScrollBar*    CreateScrollBar();

    // ---- Data ------------------------------------------------------------------------------------
    void                    SetDataSource(CVirtualArray* items, const CListFilter* filter);
    void                    SetDataSource(CVirtualTree* items, const CListFilter* filter, bool rootOnly);
    void                    Refresh();
    CVirtualTree*           GetDataSource() const               { return m_pDataSource; }
    bool                    ShowsFlatList() const               { return m_pDataSource == &m_TreeBridge; }
    const CListFilter*      GetFilter() const                   { return m_pFilter; }
    void                    SetFilter(const CListFilter* filter) { m_pFilter = filter; }   // at the next rebuild
    CSortOption             GetSortOption() const               { return m_SortOption; }
    void                    SetSortOption(CSortOption sort)     { m_SortOption = sort; }

    // ---- Selection -------------------------------------------------------------------------------
    void                    SetCurSel(uintptr_t originalItem, CNotifyParentOption option);
    void                    SetCurSelBySortedItemNumber(unsigned long line, CNotifyParentOption option);
    void                    SelectLastItem();
    void                    CenterSelection();
    unsigned int            GetSelColumn() const;       // the header's sort column
    uint32_t                GetSelectedLine() const             { return m_Selection; }
    uint32_t                FindFirstSelectableItem();
    uint32_t                FindLastSelectableItem();
    uint32_t                FindPrevSelectableItem();
    uint32_t                FindNextSelectableItem();
    uint32_t                FindSelectableItemAfter(unsigned long line);
    uint32_t                FindSelectableItemBefore(unsigned long line);

    // ---- Lines -----------------------------------------------------------------------------------
    uint32_t                GetNumLines() const                 { return m_Lines.GetCount(); }
    const CJListLineItem&   GetLine(uint32_t line) const        { return m_Lines[line]; }
    uintptr_t               GetItemsOriginalItemNumber(unsigned long line) const;   // -1 for -1
    uint32_t                GetOriginalItemsSortedPosition(uintptr_t originalItem) const;
    CJString                GetItemText(unsigned long line) const;
    uint32_t                FindItem(const char* text) const;
    uint32_t                FindPrintedItem(const CJString& text) const;
    uint32_t                FindPrintedItemContaining(const CJString& text, unsigned int* position) const;
    uint32_t                FindPrintedItemContaining(const CJString& text, unsigned int* position,
                                                      bool leavesOnly) const;
    uintptr_t               FindFlatItemContaining(const char* text, unsigned int* position, unsigned int start) const;

    // ---- The tree --------------------------------------------------------------------------------
    void                    Collapse(unsigned int line);
    void                    ExpandAll();
    void                    CollapseAll();
    void                    ExpandToShowNode(void* node);
    bool                    GetHasFolders() const               { return m_HasFolders != 0; }

    // ---- Editing through the source's list -------------------------------------------------------
    void                    RemoveAll();
    void                    Add(const char* text);
    void                    Remove(unsigned int item);
    void                    Swap(unsigned int a, unsigned int b);

    // ---- Layout ----------------------------------------------------------------------------------
    void                    SetHeightInItems(unsigned long n);
    void                    FixWidth();
    void                    GetItemPos(unsigned int line, CPoint* out) const;
    uint32_t                GetItemUnderMouse(const CPoint* point) const;
    int                     GetTopBoarderHeight() const;
    int                     GetNonBoarderHeight() const;
    void                    CalculateMaxItemWidth();
    uint32_t                GetVisibleLines() const             { return m_VisibleLines; }
    uint32_t                GetLinesThatFit() const             { return m_LinesThatFit; }
    uint32_t                GetMaxItemWidth() const             { return m_MaxItemWidth; }

    // ---- Header and sorting ----------------------------------------------------------------------
    void                    SetHeader(CJHeader* header);
    CJHeader*               GetHeader() const                   { return m_pHeader; }
    void                    SortByClickingHeader();
    void                    Sort(unsigned int firstLine, unsigned int count);
    void                    SetCompareFunction(CListItemCompareFunction compare)    { m_pCompare = compare; }

    // ---- Scrolling -------------------------------------------------------------------------------
    int                     GetVScrollLineIncriment() const     { return GetItemHeight(); }
    int                     GetVScrollPageIncriment() const     { return GetHeight(); }
    uint32_t                GetMaxVScrollOffset() const;
    void                    SetVScrollOffsetPixels(unsigned long offset);
    void                    SetDesiredVScrollOffsetPixels(long offset);
    void                    SetActualVScrollOffsetPixels(unsigned long offset);
    uint32_t                GetVScrollOffset() const            { return m_ScrollOffset; }
    uint32_t                GetTargetVScrollOffset() const      { return m_TargetScrollOffset; }
    void                    BuildScrollBar();
    void                    RebuildScrollBar();
    void                    FixScrollBar();
    void                    SetScrollBar(CJScrollBar* bar, bool external);
    CJScrollBar*            GetScrollBar() const                { return m_pScrollBar; }
    void                    Update();                   // one step of smooth scrolling
    using CJWindow::Update;

    // ---- Drawing and tool tips -------------------------------------------------------------------
    int                     GetColumnUnderMouse(const CPoint* point, unsigned int* columnLeft) const;
    CJustification          GetColumnJustification(int column) const;

    // ---- Type-ahead ------------------------------------------------------------------------------
    bool                    HandleTypingInList(unsigned int key);
    void                    SelectNextMathingItem();
    void                    ResetTypedCharsString()             { m_TypedText.Empty(); }
    const CJString&         GetTypedText() const                { return m_TypedText; }
    uint32_t                GetMatchPosition() const            { return m_MatchPosition; }

    // ---- Options ---------------------------------------------------------------------------------
    void                    SetSingleLineDisplay(bool on)       { m_SingleLineDisplay = on ? 1 : 0; }
    bool                    GetSingleLineDisplay() const        { return m_SingleLineDisplay != 0; }
    void                    SetToolTipFollowsSelection(bool on) { m_ToolTipFollowsSelection = on ? 1 : 0; }
    void                    SetExtraIndentLevels(uint32_t levels)   { m_ExtraIndentLevels = levels; }
    void                    SetSpaceBetweenLines(uint32_t pixels)   { m_SpaceBetweenLines = pixels; }
    void                    SetStartConnectors(bool on)         { m_StartConnectors = on ? 1 : 0; }
    void                    SetLeavesAsOpenFolders(bool on)     { m_LeavesAsOpenFolders = on ? 1 : 0; }
    void                    SetToolTips(bool on)                { m_ToolTips = on ? 1 : 0; }
    void                    SetBorder(bool on)                  { m_Border = on ? 1 : 0; }
    void                    SetLooksDisabled(bool looks)        { m_LooksDisabled = looks ? 1 : 0; }
    void                    SetErrorSound(bool on)              { m_ErrorSound = on ? 1 : 0; }

    // The comparison the sort hands to qsort (the class-wide sort state set by Sort).
    static int              ListItemCompare(const void* a, const void* b);
    static bool             s_NumericCompair;
    static bool             s_ListSortBackwards2;

protected:
    void                    CommonConstructor(unsigned int width);
    void                    SizeAfterConstruction();
    void                    AddLinesForChildren(void* parentNode, uint32_t depth, uint32_t firstLine, uint32_t bits);
    bool                    IsNodeIncluded(void* node);
    void                    RecalculateVisibleLines();
    void                    ReFindSelection();          // the selected node's line after the lines changed
    bool                    HandleLeftMouseDrag(const CPoint* point);
    bool                    IsLineSelectable(uint32_t line) const;
    int                     FontUnit() const;
    void                    SetSelectionRaw(uint32_t line);
    CFrame*                 IconFrame(int which);
    void                    ClipOffScrollBar(CRect* rect) const;    // the lines' room less the bar       // 0 open, 1 closed, 2 leaf; null when missing

    CArrayPOD<CJListLineItem> m_Lines;
    uint32_t                m_Selection;
    uint32_t                m_ScrollOffset;
    uint32_t                m_TargetScrollOffset;
    uint32_t                m_VisibleLines;
    uint32_t                m_LinesThatFit;
    CSortOption             m_SortOption;
    CVirtualTree*           m_pDataSource;              // not owned
    uint32_t                m_MaxItemWidth;
    const CListFilter*      m_pFilter;                  // not owned
    CJString                m_TypedText;
    uint32_t                m_MatchPosition;
    uint32_t                m_TypedTime;
    uint32_t                m_RequestedWidth;           // pixels
    uint32_t                m_SingleLineDisplay;
    uint32_t                m_ToolTipFollowsSelection;
    uint32_t                m_LayoutActive;
    uint32_t                m_HasFolders;
    uint32_t                m_ExtraIndentLevels;
    uint32_t                m_SpaceBetweenLines;
    uint32_t                m_StartConnectors;
    uint32_t                m_LeavesAsOpenFolders;
    CListItemCompareFunction m_pCompare;
    CJHeader*               m_pHeader;                  // not owned
    CJScrollBar*            m_pScrollBar;               // a child
    CVirtualTreeToVirtualArrayBridge m_TreeBridge;
    uint32_t                m_ToolTips;
    uint32_t                m_Border;
    uint32_t                m_ExternalScrollBar;
    uint32_t                m_LooksDisabled;
    uint32_t                m_ErrorSound;
    void*                   m_pSelectedNode;            // the selected line's node while there is one
    bool                    m_HandlingDoubleClick;
};

// The text of one tab-separated column (column 0: up to the first tab).
void ListItemExtractColumnText(const CJString& text, CJString* out, int column);
// One step from current towards target: within maxStep of it at once, then
// minStep at a time; a distance of at most minStep is covered.
int MoveTowards(int current, int target, int minStep, int maxStep);
