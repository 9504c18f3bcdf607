/*
 * Holds the playfield's hooks into the layers above it: one installed pointer for each services
 * class, the power-up text spawner, and proxy lists for the style sheets and tutorials. Each
 * services pointer starts at a quiet default whose methods answer empty, and Install swaps it. The
 * proxy lists ask the installed services on every call, so they follow whatever is installed at
 * that moment.
 */
#include "playfield/PlayfieldServices.h"

#include "foundation/InstalledServices.h"
#include "foundation/JString.h"
#include "foundation/VirtualArray.h"

namespace {
// The quiet defaults are the base classes themselves; each Install below also passes them to
// InstallServices as the fallback.
CPlayfieldBrickServices s_QuietBrickServices;
CPlayfieldGameServices  s_QuietGameServices;
CPlayfieldEditorServices s_QuietEditorServices;
// Null until installed; SpawnPowerUpText then does nothing.
CPowerUpTextSpawner     s_pPowerUpTextSpawner = nullptr;

// A list of a higher layer seen from here: whatever the getter answers now.
class CListOfHigherLayer : public CSimpleVirtualArray {
public:
    typedef CVirtualArray*  (*CGetter)();
    explicit CListOfHigherLayer(CGetter getter) : m_pGetter(getter) {}

    // When the getter answers null, the list acts as empty: null strings, an empty CJString, 0
    // items and -1 from both Finds.
    const char* GetString(uint32_t i) const override    { CVirtualArray* l = m_pGetter(); return l ? l->GetString(i) : nullptr; }
    CJString GetJString(uint32_t i) const override      { CVirtualArray* l = m_pGetter(); return l ? l->GetJString(i) : CJString(); }
    uint32_t GetNumItems() const override               { CVirtualArray* l = m_pGetter(); return l ? l->GetNumItems() : 0; }
    int Find(const char* name, uint32_t hint) const override {
        CVirtualArray* l = m_pGetter();
        return l ? l->Find(name, hint) : -1;
    }
    int Find(const CJString& name, uint32_t hint) const override {
        CVirtualArray* l = m_pGetter();
        return l ? l->Find(name, hint) : -1;
    }

private:
    CGetter m_pGetter;
};
}

// These start at the quiet defaults, so Get never answers null before any Install.
CPlayfieldBrickServices* CPlayfieldBrickServices::s_pInstalled = &s_QuietBrickServices;
CPlayfieldGameServices*  CPlayfieldGameServices::s_pInstalled = &s_QuietGameServices;
CPlayfieldEditorServices* CPlayfieldEditorServices::s_pInstalled = &s_QuietEditorServices;

CPlayfieldBrickServices* CPlayfieldBrickServices::Install(CPlayfieldBrickServices* services) {
    return InstallServices(s_pInstalled, services, &s_QuietBrickServices);
}

CPlayfieldGameServices* CPlayfieldGameServices::Install(CPlayfieldGameServices* services) {
    return InstallServices(s_pInstalled, services, &s_QuietGameServices);
}

CPlayfieldEditorServices* CPlayfieldEditorServices::Install(CPlayfieldEditorServices* services) {
    return InstallServices(s_pInstalled, services, &s_QuietEditorServices);
}

// m_Stats() zero-fills every figure.
CPlayfieldGameServices::CPlayfieldGameServices() : m_Stats(), m_SecondsPlayed(0.0f) {}

void CPlayfieldGameServices::BeginNewGame() {
    for (int64_t& stat : m_Stats)
        stat = 0;
    m_SecondsPlayed = 0.0f;
}

void CPlayfieldGameServices::GetCareerFigures(CCareerFigures* figures) {
    *figures = CCareerFigures{0, 0, 0, 0.0f, 0, 0.0f};
}

// Returns the previous spawner so the caller can put it back.
CPowerUpTextSpawner InstallPowerUpTextSpawner(CPowerUpTextSpawner spawner) {
    CPowerUpTextSpawner previous = s_pPowerUpTextSpawner;
    s_pPowerUpTextSpawner = spawner;
    return previous;
}

void SpawnPowerUpText(const CFPoint& position, const CJString& text) {
    if (s_pPowerUpTextSpawner)
        s_pPowerUpTextSpawner(position, text);
}

CVirtualArray* StyleSheetListOfBricks() {
    // Built once, on the first call; the captureless lambda converts to the CGetter function
    // pointer.
    static CListOfHigherLayer s_List([]() { return CPlayfieldBrickServices::Get()->GetStyleSheetList(); });
    return &s_List;
}

CVirtualArray* TutorialListOfGame() {
    static CListOfHigherLayer s_List([]() { return CPlayfieldGameServices::Get()->GetTutorialList(); });
    return &s_List;
}
