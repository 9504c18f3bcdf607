/*
 * Declares a table class whose properties reach its fields by offsetof, and the two name lists
 * those properties share. FuzzSounds and FuzzSeasons each build their list once, on the first
 * call, and keep it in static storage, so every property that names a list points at the same one.
 * Each array property pairs a count field with a pointer field, and Values and Bricks also add a
 * capacity field. CFuzzBrick is the element type that Bricks holds by value.
 */
#pragma once
// A reflected class the list- and array-property harnesses read and the seed
// writer writes: list indices (lenient and strict), a class, and arrays of
// every storage kind (pooled values with a capacity, strings, a table over a
// name list, list indices, objects by value). The definitions live here;
// include this header in exactly one file of a program.

#include <cstddef>
#include <cstdint>

#include "foundation/JString.h"
#include "foundation/TypedDynamicList.h"
#include "foundation/VirtualArray.h"
#include "objects/ArrayProperty.h"
#include "objects/ClassInfo.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/Object.h"
#include "objects/StringProperty.h"

// Built on the first call and never freed, so the Sound and Music properties and the Sounds
// element all read the same three names. Their indices are 0 Boom, 1 Zap and 2 Hum.
inline CDynamicList* FuzzSounds() {
    static CDynamicList* s_pList = [] {
        CDynamicList* list = new CDynamicList;
        list->Add("Boom");
        list->Add("Zap");
        list->Add("Hum");
        return list;
    }();
    return s_pList;
}

inline CVirtualArray* FuzzSeasons() {
    // The nullptr entry ends the names. The array is static because s_List keeps a pointer to it
    // for as long as the program runs.
    static const char* const s_Names[] = {"Spring", "Summer", "Autumn", "Winter", nullptr};
    static CStaticContentsList s_List(s_Names);
    return &s_List;
}

// An element of the object array.
class CFuzzBrick : public CObject {
    DECLARE_CLASS_INFO(CFuzzBrick)
public:
    CFuzzBrick()                    { InitProperties(); }
    ~CFuzzBrick() override          { FreeProperties(); }

    // The Hits property reads and writes this field as 4 bytes, which matches int32_t.
    int32_t         m_Hits = 0;
    CJString        m_Name;
};

class CFuzzTable : public CObject {
    DECLARE_CLASS_INFO(CFuzzTable)
public:
    CFuzzTable()                    { InitProperties(); }
    ~CFuzzTable() override          { FreeProperties(); }

    // Both fields hold an index into FuzzSounds, not a name.
    unsigned int    m_Sound = 0;
    unsigned int    m_Music = 0;
    CClassInfo*     m_pKind = nullptr;
    // The count, capacity and pointer fields form groups in the order the array properties below
    // take them. Only Values and Bricks have a capacity field.
    unsigned int    m_ValueCount = 0;
    unsigned int    m_ValueCapacity = 0;
    int32_t*        m_pValues = nullptr;
    unsigned int    m_NameCount = 0;
    CJString*       m_pNames = nullptr;
    unsigned int    m_SeasonCount = 0;
    int32_t*        m_pSeasons = nullptr;
    unsigned int    m_SoundCount = 0;
    unsigned int*   m_pSounds = nullptr;
    unsigned int    m_BrickCount = 0;
    unsigned int    m_BrickCapacity = 0;
    CFuzzBrick*     m_pBricks = nullptr;
};

DEFINE_CLASS_INFO(CFuzzBrick, CObject, 1.0f, false)
void CFuzzBrick::AddProperties() {
    AddProperty2(new CIntProperty("Hits", offsetof(CFuzzBrick, m_Hits), 4, nullptr, CProperty::kEditable, 1, nullptr,
                                  0, 100), __FILE__, __LINE__);
    AddProperty2(new CJStringProperty("Name", offsetof(CFuzzBrick, m_Name), sizeof(CJString), static_cast<CJString*>(nullptr),
                                      CProperty::kEditable, "", nullptr), __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CFuzzTable, CObject, 1.0f, false)
void CFuzzTable::AddProperties() {
    // Sound gets the default name "Zap" and both flags below. Music gets neither, so the two
    // properties read the same list under different rules.
    CListProperty* sound = new CListProperty("Sound", offsetof(CFuzzTable, m_Sound), 4, nullptr, FuzzSounds(),
                                             CProperty::kEditable, "Zap", nullptr, false);
    sound->m_AcceptNumberAsIndex = true;
    sound->m_UseDefaultWhenNameMissing = true;
    AddProperty2(sound, __FILE__, __LINE__);
    AddProperty2(new CListProperty("Music", offsetof(CFuzzTable, m_Music), 4, nullptr, FuzzSounds(),
                                   CProperty::kEditable, nullptr, nullptr, false), __FILE__, __LINE__);
    AddProperty2(new CPClassInfoProperty("Kind", offsetof(CFuzzTable, m_pKind), sizeof(CClassInfo*), nullptr,
                                         CObject::SGetClassInfo(), CProperty::kEditable, nullptr), __FILE__, __LINE__);
    // The element property has offset 0 and size 4, so it describes one int32_t slot of m_pValues
    // rather than a field of the table.
    AddProperty2(new CPropertyArrayProperty("Values", offsetof(CFuzzTable, m_ValueCount), 4, nullptr,
                                            offsetof(CFuzzTable, m_ValueCapacity), 4, nullptr,
                                            offsetof(CFuzzTable, m_pValues), sizeof(int32_t*), nullptr,
                                            offsetof(CFuzzTable, m_ValueCount), 16, nullptr, "m_Values", true,
                                            new CIntProperty("Value", 0, 4, nullptr, CProperty::kEditable, 0, nullptr,
                                                             -1000, 1000),
                                            CProperty::kEditable, nullptr), __FILE__, __LINE__);
    // The Names elements are CJString values. Their default text is "none", where the Name field
    // of CFuzzBrick defaults to "".
    AddProperty2(new CPropertyArrayProperty("Names", offsetof(CFuzzTable, m_NameCount), 4, nullptr,
                                            offsetof(CFuzzTable, m_pNames), sizeof(CJString*), nullptr,
                                            new CJStringProperty("Name", 0, sizeof(CJString), static_cast<CJString*>(nullptr),
                                                                 CProperty::kEditable, "none", nullptr),
                                            CProperty::kEditable, nullptr), __FILE__, __LINE__);
    // Seasons is the only array given a list as its last argument, namely the four season names
    // from FuzzSeasons.
    AddProperty2(new CPropertyArrayProperty("Seasons", offsetof(CFuzzTable, m_SeasonCount), 4, nullptr,
                                            offsetof(CFuzzTable, m_pSeasons), sizeof(int32_t*), nullptr,
                                            new CIntProperty("Day", 0, 4, nullptr, CProperty::kEditable, 1, nullptr,
                                                             0, 0),
                                            CProperty::kEditable, FuzzSeasons()), __FILE__, __LINE__);
    // This element is added only as the element of Sounds, never on its own. It sets
    // m_UseDefaultWhenNameMissing but not m_AcceptNumberAsIndex, unlike Sound.
    CListProperty* element = new CListProperty("Sound", 0, 4, nullptr, FuzzSounds(), CProperty::kEditable, nullptr,
                                               nullptr, false);
    element->m_UseDefaultWhenNameMissing = true;
    AddProperty2(new CPropertyArrayProperty("Sounds", offsetof(CFuzzTable, m_SoundCount), 4, nullptr,
                                            offsetof(CFuzzTable, m_pSounds), sizeof(unsigned int*), nullptr, element,
                                            CProperty::kEditable, nullptr), __FILE__, __LINE__);
    // The Bricks elements are whole CFuzzBrick objects stored in place in m_pBricks. Each one is
    // read and written through the properties CFuzzBrick::AddProperties adds.
    AddProperty2(new CObjectArrayProperty("Bricks", offsetof(CFuzzTable, m_BrickCount), 4, nullptr,
                                          offsetof(CFuzzTable, m_BrickCapacity), 4, nullptr,
                                          offsetof(CFuzzTable, m_pBricks), sizeof(CFuzzBrick*), nullptr,
                                          offsetof(CFuzzTable, m_BrickCount), 16, nullptr, "m_Bricks", false,
                                          CFuzzBrick::SGetClassInfo(), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}
