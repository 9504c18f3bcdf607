#pragma once
// What the image browser shows for one node of an asset list's folder tree:
// the subsystem that owns the assets derives a preview from this, and the
// list's bridge factory (CImageBrowserItemBridgeFactory) makes one per node,
// owned by the caller. Points and rectangles are relative to the draw point.
// The node is a handle of the tree: an item's index, or (in a folder tree) a
// folder's address, so it is kept pointer-sized; GetNode answers an item's index.

#include <cstdint>

#include "foundation/Point.h"

class CFrameInterface;
class CVirtualTree;

class CImageBrowserItemBridge {
public:
                            CImageBrowserItemBridge(CVirtualTree* tree, unsigned int node) : m_pTree(tree), m_Node(node) {}
    virtual                 ~CImageBrowserItemBridge() {}
                            CImageBrowserItemBridge(const CImageBrowserItemBridge&) = delete;
    CImageBrowserItemBridge& operator=(const CImageBrowserItemBridge&) = delete;

    virtual void            Draw(CFrameInterface* surface, CPoint* drawPoint) = 0;     // its hot spot at the point
    virtual void            Update(float seconds) = 0;                  // any animation
    virtual bool            MouseDown(unsigned int /*button*/, CPoint* /*localPoint*/) { return false; }  // not handled
    virtual void            GetBoundingRect(CRect* out) = 0;            // what the drawing covers

    CVirtualTree*           GetTree() const                             { return m_pTree; }
    unsigned int            GetNode() const                             { return unsigned(m_Node); }
    void*                   GetNodeHandle() const                       { return reinterpret_cast<void*>(m_Node); }
    void                    SetNodeHandle(void* node)                   { m_Node = reinterpret_cast<uintptr_t>(node); }

private:
    CVirtualTree*           m_pTree;                                    // not owned
    uintptr_t               m_Node;
};

// The item of a list without pictures: it draws nothing and is 1000 pixels
// wide, so the browser shows such a list one caption to a row.
class CNoImageBrowserItemBridge : public CImageBrowserItemBridge {
public:
                            CNoImageBrowserItemBridge(CVirtualTree* tree, unsigned int node)
                                : CImageBrowserItemBridge(tree, node) {}

    void                    Draw(CFrameInterface*, CPoint*) override   {}
    void                    Update(float) override                  {}
    void                    GetBoundingRect(CRect* out) override    { out->SetRect(0, 0, 1000, 0); }
};

// The bridge factory of lists without pictures: a new CNoImageBrowserItemBridge, owned by the caller.
CImageBrowserItemBridge*    NoImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int node);
