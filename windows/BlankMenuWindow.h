#pragma once
// A blank menu page: no frame, no title area, only its children, laid out by
// the caller.

#include "windows/MenuWindow.h"

class CBlankMenuWindow : public CMenuWindow {
public:
    explicit                CBlankMenuWindow(const CJWindow* parent) : CMenuWindow(parent) {}
                            CBlankMenuWindow(const CJWindow* parent, const CJString& title)
                                : CMenuWindow(parent, title) {}

    void                    Draw(COffsetClippedProxyFrame* frame) override  { CJWindow::Draw(frame); }
    int                     GetOrigonTop() const override       { return 0; }
};
