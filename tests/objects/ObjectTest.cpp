/*
 * Tests the base object class through small test classes: defaults and reset, per-level property
 * set-up and freeing, Copy between related and unrelated classes, IsSame, cloning, descriptions,
 * text access by property name, registry-checked casts and pointer holders, tree search callbacks,
 * dynamic properties and the read-notification hook. CTestCountingProperty records each init and
 * free by name in shared maps, so tests clear those maps before measuring. Shine and Weight build
 * their dynamic properties lazily on first call and register them for use on every CObject, so a
 * test must call them before it relies on that registration.
 */
#include "objects/Object.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestClasses.h"
#include "objects/DynamicProperty.h"

namespace {

// Writes the four ring fields directly, bypassing the property system, so a test starts from known
// values that differ from every default.
void SetValues(CTestRing& ring, int32_t colour, int32_t radius, int32_t segments, int32_t hole) {
    ring.m_Colour = colour;
    ring.m_Radius = radius;
    ring.m_Segments = segments;
    ring.m_Hole = hole;
}

// Two dynamic properties that any object may carry.
CProperty* Shine() {
    // The static lambda runs once per process, so the property and its registration live for the
    // whole run. Shine registers through a static auto-register object that also carries a
    // description. Weight calls RegisterForUseOn directly, so both registration paths are covered.
    static CProperty* s_Shine = [] {
        CProperty* p = new CTestCountingProperty("Test Object Shine", 0, 40);
        static CAutoRegisterDynamicProperty s_Register(p, CObject::SGetClassInfo(), 0, "How much it shines");
        return p;
    }();
    return s_Shine;
}

CProperty* Weight() {
    static CProperty* s_Weight = [] {
        CProperty* p = new CTestCountingProperty("Test Object Weight", 0, 2);
        p->RegisterForUseOn(CObject::SGetClassInfo(), 0);
        return p;
    }();
    return s_Weight;
}

// The values come from InitProperties in the constructor, not from member initialisers. The five
// properties are the ring's four plus the inherited "Dynamic Properties". With no dynamic manager,
// the memory size is just the object itself.
TEST(Object, NewObjectsHoldEveryDefaultWhateverTheirMemberInitialisersSay) {
    CTestRing ring;
    EXPECT_EQ(ring.m_Colour, 7);
    EXPECT_EQ(ring.m_Radius, 10);
    EXPECT_EQ(ring.m_Segments, 32);
    EXPECT_EQ(ring.m_Hole, 3);
    EXPECT_EQ(ring.GetDynamicPropertyManager(), nullptr);
    EXPECT_TRUE(ring.GetAllPropertiesHaveDefaultValue());
    ring.m_Hole = 4;
    EXPECT_FALSE(ring.GetAllPropertiesHaveDefaultValue());
    ring.ResetToDefault();
    EXPECT_EQ(ring.m_Hole, 3);
    EXPECT_EQ(ring.GetNumProperties(), 5u);
    EXPECT_EQ(ring.GetNumEditableProperties(), 3u);      // "Segments" and "Dynamic Properties" are not
    EXPECT_EQ(ring.GetMemorySize(), sizeof(CTestRing));
}

// The ring is made by class name through the registry, so construction goes through every class
// level. Each counting property must see exactly one init on creation and exactly one free on
// delete, never once per level.
TEST(Object, EachLevelInitialisesAndFreesItsOwnPropertiesExactlyOnce) {
    CTestCountingProperty::Inits().clear();
    CTestCountingProperty::Frees().clear();
    CObject* ring = GetClassInfoList().New("CTestRing", __FILE__, __LINE__);
    for (const char* name : {"Colour", "Radius", "Segments", "Hole"}) {
        EXPECT_EQ(CTestCountingProperty::Inits()[name], 1) << name;
        EXPECT_EQ(CTestCountingProperty::Frees()[name], 0) << name;
    }
    delete ring;
    for (const char* name : {"Colour", "Radius", "Segments", "Hole"}) {
        EXPECT_EQ(CTestCountingProperty::Inits()[name], 1) << name;
        EXPECT_EQ(CTestCountingProperty::Frees()[name], 1) << name;
    }
}

// Trace: base into derived takes colour 21 and resets radius, segments and hole to their defaults
// 10, 32 and 3. Circle into ring takes radius 99 and resets the ring-only hole to 3. An unrelated
// source leaves shape's colour at 21. Copying onto itself keeps hole at 14.
TEST(Object, CopyBetweenBaseAndDerivedCopiesTheCommonPartAndResetsTheRest) {
    CTestRing ring;
    SetValues(ring, 1, 2, 3, 4);
    CTestShape shape;
    shape.Copy(&ring);                                  // derived into base
    EXPECT_EQ(shape.m_Colour, 1);

    CTestRing other;
    SetValues(other, 11, 12, 13, 14);
    shape.m_Colour = 21;
    other.Copy(&shape);                                 // base into derived
    EXPECT_EQ(other.m_Colour, 21);
    EXPECT_EQ(other.m_Radius, 10);
    EXPECT_EQ(other.m_Segments, 32);
    EXPECT_EQ(other.m_Hole, 3);

    CTestCircle circle;
    circle.m_Radius = 99;
    SetValues(other, 11, 12, 13, 14);
    other.Copy(&circle);                                // a middle level into the most derived
    EXPECT_EQ(other.m_Radius, 99);
    EXPECT_EQ(other.m_Hole, 3);

    CTestSound sound;
    sound.m_Volume = 77;
    shape.Copy(&sound);                                 // unrelated: nothing
    EXPECT_EQ(shape.m_Colour, 21);
    SetValues(other, 11, 12, 13, 14);
    other.Copy(&other);                                 // onto itself: nothing
    EXPECT_EQ(other.m_Hole, 14);
}

// A circle and a ring with equal shared values still differ, because IsSame compares classes
// first. A null argument gives false. NewObject makes a default object of the same class, so it
// matches a fresh ring.
TEST(Object, IsSameNeedsTheSameClassAndEqualValues) {
    CTestCircle circle;
    CTestRing ring;
    EXPECT_FALSE(circle.IsSame(&ring));                 // all shared values equal, other class
    CTestRing other;
    EXPECT_TRUE(ring.IsSame(&other));
    other.m_Hole = 0;
    EXPECT_FALSE(ring.IsSame(&other));
    EXPECT_FALSE(ring.IsSame(nullptr));

    CObject* clone = other.CloneObject(__FILE__, __LINE__);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetClassInfo(), CTestRing::SGetClassInfo());
    EXPECT_TRUE(clone->IsSame(&other));
    CObject* fresh = other.NewObject(__FILE__, __LINE__);
    EXPECT_TRUE(fresh->IsSame(&ring));
    delete fresh;
    delete clone;
}

// "CTestRing" gives the friendly name "Test Ring". After it come colour 5 and radius 6, each
// followed by a space. Segments is not editable, so 7 is skipped. The second argument removes that
// word from the name. A class with no editable values gives only its name and a trailing space.
TEST(Object, DescriptionIsTheFriendlyNameAndTheFirstTwoEditableValues) {
    CTestRing ring;
    SetValues(ring, 5, 6, 7, 8);
    CJString text;
    ring.GetDescription(text);
    EXPECT_STREQ(text.GetCharPtr(), "Test Ring 5 6 ");
    ring.GetDescription(text, "Ring");
    EXPECT_STREQ(text.GetCharPtr(), "Test 5 6 ");
    CClassThatCanNotBeConstructedOrDerivedFrom nothing;
    nothing.GetDescription(text);
    EXPECT_STREQ(text.GetCharPtr(), "Class That Can Not Be Constructed Or Derived From ");
}

// Names are matched without regard to case. The legacy name "Sides" reaches Segments, and an
// unknown name changes nothing. Passing true to GetPropertyAsAscii appends to the text already
// there ("r=" then "42"); the default replaces it.
TEST(Object, PropertiesAreReachedByNameAsText) {
    CTestRing ring;
    ring.SetPropertyFromAscii("RADIUS", "42", nullptr);
    ring.SetPropertyFromAscii("Sides", "6", nullptr);   // a legacy name
    ring.SetPropertyFromAscii("Unknown", "1", nullptr); // nothing
    EXPECT_EQ(ring.m_Radius, 42);
    EXPECT_EQ(ring.m_Segments, 6);
    CJString text("r=");
    ring.GetPropertyAsAscii(CTestRing::SGetClassInfo()->FindProperty("Radius"), text, true);
    EXPECT_STREQ(text.GetCharPtr(), "r=42");
    ring.GetPropertyAsAscii(CTestRing::SGetClassInfo()->FindProperty("Hole"), text);
    EXPECT_STREQ(text.GetCharPtr(), "3");
}

// Casts are checked through the class registry. A ring is a shape, so the same pointer comes back.
// A shape is not a circle, so the cast gives null. Null gives null. The const overload works the
// same way, and no object can be of the non-constructible class.
TEST(Object, SafeCastsGoThroughTheClassRegistry) {
    CTestRing ring;
    CTestShape shape;
    CObject* asRing = &ring;
    CObject* asShape = &shape;
    const CObject* constRing = &ring;
    EXPECT_EQ(TemplateSafeCast<CTestShape>(asRing), &ring);
    EXPECT_EQ(TemplateSafeCast<CTestCircle>(asShape), nullptr);
    EXPECT_EQ(TemplateSafeCast<CTestShape>(static_cast<CObject*>(nullptr)), nullptr);
    EXPECT_EQ(TemplateSafeCast<CTestCircle>(constRing), &ring);
    EXPECT_EQ(TemplateSafeCast<CClassThatCanNotBeConstructedOrDerivedFrom>(asRing), nullptr);
    EXPECT_EQ(TemplateSafeCastNoFail<CTestRing>(asRing), &ring);

    // SetValue with an object outside the holder's class clears the slot to null instead of
    // keeping the old value.
    CTestCircle* circleSlot = &ring;
    CTypedCObjectPointer<CTestCircle> typed(circleSlot);
    typed.SetValue(&shape);
    EXPECT_EQ(circleSlot, nullptr);
    typed.SetValue(&ring);
    EXPECT_EQ(typed.GetValue(), &ring);
    EXPECT_EQ(typed.GetBaseClassInfo(), CTestCircle::SGetClassInfo());

    CObject* slot = nullptr;
    // The untyped holder checks against the class passed in. A ring is accepted as a shape; a
    // sound is refused and the slot is cleared.
    CUntypedCObjectPointer untyped(slot, CTestShape::SGetClassInfo());
    untyped.SetValue(&ring);
    EXPECT_EQ(slot, &ring);
    CTestSound sound;
    untyped.SetValue(&sound);
    EXPECT_EQ(untyped.GetValue(), nullptr);

    CClassThatCanNotBeConstructedOrDerivedFrom* none = nullptr;
    CTypedCObjectPointer<CClassThatCanNotBeConstructedOrDerivedFrom> acceptsNothing(none);
    acceptsNothing.SetValue(&ring);
    EXPECT_EQ(none, nullptr);
}

// A ring has no nested object properties, so the search calls back exactly once, with the ring
// itself. The callback's current parent is restored to what it was before the search.
TEST(Object, TreeSearchVisitsTheObjectAndRestoresTheParent) {
    struct CRecorder {
        std::vector<CObject*> seen;
        void Saw(CObject* object) { seen.push_back(object); }
    } recorder;
    CPropertyTreeSearchCallBackObjectFunction<CRecorder> callback(&recorder, &CRecorder::Saw);
    CTestRing ring;
    CTestShape outer;
    callback.SetCurrentParent(&outer);
    ring.SearchPropertyTree(&callback);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0], &ring);
    EXPECT_EQ(callback.GetCurrentParent(), &outer);

    // Only visited objects of the given class are called, with the parameter.
    CPropertyTreeSearchCallFoundObjectFunctionParam<CTestShape, int> grow(&CTestShape::Grow, 5);
    CTestSound sound;
    grow.ProcessObject(&ring);
    grow.ProcessObject(&sound);
    EXPECT_EQ(ring.m_Colour, 12);
    EXPECT_EQ(sound.m_Volume, 5);
}

TEST(Object, DynamicValuesAreAddedFoundCopiedComparedAndFreed) {
    CProperty* shine = Shine();
    CProperty* weight = Weight();
    EXPECT_STREQ(shine->GetDescription().GetCharPtr(), "How much it shines");
    EXPECT_TRUE(shine->IsRegisteredForUseOn(CTestRing::SGetClassInfo()));

    // Cleared here so that only values made inside the block below are counted.
    CTestCountingProperty::Frees().clear();
    {
        CTestRing ring;
        EXPECT_FALSE(ring.HasA(shine));
        // Remove fails before any dynamic value exists. The first AddWithDefaultValue returns a
        // block holding Shine's default 40. A second add of the same property returns null.
        // FindOrAdd returns the existing block.
        EXPECT_FALSE(ring.Remove(shine));               // no manager yet
        CInstanceData* value = ring.AddWithDefaultValue(shine);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*reinterpret_cast<int32_t*>(value), 40);
        EXPECT_EQ(ring.AddWithDefaultValue(shine), nullptr);    // carried already
        EXPECT_EQ(ring.FindOrAddDynamicPropertyWithUninitializedValue(shine), value);
        EXPECT_TRUE(shine->IsOn(&ring));
        // Carrying any dynamic value counts as not default, even when that value equals its own
        // default.
        EXPECT_FALSE(ring.GetAllPropertiesHaveDefaultValue());
        *reinterpret_cast<int32_t*>(ring.AddWithUninitializedValue(weight)) = 9;

        CTestRing copy;
        copy.Copy(&ring);
        ASSERT_NE(copy.FindDynamicProperty(weight), nullptr);
        // The copy holds its own value block with the same number, 9, and compares equal to the
        // source.
        EXPECT_NE(copy.FindDynamicProperty(weight), ring.FindDynamicProperty(weight));   // its own block
        EXPECT_EQ(*reinterpret_cast<int32_t*>(copy.FindDynamicProperty(weight)), 9);
        EXPECT_TRUE(copy.IsSame(&ring));

        CTestRing reordered;                            // the same values, added the other way round
        *reinterpret_cast<int32_t*>(reordered.AddWithDefaultValue(weight)) = 9;
        reordered.AddWithDefaultValue(shine);
        // The values are equal but were added in the other order, and IsSame then reports a
        // difference, so the order of dynamic values matters in the comparison.
        EXPECT_FALSE(reordered.IsSame(&ring));

        CJString text;
        copy.GetPropertyAsAscii(CObject::SGetClassInfo()->GetProperty(0), text);
        EXPECT_STREQ(text.GetCharPtr(), "2");
        // A value can be removed by its block or through the property. Afterwards the empty
        // manager still exists, but it counts as all default. ResetToDefault drops the manager
        // entirely.
        EXPECT_TRUE(copy.Remove(copy.FindDynamicProperty(shine)));
        EXPECT_FALSE(copy.HasA(shine));
        EXPECT_TRUE(weight->RemoveFrom(&copy));
        EXPECT_TRUE(copy.GetAllPropertiesHaveDefaultValue());  // an empty manager counts as none
        copy.ResetToDefault();
        EXPECT_EQ(copy.GetDynamicPropertyManager(), nullptr);
    }
    // Each value once: on ring, on reordered, and removed from copy.
    EXPECT_EQ(CTestCountingProperty::Frees()["Test Object Shine"], 3);
    EXPECT_EQ(CTestCountingProperty::Frees()["Test Object Weight"], 3);
}

TEST(Object, ReadNotificationCallsTheInstalledFunction) {
    // The counter is static because the callback is a captureless lambda turned into a plain
    // function pointer. The test also expects that no callback is installed when it starts.
    static int s_Calls = 0;
    EXPECT_FALSE(CObject::IsNotifyReadObjectCallbackInstalled());
    CObject::SetNotifyReadObjectCallback([] { ++s_Calls; });
    EXPECT_TRUE(CObject::IsNotifyReadObjectCallbackInstalled());
    CObject::NotifyReadObject();
    // After uninstalling, NotifyReadObject does nothing, so the count stays at 1.
    CObject::SetNotifyReadObjectCallback(nullptr);
    CObject::NotifyReadObject();
    EXPECT_EQ(s_Calls, 1);
}

}  // namespace
