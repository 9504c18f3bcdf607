/*
 * Registers the properties every brick style shares and offers helpers that derived style classes
 * use to set and restore their own polygon defaults. Converting a legacy brick definition copies
 * its primary sequence, break particle kinds and collision polygon, and sets a fixed grid
 * rectangle. After a style is read, one that has no background set takes one from the name of the
 * folder its file lies in, found through the style list. The editor button image is frame 0 of the
 * style's button sequence.
 */
#include "bricks/BrickStyleSheet.h"

#include <cstddef>

#include "bricks/BrickInfo.h"
#include "bricks/BrickServices.h"
#include "bricks/BrickStyleSheetArray.h"
#include "framework/GeometryProperty.h"
#include "framework/Sequence.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/StringProperty.h"

// Corners run in order from (-halfWidth, -halfHeight) around the box, so halfWidth 20 and
// halfHeight 12 give a 40 by 24 rectangle centred on the origin; each call allocates a new polygon
// with new.
CPolygon2D* NewRectanglePolygon(float halfWidth, float halfHeight) {
    const CFPoint corners[4] = {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight},
                                {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    return new CPolygon2D(4, corners);
}

namespace {

const char kCollisionPoly[] = "Collision Poly";
const char kGridPolygon[] = "Grid Polygon";

CPolygon2D* Rectangle(float halfWidth, float halfHeight) { return NewRectanglePolygon(halfWidth, halfHeight); }

// The polygon properties keep their defaults for the whole run.
CPolygon2D* DefaultCollisionPoly() { static CPolygon2D* s_pPoly = Rectangle(19.75f, 11.0f); return s_pPoly; }
// Each function-local static is built on the first call, so every later call returns the same
// polygon; the collision box (39.5 by 22) sits half a unit inside the grid box (40 by 24) on each
// side horizontally and one unit inside vertically.
CPolygon2D* DefaultGridPolygon()   { static CPolygon2D* s_pPoly = Rectangle(20.0f, 12.0f); return s_pPoly; }

} // namespace

// The kinds' list belongs to its array property: it is copied through the property.
void CopyBreakParticleTypes(CBrickStyleSheet* style, const CBrickInfo* info) {
    // This must match the name AddProperties registers for the particle kinds, or the lookups
    // below find nothing.
    static const char kName[] = "Particles/Break Particle Types";
    // Each object's own class info is searched, so a class that lacks the property is skipped
    // rather than written through a wrong offset.
    const CProperty* to = style->GetClassInfo()->FindProperty(kName);
    const CProperty* from = info->GetClassInfo()->FindProperty(kName);
    if (to && from)
        to->Copy(InstanceDataOf(style), InstanceDataOf(info), from);
}

// The casts depend on these names being registered as CPolygon2DProperty, as the base
// AddProperties does; a null polygon leaves that property's inherited default untouched.
void SetOutlineDefaults(CClassInfo* classInfo, CPolygon2D* collision, CPolygon2D* grid) {
    if (collision)
        static_cast<CPolygon2DProperty*>(classInfo->FindProperty(kCollisionPoly))->SetDefault(collision);
    if (grid)
        static_cast<CPolygon2DProperty*>(classInfo->FindProperty(kGridPolygon))->SetDefault(grid);
}

// Defaults come from the style's own class info, so a class that set its own through
// SetOutlineDefaults gets those rather than the base rectangles.
void ResetOutlinesToDefaults(CBrickStyleSheet* style) {
    const CClassInfo* classInfo = style->GetClassInfo();
    classInfo->FindProperty(kCollisionPoly)->ResetToDefault(InstanceDataOf(style));
    classInfo->FindProperty(kGridPolygon)->ResetToDefault(InstanceDataOf(style));
}

DEFINE_CLASS_INFO(CBrickStyleSheet, CObject, 1.0f, true)
void CBrickStyleSheet::AddProperties() {
    AddProperty2(new CJStringProperty("Name", offsetof(CBrickStyleSheet, m_Name), sizeof(CLocalizedStringProperty),
                                      static_cast<CLocalizedStringProperty*>(nullptr), CProperty::kEditable, "",
                                      nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CJStringProperty("Description", offsetof(CBrickStyleSheet, m_Description),
                                      sizeof(CLocalizedStringProperty), static_cast<CLocalizedStringProperty*>(nullptr),
                                      CProperty::kEditable, "", nullptr),
                 __FILE__, __LINE__);
    // An index into DefaultSequenceList; 0 means no button, and GetEditorButtonImage then returns
    // null.
    AddProperty2(new CListProperty("Editor Button Sequence", offsetof(CBrickStyleSheet, m_EditorButtonSequence),
                                   sizeof(uint32_t), nullptr, &DefaultSequenceList, CProperty::kEditable, nullptr,
                                   nullptr, false),
                 __FILE__, __LINE__);
    // New styles score 1 point until a file says otherwise.
    AddProperty2(new CIntProperty("Score", "Points", offsetof(CBrickStyleSheet, m_Score), sizeof(int), nullptr,
                                  CProperty::kEditable, 1, nullptr, 0, 0),
                 __FILE__, __LINE__);
    AddProperty2(new CBrickServiceListProperty("Hit Tutorial", offsetof(CBrickStyleSheet, m_HitTutorial),
                                               &CBrickServiceListProperty::TutorialList, CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
    // Styles without a tutorial leave the field out of their ascii file.
    GetLastProperty()->SetOmmitFromAsciiFileIfDefaultValue(true);
    AddProperty2(new CBrickServiceListProperty("Destroyed Tutorial", offsetof(CBrickStyleSheet, m_DestroyedTutorial),
                                               &CBrickServiceListProperty::TutorialList, CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
    GetLastProperty()->SetOmmitFromAsciiFileIfDefaultValue(true);
    AddProperty2(NewParticleTypesProperty("Particles/Break Particle Types",
                                          offsetof(CBrickStyleSheet, m_BreakParticleTypes), "m_BreakParticleTypes"),
                 __FILE__, __LINE__);
    // Both outlines are not editable and start from the shared static rectangles.
    AddProperty2(new CPolygon2DProperty(kCollisionPoly, offsetof(CBrickStyleSheet, m_CollisionPoly),
                                        sizeof(CPolygon2D), nullptr, CProperty::kNotEditable, DefaultCollisionPoly(),
                                        nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CPolygon2DProperty(kGridPolygon, offsetof(CBrickStyleSheet, m_GridPolygon), sizeof(CPolygon2D),
                                        nullptr, CProperty::kNotEditable, DefaultGridPolygon(), nullptr),
                 __FILE__, __LINE__);
}

// The grid is always set to 32 by 18 whatever the definition holds. The base class claims no
// legacy type and returns false, so only a subclass that recognises the brick type answers true
// after calling this.
bool CBrickStyleSheet::ConvertFromBrickInfo(const CBrickInfo* info) {
    m_EditorButtonSequence = info->GetPrimarySequence();
    CopyBreakParticleTypes(this, info);
    m_CollisionPoly = info->GetCollisionPolygon();
    const CFPoint grid[4] = {{-16.0f, -9.0f}, {16.0f, -9.0f}, {16.0f, 9.0f}, {-16.0f, 9.0f}};
    m_GridPolygon = CPolygon2D(4, grid);
    return false;
}

// The base clean-up runs first; the background lookup then needs the style's place in the list.
void CBrickStyleSheet::PostReadCleanUp(CGenericTypedCObjectPointer* owner) {
    CObject::PostReadCleanUp(owner);
    AutoSelectBackgroundSetBasedOnFolder();
}

// A nonzero set, whether read from file or found before, is kept. If no set is found the value
// stays 0 and the next call searches again.
void CBrickStyleSheet::AutoSelectBackgroundSetBasedOnFolder() {
    if (m_BackgroundSet != 0)
        return;
    CBrickStyleSheetArray& list = CBrickStyleSheetArray::Instance();
    const int index = list.GetObjectIndexU(this);
    // A style that is not an item of the list has no file path to take a folder from.
    if (index < 0)
        return;
    CJString folder, folderName;
    // The first split keeps the directory part of the item path and the second keeps that
    // directory's own name, so "A/Cave/Rock" gives "Cave"; an item with no folder leaves the name
    // empty.
    CJString::SplitPathName(list.GetJString(uint32_t(index)), &folder, nullptr);
    CJString::SplitPathName(folder, nullptr, &folderName);
    if (folderName.IsEmpty())
        return;
    m_BackgroundSet = CBrickBackgroundServices::Get()->FindBackgroundSetForFolder(folderName);
}

CFrame* CBrickStyleSheet::GetEditorButtonImage() const {
    // Index 0 means no button; a sequence that cannot be found also gives null.
    if (m_EditorButtonSequence == 0)
        return nullptr;
    CSequence* sequence = DefaultSequenceList.GetObject(m_EditorButtonSequence);
    return sequence ? sequence->GetpFrame(0) : nullptr;
}
