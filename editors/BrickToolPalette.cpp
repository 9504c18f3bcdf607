#include "editors/BrickToolPalette.h"

#include "editors/LevelEditor.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"

CJBrickToolPalette::CJBrickToolPalette(CBrickLayoutEditorWindow* editor)
    : CJToolPalette(editor, kGripTop), m_pLevelEditor(editor), m_pMenuBar(nullptr), m_pPrevRoundButton(nullptr),
      m_pRoundButton(nullptr), m_pNextRoundButton(nullptr), m_pRoundName(nullptr), m_pBackgroundLabel(nullptr),
      m_pBackgroundChooser(nullptr), m_pSelectedLabel(nullptr), m_pSelectedCount(nullptr), m_pEdPolyBox(nullptr),
      m_pSnapBox(nullptr), m_Snap(true), m_SnapDistance(kSnapDistance), m_pValidationText{nullptr, nullptr},
      m_CheckedButton(-1), m_ReportTimer(1.0f) {}

CJBrickToolPalette::~CJBrickToolPalette() {}

void CJBrickToolPalette::Update(float seconds) { CJToolPalette::Update(seconds); }
bool CJBrickToolPalette::ParentNotify(CJWindow* child, CNotifyMessage message) {
    return CJToolPalette::ParentNotify(child, message);
}
void CJBrickToolPalette::BuildMenuBar() {}
void CJBrickToolPalette::FillStyleSheetPalette() {}
void CJBrickToolPalette::CreateSheetPaletteButtons() {}
int32_t CJBrickToolPalette::GetCurrentStyleSheet() const {
    return m_CheckedButton < 0 ? -1 : int32_t(m_StyleSheets[uint32_t(m_CheckedButton)]);
}
void CJBrickToolPalette::SelectBrickMatching(const CBrickBase*) {}
void CJBrickToolPalette::UpdateValidationReport() {}
void CJBrickToolPalette::SetSelectedCount(uint32_t) {}
void CJBrickToolPalette::HideMenuBar() {}
void CJBrickToolPalette::ShowMenuBar() {}
void CJBrickToolPalette::DoCut() {}
void CJBrickToolPalette::DoCopy() {}
void CJBrickToolPalette::DoPaste() {}
void CJBrickToolPalette::DoDelete() {}
void CJBrickToolPalette::DoOpenLevelProperties() {}
void CJBrickToolPalette::DoOpenPowerupsWindow() {}
void CJBrickToolPalette::DoOpenImageBrowser() {}
void CJBrickToolPalette::DoOpenListBrowser() {}
void CJBrickToolPalette::DoOpenAssetDependencyBrowser() {}

int CompareBrickStyleSheetForPaletteSorting(const unsigned int* a, const unsigned int* b) {
    return *a < *b ? -1 : (*a > *b ? 1 : 0);
}
void OpenPropertiesForBrickStyleSheet(unsigned int) {}
