// The window tree: children kept front to back and owned, updates that close
// marked windows, drawing from the back to the front.

#include "windows/JWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_Log;

class CLoggingWindow : public CJWindow {
public:
    CLoggingWindow(CJWindow* parent, const char* title) : CJWindow(parent, title) {}
    ~CLoggingWindow() override { g_Log += std::string("~") + GetTitle().GetCharPtr() + " "; }
    void Draw(CFrameInterface* target) override {
        g_Log += std::string(GetTitle().GetCharPtr()) + " ";
        CJWindow::Draw(target);
    }
};

std::string Children(const CJWindow& window) {
    std::string names;
    for (CJWindow* child = window.GetFirstChild(); child; child = child->GetNextSibling())
        names += child->GetTitle().GetCharPtr();
    return names;
}

} // namespace

TEST(JWindow, ChildrenAreKeptFrontToBackAndDestroyedWithTheirParent) {
    g_Log.clear();
    {
        CJWindow root(nullptr, "root");
        CLoggingWindow* a = new CLoggingWindow(&root, "a");
        new CLoggingWindow(&root, "b");
        new CLoggingWindow(a, "c");
        EXPECT_EQ(Children(root), "ba");                // the newest in front
        EXPECT_EQ(a->GetParent(), &root);
        root.AddChild(a);                               // brought to the front
        EXPECT_EQ(Children(root), "ab");
        g_Log.clear();
        root.Draw(nullptr);
        EXPECT_EQ(g_Log, "b a c ");                      // back to front, each before its children
        root.ShowWindow(true);
        a->ShowWindow(false);
        g_Log.clear();
        root.Draw(nullptr);
        EXPECT_EQ(g_Log, "b ");                          // a hidden window hides its children
        g_Log.clear();
    }
    EXPECT_EQ(g_Log, "~a ~c ~b ");                       // each window logs before its children go
}

TEST(JWindow, AWindowMarkedForCloseLeavesTheTreeAtTheNextUpdate) {
    CJWindow root(nullptr, "root");
    CLoggingWindow* a = new CLoggingWindow(&root, "a");
    CLoggingWindow* b = new CLoggingWindow(&root, "b");
    new CLoggingWindow(b, "d");
    b->MarkForClose();
    g_Log.clear();
    root.Update(1.0f / 60.0f);
    EXPECT_EQ(g_Log, "~b ~d ");
    EXPECT_EQ(Children(root), "a");
    EXPECT_EQ(root.GetNumChildren(), 1u);
    root.RemoveChild(a);                                // no longer owned
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(root.GetNumChildren(), 0u);
    delete a;
}
