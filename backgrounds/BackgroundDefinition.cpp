/*
 * Turns a theme's edited properties into the playfield's art and into ambient sprites for a round.
 * The property tables registered in the two AddProperties methods map each field to an editor or
 * file name; the list entries hold frame or sequence indexes, where 0 means no image. After a
 * theme is read, PostReadCleanUp works out the folder names used to match style sheets to it.
 * GetPlayfieldArt resolves those indexes into the pointers the playfield draws. ApplyToPlayfield
 * installs the theme, then adds clones of its every-level bricks and, at detail level 2 only,
 * clones of each generator's creature.
 */
#include "backgrounds/BackgroundDefinition.h"

#include <cstddef>

#include "backgrounds/BackgroundDefinitionList.h"
#include "backgrounds/SpriteAIBackground.h"
#include "bricks/BrickBase.h"
#include "foundation/VirtualArray.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/FrameList.h"
#include "objects/ArrayProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/PointProperty.h"
#include "playfield/Playfield.h"
#include "sound/MusicMixer.h"

namespace {

const CCodeStringTable LayerCodes[] = {
    {kLayerForegroundSprites, "Foreground Sprites", nullptr},
    {kLayerBackgroundSprites, "Background Sprites", nullptr},
    {2, nullptr, nullptr},
};

// Old theme folders and the brick colours their styles live under now.
const char* const kFolderRenames[][2] = {
    {"Cosmos", "Red"},
    {"Space", "Chrome Blue"},
    {"Tech", "Purple Bricks"},
    {"Water", "Yellow"},
};

// Each bool field is one byte wide, and the flag decides whether the editor may change it. The
// layer markers below use this to show as read-only.
CBoolProperty* NewBool(const char* name, unsigned offset, bool defaultValue, CProperty::CEditableFlag editable) {
    return new CBoolProperty(name, offset, sizeof(bool), nullptr, editable, defaultValue, nullptr);
}

// The field stores a uint32_t index into the given list rather than a pointer. The description is
// optional.
CListProperty* NewImage(const char* name, unsigned offset, CVirtualArray* list, const char* description) {
    CListProperty* property = new CListProperty(name, offset, sizeof(uint32_t), nullptr, list, CProperty::kEditable,
                                                nullptr, nullptr, false);
    if (description)
        property->SetDescription(description);
    return property;
}

} // namespace

// The Layer property of every generator chooses its value from this table.
CCodeTableList LayerTable(LayerCodes);

CBackgroundDefinitionList& CBackgroundDefinitionList::Instance() {
    // Made on the first call, so any code that runs before main can still reach the list.
    static CBackgroundDefinitionList s_List("Background Definition", "Resources");
    return s_List;
}

// ---- Generators --------------------------------------------------------------------

DEFINE_CLASS_INFO(CBackgroundSpriteGenerator, CObject, 1.0f, false)
void CBackgroundSpriteGenerator::AddProperties() {
    typedef CBackgroundSpriteGenerator C;
    // The creature that is cloned once per Count. Set deletes the old one, so the generator owns
    // it.
    AddProperty2(new CPObjectProperty("Type", offsetof(C, m_pType), sizeof(CSpriteAIBackground*), nullptr,
                                      CSpriteAIBackground::SGetClassInfo(), CProperty::kEditable, nullptr, nullptr),
                 __FILE__, __LINE__);
    // The default of 0 spawns nothing.
    AddProperty2(new CUintProperty("Count", offsetof(C, m_Count), sizeof(uint32_t), nullptr, CProperty::kEditable, 0,
                                   nullptr, 0, 0),
                 __FILE__, __LINE__);
    // Values other than the two codes are skipped by ApplyToPlayfield.
    AddProperty2(new CListProperty("Layer", offsetof(C, m_Layer), sizeof(uint32_t), nullptr, &LayerTable,
                                   CProperty::kEditable, "Foreground Sprites", nullptr, false),
                 __FILE__, __LINE__);
}

// Frees the old type before taking ownership of the new one.
void CBackgroundSpriteGenerator::Set(uint32_t count, uint32_t layer, CSpriteAIBackground* type) {
    delete m_pType;
    m_Count = count;
    m_Layer = layer;
    m_pType = type;
}

// ---- Themes ------------------------------------------------------------------------

DEFINE_CLASS_INFO(CBackgroundDefinition, CObject, 1.0f, false)
void CBackgroundDefinition::AddProperties() {
    typedef CBackgroundDefinition C;
    // Shadows are off by default, with a 10,10 offset ready for when they are turned on.
    AddProperty2(NewBool("Draw Shadows", offsetof(C, m_DrawShadows), false, CProperty::kEditable), __FILE__, __LINE__);
    AddProperty2(new CPointPropertyTemplate<int32_t>("Shadow Offset", offsetof(C, m_ShadowOffset), sizeof(CPoint),
                                                     nullptr, CProperty::kEditable, 10, 10, nullptr),
                 __FILE__, __LINE__);
    // The Layers group is registered front to back. The read-only Playfield and sprite markers sit
    // between the images to show where those layers fall in that stack.
    AddProperty2(NewImage("Layers/Foreground Image2", offsetof(C, m_ForegroundImage2), &DefaultFrameList, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(NewImage("Layers/Foreground Image", offsetof(C, m_ForegroundImage), &DefaultFrameList,
                          "This image is infront of everything including the playfield and the ship"),
                 __FILE__, __LINE__);
    AddProperty2(NewBool("Layers/Playfield", offsetof(C, m_PlayfieldMarker), false, CProperty::kReadOnly),
                 __FILE__, __LINE__);
    AddProperty2(NewBool("Layers/Foreground Sprites", offsetof(C, m_ForegroundSpritesMarker), false,
                         CProperty::kReadOnly),
                 __FILE__, __LINE__);
    AddProperty2(NewImage("Layers/Midground Image", offsetof(C, m_MidgroundImage), &DefaultSequenceList,
                          "This image is behind the playfield but in front of the background sprites"),
                 __FILE__, __LINE__);
    AddProperty2(NewBool("Layers/Background Sprites", offsetof(C, m_BackgroundSpritesMarker), false,
                         CProperty::kReadOnly),
                 __FILE__, __LINE__);
    AddProperty2(NewImage("Layers/Background Image", offsetof(C, m_BackgroundImage), &DefaultFrameList,
                          "This image is behind everything including the background sprites"),
                 __FILE__, __LINE__);
    AddProperty2(NewBool("Layers/Show Scoreboard", offsetof(C, m_ShowScoreboard), true, CProperty::kEditable),
                 __FILE__, __LINE__);
    // No default object: the song lists have no "none" item, so a default set of
    // songs would name the music folder's first song three times over.
    CPObjectProperty* music = new CPObjectProperty("Music Tracks", offsetof(C, m_pMusicTracks), sizeof(CMusicMixerData*),
                                                   nullptr, CMusicMixerData::SGetClassInfo(), CProperty::kEditable,
                                                   nullptr, nullptr);
    // The editor gets no delete button for the mixer.
    music->ShowDelete(false);
    AddProperty2(music, __FILE__, __LINE__);
    typedef CList<CBackgroundSpriteGenerator> CGenerators;
    const unsigned generators = offsetof(C, m_SpriteGenerators);
    // The array property reaches into the list through its count, capacity and item offsets, each
    // added to the member's own offset.
    AddProperty2(new CObjectArrayProperty("Sprites/Sprite Generators", unsigned(generators + CGenerators::CountOffset()),
                                          sizeof(uint32_t), nullptr,
                                          unsigned(generators + CGenerators::CapacityOffset()), sizeof(uint32_t),
                                          nullptr, unsigned(generators + CGenerators::ItemsOffset()),
                                          sizeof(CBackgroundSpriteGenerator*), nullptr, generators,
                                          sizeof(CBackgroundSpriteGeneratorList), nullptr, "m_SpriteGenerators", false,
                                          CBackgroundSpriteGenerator::SGetClassInfo(), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
    typedef CArrayPOD<CBrickBase*> CBricks;
    const unsigned bricks = offsetof(C, m_EveryLevelBricks);
    // Each element is edited through the inner object property of a single brick pointer, so every
    // slot can hold any CBrickBase class.
    AddProperty2(new CPropertyArrayProperty("Bricks/Every Level Brick", unsigned(bricks + CBricks::CountOffset()),
                                            sizeof(uint32_t), nullptr, unsigned(bricks + CBricks::CapacityOffset()),
                                            sizeof(uint32_t), nullptr, unsigned(bricks + CBricks::ItemsOffset()),
                                            sizeof(CBrickBase**), nullptr, bricks, sizeof(CBricks), nullptr,
                                            "m_EveryLevelBricks", CBricks::ContainsPOD(),
                                            new CPObjectProperty("Bricks/Every Level Brick", 0, sizeof(CBrickBase*),
                                                                 nullptr, CBrickBase::SGetClassInfo(),
                                                                 CProperty::kEditable, nullptr, nullptr),
                                            CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

CBackgroundDefinition::CBackgroundDefinition() {   // no music until one is read
    // The property table is built before the reset sets this object's fields through it.
    InitProperties();
    ResetThisLevelsProperties(this);
}

// Runs after a theme has been read from its file, once the base class has done its own clean-up.
void CBackgroundDefinition::PostReadCleanUp(CGenericTypedCObjectPointer* owner) {
    CObject::PostReadCleanUp(owner);
    AutoSelectBrickFolderName();
}

// A folder name that was already set is kept, and so is the file name. A theme not in the list
// gets neither name.
void CBackgroundDefinition::AutoSelectBrickFolderName() {
    if (m_BrickFolderName.ContainsSomething())
        return;
    CBackgroundDefinitionList& list = CBackgroundDefinitionList::Instance();
    const int index = list.GetObjectIndexU(this);
    if (index < 0)
        return;
    CJString folder, file, lastFolder;
    // For a theme stored at Themes/Space/Nebula, folder is Themes/Space and file is Nebula. The
    // next split leaves lastFolder as Space.
    CJString::SplitPathName(list.GetJString(uint32_t(index)), &folder, &file);
    CJString::SplitPathName(folder, nullptr, &lastFolder);
    if (lastFolder.ContainsSomething())
        m_BrickFolderName = lastFolder;
    if (file.ContainsSomething())
        m_BackgroundFileName = file;
    // Matching ignores case, and no target is also a source, so at most one rename applies. Space
    // becomes Chrome Blue.
    for (const auto& rename : kFolderRenames)
        if (m_BrickFolderName.CompareNoCase(rename[0]) == 0)
            m_BrickFolderName = rename[1];
}

// A midground of 0 is always static. With the scoreboard hidden it never is. Otherwise it is
// static only when its sequence is missing or has one frame: 1 frame gives true, 8 frames give
// false.
bool CBackgroundDefinition::GetMidGroundSequenceCanBeDirtyRectOptimized() const {
    if (m_MidgroundImage == 0)
        return true;
    if (!m_ShowScoreboard)
        return false;
    const CSequence* sequence = DefaultSequenceList.GetObject(m_MidgroundImage);
    return !sequence || sequence->GetTotalFrames() <= 1;
}

bool CBackgroundDefinition::GetPlayfieldArt(CPlayfieldBackgroundArt* art) const {
    // Index 0 gives a null layer, so the playfield skips that layer.
    art->m_pBackgroundImage = m_BackgroundImage ? DefaultFrameList.GetObject(m_BackgroundImage) : nullptr;
    art->m_pMidground = m_MidgroundImage ? DefaultSequenceList.GetObject(m_MidgroundImage) : nullptr;
    art->m_pForegroundImage = m_ForegroundImage ? DefaultFrameList.GetObject(m_ForegroundImage) : nullptr;
    art->m_pForegroundImage2 = m_ForegroundImage2 ? DefaultFrameList.GetObject(m_ForegroundImage2) : nullptr;
    // Foreground static follows m_ShowScoreboard alone.
    art->m_MidgroundIsStatic = GetMidGroundSequenceCanBeDirtyRectOptimized();
    art->m_ForegroundIsStatic = GetForegroundSequenceCanBeDirtyRectOptimized();
    art->m_DrawShadows = m_DrawShadows;
    art->m_ShadowOffset = m_ShadowOffset;
    art->m_pMusicTracks = m_pMusicTracks;
    // The music and other fields are filled either way. Only the scoreboard flag is returned.
    return m_ShowScoreboard;
}

// Does nothing when no playfield exists.
void CBackgroundDefinition::ApplyToPlayfield(bool artOnly, uint32_t detailLevel) const {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return;
    // The art goes in before the bricks and creatures, so an art-only call still changes how the
    // round looks.
    playfield->SetBackgroundFrame(const_cast<CBackgroundDefinition*>(this));
    if (artOnly)
        return;
    // Each slot gets its own clone, so the template bricks in the theme are never put on the
    // playfield. Empty slots and failed clones are skipped.
    for (uint32_t i = 0; i < m_EveryLevelBricks.GetCount(); ++i) {
        const CBrickBase* brick = m_EveryLevelBricks[i];
        CBrickBase* clone = brick ? TemplateSafeCast<CBrickBase>(brick->CloneObject(__FILE__, __LINE__)) : nullptr;
        if (!clone)
            continue;
        // The sprite is made here and the clone sets itself up on it before it joins the brick
        // list.
        CLayeredSprite* sprite = new CLayeredSprite;
        clone->Initialize(sprite);
        // Every-level bricks wait for the layer whatever the caller asked.
        if (!clone->ShouldBePreSpawnedBeforeBrickLayerStarts())
            sprite->SetVisible(false);
        playfield->GetBrickList()->Add(sprite);
    }
    // Every detail level other than 2 stops after the bricks.
    if (detailLevel != 2)
        return;
    for (const CBackgroundSpriteGenerator& generator : m_SpriteGenerators) {
        const CSpriteAIBackground* type = generator.GetType();
        // Layer 0 fills the front effects list and layer 1 the back one. Any other value gives no
        // list, and that generator is skipped.
        CSpriteList* list = generator.GetLayer() == kLayerForegroundSprites ? playfield->GetFrontEffectsList()
                          : generator.GetLayer() == kLayerBackgroundSprites ? playfield->GetBackEffectsList()
                          : nullptr;
        if (!type || !list)
            continue;
        for (uint32_t i = 0; i < generator.GetCount(); ++i) {
            // Each sprite gets its own clone of the creature, so timers and cached sequences
            // stored on the AI are never shared. A failed clone ends only this generator's loop.
            CSpriteAI* creature = TemplateSafeCast<CSpriteAI>(type->CloneObject(__FILE__, __LINE__));
            if (!creature)
                break;
            CLayeredSprite* sprite = new CLayeredSprite;
            // These sprites are marked not recorded, so a recording does not depend on the detail
            // level that spawned them.
            sprite->m_Flags |= kSpriteNotRecorded;
            sprite->AttachAI(creature);
            list->Add(sprite);
        }
    }
}

// Previews the creatures of the generators on one layer. No sprite is passed, so each type draws
// from its properties alone.
void CBackgroundDefinition::EditorDraw(CFrameInterface* frame, uint32_t layer) const {
    for (const CBackgroundSpriteGenerator& generator : m_SpriteGenerators)
        if (generator.GetType() && generator.GetLayer() == layer)
            generator.GetType()->EditorDraw(nullptr, frame);
}
