/*
 * Text, binary and network forms of int and unsigned int properties, and the bool and single-bit
 * properties. The integer traits read text the way a 32-bit C library would, saturating instead of
 * wrapping, with a fast path for short unsigned texts. Network deltas pack a value into bits
 * between the limits when the limits allow, otherwise send the raw word, and the reader must make
 * the same choice from the same limits. Bool and bit properties pass values stored from text, Copy
 * and SetValue to the owning class's setter when there is one; resets and binary or network reads
 * write the member directly.
 */
#include "objects/IntProperty.h"

#include <cerrno>
#include <cctype>
#include <cstdlib>

#include "foundation/Platform.h"
#include "foundation/TextHelpers.h"
#include "foundation/TypedDynamicList.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"
#include "objects/ScalarPropertyImpl.h"

namespace {

// The data files were written where long is 32 bits: the C library's atoi
// and strtoul saturate there instead of wrapping, so these do the same.
int32_t TextToInt32(const char* text) {
    // Read in 64 bits so a 32-bit overflow can be clamped: "3000000000" gives 2147483647, and text
    // with no number gives 0.
    const long long v = strtoll(text, nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return int32_t(v);
}

// Anything but up to nine plain digits alone (blanks, a sign, more digits).
uint32_t TextToUint32Slowly(const char* text) {
    // Leading blanks are skipped, as strtoul does.
    while (isspace(static_cast<unsigned char>(*text)))
        ++text;
    // A '-' negates the magnitude modulo 2^32, as strtoul does: "-1" gives 4294967295.
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // A sign or blanks with no digit after them give 0.
    if (!isdigit(static_cast<unsigned char>(*text)))
        return 0;
    // Cleared so that ERANGE can only come from this call.
    errno = 0;
    const unsigned long long magnitude = strtoull(text, nullptr, 10);
    // Anything past 32 bits saturates: "4294967296" gives 4294967295.
    if (errno == ERANGE || magnitude > UINT32_MAX)
        return UINT32_MAX;
    return negative ? uint32_t(0u - uint32_t(magnitude)) : uint32_t(magnitude);
}

// Most values are a few plain digits alone: those are read at once.
inline uint32_t TextToUint32(const char* text) {
    // Unsigned subtraction turns any non-digit, including the terminator, a blank or a sign, into
    // a value above 9, so one comparison tests for a digit.
    uint32_t value = unsigned((unsigned char)text[0]) - '0';
    // An empty text, a blank or a sign goes to the slow path, which gives 0 for an empty text.
    if (value > 9)
        return TextToUint32Slowly(text);
    // Nine digits are at most 999999999, below 2^32, so this loop cannot overflow.
    for (uint32_t i = 1; i < 9; ++i) {
        const uint32_t digit = unsigned((unsigned char)text[i]) - '0';
        // The value stops at the first non-digit, as strtoul would: "12ab" gives 12.
        if (digit > 9)
            return value;
        value = value * 10 + digit;
    }
    // Reading text[9] is in bounds because nine digits came before it. A tenth digit means the
    // number may pass 2^32, so the slow path rereads the whole text: "4294967296" saturates to
    // 4294967295.
    return unsigned((unsigned char)text[9]) - '0' > 9 ? value : TextToUint32Slowly(text);
}

}  // namespace

// ---------------------------------------------------------------------------
// The integer rows

void CSignedIntegerTraits::Format(int value, CJString& out) {
    // Twelve bytes hold the longest value, "-2147483648", which is eleven characters. The length
    // is the distance to the pointer FormatDecimal returns.
    char text[12];
    out.Set(text, uint32_t(FormatDecimal(value, text) - text));
}

int CSignedIntegerTraits::Parse(const char* text) {
    // Saturates to the int range, so "99999999999" gives 2147483647.
    return TextToInt32(text);
}

void CSignedIntegerTraits::WriteBin(int value, CObjectStream* stream) {
    *stream << value;
}

void CSignedIntegerTraits::ReadBin(int& value, CObjectStream* stream) {
    *stream >> value;
}

// Equal limits give no range to pack into, so the raw value is sent. Otherwise the value is packed
// between the limits.
void CSignedIntegerTraits::WriteDelta(int value, int minimum, int maximum, CNetworkMessageStream* stream) {
    if (minimum == maximum)
        stream->WriteRaw(value);
    else
        stream->WriteIntAsBits(value, minimum, maximum);
}

// This must take the same branch as WriteDelta, so both sides must see the same limits, or the
// bits read are not the bits written.
void CSignedIntegerTraits::ReadDelta(int& value, int minimum, int maximum, const CNetworkMessageStream* stream) {
    if (minimum == maximum)
        stream->ReadRaw(&value);
    else
        value = stream->ReadIntAsBits(minimum, maximum);
}

void CUnsignedIntegerTraits::Format(unsigned int value, CJString& out) {
    char text[12];
    out.Set(text, uint32_t(FormatUnsignedDecimal(value, text) - text));
}

unsigned int CUnsignedIntegerTraits::Parse(const char* text) {
    return TextToUint32(text);
}

// Editor text is read as signed and then reinterpreted: "-1" gives 4294967295, but "3000000000"
// saturates to 2147483647.
unsigned int CUnsignedIntegerTraits::ParseDisplay(const char* text) {
    return unsigned(TextToInt32(text));
}

void CUnsignedIntegerTraits::WriteBin(unsigned int value, CObjectStream* stream) {
    *stream << value;
}

void CUnsignedIntegerTraits::ReadBin(unsigned int& value, CObjectStream* stream) {
    *stream >> value;
}

// Limits up to 2^31 - 2 travel as a range in bits, wider ones as the raw word.
void CUnsignedIntegerTraits::WriteDelta(unsigned int value, unsigned int minimum, unsigned int maximum,
                                        CNetworkMessageStream* stream) {
    // The bit packing takes int limits. The unbounded ranges set by the CUintProperty
    // constructors, ending at 0xFFFFFFFF or 0xFFFFFFFE, are above 2147483646, so they go raw.
    if (minimum != maximum && maximum <= 2147483646u)
        stream->WriteIntAsBits(int(value), int(minimum), int(maximum));
    else
        stream->WriteRaw(value);
}

void CUnsignedIntegerTraits::ReadDelta(unsigned int& value, unsigned int minimum, unsigned int maximum,
                                       const CNetworkMessageStream* stream) {
    // This must mirror WriteDelta exactly, with the same test on the same limits.
    if (minimum != maximum && maximum <= 2147483646u)
        value = unsigned(stream->ReadIntAsBits(int(minimum), int(maximum)));
    else
        stream->ReadRaw(&value);
}

template class CScalarProperty<int, CSignedIntegerTraits>;
template class CScalarProperty<unsigned int, CUnsignedIntegerTraits>;

// ---------------------------------------------------------------------------
// CIntProperty, CLongProperty, CUintProperty

CIntProperty::CIntProperty(const char* name, unsigned offset, unsigned size, int*, CEditableFlag editable,
                           int defaultValue, CSetter setter, int minimum, int maximum)
    : CSignedIntegerProperty<int>(name, nullptr, offset, size, editable, defaultValue, setter, minimum, maximum) {}

CIntProperty::CIntProperty(const char* name, const char* units, unsigned offset, unsigned size, int*,
                           CEditableFlag editable, int defaultValue, CSetter setter, int minimum, int maximum)
    : CSignedIntegerProperty<int>(name, units, offset, size, editable, defaultValue, setter, minimum, maximum) {}

CLongProperty::CLongProperty(const char* name, unsigned offset, unsigned size, int32_t*, CEditableFlag editable,
                             int32_t defaultValue, CSetter setter, int32_t minimum, int32_t maximum)
    : CSignedIntegerProperty<int32_t>(name, nullptr, offset, size, editable, defaultValue, setter, minimum, maximum) {}

CLongProperty::CLongProperty(const char* name, const char* units, unsigned offset, unsigned size, int32_t*,
                             CEditableFlag editable, int32_t defaultValue, CSetter setter, int32_t minimum,
                             int32_t maximum)
    : CSignedIntegerProperty<int32_t>(name, units, offset, size, editable, defaultValue, setter, minimum, maximum) {}

CUintProperty::CUintProperty(const char* name, unsigned offset, unsigned size, unsigned int*, CEditableFlag editable,
                             unsigned int defaultValue, CSetter setter, unsigned int minimum, unsigned int maximum)
    : CScalarProperty(name, nullptr, offset, size, editable, defaultValue, setter, minimum, maximum, 1.0f) {
    // Equal limits mean none were given, so the range widens to the whole unsigned type.
    if (m_Minimum == m_Maximum) {
        m_Minimum = 0;
        m_Maximum = 0xFFFFFFFFu;
    }
}

CUintProperty::CUintProperty(const char* name, const char* units, unsigned offset, unsigned size, unsigned int*,
                             CEditableFlag editable, unsigned int defaultValue, CSetter setter, unsigned int minimum,
                             unsigned int maximum)
    : CScalarProperty(name, units, offset, size, editable, defaultValue, setter, minimum, maximum, 1.0f) {
    // With units, equal limits widen to 0 through 0xFFFFFFFE.
    if (m_Minimum == m_Maximum) {
        m_Minimum = 0;
        m_Maximum = 0xFFFFFFFEu;
    }
}

// ---------------------------------------------------------------------------
// CBoolProperty

CBoolProperty::CBoolProperty(const char* name, unsigned offset, unsigned size, bool*, CEditableFlag editable,
                             bool defaultValue, CSetter setter)
    : CProperty(name, nullptr, offset, size, editable), m_Setter(setter), m_Default(defaultValue) {}

CBoolProperty::CBoolProperty(const CBoolProperty* other)
    : CProperty(*other), m_Setter(other->m_Setter), m_Default(other->m_Default) {}

// The setter is used only when one is given and GetSetterTarget finds an object; otherwise the
// member is written directly.
void CBoolProperty::Store(CInstanceData* data, bool value) const {
    CObject* target = m_Setter ? GetSetterTarget(data) : nullptr;
    if (target)
        (target->*m_Setter)(value);
    else
        Member<bool>(data) = value;
}

void CBoolProperty::Copy(CInstanceData* destination, const CInstanceData* source, const CProperty* sourceProperty) const {
    // The source is read through the source property's own offset, so the two layouts may differ.
    // The value then goes through Store, so a setter sees it.
    Store(destination, sourceProperty->Member<bool>(source));
}

bool CBoolProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    return Member<bool>(a) == other->Member<bool>(b);
}

void CBoolProperty::ResetToDefault(CInstanceData* data) const {
    // Writes the member directly and bypasses the setter.
    Member<bool>(data) = m_Default;
}

void CBoolProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    out.Set(Member<bool>(data) ? "1" : "0");
}

void CBoolProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream*) const {
    // Files write "0" or "1": those are read at once.
    if ((value[0] == '0' || value[0] == '1') && !value[1]) {
        Store(data, value[0] == '1');
        return;
    }
    // Any other text is read as an integer, and any nonzero value is true: "2", "-1" and " 1" are
    // true, while "abc" reads as 0 and is false.
    Store(data, TextToInt32(value) != 0);
}

bool CBoolProperty::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const {
    // The value is written when it differs from the default, or when the property is flagged to be
    // written even when empty.
    return Member<bool>(data) != m_Default || GetWriteToAsciiEvenWhenEmpty();
}

bool CBoolProperty::GetHasDefaultValue(const CInstanceData* data) const {
    return Member<bool>(data) == m_Default;
}

bool CBoolProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    *stream << Member<bool>(data);
    return true;
}

bool CBoolProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    *stream >> Member<bool>(data);
    return true;
}

void CBoolProperty::WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                         const CInstanceData*) const {
    stream->WriteRaw(Member<bool>(data));
}

void CBoolProperty::ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const {
    stream->ReadRaw(&Member<bool>(data));
}

CInstanceData* CBoolProperty::ArrayAlloc(uint32_t count, const char*, unsigned) {
    // Arrays of bool hold 4-byte items in every form of the data.
    return reinterpret_cast<CInstanceData*>(new uint32_t[count]);
}

void CBoolProperty::ArrayDealloc(CInstanceData* data) {
    delete[] reinterpret_cast<uint32_t*>(data);
}

bool CBoolProperty::GetValue(const CObject* object) const {
    const CInstanceData* data = object->FindDynamicProperty(this);
    // An object without an entry answers the default and no entry is added.
    return data ? Member<bool>(data) : m_Default;
}

void CBoolProperty::SetValue(CObject* object, bool value) const {
    // The entry is made first. Then the setter, called on the object itself rather than through
    // GetSetterTarget, or else the member receives the value.
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    if (m_Setter)
        (object->*m_Setter)(value);
    else
        Member<bool>(data) = value;
}

// ---------------------------------------------------------------------------
// CBitProperty

CBitProperty::CBitProperty(const char* name, unsigned offset, unsigned size, unsigned int*, unsigned int mask,
                           CEditableFlag editable, bool defaultValue, CSetter setter)
    : CProperty(name, nullptr, offset, size, editable), m_Default(defaultValue), m_Mask(mask), m_Setter(setter) {}

CBitProperty::CBitProperty(const CBitProperty* other)
    : CProperty(*other), m_Default(other->m_Default), m_Mask(other->m_Mask), m_Setter(other->m_Setter) {}

void CBitProperty::SetBits(CInstanceData* data, bool set) const {
    unsigned int& word = Member<unsigned int>(data);
    // Only the mask's bits change, so other flags that share the word keep their values. If the
    // mask has several bits, they are set or cleared together.
    word = set ? (word | m_Mask) : (word & ~m_Mask);
}

void CBitProperty::Copy(CInstanceData* destination, const CInstanceData* source, const CProperty* sourceProperty) const {
    // The word is masked with the source's own mask. A setter receives this masked word, not 0 or
    // 1: a source mask of 0x4 with its bit set gives 4.
    const unsigned int s = sourceProperty->Member<unsigned int>(source) & sourceProperty->GetBitMask();
    CObject* target = m_Setter ? GetSetterTarget(destination) : nullptr;
    if (target)
        (target->*m_Setter)(s);
    else
        SetBits(destination, s != 0);
}

bool CBitProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    // Each side is masked with its own property's mask.
    return (Member<unsigned int>(a) & m_Mask) == (other->Member<unsigned int>(b) & other->GetBitMask());
}

void CBitProperty::ResetToDefault(CInstanceData* data) const {
    // Writes the bits directly and bypasses the setter.
    SetBits(data, m_Default);
}

void CBitProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    out = IsSet(data) ? "1" : "0";
}

void CBitProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream*) const {
    // Any nonzero integer text sets the flag, and a setter receives exactly 0 or 1.
    const bool b = TextToInt32(value) != 0;
    CObject* target = m_Setter ? GetSetterTarget(data) : nullptr;
    if (target)
        (target->*m_Setter)(b ? 1u : 0u);
    else
        SetBits(data, b);
}

bool CBitProperty::GetHasDefaultValue(const CInstanceData* data) const {
    return IsSet(data) == m_Default;
}

bool CBitProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    *stream << IsSet(data);
    return true;
}

bool CBitProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    // The current bit is the starting value. Only the masked bits are then changed to what was
    // read.
    bool set = IsSet(data);
    *stream >> set;
    SetBits(data, set);
    return true;
}

void CBitProperty::WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                        const CInstanceData*) const {
    stream->WriteRaw(IsSet(data));
}

void CBitProperty::ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const {
    // Reset to false before the read, as with the bool above.
    bool set = false;
    stream->ReadRaw(&set);
    SetBits(data, set);
}

CInstanceData* CBitProperty::ArrayAlloc(uint32_t, const char*, unsigned) {
    // A flag is a masked part of a shared word, so it has no item of its own to allocate.
    FatalError("Fatal Error", "A bit property can not describe the elements of an array.");
}

void CBitProperty::ArrayDealloc(CInstanceData*) {
    FatalError("Fatal Error", "A bit property can not describe the elements of an array.");
}

bool CBitProperty::GetValue(const CObject* object) const {
    const CInstanceData* data = object->FindDynamicProperty(this);
    // Like the bool property: with no entry, the default is answered and no entry is added.
    return data ? IsSet(data) : m_Default;
}

void CBitProperty::SetValue(CObject* object, bool value) const {
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    // The entry is made first. A setter, called on the object itself, receives 0 or 1.
    if (m_Setter)
        (object->*m_Setter)(value ? 1u : 0u);
    else
        SetBits(data, value);
}
