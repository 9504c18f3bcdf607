#pragma once
// Animators: invisible windows that move their parent (the "actor"). The
// creator adds one as a child of the window to move, with flags that do not
// grow the parent, and starts it; it moves the parent a little in each update
// and closes itself when the motion is finished. Destroying the parent first
// destroys the animator with it.

#include "foundation/Point.h"
#include "windows/JWindow.h"

class CJWindowAnimator : public CJWindow {
public:
                        CJWindowAnimator();             // no parent; titled "Animator"

    virtual void        Done();                         // closes: out of the tree and deleted

    void                GetActorPos(CFPoint* position) const;   // the parent's top-left; (0, 0) without one
    void                SetActorPos(const CFPoint* position);   // rounded, halves away from zero
};

// Slides the parent in a straight line at a constant speed. The animator
// keeps its own idea of where the parent is, so a parent moved by other code
// is put back on the path at the next update. On arrival the parent is put
// exactly on the target, the flip sound plays and the animator closes.
class CJWindowSlideAnimator : public CJWindowAnimator {
public:
                        CJWindowSlideAnimator();        // target and current (0, 0), 400 pixels a second

    void                Update(float seconds) override; // one step towards the target, or the arrival

    void                SlideToHereFromDelta(int dx, int dy);   // the parent jumps by (dx, dy) and slides back
    void                SlideFromHereToDelta(int dx, int dy);
    void                SlideFromHereTo(int x, int y);
    void                SetSpeed(float pixelsPerSecond)     { m_Speed = pixelsPerSecond; }
    float               GetSpeed() const                    { return m_Speed; }
    const CFPoint&      GetTarget() const                   { return m_Target; }
    const CFPoint&      GetCurrent() const                  { return m_Current; }

private:
    CFPoint             m_Target;                       // where the parent's top-left corner goes
    CFPoint             m_Current;                      // the parent's top-left corner as animated
    float               m_Speed;                        // pixels a second, on each axis
};
