#pragma once
// Small reflected classes the object-file harnesses read and the seed writer
// writes: a node with a value of every common kind and a reference, and a
// group that holds nodes as children, so one file carries several objects that
// refer to each other. The class definitions live here; include this header in
// exactly one file of a program.

#include <cstddef>
#include <cstdint>

#include "foundation/JString.h"
#include "objects/ClassInfo.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/Object.h"
#include "objects/ObjectReference.h"
#include "objects/ObjectStream.h"
#include "objects/StringProperty.h"
#include "tests/common/ObjectFixtures.h"

// Values of every kind with a binary form, and a reference to another node.
class CFuzzNode : public CObject {
    DECLARE_CLASS_INFO(CFuzzNode)
public:
    CFuzzNode()                     { InitProperties(); }
    ~CFuzzNode() override           { FreeProperties(); }

    int32_t         m_Count = 0;
    bool            m_Visible = false;
    float           m_Speed = 0.0f;
    CJString        m_Label;
    char*           m_pPath = nullptr;
    CObject*        m_pBuddy = nullptr;
};

// A node that also carries a blob, which has a text form only.
class CFuzzPicture : public CFuzzNode {
    DECLARE_CLASS_INFO(CFuzzPicture)
public:
    CFuzzPicture()                  { InitProperties(); }
    ~CFuzzPicture() override        { FreeProperties(); }

    unsigned char*  m_pBytes = nullptr;
    unsigned int    m_Size = 0;
};

// Nodes as children, each written as "Child=<class>" and its block; saved with references.
class CFuzzGroup : public CTestChildGroup<CFuzzNode, 8> {
    DECLARE_CLASS_INFO(CFuzzGroup)
public:
    CFuzzGroup()                    { InitProperties(); }
    ~CFuzzGroup() override          { FreeProperties(); }

    int32_t         m_Round = 0;
};

DEFINE_CLASS_INFO(CFuzzNode, CObject, 1.0f, false)
void CFuzzNode::AddProperties() {
    AddProperty2(new CIntProperty("Count", offsetof(CFuzzNode, m_Count), sizeof(int32_t), nullptr,
                                  CProperty::kEditable, 5, nullptr, -1000, 1000), __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Visible", offsetof(CFuzzNode, m_Visible), sizeof(bool), nullptr,
                                   CProperty::kEditable, true, nullptr), __FILE__, __LINE__);
    AddProperty2(new CTemplateValueProperty<float>("Speed", offsetof(CFuzzNode, m_Speed), sizeof(float), nullptr,
                                                   CProperty::kEditable, 0.5f, nullptr, 0.0f, 0.0f, 0.0f),
                 __FILE__, __LINE__);
    AddProperty2(new CJStringProperty("Label", offsetof(CFuzzNode, m_Label), sizeof(CJString), (CJString*)nullptr,
                                      CProperty::kEditable, "Untitled", nullptr), __FILE__, __LINE__);
    AddProperty2(new CPStringProperty("Path", offsetof(CFuzzNode, m_pPath), sizeof(char*), nullptr,
                                      CProperty::kEditable, nullptr, nullptr), __FILE__, __LINE__);
    AddProperty2(new CPObjectReferenceProperty("Buddy", offsetof(CFuzzNode, m_pBuddy), sizeof(CObject*), nullptr,
                                               CFuzzNode::SGetClassInfo(), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CFuzzPicture, CFuzzNode, 1.0f, false)
void CFuzzPicture::AddProperties() {
    AddProperty2(new CBlobProperty("Bytes", offsetof(CFuzzPicture, m_pBytes), sizeof(unsigned char*), nullptr,
                                   offsetof(CFuzzPicture, m_Size), sizeof(unsigned int), nullptr,
                                   CProperty::kNotEditable), __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CFuzzGroup, CObject, 1.0f, false)
void CFuzzGroup::AddProperties() {
    AddProperty2(new CIntProperty("Round", offsetof(CFuzzGroup, m_Round), sizeof(int32_t), nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
}
