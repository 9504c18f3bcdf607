#pragma once
// What the image browser shows for one node of an asset list's folder tree:
// the subsystem that owns the assets derives a preview from this, and the
// list's bridge factory (CImageBrowserItemBridgeFactory) makes one per node,
// owned by the caller. Points and rectangles are relative to the draw point.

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
    unsigned int            GetNode() const                             { return m_Node; }

private:
    CVirtualTree*           m_pTree;                                    // not owned
    unsigned int            m_Node;
};
