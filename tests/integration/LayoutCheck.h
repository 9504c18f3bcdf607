#pragma once
// The layout rules every page, dialog, menu and pop-up of the program is held
// to, as the window tree and the picture show them:
//  - a top-level window lies whole on the screen; every visible child lies
//    within its parent's client area (scroll bars beside it; a scrolled
//    window's children within its whole scrolled area);
//  - no two visible sibling controls overlap (windows that float over their
//    parent - framed windows, palettes, menus, pop-ups - are not controls;
//    neighbours sharing one line of pixels, as a combo's button shares its
//    list's border, touch without overlapping);
//  - every title fits its control (a control narrower than a line is high
//    shows a picture, not its title), every column title its column with the
//    text margin on both sides;
//  - a pop-up or menu drawn alone over a backdrop of a test colour shows none
//    of that colour inside its rectangle;
//  - a window opened from another lies in front of it.
// Each offence is kept by page and window: the window named by the titles on
// its way down from the top-level window, an untitled one by its place among
// its siblings ("#2").

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "foundation/JString.h"
#include "images/Frame.h"
#include "tests/common/PngWriter.h"
#include "windows/JWindow.h"
#include "windows/ListHeader.h"
#include "windows/ScrollBar.h"

namespace Layout {

struct SOffence {
    std::string m_Page;
    std::string m_Window;
    std::string m_Rule;        // "off screen", "outside parent", "overlap", "title cut", "column title cut",
                               // "backdrop shows", "behind"
    std::string m_Detail;
};

// The title as printed, without its hot-key marks; a character beyond ASCII as "U+XXXX".
inline std::string Shown(const CJString& title) {
    std::string shown;
    const uint32_t length = title.GetLen();
    for (uint32_t i = 0; i < length; ++i) {
        const unsigned short c = title.GetCharacter(i);
        if (c == '&')
            continue;
        if (c < 0x80) {
            shown += char(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof(code), "U+%04X", unsigned(c));
            shown += code;
        }
    }
    return shown;
}

// The width the title takes printed: every character but the hot-key marks, padding left out.
inline int PrintedWidth(CFont* font, const CJString& title) {
    const uint32_t length = title.GetLen();
    uint32_t first = 0, end = length;
    while (first < end && title.GetCharacter(first) == ' ')
        ++first;
    while (end > first && title.GetCharacter(end - 1) == ' ')
        --end;
    int width = 0;
    for (uint32_t i = first; i < end; ++i)
        if (title.GetCharacter(i) != '&')
            width += int(font->GetWidth(unsigned(title.GetCharacter(i))));
    return width;
}

inline std::string RectText(const CRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The window's name below its top-level window.
inline std::string NameOf(const CJWindow* window) {
    std::vector<std::string> parts;
    for (const CJWindow* w = window; w && w->GetParent(); w = w->GetParent()) {
        std::string title = Shown(w->GetTitleJ());
        if (title.empty() || title.find_first_not_of(' ') == std::string::npos) {
            int place = 0;
            for (const CJWindow* s = w->GetParent()->GetFirstChild(); s && s != w; s = s->GetNextSibling())
                ++place;
            title = "#" + std::to_string(place);
        }
        parts.push_back(title);
        if (!w->GetParent()->GetParent())
            break;                                      // the top-level window: the screen's child
    }
    std::string name;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        name += (name.empty() ? "" : " > ") + *part;
    return name;
}

class CLayoutCheck {
public:
    // Windows that show an image instead of their title (the title is their tool tip's).
    void ShowsImageNotTitle(const CJWindow* window)     { m_ImageTitles.insert(window); }
    // A list header whose columns are checked with the window it belongs to.
    void CheckHeader(const CJHeader* header)            { m_Headers.insert(header); }


    // The window and everything in it, on the page of that name.
    void CheckWindow(const std::string& page, const CJWindow* window) {
        NotePage(page);
        if (!window || !window->IsVisible())
            return;
        const CJWindow* parent = window->GetParent();
        if (parent && !parent->GetParent()) {
            const CRect screen(0, 0, parent->GetWidth(), parent->GetHeight());
            const CRect& at = window->GetScreenRect();
            if (at.left < screen.left || at.top < screen.top || at.right > screen.right || at.bottom > screen.bottom)
                Add(page, window, "off screen", RectText(at) + " on a screen of " + RectText(screen));
        }
        CheckTree(page, window);
    }

    // A pop-up or menu drawn alone over the test colour: none of it shows inside.
    void CheckPopUpBackdrop(const std::string& page, CJWindow* popUp, const char* pictureName) {
        NotePage(page);
        if (!popUp)
            return;
        const CJWindow* root = popUp->GetRootParent();
        CFrame canvas;
        canvas.Initialize(uint32_t(root->GetWidth()), uint32_t(root->GetHeight()), 32);
        canvas.Fill(CColor(255, 0, 255, 255));
        {
            COffsetClippedProxyFrame proxy(&canvas);
            popUp->SetupOffsetAndClipForDrawingThisWindow(&proxy);
            popUp->Draw(&proxy);
        }
        const CRect& at = popUp->GetVisibleScreenRect();
        uint32_t showing = 0;
        for (int32_t y = at.top; y < at.bottom; ++y) {
            const uint8_t* row = canvas.GetBuffer() + size_t(canvas.GetYTable()[y]) * 4;
            for (int32_t x = at.left; x < at.right; ++x) {
                const uint8_t* p = row + size_t(x) * 4;
                // Magenta, or a blend with it: red and blue far above green.
                const int green = p[1], low = p[0] < p[2] ? p[0] : p[2];
                showing += low > green + 96;
            }
        }
        CFrame picture;
        picture.Initialize(&canvas, &at);
        WriteTestPicture(&picture, pictureName);
        if (showing)
            Add(page, popUp, "backdrop shows",
                std::to_string(showing) + " of " + std::to_string(at.Width() * at.Height()) + " pixels");
    }

    // The window opened from the other is drawn in front of it.
    void CheckInFront(const std::string& page, const CJWindow* opened, const CJWindow* opener) {
        NotePage(page);
        if (!opened || !opener)
            return;
        std::vector<const CJWindow*> a, b;
        for (const CJWindow* w = opened; w; w = w->GetParent())
            a.insert(a.begin(), w);
        for (const CJWindow* w = opener; w; w = w->GetParent())
            b.insert(b.begin(), w);
        size_t common = 0;
        while (common < a.size() && common < b.size() && a[common] == b[common])
            ++common;
        if (common == a.size() || common == b.size())
            return;                                     // one inside the other: drawn over it
        const CJWindow* mine = a[common];
        const CJWindow* theirs = b[common];
        bool front = false;
        if (mine->GetAlwaysOnTopFlag() != theirs->GetAlwaysOnTopFlag())
            front = mine->GetAlwaysOnTopFlag();
        else
            for (const CJWindow* w = mine->GetNextSibling(); w && !front; w = w->GetNextSibling())
                front = w == theirs;
        if (!front)
            Add(page, opened, "behind", "drawn under " + NameOf(opener));
    }

    void NotePage(const std::string& page) {
        for (const std::string& seen : m_Pages)
            if (seen == page)
                return;
        m_Pages.push_back(page);
    }

    const std::vector<std::string>& Pages() const       { return m_Pages; }
    const std::vector<SOffence>& Offences() const       { return m_Offences; }

private:
    void Add(const std::string& page, const CJWindow* window, const char* rule, const std::string& detail) {
        m_Offences.push_back({page, NameOf(window), rule, detail});
    }

    static bool IsScrollBarOf(const CJWindow* parent, const CJWindow* child) {
        return child == parent->GetVerticalScrollBar() || child == parent->GetHorizontalScrollBar();
    }
    // Framed windows, palettes and menus float over the window they belong to.
    static bool Floats(const CJWindow* window) {
        return window->GetOrigonTop() > 0 || window->GetOrigonLeft() > 0 || window->GetModalFlag() ||
               window->GetAlwaysOnTopFlag();
    }

    void CheckTree(const std::string& page, const CJWindow* window) {
        CheckTitle(page, window);
        if (m_Headers.count(window))
            CheckColumns(page, static_cast<const CJHeader*>(window));
        const int left = window->GetOrigonLeft(), top = window->GetOrigonTop();
        int right = left + window->GetClientWidth(), bottom = top + window->GetClientHeight();
        if (window->GetScrollData()) {
            right = std::max(right, int(window->GetVirtualWidth()));
            bottom = std::max(bottom, int(window->GetVirtualHeight()));
        }
        std::vector<const CJWindow*> controls;
        for (const CJWindow* child = window->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (!child->IsVisible())
                continue;
            if (!IsScrollBarOf(window, child)) {
                const CRect& at = child->GetPos();
                // A framed window's own buttons stand in its title bar.
                const bool inTitleBar = top > 0 && at.top >= 0 && at.bottom <= top && at.left >= 0 &&
                                        at.right <= window->GetWidth();
                if (!inTitleBar && (at.left < left || at.top < top || at.right > right || at.bottom > bottom))
                    Add(page, child, "outside parent",
                        RectText(at) + " outside the client area " + RectText(CRect(left, top, right, bottom)));
                if (!Floats(child) && at.Width() > 0 && at.Height() > 0)
                    controls.push_back(child);
            }
            CheckTree(page, child);
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                // Neighbours sharing one line of pixels (a combo's button on its list's border) touch.
                CRect both;
                if (both.IntersectRect(&controls[i]->GetPos(), &controls[j]->GetPos()) && both.Width() > 1 &&
                    both.Height() > 1)
                    Add(page, controls[i], "overlap",
                        NameOf(controls[j]) + " over " + RectText(both) + " (" + RectText(controls[i]->GetPos()) +
                            " and " + RectText(controls[j]->GetPos()) + ")");
            }
    }

    void CheckTitle(const std::string& page, const CJWindow* window) {
        CFont* font = window->GetFont();
        const std::string title = Shown(window->GetTitleJ());
        if (!font || title.empty() || m_ImageTitles.count(window) || window->GetWidth() <= 0)
            return;
        if (title[0] == '~' || (title.size() == 1 && static_cast<unsigned char>(title[0]) < 0x20))
            return;                                     // a class's own name, never shown; or a key
        if (title.find('\n') != std::string::npos)
            return;                                     // lines of its own: held by the control
        // A control narrower than a line is high shows a picture (a grip, an arrow), never its title.
        if (window->GetWidth() < int(font->GetHeight()))
            return;
        const int width = PrintedWidth(font, window->GetTitleJ());
        // A text wrapped onto several lines fits when its lines do.
        const int lineHeight = int(font->GetHeight()) > 0 ? int(font->GetHeight()) : 1;
        const int lines = window->GetHeight() / lineHeight;
        if (lines >= 2 && (width + window->GetWidth() - 1) / window->GetWidth() <= lines)
            return;
        if (width > window->GetWidth())
            Add(page, window, "title cut",
                "\"" + title + "\" is " + std::to_string(width) + " pixels wide in a window of " +
                    std::to_string(window->GetWidth()));
    }

    void CheckColumns(const std::string& page, const CJHeader* header) {
        CFont* font = header->GetFont();
        if (!font)
            return;
        for (uint32_t i = 0; i < header->GetNumColumns(); ++i) {
            const std::string title = Shown(header->GetColumnName(i));
            if (title.empty() || header->GetColumnImage(i))
                continue;
            const int width = PrintedWidth(font, header->GetColumnName(i));
            const int room = header->GetColumnWidth(i);
            const int right = header->GetColumnX(i) + room;
            // The title with the text margin on both sides, and the column within the header.
            if (width + 2 * header->GetTextMargin() + 1 > room || right > header->GetClientWidth())
                Add(page, header, "column title cut",
                    "\"" + title + "\" is " + std::to_string(width) + " pixels wide in a column of " +
                        std::to_string(room) + " ending at " + std::to_string(right) + " of " +
                        std::to_string(header->GetClientWidth()));
        }
    }

    std::vector<std::string>        m_Pages;
    std::vector<SOffence>           m_Offences;
    std::set<const CJWindow*>       m_ImageTitles;
    std::set<const CJWindow*>       m_Headers;
};

} // namespace Layout
