#include "framework/GameBase.h"

#include "drawing/ScreenFrame.h"
#include "foundation/EngineNotices.h"
#include "foundation/JString.h"
#include "foundation/Platform.h"

CGameBase* pTheGame = nullptr;

namespace {

// The lower layers' notices reach the game object, once there is one.
class CGameNotices : public CEngineNotices {
public:
    void ChangedResolution() override {
        if (pTheGame)
            pTheGame->ChangedResolution();
    }
    void LeaveFullScreen() override {
        if (CScreenFrame::IsInitialized() && CScreenFrame::Instance()->GetFullScreen()) {
            CScreenFrame::Instance()->SetFullScreen(false);
            ChangedResolution();
        }
    }
    void ShowWarningMessage(const char* text) override { GlobalShowWarningMessage(text); }
};

// Never destroyed: notices may still come while static objects go away.
void InstallGameNotices() { SetEngineNotices(new CGameNotices); }

CKickStart InstallGameNoticesAtStartUp(InstallGameNotices);

} // namespace

CGameBase::CGameBase() { pTheGame = this; }

CGameBase::~CGameBase() {
    if (pTheGame == this)
        pTheGame = nullptr;
}

void CGameBase::ChangedResolution() {}

void CGameBase::ShowWarningMessage(const char* text) { ShowWarningMessage(CJString(text)); }

void CGameBase::ShowWarningMessage(const CJString&) {}

void GlobalShowWarningMessage(const char* text) {
    if (pTheGame)
        pTheGame->ShowWarningMessage(text);
    else
        ShowSystemMessage("Warning", text);
}
