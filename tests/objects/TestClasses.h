/*
 * Declares small reflected classes for the object-model tests, and the int property they all use.
 * CTestCountingProperty stores an int32 at a member offset. Its Init and Free bump per-name
 * counters held in two function-local static maps, so a test can count how often each property was
 * initialised and freed. Each constructor in the CTestShape, CTestCircle, CTestRing chain calls
 * InitProperties, and each destructor calls FreeProperties. The counters are keyed only by
 * property name, and nothing in this file clears them.
 */
#pragma once
// Small reflected classes shared by the object-model tests: a three-level
// hierarchy whose properties count how often each is initialised and freed.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"
#include "objects/Property.h"

// An int member with a default; counts Init and Free per property name.
class CTestCountingProperty : public CProperty {
public:
    // Passes null as CProperty's second argument and the int32 size. m_Default is what Init and
    // ResetToDefault write.
    CTestCountingProperty(const char* name, unsigned offset, int32_t defaultValue, CEditableFlag editable = kEditable)
        : CProperty(name, nullptr, offset, sizeof(int32_t), editable), m_Default(defaultValue) {}
    // Used by Clone, so a cloned property keeps its default.
    explicit CTestCountingProperty(const CTestCountingProperty* other) : CProperty(*other), m_Default(other->m_Default) {}

    CProperty*  Clone() const override                              { return new CTestCountingProperty(this); }
    bool        CanBeUsedByDynamicProperties() const override      { return true; }
    // The source value is read through sp, the source's own property, whose offset may differ from
    // this one's when the two instances belong to different classes.
    void        Copy(CInstanceData* d, const CInstanceData* s, const CProperty* sp) const override
                                                                    { Member<int32_t>(d) = sp->Member<int32_t>(s); }
    // Reads a through this property and b through o, so each side uses its own offset. Returns
    // true only when the two int32 values are equal.
    bool        IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* o) const override
                                                                    { return Member<int32_t>(a) == o->Member<int32_t>(b); }
    // Counts first and then writes the default, so the count grows even when the member already
    // holds that value.
    void        Init(CInstanceData* d) const override               { ++Inits()[GetName()]; Member<int32_t>(d) = m_Default; }
    // After counting, writes -999, a value unlike any default given in the classes (7, 10, 32, 3,
    // 5), so a freed member can be told apart.
    void        Free(CInstanceData* d) const override               { ++Frees()[GetName()]; Member<int32_t>(d) = -999; }
    // Unlike Init, this resets the value without touching the counters.
    void        ResetToDefault(CInstanceData* d) const override     { Member<int32_t>(d) = m_Default; }
    bool        GetHasDefaultValue(const CInstanceData* d) const override { return Member<int32_t>(d) == m_Default; }
    void        GetValueAsAscii(const CInstanceData* d, CJString& out) const override { out.Format("%d", Member<int32_t>(d)); }
    // atoi gives 0 for text that does not begin with a number, and stops at the first non-digit,
    // so "12x" stores 12.
    void        SetValueFromAscii(CInstanceData* d, const char* v, CObjectStream*) const override { Member<int32_t>(d) = atoi(v); }
    // Both binary directions go through int, so the width ReadBin reads matches the width WriteBin
    // writes.
    bool        WriteBin(const CInstanceData* d, CObjectStream* s) const override { *s << int(Member<int32_t>(d)); return true; }
    bool        ReadBin(CInstanceData* d, CObjectStream* s) const override { int v = 0; *s >> v; Member<int32_t>(d) = v; return true; }
    // The previous-state argument is unnamed and unused, so the whole value is sent every time.
    void        WriteDeltasToNetwork(const CInstanceData* d, CNetworkMessageStream* s, const CInstanceData*) const override
                                                                    { s->WriteRaw(int(Member<int32_t>(d))); }
    // Reads back the one raw int that WriteDeltasToNetwork writes. v starts at 0.
    void        ReadDeltasFromNetwork(CInstanceData* d, const CNetworkMessageStream* s) const override
                                                                    { int v = 0; s->ReadRaw(&v); Member<int32_t>(d) = v; }

    // Function-local statics give one map per process, shared by every instance and class. Equal
    // property names in different classes therefore share a single count.
    static std::map<std::string, int>& Inits()                     { static std::map<std::string, int> m; return m; }
    static std::map<std::string, int>& Frees()                     { static std::map<std::string, int> m; return m; }

private:
    // The value Init and ResetToDefault store, and that GetHasDefaultValue compares against.
    int32_t     m_Default;
};

// Declared version 1, one own property: effective 1 + 7 + 3 × 7 = 29.
class CTestShape : public CObject {
    DECLARE_CLASS_INFO(CTestShape)
public:
    CTestShape()                    { InitProperties(); }
    ~CTestShape() override          { FreeProperties(); }
    // Changes the colour directly in the member, without going through the property.
    void        Grow(int by)        { m_Colour += by; }

    int32_t     m_Colour = 12345;   // Init overwrites this member initialiser
};

// Declared version 2, two own properties: 2 + 14 + 3 × 29 = 103.
class CTestCircle : public CTestShape {
    DECLARE_CLASS_INFO(CTestCircle)
public:
    CTestCircle()                   { InitProperties(); }
    ~CTestCircle() override         { FreeProperties(); }

    // 12345 marks a member that Init has not reached yet. The registered defaults are 10 for
    // Radius and 32 for Segments.
    int32_t     m_Radius = 12345;
    int32_t     m_Segments = 12345;
};

// Declared version 0, one own property: 0 + 7 + 3 × 103 = 316.
class CTestRing : public CTestCircle {
    DECLARE_CLASS_INFO(CTestRing)
public:
    CTestRing()                     { InitProperties(); }
    ~CTestRing() override           { FreeProperties(); }

    int32_t     m_Hole = 12345;
};

// A sibling of CTestShape, for copies between unrelated classes.
class CTestSound : public CObject {
    DECLARE_CLASS_INFO(CTestSound)
public:
    CTestSound()                    { InitProperties(); }
    ~CTestSound() override          { FreeProperties(); }

    // Starts at 0, not at 12345 as the shape members do. Init then sets it to 5.
    int32_t     m_Volume = 0;
};

// Abstract: registered, never created by name.
class CTestAbstractTool : public CObject {
    DECLARE_CLASS_INFO(CTestAbstractTool)
public:
    CTestAbstractTool()             { InitProperties(); }
    ~CTestAbstractTool() override   { FreeProperties(); }
    // Pure virtual, so the class cannot be instantiated, though its constructor and destructor
    // still run InitProperties and FreeProperties for subclasses.
    virtual void Use() = 0;
};
