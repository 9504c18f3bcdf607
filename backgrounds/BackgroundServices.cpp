// The themes as the bricks see them: the theme list, applying a theme to the
// round in play, and finding the theme a style sheet's folder belongs to.
// Installed at start-up.

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickServices.h"
#include "foundation/Platform.h"
#include "playfield/Playfield.h"

namespace {

class CBackgroundServices : public CBrickBackgroundServices {
public:
    CVirtualArray* GetBackgroundList() override { return &CBackgroundDefinitionList::Instance(); }

    void ApplyBackgroundTheme(uint32_t index, bool artOnly) override {
        if (const CBackgroundDefinition* theme = CBackgroundDefinitionList::Instance().GetObject(index))
            theme->ApplyToPlayfield(artOnly, CBrickGameServices::Get()->GetBackgroundDetailLevel());
    }

    bool GetShowScoreboard(uint32_t index) override {
        const CBackgroundDefinition* theme = CBackgroundDefinitionList::Instance().GetObject(index);
        return !theme || theme->GetShowScoreboard();
    }

    uint32_t FindBackgroundSetForFolder(const CJString& folder) override {
        CBackgroundDefinitionList& list = CBackgroundDefinitionList::Instance();
        for (uint32_t i = 0; i < list.GetNumItems(); ++i) {
            const CBackgroundDefinition* theme = list.GetObject(i);
            if (theme && (theme->GetBrickFolderName().CompareNoCase(folder) == 0 ||
                          theme->GetBackgroundFileName().CompareNoCase(folder) == 0))
                return i;
        }
        return 0;
    }
};

CBackgroundServices s_Services;

bool ResolvePlayfieldArt(const CBackgroundDefinition* background, CPlayfieldBackgroundArt* art) {
    return background->GetPlayfieldArt(art);
}

void InstallBackgroundServices() {
    CBrickBackgroundServices::Install(&s_Services);
    CPlayfield::SetBackgroundArtResolver(ResolvePlayfieldArt);
}

// Rounds reach their themes from the start.
CKickStart s_InstallBackgroundServicesAtStartUp(InstallBackgroundServices);

} // namespace
