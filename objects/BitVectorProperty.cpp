/*
 * Stores a set of named list items as bits of an unsigned int member and turns it into, and back
 * from, comma-joined names for text and binary files, or 16 raw bits for network deltas. Every
 * write goes through SetInternalValue. That method passes the value to the class's setter when
 * there is a setter and a target. Otherwise it replaces only the low 16 bits of the member. A
 * bit's meaning is its item's index in the shared list, so files carry names and the reader maps
 * them to its own indices. The default is parsed from its text on first use and then cached in
 * mutable fields.
 */
#include "objects/BitVectorProperty.h"

#include <cstring>
#include <strings.h>

#include "foundation/LastFileScope.h"
#include "foundation/Platform.h"
#include "foundation/VirtualArray.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

CJString EditButtonLabel("Edit");
CJString ListInSourceValue("the program's built-in default");

namespace {

// Mask of the bits this property owns in the member; ~kLowHalf is the part of the word that
// belongs to the class.
const unsigned int kLowHalf = 0xFFFF;

}  // namespace

CBitVectorProperty::CBitVectorProperty(const char* name, unsigned offset, unsigned size, unsigned int*,
                                       CVirtualArray* list, CEditableFlag editable, const char* defaultText,
                                       CSetter setter)
    : CProperty(name, nullptr, offset, size, editable),
      m_pDefaultText(defaultText),
      m_pList(list),
      m_Setter(setter),
      m_Preload(true),
      m_DefaultComputed(false),
      m_DefaultValue(0) {}

CBitVectorProperty::CBitVectorProperty(const CBitVectorProperty& other)
    : CProperty(other),
      m_pDefaultText(other.m_pDefaultText),
      m_pList(other.m_pList),
      m_Setter(other.m_Setter),
      m_Preload(other.m_Preload),
      m_DefaultComputed(false),
      m_DefaultValue(0) {}

// Each piece between commas is looked up in the list and sets the bit of its index. With the list
// [A,B,C], "A,C" gives indices 0 and 2, which is 0b101 = 5. A trailing comma yields one more,
// empty piece. Null, empty text or no list gives 0.
unsigned int CBitVectorProperty::GetValueFromAscii(const char* text) const {
    unsigned int bits = 0;
    if (!text || !*text || !m_pList)
        return 0;
    // Pieces are looked up exactly as written: " C" is not the item "C".
    const char* piece = text;
    for (;;) {
        const char* comma = strchr(piece, ',');
        const size_t length = comma ? size_t(comma - piece) : strlen(piece);
        const CJString name(piece, uint32_t(length));
        const int index = m_pList->Find(name.GetCharPtr(), kArrayAbsent);
        // Only an index from 0 to 31 can be a shift count for an unsigned int, so any other result
        // from Find is skipped.
        if (index >= 0 && index < 32)
            bits |= 1u << index;
        if (!comma)
            break;
        piece = comma + 1;
    }
    return bits;
}

// Worked out on the first call and kept in mutable fields, so later calls on a const property
// return the cached value. Without default text the value is 0.
unsigned int CBitVectorProperty::GetDefaultValue() const {
    if (m_DefaultComputed)
        return m_DefaultValue;
    unsigned int value = 0;
    if (m_pDefaultText) {
        // "$all", matched in any case, sets one bit per list item up to 32. A three-item list
        // gives 0b111 = 7.
        if (strcasecmp(m_pDefaultText, "$all") == 0) {
            const uint32_t count = m_pList ? m_pList->GetNumItems() : 0;
            for (uint32_t i = 0; i < count && i < 32; ++i)
                value |= 1u << i;
        } else {
            // The scope object is built from ListInSourceValue's text and lives only while the
            // default names are parsed.
            const CLastFileScope source(ListInSourceValue.GetCharPtr());
            value = GetValueFromAscii(m_pDefaultText);
        }
    }
    m_DefaultValue = value;
    m_DefaultComputed = true;
    return value;
}

// With a setter and a target, the setter receives the whole value, unmasked. Otherwise only the
// low half changes: word 0xABCD0000 with value 0x00012345 becomes 0xABCD2345.
void CBitVectorProperty::SetInternalValue(CInstanceData* data, unsigned int value) const {
    CObject* target = m_Setter ? GetSetterTarget(data) : nullptr;
    if (target) {
        (target->*m_Setter)(value);
        return;
    }
    unsigned int& word = Member<unsigned int>(data);
    word = (word & ~kLowHalf) | (value & kLowHalf);
}

// Reads the stored word directly; an index of 32 or more reads as unset.
bool CBitVectorProperty::IsBitSet(const CInstanceData* data, unsigned int index) const {
    return index < 32 && (Member<unsigned int>(data) & (1u << index)) != 0;
}

// Goes through SetInternalValue, so a setter sees the change; an index of 16 or more does nothing.
void CBitVectorProperty::SetBit(CInstanceData* data, unsigned int index) const {
    if (index < 16)
        SetInternalValue(data, Member<unsigned int>(data) | (1u << index));
}

void CBitVectorProperty::ClearBit(CInstanceData* data, unsigned int index) const {
    if (index < 16)
        SetInternalValue(data, Member<unsigned int>(data) & ~(1u << index));
}

// Reads the object's dynamic value block for this property; an object without one reads as 0.
unsigned int CBitVectorProperty::GetValue(const CObject* object) const {
    const CInstanceData* data = object->FindDynamicProperty(this);
    return data ? Member<unsigned int>(data) : 0;
}

// Adds the dynamic block if it is missing, then writes through SetInternalValue like every other
// write.
void CBitVectorProperty::SetValue(CObject* object, unsigned int value) const {
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    SetInternalValue(data, value);
}

// The source word is read at the source property's offset, which may differ from this one's.
void CBitVectorProperty::Copy(CInstanceData* destination, const CInstanceData* source,
                              const CProperty* sourceProperty) const {
    SetInternalValue(destination, sourceProperty->Member<unsigned int>(source));
}

// Only the low 16 bits count, so objects whose class bits differ still compare as the same.
bool CBitVectorProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    return (Member<unsigned int>(a) & kLowHalf) == (other->Member<unsigned int>(b) & kLowHalf);
}

void CBitVectorProperty::ResetToDefault(CInstanceData* data) const {
    if (m_pDefaultText)
        SetInternalValue(data, GetDefaultValue());
}

// Names come out in list order, joined by "," with no spaces. GetValueFromAscii matches pieces
// exactly, so this text reads back to the same bits. Bits 5 over [A,B,C] give "A,C". A zero word
// gives an empty string.
void CBitVectorProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    out.Empty();
    const unsigned int bits = Member<unsigned int>(data);
    if (!bits || !m_pList)
        return;
    const uint32_t count = m_pList->GetNumItems();
    bool first = true;
    for (uint32_t i = 0; i < count && i < 32; ++i) {
        if (!(bits & (1u << i)))
            continue;
        if (!first)
            out += ",";
        out += m_pList->GetString(i);
        first = false;
    }
}

void CBitVectorProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream*) const {
    SetInternalValue(data, GetValueFromAscii(value));
}

bool CBitVectorProperty::GetHasDefaultValue(const CInstanceData* data) const {
    return (Member<unsigned int>(data) & kLowHalf) == GetDefaultValue();
}

// Binary files hold the names, not the bits, so the value is mapped onto the reader's list by
// name.
bool CBitVectorProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    CJString text;
    GetValueAsAscii(data, text);
    *stream << text;
    return true;
}

// Always reports success; a name the list lacks is dropped without a trace.
bool CBitVectorProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    CJString text;
    *stream >> text;
    SetValueFromAscii(data, text.GetCharPtr(), stream);
    return true;
}

void CBitVectorProperty::WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                              const CInstanceData*) const {
    // All 16 low bits are sent every time; the previous value is not consulted.
    stream->WriteBits(Member<unsigned int>(data) & kLowHalf, 16);
}

void CBitVectorProperty::ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const {
    SetInternalValue(data, stream->ReadBits(16));
}

// Asks the list to preload each item whose bit is set, up to 32 items.
void CBitVectorProperty::PreloadNow(const CInstanceData* data) const {
    if (!m_Preload || !m_pList)
        return;
    const unsigned int bits = Member<unsigned int>(data);
    const uint32_t count = m_pList->GetNumItems();
    for (uint32_t i = 0; i < count && i < 32; ++i)
        if (bits & (1u << i))
            m_pList->PreloadItemNow(i);
}

// Both array hooks end in FatalError, since this kind never describes the elements of an array.
CInstanceData* CBitVectorProperty::ArrayAlloc(uint32_t, const char*, unsigned) {
    FatalError("Fatal Error", "A bit vector property can not describe the elements of an array.");
    return nullptr;
}

void CBitVectorProperty::ArrayDealloc(CInstanceData*) {
    FatalError("Fatal Error", "A bit vector property can not describe the elements of an array.");
}
