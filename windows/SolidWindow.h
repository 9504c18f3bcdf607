#pragma once
// The opaque window: nothing behind it shows through. Clipboard requests go
// to its front-most child only (the base offers them to every child in turn),
// and a tool tip of a window below never shows through it.

#include "windows/JWindow.h"

class CJSolidWindow : public CJWindow {
public:
    explicit                CJSolidWindow(const CJWindow* parent) : CJWindow(parent) {}
                            CJSolidWindow(const CJWindow* parent, const CJString& title) : CJWindow(parent, title) {}
                            CJSolidWindow(const CJWindow* parent, const CJString* title) : CJWindow(parent, title) {}
                            ~CJSolidWindow() override {}

    // The front-most child's answer; false without a child.
    bool                    Cut(CClipboardQueryType query) override;
    bool                    Copy(CClipboardQueryType query) override;
    bool                    Paste(CClipboardQueryType query) override;
    bool                    Delete(CClipboardQueryType query) override;
    bool                    UpdateToolTip(const CPoint* position) override;    // clears the tip; true
};
