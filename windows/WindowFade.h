#pragma once
// Fades: invisible windows that change the opacity of the window they are
// added to (as a child that does not grow it). The toolkit draws a window
// whose opacity is below 1 through an opacity layer, so changing the parent's
// opacity is all a fade does. A fade starts from whatever opacity the parent
// has, keeps it within 0 .. 1, and closes itself once its time is over.

#include "windows/JWindow.h"

// Raises the parent's opacity to 1 over the duration; reaching 1 early leaves
// it there until the time is over.
class CFadeUpOpacity : public CJWindow {
public:
    explicit            CFadeUpOpacity(float duration);    // no parent until added
                        ~CFadeUpOpacity() override;

    void                Update(float elapsed) override;

    float               GetRate() const                 { return m_Rate; }     // opacity per second
    float               GetTimeLeft() const             { return m_TimeLeft; }

private:
    float               m_Rate;                         // 1 / duration
    float               m_TimeLeft;                     // seconds
};

// Lowers the parent's opacity to 0; closes itself on reaching 0 or when its
// time is over, whichever comes first.
class CFadeDownOpacity : public CJWindow {
public:
    explicit            CFadeDownOpacity(float duration);
                        ~CFadeDownOpacity() override;

    void                Update(float elapsed) override;

    float               GetRate() const                 { return m_Rate; }
    float               GetTimeLeft() const             { return m_TimeLeft; }

private:
    float               m_Rate;                         // -1 / duration
    float               m_TimeLeft;
};

// Lowers the parent's opacity to 0 and then closes the parent (the fade goes
// with it); the parent also closes when the time is over.
class CFadeDownOpacityThenClose : public CJWindow {
public:
    explicit            CFadeDownOpacityThenClose(float duration);
                        ~CFadeDownOpacityThenClose() override;

    void                Update(float elapsed) override;

    float               GetRate() const                 { return m_Rate; }
    float               GetTimeLeft() const             { return m_TimeLeft; }

private:
    float               m_Rate;                         // -1 / duration
    float               m_TimeLeft;
};
