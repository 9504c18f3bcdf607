/*
 * Checks CPObjectProperty used as a dynamic property that holds an owned object. SetValue deletes
 * the object it replaces, and DetachValue hands ownership back to the caller. Copy duplicates the
 * held object, and IsSame compares by content. A default class can make the first object, and the
 * text form is the held class's name. Both properties are built once through function-local
 * statics and registered on the CObject root class, so every test shares them while using a fresh
 * owner.
 */
#include "objects/ObjectProperty.h"

#include <gtest/gtest.h>

#include "objects/Object.h"
#include "tests/objects/TestClasses.h"

namespace {

// An owned shape any object may carry, and one that starts as a circle.
CPObjectProperty* HeldShape() {
    static CPObjectProperty* s_Property = [] {
        // No default class is given, so an owner starts with nothing held.
        CPObjectProperty* p = new CPObjectProperty("Test Held Shape", 0, sizeof(CObject*), nullptr,
                                                   CTestShape::SGetClassInfo(), CProperty::kEditable, nullptr, nullptr);
        p->RegisterForUseOn(CObject::SGetClassInfo(), 1);
        return p;
    }();
    return s_Property;
}

CPObjectProperty* DefaultCircle() {
    static CPObjectProperty* s_Property = [] {
        // The default class CTestCircle makes AddWithDefaultValue create a circle.
        CPObjectProperty* p = new CPObjectProperty("Test Default Circle", 0, sizeof(CObject*), nullptr,
                                                   CTestShape::SGetClassInfo(), CProperty::kEditable,
                                                   CTestCircle::SGetClassInfo(), nullptr);
        p->RegisterForUseOn(CObject::SGetClassInfo(), 1);
        return p;
    }();
    return s_Property;
}

TEST(PObjectProperty, AsADynamicPropertyItOwnsWhatItHolds) {
    CPObjectProperty* property = HeldShape();
    CTestSound owner;
    EXPECT_EQ(property->GetValue(&owner), nullptr);
    EXPECT_FALSE(property->IsOn(&owner));
    CTestCircle* circle = new CTestCircle;
    property->SetValue(&owner, circle);
    EXPECT_TRUE(property->IsOn(&owner));
    EXPECT_EQ(property->GetValue(&owner), circle);
    // Setting the pointer already held keeps the object rather than deleting it.
    property->SetValue(&owner, circle);               // the same object again stays alive
    EXPECT_EQ(property->GetValue(&owner), circle);
    property->SetValue(&owner, new CTestRing);        // the circle is deleted
    CObject* ring = property->DetachValue(&owner);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetClassInfo(), CTestRing::SGetClassInfo());
    EXPECT_EQ(property->GetValue(&owner), nullptr);   // the caller owns the ring now
    EXPECT_TRUE(property->IsOn(&owner));              // the value stays, holding nothing
    delete ring;
}

TEST(PObjectProperty, CopiesAreDeepAndCompareByContent) {
    CPObjectProperty* property = HeldShape();
    CTestSound a, b;
    CTestCircle* circle = new CTestCircle;
    circle->m_Radius = 42;
    property->SetValue(&a, circle);
    // The copy holds its own new circle with the same radius. Changing one side's radius then
    // makes IsSame false.
    b.Copy(&a);
    CObject* copied = property->GetValue(&b);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, circle);
    EXPECT_EQ(static_cast<CTestCircle*>(copied)->m_Radius, 42);
    EXPECT_TRUE(a.IsSame(&b));
    static_cast<CTestCircle*>(copied)->m_Radius = 43;
    EXPECT_FALSE(a.IsSame(&b));
    // One owner holding a circle and the other holding nothing also compare as different.
    property->SetValue(&b, nullptr);
    EXPECT_FALSE(a.IsSame(&b));
}

TEST(PObjectProperty, DefaultsAndTextNameTheClass) {
    CPObjectProperty* property = DefaultCircle();
    CTestSound owner;
    CInstanceData* data = owner.AddWithDefaultValue(property);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(property->GetValue(&owner), nullptr);
    EXPECT_EQ(property->GetValue(&owner)->GetClassInfo(), CTestCircle::SGetClassInfo());
    EXPECT_FALSE(property->GetHasDefaultValue(data));
    CJString text;
    property->GetValueAsAscii(data, text);
    EXPECT_STREQ(text.GetCharPtr(), "CTestCircle");
    // A class name in the text replaces the held object with a new object of that class.
    property->SetValueFromAscii(data, "CTestRing", nullptr);
    EXPECT_EQ(property->GetValue(&owner)->GetClassInfo(), CTestRing::SGetClassInfo());
    property->SetValueFromAscii(data, "", nullptr);                 // nothing after "=": nothing held
    EXPECT_EQ(property->GetValue(&owner), nullptr);
    property->GetValueAsAscii(data, text);
    EXPECT_STREQ(text.GetCharPtr(), "");
    EXPECT_TRUE(HeldShape()->CanBeUsedByDynamicProperties());
}

} // namespace
