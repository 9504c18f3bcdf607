#pragma once
// Reflected-object fixtures shared by the object tests, the fuzz harnesses and
// the seed writer.

#include <strings.h>

#include "objects/ClassInfo.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

// A group of up to MaxChildren objects of class Child (or a class derived from
// it) held as children, so one file carries several objects that refer to each
// other. Each child is written as "Child=<class>" followed by its block; groups
// save with references. Not reflected itself: a derived class declares the
// class info (with CObject as its base class) and its own properties.
template <class Child, int MaxChildren>
class CTestChildGroup : public CObject {
public:
    static constexpr int kMaxChildren = MaxChildren;

                    ~CTestChildGroup() override { DeleteChildren(); }

    bool            GetShouldEnableReferencesWhenSaving() const override  { return true; }
    void            ResetToDefault() override   { CObject::ResetToDefault(); DeleteChildren(); }

    Child*          AddChild(Child* child)      { m_pChildren[m_NumChildren++] = child; return child; }
    Child*          AddChild()                  { return AddChild(new Child); }

    void WriteCustomPropertiesAscii(CObjectStream* stream) const override {
        for (int i = 0; i < m_NumChildren; ++i) {
            stream->WriteString("Child=");
            stream->WriteLine(m_pChildren[i]->GetClassInfo()->GetName());
            stream->WriteLine("{");
            stream->Indent();
            m_pChildren[i]->WriteAscii(stream, false);
            stream->Exdent();
            stream->WriteLine("}");
        }
    }

    void ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override {
        CClassInfo* classInfo = GetClassInfoList().Find(value, nullptr);
        if (strcasecmp(name, "Child") || m_NumChildren == kMaxChildren || !classInfo ||
            !classInfo->IsA(Child::SGetClassInfo())) {
            CObject::ReadCustomPropertyAscii(name, value, stream);
            return;
        }
        Child* child = static_cast<Child*>(classInfo->New(__FILE__, __LINE__));
        m_pChildren[m_NumChildren++] = child;
        child->ReadAsciiNoReset(stream, false);
    }

    Child*          m_pChildren[MaxChildren] = {};
    int             m_NumChildren = 0;

private:
    void DeleteChildren() {
        for (int i = 0; i < m_NumChildren; ++i)
            delete m_pChildren[i];
        m_NumChildren = 0;
    }
};
