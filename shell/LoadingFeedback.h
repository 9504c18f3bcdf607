#pragma once
// The small animation that steps on the screen while object files are read at
// start-up, and its options, the general object "Loading Feedback Display
// Options". The animation draws straight onto the screen and flips it: it runs
// before the game buffer and the windows exist.

#include <cstdint>

#include "objects/Object.h"

class CSequence;
class CSequenceList;

class CLoadingFeedbackDisplayOptions : public CObject {
    DECLARE_CLASS_INFO(CLoadingFeedbackDisplayOptions)
public:
                            CLoadingFeedbackDisplayOptions()            { InitProperties(); ResetToDefault(); }
                            ~CLoadingFeedbackDisplayOptions() override  { FreeProperties(); }

    // The general object, looked up by name once; null without one.
    static CLoadingFeedbackDisplayOptions* Instance();

    CSequence*              GetSequence() const;        // null when the list has no such item
    int                     GetX() const                { return m_X; }
    int                     GetY() const                { return m_Y; }

    unsigned int            m_SequenceToUse;            // "Sequence To Use", in DefaultSequenceList
    int                     m_X;                        // "X Positon"
    int                     m_Y;                        // "Y Positon"
};

// One step of the loading animation: at most one frame further, and nothing
// within 50 ms of the last step. Installed as the object-read callback while
// the game data loads.
void                        UpdateLoadActiveImage();
// The same step with this sequence drawn at (x, y); nothing without a sequence.
void                        StepLoadActiveImage(CSequence* sequence, int x, int y);
uint32_t                    GetLoadActiveImageFrame();  // the frame shown last
void                        ResetLoadActiveImage();     // no step taken yet, frame 0

// The four earlier names of the selectable player ships, each mapped to its
// current sequence when its old short name is gone from the sequence list.
void                        AddLegacyShipNames(CSequenceList* list);
// The standard cursor types bound to their sequences of the list (a missing
// one to the list's first item), and the software mouse cursor to "MouseCursor".
void                        BindStandardCursors(CSequenceList* list);
// The statistics' "Program Launches Since Version Check" one less, never below 0.
void                        CountDownLaunchesSinceVersionCheck();
// The program's folder as "InstallPath" of the game's registry-style key.
void                        UpdateInstallPathRegistryKey();
extern const char           kInstallPathRegistryKey[];
