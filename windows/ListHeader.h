#pragma once
// The row of column titles above a list box. It owns the column layout the
// list uses to split its tab-separated texts, lets the user drag a divider to
// resize a column (never below 4 pixels) and press a title to choose the sort
// column or, pressing the sort column again, reverse its order; a press
// released away from its title does nothing. With a fixed width the columns
// always fill exactly that width, the last one taking what is left. The
// widths are kept in the window settings file under the parent's position
// section as "<title> Column Width".

#include <cstdint>

#include "drawing/Font.h"
#include "foundation/Array.h"
#include "windows/JWindow.h"

class CCommand;

enum CColumnType : uint32_t { kColumnNumeric = 0, kColumnText = 1 };
enum CColumnSortOrder : uint32_t { kSortAscending = 0, kSortDescending = 1 };

// One column, owned by its header.
class CColumnInfo : public CPooledClassBase {
public:
                            CColumnInfo();
                            ~CColumnInfo();             // the image with it
                            CColumnInfo(const CColumnInfo&) = delete;
    CColumnInfo&            operator=(const CColumnInfo&) = delete;

    int32_t                 m_X;                        // left edge in header coordinates
    int32_t                 m_Width;
    float                   m_WidthFraction;            // width / header width, for ScaleFixedWidth
    CJString                m_Title;                    // also the settings key's stem
    CFont*                  m_pFont;                    // not owned
    CFrame*                 m_pImage;                   // owned; shown instead of the title
    uint32_t                m_VisibleDivider;
    uint32_t                m_MonoSpaced;               // the list prints digits at one advance
    CJustification          m_Justification;
    CColumnType             m_ColumnType;
    CColumnSortOrder        m_SortOrder;
};

class CJHeader : public CJWindow {
public:
    enum : int32_t { kMinimumColumnWidth = 4, kDividerReach = 4 };

    explicit                CJHeader(const CJWindow* parent);  // the font's height + 1 high, 100 wide
                            ~CJHeader() override;      // both commands and every column

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    bool                    MouseUp(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons,
                                         CSequence** cursor) override;
    CSequence*              GetMouseCursor(const CPoint* position) override;

    // Appends a column at the right of the last; a null font is the header's.
    void                    AddColumn(const CJString* title, unsigned int width, CFont* font,
                                      CJustification justification, CColumnType type, CColumnSortOrder order);
    uint32_t                GetNumColumns() const               { return m_Columns.GetCount(); }
    int                     GetColumnWidth(unsigned int column) const;     // 0 beyond the last
    void                    SetColumnWidth(unsigned int column, int width, bool byUser);
    void                    AdjustColumnWidth(unsigned int column, int delta, bool byUser);
    int                     GetColumnX(unsigned int column) const;         // 0 beyond the last
    CJString                GetColumnName(unsigned int column) const;
    void                    SetColumnName(unsigned int column, const CJString& name);
    bool                    GetColumnMonoSpaced(unsigned int column) const;
    void                    SetColumnMonoSpaced(unsigned int column, bool mono);
    bool                    GetColumnIsNumeric(unsigned int column) const;  // false beyond the last
    CColumnSortOrder        GetColumnSortOrder(unsigned int column) const;  // ascending beyond the last
    void                    SetColumnSortOrder(unsigned int column, CColumnSortOrder order);
    CJustification          GetColumnJustification(unsigned int column) const;
    void                    SetColumnVisibleDivider(unsigned int column, bool visible);
    // Loads the frame; a failed load changes nothing, else the old image goes.
    void                    SetColumnImage(unsigned int column, const char* name, const char* folder);
    CFrame*                 GetColumnImage(unsigned int column) const;

    void                    SetCommandToExecuteWhenColumnPressed(CCommand* command);   // owned
    void                    SetCommandToExecuteWhenColumnResized(CCommand* command);
    void                    ExecuteColumnPressedCommand();
    void                    ExecuteColumnResizedCommand();

    void                    ScaleFixedWidth(unsigned int width);   // the columns keep their proportions
    void                    RecalculateColumns();
    void                    SetLineColor(const CColor& color)   { m_LineColor = color; }
    const CColor&           GetLineColor() const                { return m_LineColor; }
    void                    SaveColumnWidths() const;
    void                    LoadColumnWidths();

    // Points in header coordinates; -1: none.
    int                     GetColumnNearMouse(const CPoint* point) const;
    int                     GetColumnUnderMouse(const CPoint* point) const;

    uint32_t                GetSortColumn() const               { return m_SortColumn; }
    void                    SetSortColumn(uint32_t column)      { m_SortColumn = column; }
    int                     GetTextMargin() const               { return m_TextMargin; }
    // Where a right-justified title or text of a column ends: the margin is
    // kept from the divider, the column's last pixel, so the text never touches it.
    int                     RightTextEdge(int columnX, int width) const { return columnX + width - 1 - m_TextMargin; }
    uint32_t                GetFixedWidth() const               { return m_FixedWidth; }
    void                    SetFixedWidth(uint32_t width)       { m_FixedWidth = width; RecalculateColumns(); }
    void                    SetFixedColumns(bool fixed)         { m_FixedColumns = fixed ? 1 : 0; }
    int                     GetResizingColumn() const           { return m_ResizingColumn; }
    int                     GetPressedColumn() const            { return m_PressedColumn; }

protected:
    CColumnInfo*            Column(unsigned int column) const;  // null beyond the last
    CPoint                  ToHeader(const CPoint* screen) const;
    CJString                WidthKey(const CColumnInfo* column) const;
    const char*             SettingsSection() const;    // the parent's position section; null without

    CArrayPOD<CColumnInfo*> m_Columns;
    CColor                  m_LineColor;
    int32_t                 m_ResizingColumn;
    uint32_t                m_FixedWidth;
    int32_t                 m_TextMargin;
    uint32_t                m_SortColumn;
    uint32_t                m_StillOnPressedColumn;
    uint32_t                m_Pressing;
    uint32_t                m_FixedColumns;
    int32_t                 m_PressedColumn;
    CCommand*               m_pColumnPressedCommand;
    CCommand*               m_pColumnResizedCommand;
};
