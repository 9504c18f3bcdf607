/*
 * Registers reflection data for the test classes in TestClasses.h and adds their properties. Each
 * AddProperties adds counting int properties at the members' offsets, with a default for each.
 * Only CTestAbstractTool passes true as the last DEFINE_CLASS_INFO argument.
 */
#include "TestClasses.h"

DEFINE_CLASS_INFO(CTestShape, CObject, 1.0f, false)
void CTestShape::AddProperties() {
    AddProperty2(new CTestCountingProperty("Look/Colour", offsetof(CTestShape, m_Colour), 7), __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CTestCircle, CTestShape, 2.0f, false)
void CTestCircle::AddProperties() {
    AddProperty2(new CTestCountingProperty("Radius", offsetof(CTestCircle, m_Radius), 10), __FILE__, __LINE__);
    AddProperty2(new CTestCountingProperty("Segments", offsetof(CTestCircle, m_Segments), 32, CProperty::kNotEditable),
                 __FILE__, __LINE__);
    // GetLastProperty is the property added just before, so the legacy name goes to Segments and
    // not to Radius.
    GetLastProperty()->SetLegacyName("Sides");
}

DEFINE_CLASS_INFO(CTestRing, CTestCircle, 0.0f, false)
void CTestRing::AddProperties() {
    AddProperty2(new CTestCountingProperty("Hole", offsetof(CTestRing, m_Hole), 3), __FILE__, __LINE__);
    // Gives the class itself a legacy name, where the call above gave one to a property.
    SetClassLegacyName("CTestDonut");
}

DEFINE_CLASS_INFO(CTestSound, CObject, 1.0f, false)
void CTestSound::AddProperties() {
    AddProperty2(new CTestCountingProperty("Volume", offsetof(CTestSound, m_Volume), 5), __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CTestAbstractTool, CObject, 1.0f, true)
void CTestAbstractTool::AddProperties() {}
