#pragma once
// A window that loops a sequence, for menus that show an animation as a
// decoration. It takes no input (it is disabled), steps the animation by the
// sequence's own rate and draws the nearest frame with its hot spot at the
// window's top-left corner, in the sequence's blit type. A sequence without
// frames stays at position 0 and draws nothing.

#include "foundation/JString.h"
#include "windows/JWindow.h"

class CSequence;
class CSequenceList;

class CSequenceWindow : public CJWindow {
public:
                            CSequenceWindow(const CJWindow* parent, CSequence* sequence, const char* title);
    // "!DEBUG! name", showing the list's item of that name (DefaultSequenceList when null).
                            CSequenceWindow(const CJWindow* parent, const char* name, CSequenceList* list);
                            ~CSequenceWindow() override;

    void                    Update(float seconds) override;     // the animation only
    void                    Draw(COffsetClippedProxyFrame* frame) override;
    bool                    UpdateToolTip(const CPoint* position) override;

    void                    SetToolTip(const char* text);
    void                    SetToolTip(const CJString* text);

    // The position moved on by frames, wrapped below the frame count by the
    // nearest frame; 0 for a sequence without frames.
    static float            Advance(float position, float frames, unsigned int frameCount);
    static unsigned int     NearestFrame(float position);       // rounded half away from zero

    CSequence*              GetSequence() const         { return m_pSequence; }
    float                   GetPosition() const         { return m_Position; }
    void                    SetPosition(float position) { m_Position = position; }
    float                   GetFramesPerSecond() const  { return m_FramesPerSecond; }

private:
    void                    SetUp(CSequence* sequence);

    CSequence*              m_pSequence;                // not owned
    float                   m_Position;
    float                   m_FramesPerSecond;
    CJString                m_ToolTip;
};
