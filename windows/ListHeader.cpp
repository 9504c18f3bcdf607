/*
 * Lays out a row of header columns left to right, lets the user resize them by dragging near a
 * divider or choose a sort column by clicking, saves their widths in the settings file, and draws
 * titles or images with divider lines. Each CColumnInfo keeps its X, its width and a width
 * fraction. RecalculateColumns re-derives every X from the widths in order and, with a fixed total
 * width, makes the last column end exactly there. Width changes go through SetColumnWidth, which
 * lays the columns out again, notifies the parent and runs the resize command. MouseDragged and
 * MouseUp share the resizing, pressed and still-on-column state between a drag and its release.
 */
#include "windows/ListHeader.h"

#include "drawing/BlitTypes.h"
#include "drawing/ProxyFrame.h"
#include "foundation/Settings.h"
#include "framework/Command.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"

// Columns start with a visible divider, left-justified text and ascending sort order.
CColumnInfo::CColumnInfo()
    : m_X(0), m_Width(0), m_WidthFraction(0.0f), m_pFont(nullptr), m_pImage(nullptr), m_VisibleDivider(1),
      m_MonoSpaced(0), m_Justification(kJustifyLeft), m_ColumnType(kColumnText), m_SortOrder(kSortAscending) {}

// Each column owns its image.
CColumnInfo::~CColumnInfo() { delete m_pImage; }

// The header is one pixel taller than its font, or 1 pixel with no font. m_ResizingColumn and
// m_PressedColumn use −1 for no column.
CJHeader::CJHeader(const CJWindow* parent)
    : CJWindow(parent, "~CJHeader"), m_LineColor(175, 146, 54, 255), m_ResizingColumn(-1), m_FixedWidth(0),
      m_TextMargin(3), m_SortColumn(0), m_StillOnPressedColumn(0), m_Pressing(0), m_FixedColumns(0),
      m_PressedColumn(-1), m_pColumnPressedCommand(nullptr), m_pColumnResizedCommand(nullptr) {
    const int height = GetFont() ? int(GetFont()->GetHeight()) + 1 : 1;
    SetSize(100, height);
}

// The header owns both commands and every column record.
CJHeader::~CJHeader() {
    delete m_pColumnPressedCommand;
    delete m_pColumnResizedCommand;
    m_Columns.DestroyAll();
}

// Returns null for an index out of range. The accessors below rely on this to return defaults for
// bad indices.
CColumnInfo* CJHeader::Column(unsigned int column) const {
    return column < m_Columns.GetCount() ? m_Columns[column] : nullptr;
}

// ---- Columns ----------------------------------------------------------------------------------------

void CJHeader::AddColumn(const CJString* title, unsigned int width, CFont* font, CJustification justification,
                         CColumnType type, CColumnSortOrder order) {
    // The new column starts where the last one ends. Its fraction is relative to the header's
    // current width, 0 when that is 0. Example: 50 on a 200-pixel header gives 0.25, which
    // ScaleFixedWidth uses later.
    CColumnInfo* info = new CColumnInfo;
    const uint32_t count = m_Columns.GetCount();
    info->m_X = count ? m_Columns[count - 1]->m_X + m_Columns[count - 1]->m_Width : 0;
    info->m_Width = int32_t(width);
    info->m_WidthFraction = GetWidth() > 0 ? float(width) / float(GetWidth()) : 0.0f;
    if (title)
        info->m_Title = *title;
    // A column without its own font uses the header's font.
    info->m_pFont = font ? font : GetFont();
    info->m_Justification = justification;
    info->m_ColumnType = type;
    info->m_SortOrder = order;
    m_Columns.Add(info);
}

int CJHeader::GetColumnWidth(unsigned int column) const {
    const CColumnInfo* info = Column(column);
    return info ? info->m_Width : 0;
}

int CJHeader::GetColumnX(unsigned int column) const {
    const CColumnInfo* info = Column(column);
    return info ? info->m_X : 0;
}

CJString CJHeader::GetColumnName(unsigned int column) const {
    const CColumnInfo* info = Column(column);
    return info ? info->m_Title : CJString();
}

void CJHeader::SetColumnName(unsigned int column, const CJString& name) {
    if (CColumnInfo* info = Column(column))
        info->m_Title = name;
}

bool CJHeader::GetColumnMonoSpaced(unsigned int column) const {
    const CColumnInfo* info = Column(column);
    return info && info->m_MonoSpaced != 0;
}

void CJHeader::SetColumnMonoSpaced(unsigned int column, bool mono) {
    if (CColumnInfo* info = Column(column))
        info->m_MonoSpaced = mono ? 1 : 0;
}

bool CJHeader::GetColumnIsNumeric(unsigned int column) const {
    const CColumnInfo* info = Column(column);
    return info && info->m_ColumnType == kColumnNumeric;
}

CColumnSortOrder CJHeader::GetColumnSortOrder(unsigned int column) const {
    const CColumnInfo* info = Column(column);
    return info ? info->m_SortOrder : kSortAscending;
}

void CJHeader::SetColumnSortOrder(unsigned int column, CColumnSortOrder order) {
    if (CColumnInfo* info = Column(column))
        info->m_SortOrder = order;
}

CJustification CJHeader::GetColumnJustification(unsigned int column) const {
    const CColumnInfo* info = Column(column);
    return info ? info->m_Justification : kJustifyLeft;
}

void CJHeader::SetColumnVisibleDivider(unsigned int column, bool visible) {
    if (CColumnInfo* info = Column(column))
        info->m_VisibleDivider = visible ? 1 : 0;
}

CFrame* CJHeader::GetColumnImage(unsigned int column) const {
    const CColumnInfo* info = Column(column);
    return info ? info->m_pImage : nullptr;
}

void CJHeader::SetColumnImage(unsigned int column, const char* name, const char* folder) {
    CColumnInfo* info = Column(column);
    if (!info)
        return;
    CFrameFilter* filter = CFrame::GetDefaultFilter();  // filled again at every call
    filter->Remove(CFrameFilter::kCropColor0);
    CFrame* image = CFrame::NewAndLoadAndBuildIfRequired(folder, name, filter, true, 0, nullptr);
    // When loading fails, the column keeps its previous image. The old image is deleted only after
    // a new one exists.
    if (!image)
        return;
    delete info->m_pImage;
    info->m_pImage = image;
}

// Only user changes are clamped. They are raised to kMinimumColumnWidth and, with a fixed total
// width, capped so the last column keeps at least that minimum. Example: fixed 300, minimum 20 and
// other columns totalling 100 give a cap of 180.
void CJHeader::SetColumnWidth(unsigned int column, int width, bool byUser) {
    CColumnInfo* info = Column(column);
    if (!info)
        return;
    if (byUser) {
        if (width < kMinimumColumnWidth)
            width = kMinimumColumnWidth;
        const uint32_t count = m_Columns.GetCount();
        if (m_FixedWidth && column + 1 < count) {
            int64_t others = 0;
            for (uint32_t i = 0; i + 1 < count; ++i)
                if (i != column)
                    others += m_Columns[i]->m_Width;
            const int64_t most = int64_t(m_FixedWidth) - kMinimumColumnWidth - others;
            if (width > most)
                width = int(most);
        }
    }
    info->m_Width = width;
    RecalculateColumns();
    NotifyParent(kNotifyValueChanged);
    if (m_pParent)
        m_pParent->ParentNotify(this, kNotifyValueChanged);
    ExecuteColumnResizedCommand();
}

void CJHeader::AdjustColumnWidth(unsigned int column, int delta, bool byUser) {
    SetColumnWidth(column, GetColumnWidth(column) + delta, byUser);
}

// Each X is the sum of the widths before it. With a fixed width, a last column that starts before
// it is set to end exactly at it, growing or shrinking as needed.
void CJHeader::RecalculateColumns() {
    int32_t x = 0;
    for (CColumnInfo* info : m_Columns) {
        info->m_X = x;
        x += info->m_Width;
    }
    const uint32_t count = m_Columns.GetCount();
    if (m_FixedWidth && count) {
        CColumnInfo* last = m_Columns[count - 1];
        if (last->m_X < int32_t(m_FixedWidth))
            last->m_Width = int32_t(m_FixedWidth) - last->m_X;
    }
}

// A width that no longer matches its fraction has its fraction recomputed first. Example: 50 of
// 200 gives 0.25, so a new width of 400 gives 100. SetColumnWidth lays out with the old fixed
// width, so the final RecalculateColumns applies the new one.
void CJHeader::ScaleFixedWidth(unsigned int width) {
    const int current = GetWidth();
    for (uint32_t i = 0; i < m_Columns.GetCount(); ++i) {
        CColumnInfo* info = m_Columns[i];
        if (current > 0 && info->m_Width != int32_t(info->m_WidthFraction * float(current)))
            info->m_WidthFraction = float(info->m_Width) / float(current);    // the user changed it
        SetColumnWidth(i, int(info->m_WidthFraction * float(width)), false);
    }
    m_FixedWidth = width;
    RecalculateColumns();
    SetWidth(int(width));
}

// ---- Commands ---------------------------------------------------------------------------------------

void CJHeader::SetCommandToExecuteWhenColumnPressed(CCommand* command) {
    // The old command is deleted unless the same one is passed again. The header then owns the new
    // one.
    if (command != m_pColumnPressedCommand)
        delete m_pColumnPressedCommand;
    m_pColumnPressedCommand = command;
}

void CJHeader::SetCommandToExecuteWhenColumnResized(CCommand* command) {
    if (command != m_pColumnResizedCommand)
        delete m_pColumnResizedCommand;
    m_pColumnResizedCommand = command;
}

void CJHeader::ExecuteColumnPressedCommand() {
    if (m_pColumnPressedCommand)
        m_pColumnPressedCommand->Execute();
}

void CJHeader::ExecuteColumnResizedCommand() {
    if (m_pColumnResizedCommand)
        m_pColumnResizedCommand->Execute();
}

// ---- Saved widths -----------------------------------------------------------------------------------

const char* CJHeader::SettingsSection() const {
    // Without a parent, there is no section, and widths are neither saved nor loaded.
    return m_pParent ? m_pParent->GetPositionSection().GetCharPtr() : nullptr;
}

// The key is the title plus " Column Width", so columns with the same title share one saved width.
CJString CJHeader::WidthKey(const CColumnInfo* column) const {
    CJString key(column->m_Title);
    key += " Column Width";
    return key;
}

void CJHeader::SaveColumnWidths() const {
    const char* const section = SettingsSection();
    if (!section)
        return;
    for (const CColumnInfo* info : m_Columns)
        WriteINIInt(INIFileName, section, WidthKey(info).GetCharPtr(), info->m_Width);
}

void CJHeader::LoadColumnWidths() {
    const char* const section = SettingsSection();
    if (!section)
        return;
    // Each column's current width is the default when no value is saved.
    for (CColumnInfo* info : m_Columns)
        info->m_Width = ReadINIInt(INIFileName, section, WidthKey(info).GetCharPtr(), info->m_Width);
    RecalculateColumns();
}

// ---- Hit tests and the mouse ------------------------------------------------------------------------

int CJHeader::GetColumnNearMouse(const CPoint* point) const {
    // Only columns with a visible divider count. The distance is measured from the divider's pixel
    // at X + width − 1, and the first column within kDividerReach wins.
    for (uint32_t i = 0; i < m_Columns.GetCount(); ++i) {
        const CColumnInfo* info = m_Columns[i];
        if (!info->m_VisibleDivider)
            continue;
        int distance = point->x - (info->m_X + info->m_Width) + 1;
        if (distance < 0)
            distance = -distance;
        if (distance < kDividerReach)
            return int(i);
    }
    return -1;
}

// Returns the first column whose running right edge is at or beyond x. Points at or left of 0 give
// column 0, and points beyond every column give −1.
int CJHeader::GetColumnUnderMouse(const CPoint* point) const {
    int32_t right = 0;
    for (uint32_t i = 0; i < m_Columns.GetCount(); ++i) {
        right += m_Columns[i]->m_Width;
        if (right >= point->x)
            return int(i);
    }
    return -1;
}

CPoint CJHeader::ToHeader(const CPoint* screen) const {
    return CPoint(screen->x - m_ScreenRect.left + GetScrollX(), screen->y - m_ScreenRect.top + GetScrollY());
}

CSequence* CJHeader::GetMouseCursor(const CPoint* position) {
    // The screen window asks with a point in the window's own coordinates.
    if (!m_FixedColumns) {
        const CPoint local(position->x + GetScrollX(), position->y + GetScrollY());
        // Fixed columns never show the resize cursor.
        if (GetColumnNearMouse(&local) >= 0)
            return GetStandardCursor(kCursorCanMoveX);
    }
    return CJWindow::GetMouseCursor(position);
}

// Only left-button drags on resizable columns are handled here. On the first drag event, before
// the left button is captured, the drag becomes either a resize near a divider or a press on a
// column.
bool CJHeader::MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons, CSequence** cursor) {
    if (!(buttons & (1u << kMouseButtonLeft)) || m_FixedColumns)
        return CJWindow::MouseDragged(position, delta, buttons, cursor);
    const CPoint local = ToHeader(position);
    if (!(m_CapturedButtons & (1u << kMouseButtonLeft))) {
        m_ResizingColumn = GetColumnNearMouse(&local);
        m_PressedColumn = -1;
        if (m_ResizingColumn < 0) {
            m_PressedColumn = GetColumnUnderMouse(&local);
            m_Pressing = m_PressedColumn >= 0 ? 1 : 0;
        }
    }
    if (m_ResizingColumn >= 0) {
        // Every drag event adds its x movement with the user clamps of SetColumnWidth.
        AdjustColumnWidth(unsigned(m_ResizingColumn), delta->x, true);
        if (cursor)
            *cursor = GetStandardCursor(kCursorMovingX);
        return true;
    }
    if (m_Pressing && m_PressedColumn >= 0) {
        // Remembers whether the pointer is still over the pressed column, which MouseUp requires.
        m_StillOnPressedColumn = GetColumnUnderMouse(&local) == m_PressedColumn ? 1 : 0;
        return true;
    }
    return CJWindow::MouseDragged(position, delta, buttons, cursor);
}

bool CJHeader::MouseUp(CMouseButtonNumber button, CPoint* position) {
    // m_Pressing is set only in MouseDragged, so a release with no drag event never counts as a
    // column press. Pressing the current sort column flips its order; then that column becomes the
    // sort column.
    if (button == kMouseButtonLeft && m_Pressing) {
        m_Pressing = 0;
        const int pressed = m_PressedColumn;
        m_PressedColumn = -1;
        if (m_StillOnPressedColumn && pressed >= 0) {
            if (uint32_t(pressed) == m_SortColumn) {
                CColumnInfo* info = m_Columns[uint32_t(pressed)];
                info->m_SortOrder = info->m_SortOrder == kSortAscending ? kSortDescending : kSortAscending;
            }
            m_SortColumn = uint32_t(pressed);
            if (m_pParent)
                m_pParent->ParentNotify(this, kNotifyActivated);
            ExecuteColumnPressedCommand();
        }
        m_StillOnPressedColumn = 0;
    }
    if (button == kMouseButtonLeft)
        m_ResizingColumn = -1;
    return CJWindow::MouseUp(button, position);
}

// ---- Drawing ----------------------------------------------------------------------------------------

void CJHeader::Draw(COffsetClippedProxyFrame* frame) {
    // The virtual size is used, falling back to the window size when it is 0.
    const int32_t height = GetVirtualHeight() > 0 ? GetVirtualHeight() : GetHeight();
    const int32_t width = GetVirtualWidth() > 0 ? GetVirtualWidth() : GetWidth();
    if (m_Columns.GetCount()) {
        CFont* const first = m_Columns[0]->m_pFont;
        // Every title is centred vertically using the first column's font height without
        // descenders.
        const int32_t textY = first ? (height - int32_t(first->GetHeightWithoutDecenders())) / 2 : 0;
        CRect clip;
        frame->GetClippingRect(&clip);
        for (CColumnInfo* info : m_Columns) {
            if (info->m_pImage) {
                CFrame* image = info->m_pImage;
                // The image is centred in its column without being clipped to it.
                const int32_t x = info->m_X + int32_t(uint32_t(info->m_Width - int32_t(image->GetWidth())) / 2);
                const int32_t y = (height - int32_t(image->GetHeight())) / 2;
                CRect source(0, 0, int32_t(image->GetWidth()), int32_t(image->GetHeight()));
                CRect dest(x, y, x + source.Width(), y + source.Height());
                frame->Blit(image, &source, &dest, &BlitNormal);
            } else if (info->m_pFont) {
                CRect column(info->m_X, 0, info->m_X + info->m_Width, height);
                // Titles are clipped to their column within the current clip, which is restored
                // afterwards.
                if (CFrameInterface::ClipRect(&clip, &column)) {
                    frame->SetClippingRect(&column);
                    int32_t x = info->m_X + m_TextMargin;
                    if (info->m_Justification == kJustifyCenter)
                        x = info->m_X + info->m_Width / 2;
                    else if (info->m_Justification == kJustifyRight)
                        x = RightTextEdge(info->m_X, info->m_Width);
                    info->m_pFont->Print(frame, x, textY, info->m_Title, info->m_Justification);
                    frame->SetClippingRect(&clip);
                }
            }
            // The divider is drawn on the column's last pixel. A line along the bottom then spans
            // the whole width.
            if (info->m_VisibleDivider) {
                const int32_t x = info->m_X + info->m_Width - 1;
                frame->Line(x, 0, x, height - 1, m_LineColor);
            }
        }
    }
    frame->Line(0, height - 1, width - 1, height - 1, m_LineColor);
    CJWindow::Draw(frame);
}
