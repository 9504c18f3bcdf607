/*
 * Declares the property descriptors for integer and boolean members of objects. Two traits structs
 * supply the per-kind text, binary and network routines that the CScalarProperty template calls.
 * That makes CIntProperty, CLongProperty (both through CSignedIntegerProperty) and CUintProperty
 * thin layers that add only constructors and Clone. CBoolProperty and CBitProperty derive straight
 * from CProperty and declare each virtual themselves, with each routing stored values through one
 * private helper. The two extern template lines stop includers from instantiating the int and
 * unsigned int scalar bases themselves.
 */
#pragma once
// Integer and boolean properties: int, long (32-bit), unsigned int with named
// special values, bool, and single flags held in bits of a shared unsigned word.
// A setter of the owning class, when given, receives every value stored from
// text, the editor, SetValue and Copy; resets and binary reads write the member.

#include <cstdint>

#include "objects/Formula.h"
#include "objects/Property.h"
#include "objects/ScalarProperty.h"

// Named only for the CSpecialList typedefs below; a typedef may name an incomplete class, so
// neither definition is needed here.
class CDynamicList;
template <class T> class CTypedDynamicList;

// The number rows of the integer kinds. The data files were written where long
// is 32 bits: text saturates at the 32-bit limits instead of wrapping.
struct CSignedIntegerTraits {                           // "%d"; 4 bytes; a range in bits when the limits differ
    typedef float                       CIncrement;
    // Signed kinds list their special values with int elements; the unsigned row uses the untyped
    // CDynamicList instead.
    typedef CTypedDynamicList<int>      CSpecialList;
    static void             Format(int value, CJString& out);
    static int              Parse(const char* text);
    // Display text and file text parse the same way for the signed kinds, so this just forwards;
    // the unsigned row declares its own reader because display text there is signed.
    static int              ParseDisplay(const char* text)  { return Parse(text); }
    static void             WriteBin(int value, CObjectStream* stream);
    static void             ReadBin(int& value, CObjectStream* stream);
    // The limits travel with the value because, per the row comment, they set the bit width when
    // they differ; ReadDelta must be given the same pair, or reader and writer disagree on how
    // many bits to take.
    static void             WriteDelta(int value, int minimum, int maximum, CNetworkMessageStream* stream);
    static void             ReadDelta(int& value, int minimum, int maximum, const CNetworkMessageStream* stream);
};

struct CUnsignedIntegerTraits {                         // "%u"; 4 bytes; a range in bits below 2^31 - 1
    typedef float                       CIncrement;
    typedef CDynamicList                CSpecialList;
    static void             Format(unsigned int value, CJString& out);
    static unsigned int     Parse(const char* text);
    static unsigned int     ParseDisplay(const char* text);     // signed text
    static void             WriteBin(unsigned int value, CObjectStream* stream);
    static void             ReadBin(unsigned int& value, CObjectStream* stream);
    static void             WriteDelta(unsigned int value, unsigned int minimum, unsigned int maximum,
                                       CNetworkMessageStream* stream);
    static void             ReadDelta(unsigned int& value, unsigned int minimum, unsigned int maximum,
                                      const CNetworkMessageStream* stream);
};

// Explicit instantiation declarations: each includer links to one shared instantiation of these
// two bases instead of instantiating them itself; CIntProperty and CUintProperty build on exactly
// these.
extern template class CScalarProperty<int, CSignedIntegerTraits>;
extern template class CScalarProperty<unsigned int, CUnsignedIntegerTraits>;

// The two signed kinds; text values are clamped to the limits unless the limits are equal.
template <class T>
class CSignedIntegerProperty : public CScalarProperty<T, CSignedIntegerTraits> {
public:
    // CSetter is restated because names in a base that depends on T are not found unqualified
    // inside this template.
    typedef CScalarProperty<T, CSignedIntegerTraits> CBase;
    typedef typename CBase::CSetter CSetter;

                            // Forwards everything to CScalarProperty and adds a fixed 1.0f as the
                            // last argument, so no signed kind can pass a different one.
                            CSignedIntegerProperty(const char* name, const char* units, unsigned offset, unsigned size,
                                                   CProperty::CEditableFlag editable, T defaultValue, CSetter setter,
                                                   T minimum, T maximum)
                                : CBase(name, units, offset, size, editable, defaultValue, setter, minimum, maximum,
                                        1.0f) {}
    // Copies from another descriptor of the same kind; the Clone overrides of the subclasses reach
    // the base through this.
    explicit                CSignedIntegerProperty(const CSignedIntegerProperty* other) : CBase(other) {}
};

// Plain int members; the two constructors differ only in whether units text is given.
class CIntProperty : public CSignedIntegerProperty<int> {
public:
                            CIntProperty(const char* name, unsigned offset, unsigned size, int*, CEditableFlag editable,
                                         int defaultValue, CSetter setter, int minimum, int maximum);
                            CIntProperty(const char* name, const char* units, unsigned offset, unsigned size, int*,
                                         CEditableFlag editable, int defaultValue, CSetter setter, int minimum, int maximum);
    explicit                CIntProperty(const CIntProperty* other) : CSignedIntegerProperty<int>(other) {}

    // Copies through the pointer constructor at 69, which hands this descriptor on to the scalar
    // base's copy constructor.
    CProperty*              Clone() const override              { return new CIntProperty(this); }
};

// The data formats' "long": a 32-bit signed integer.
class CLongProperty : public CSignedIntegerProperty<int32_t> {
public:
                            // Same constructor pair as CIntProperty, but for int32_t members, so
                            // the stored width stays 32 bits even where long is wider.
                            CLongProperty(const char* name, unsigned offset, unsigned size, int32_t*, CEditableFlag editable,
                                          int32_t defaultValue, CSetter setter, int32_t minimum, int32_t maximum);
                            CLongProperty(const char* name, const char* units, unsigned offset, unsigned size, int32_t*,
                                          CEditableFlag editable, int32_t defaultValue, CSetter setter, int32_t minimum,
                                          int32_t maximum);
    explicit                CLongProperty(const CLongProperty* other) : CSignedIntegerProperty<int32_t>(other) {}

    CProperty*              Clone() const override              { return new CLongProperty(this); }
};

// An unsigned int whose named special values are read and written in place of
// numbers, even outside the limits. The limits are never equal.
class CUintProperty : public CScalarProperty<unsigned int, CUnsignedIntegerTraits> {
public:
                            // Called with equal limits, the range becomes the one in the trailing
                            // comment, which is how the class keeps its limits unequal.
                            CUintProperty(const char* name, unsigned offset, unsigned size, unsigned int*,
                                          CEditableFlag editable, unsigned int defaultValue, CSetter setter,
                                          unsigned int minimum, unsigned int maximum);     // equal limits: 0 to 2^32 - 1
                            CUintProperty(const char* name, const char* units, unsigned offset, unsigned size,
                                          unsigned int*, CEditableFlag editable, unsigned int defaultValue,
                                          CSetter setter, unsigned int minimum, unsigned int maximum);  // 0 to 2^32 - 2
    explicit                CUintProperty(const CUintProperty* other)
                                : CScalarProperty<unsigned int, CUnsignedIntegerTraits>(other) {}

    CProperty*              Clone() const override              { return new CUintProperty(this); }
};

// A bool member edited with a check box; unlike the integer kinds, it implements each CProperty
// virtual itself rather than through traits.
class CBoolProperty : public CProperty {
public:
    // A pointer to a CObject member function, so each call needs an object, as in
    // (object->*m_Setter)(value).
    typedef bool            (CObject::*CSetter)(bool);

                            CBoolProperty(const char* name, unsigned offset, unsigned size, bool*, CEditableFlag editable,
                                          bool defaultValue, CSetter setter);
    explicit                CBoolProperty(const CBoolProperty* other);

    CProperty*              Clone() const override              { return new CBoolProperty(this); }
    CPropertyEditorKind     GetPropertyEditorKind() const override { return kPropertyEditorCheckBox; }
    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    Init(CInstanceData* data) const override { ResetToDefault(data); }  // a new member holds the default
    void                    ResetToDefault(CInstanceData* data) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;   // "0" or "1"
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;   // 4 bytes
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    void                    WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                 const CInstanceData* previous) const override;  // one bit
    void                    ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;   // 4-byte elements
    void                    ArrayDealloc(CInstanceData* data) override;

    // The value Init gives a new member, since Init goes through ResetToDefault.
    bool                    GetDefault() const                  { return m_Default; }
    bool                    GetValue(const CObject* object) const;
    void                    SetValue(CObject* object, bool value) const;

private:
    // The one place that chooses between calling m_Setter and writing the member, shared by the
    // paths the header comment says reach the setter.
    void                    Store(CInstanceData* data, bool value) const;

    // Null when the owning class gives no setter; stored values then go straight to the member.
    CSetter                 m_Setter;
    bool                    m_Default;
};

// One flag in the mask bits of an unsigned word that several flags may share.
class CBitProperty : public CProperty {
public:
    // Works on the whole unsigned word rather than a bool, so a setter receives the word that
    // other flags may share.
    typedef unsigned int    (CObject::*CSetter)(unsigned int);

                            // mask picks the bits of the shared word that this flag owns;
                            // defaultValue says whether they start set or clear.
                            CBitProperty(const char* name, unsigned offset, unsigned size, unsigned int*, unsigned int mask,
                                         CEditableFlag editable, bool defaultValue, CSetter setter);
    explicit                CBitProperty(const CBitProperty* other);

    CProperty*              Clone() const override              { return new CBitProperty(this); }
    CPropertyEditorKind     GetPropertyEditorKind() const override { return kPropertyEditorCheckBox; }
    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    Init(CInstanceData* data) const override { ResetToDefault(data); }  // a new member holds the default
    void                    ResetToDefault(CInstanceData* data) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;   // "1" when any mask bit is set
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;   // as a bool
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    void                    WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                 const CInstanceData* previous) const override;  // one bit
    void                    ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;   // fatal: never an element
    void                    ArrayDealloc(CInstanceData* data) override;
    // Exposes the mask so callers can tell which bits of the shared word belong to this property.
    uint32_t                GetBitMask() const override         { return m_Mask; }

    bool                    GetDefault() const                  { return m_Default; }
    bool                    GetValue(const CObject* object) const;
    void                    SetValue(CObject* object, bool value) const;

private:
    void                    SetBits(CInstanceData* data, bool set) const;   // the mask bits only
    // Any mask bit counts: with mask 0x6, a word of 0x2 reads as set, and only a word with both
    // bits clear reads as unset.
    bool                    IsSet(const CInstanceData* data) const { return (Member<unsigned int>(data) & m_Mask) != 0; }

    bool                    m_Default;
    // Several flags can share one word at the same offset with different masks; this one touches
    // only its own bits.
    unsigned int            m_Mask;
    // Null when no setter was given.
    CSetter                 m_Setter;
};
