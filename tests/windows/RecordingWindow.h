/*
 * A test window that writes each input call it gets as "title:event " into a log string shared by
 * several windows, so a test can read the order of calls and which window got them. Public flags
 * set before the events decide whether it takes presses, drags, double clicks, wheel, keys and
 * clipboard queries. A non-negative repeat delay makes a press ask for auto-repeats, and the
 * release then notes whether the press was held. With m_CloseOnPress set, a press closes the
 * window's parent, and optionally the parent's parent too.
 */
#pragma once
// A plain test window that writes every input call it receives into a shared
// log ("A:down0 B:key97 ..."), and takes or refuses each kind as it is told.

#include <string>

#include "drawing/ProxyFrame.h"
#include "foundation/Platform.h"
#include "windows/JWindow.h"
#include "windows/ScreenWindow.h"

class CRecordingWindow : public CJWindow {
public:
    // The log is only pointed to, so one string can gather the notes of every window in call
    // order.
    CRecordingWindow(const char* title, std::string* log, int left, int top, int right, int bottom)
        : CJWindow(nullptr, title), m_pLog(log) {
        CRect at(left, top, right, bottom);
        SetPos(&at);
    }

    // Painted in its background colour, framed in its highlight colour.
    void Draw(COffsetClippedProxyFrame* frame) override {
        // The window fills itself and then draws its frame, so its bounds show in pictures; the
        // base call comes after both.
        CRect whole(0, 0, GetWidth(), GetHeight());
        frame->FillBox(&whole, GetBackgroundColor());
        frame->Box(&whole, GetHighlightColor());
        CJWindow::Draw(frame);
    }

    bool MouseDown(CMouseButtonNumber button, CPoint* position) override {
        Note("down" + std::to_string(button));
        // A delay of 0 or more asks for auto-repeats with that delay and m_RepeatInterval.
        if (m_RepeatDelay >= 0)
            RequestMouseAutoRepeats((unsigned long)m_RepeatDelay, (unsigned long)m_RepeatInterval);
        if (m_CloseOnPress) {
            // Closes its own dialog (the parent), and that dialog's parent
            // too when told, then goes on with its own business.
            CJWindow* dialog = GetParent();
            CJWindow* outer = dialog->GetParent();
            dialog->Close();
            if (m_CloseParentToo && outer)
                outer->Close();
            // "after" in the log shows that the handler went on running after closing its dialog.
            Note("after");
            return true;
        }
        // The base class answers first; m_TakePresses decides only when the base declines.
        return CJWindow::MouseDown(button, position) || m_TakePresses;
    }
    bool MouseUp(CMouseButtonNumber button, CPoint* position) override {
        Note("up" + std::to_string(button));
        if (m_RepeatDelay >= 0)
            Note(ThisButtonHadAnAutoRepeat() ? "held" : "click");
        return CJWindow::MouseUp(button, position);
    }
    bool MouseDoubleClick(CMouseButtonNumber button, const CPoint* position, bool* alsoPress) override {
        Note("double" + std::to_string(button));
        if (CJWindow::MouseDoubleClick(button, position, alsoPress))
            return true;
        *alsoPress = m_AlsoPress;
        return m_TakeDoubleClicks;
    }
    bool MouseDownAutoRepeat(CMouseButtonNumber button, CPoint*) override {
        Note("repeat" + std::to_string(button));
        // Each repeat's tick time is stored, separated by spaces, so a test can check the delay
        // and interval between repeats.
        m_RepeatTimes += std::to_string(GetSystemTickCount()) + " ";
        return true;
    }
    bool MouseMoved(CPoint* position, CPoint* delta, CSequence** cursor) override {
        if (m_LogMoves && (delta->x || delta->y))     // the cursor queries of a still pointer are not logged
            Note("move");
        return CJWindow::MouseMoved(position, delta, cursor);
    }
    bool MouseDragged(CPoint* position, CPoint*, unsigned int buttons, CSequence**) override {
        // A refused drag writes no note.
        if (!m_TakeDrags)
            return false;
        Note("drag" + std::to_string(buttons) + "@" + std::to_string(position->x) + "," + std::to_string(position->y));
        return true;
    }
    void MouseDoneDragging(CPoint*, unsigned int buttons) override { Note("done" + std::to_string(buttons)); }
    void MouseDragCanceled(unsigned int buttons) override { Note("cancel" + std::to_string(buttons)); }
    bool MouseWheelMoved(int delta, CPoint* position) override {
        Note("wheel" + std::to_string(delta));
        return CJWindow::MouseWheelMoved(delta, position) || m_TakeWheel;
    }
    bool KeyDown(unsigned int key) override {
        Note("key" + std::to_string(key));
        return CJWindow::KeyDown(key) || m_TakeKeys;
    }
    bool ActivatedByShortcutMessage() override {
        Note("hotkey");
        return true;
    }
    bool Copy(CClipboardQueryType query) override { return Clipboard("copy", query); }
    bool Paste(CClipboardQueryType query) override { return Clipboard("paste", query); }
    bool Cut(CClipboardQueryType query) override { return Clipboard("cut", query); }
    bool Delete(CClipboardQueryType query) override { return Clipboard("delete", query); }

    // For a window titled "A", Note("down0") appends "A:down0 ".
    void Note(const std::string& what) { *m_pLog += GetTitleJ().GetCharPtr() + std::string(":") + what + " "; }

    std::string*    m_pLog;
    std::string     m_RepeatTimes;
    bool            m_TakePresses = true;
    bool            m_TakeDrags = false;
    bool            m_TakeDoubleClicks = false;
    bool            m_AlsoPress = false;
    bool            m_TakeWheel = true;
    bool            m_TakeKeys = true;
    bool            m_TakeClipboard = true;
    bool            m_LogMoves = false;
    bool            m_CloseOnPress = false;
    bool            m_CloseParentToo = false;
    long            m_RepeatDelay = -1;             // -1: no auto-repeats asked for
    long            m_RepeatInterval = 0;

private:
    // Each clipboard call is logged with its query number, and m_TakeClipboard answers every kind.
    bool Clipboard(const char* what, CClipboardQueryType query) {
        Note(std::string(what) + std::to_string(query));
        return m_TakeClipboard;
    }
};
