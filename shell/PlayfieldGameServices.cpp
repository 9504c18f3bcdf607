// The game shell's answers to the playfield: the tutorial pages power-ups
// name, and the scoreboard's highlights. Installed at start-up.

#include "foundation/Platform.h"
#include "playfield/PlayfieldServices.h"
#include "shell/ScoreboardHighlight.h"
#include "shell/Tutorial.h"
#include "shell/TutorialArray.h"

namespace {

class CShellPlayfieldServices : public CPlayfieldGameServices {
public:
    CVirtualArray* GetTutorialList() override                   { return &CTutorialArray::Instance(); }
    void DisplayTutorial(uint32_t index, bool force) override   { CTutorial::Display(index, force); }
    void StartBallSpeedHighlight() override                          { BallSpeed.Start(); }
    void StartExtraLivesHighlight() override                         { ExtraLives.Start(); }
};

CShellPlayfieldServices s_Services;
CKickStart s_Install([] { CPlayfieldGameServices::Install(&s_Services); });

}  // namespace
