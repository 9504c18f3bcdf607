// Dynamic values in text files: only the values a text carries are counted and
// written, an object holding none of them writes no block, and an object read
// back and saved again writes the same text.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/FileBuf.h"
#include "objects/DynamicProperty.h"
#include "objects/IntProperty.h"
#include "objects/Object.h"
#include "objects/ObjectReference.h"
#include "objects/ObjectStream.h"

// An object with one member, so its text is short.
class CTestNotedCounter : public CObject {
    DECLARE_CLASS_INFO(CTestNotedCounter)
public:
    CTestNotedCounter()             { InitProperties(); }
    ~CTestNotedCounter() override   { FreeProperties(); }

    int32_t     m_Count = 0;
};

DEFINE_CLASS_INFO(CTestNotedCounter, CObject, 1.0f, false)
void CTestNotedCounter::AddProperties() {
    AddProperty2(new CIntProperty("Count", offsetof(CTestNotedCounter, m_Count), sizeof(int32_t), nullptr,
                                  CProperty::kEditable, 5, nullptr, 0, 0), __FILE__, __LINE__);
}

namespace {

// The object's text, with references on as a saved game is written, or off.
std::string TextOf(const CObject& object, bool references) {
    CMemFileBuf* buffer = new CMemFileBuf;              // the stream owns it
    CObjectStream stream;
    stream.Open(buffer, kFileWrite | kFileCreate,
                references ? CObjectStream::kReferencesOn : CObjectStream::kReferencesOff);
    object.WriteAscii(&stream, true);
    stream.Flush();
    return std::string(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetLength());
}

bool ReadText(CObject* object, const std::string& text, bool references) {
    CMemFileBuf* buffer = new CMemFileBuf;              // the stream owns it
    buffer->Write(text.data(), uint32_t(text.size()));
    buffer->SeekAbsolute(0);
    CObjectStream stream;
    if (!stream.Open(buffer, kFileRead, references ? CObjectStream::kReferencesOn : CObjectStream::kReferencesOff))
        return false;
    const bool read = object->ReadAscii(&stream);
    stream.Close();
    return read;
}

CProperty* DynamicNamed(const char* name) {
    return CObject::SGetClassInfo()->GetDynamicPropertyRegistry()->FindPropertyByName(name);
}

// Written to normal files and binary data, never into a saved game.
CIntProperty* PrivateValue() {
    static CIntProperty* s_Private = [] {
        CIntProperty* p = new CIntProperty("Test Noted Private", 0, sizeof(int), nullptr, CProperty::kEditable, 0,
                                           nullptr, 0, 0);
        p->SetFileFlags(true, true, true, false);
        p->RegisterForUseOn(CTestNotedCounter::SGetClassInfo(), 0);
        return p;
    }();
    return s_Private;
}

}  // namespace

// Values a text leaves out (registrations of pointers to clear, a value kept
// out of saved games) are not counted, and an object holding only such values
// writes no block, where it used to write an empty one that read back as
// nothing: the text read back and saved again is the same text.
TEST(DynamicTextValues, ValuesLeftOutAreNotCountedAndLeaveNoEmptyBlock) {
    CProperty* comment = DynamicNamed("Comment");
    ASSERT_NE(comment, nullptr);
    const char* const kKept = "\tDynamic Properties=1\r\n\t{\r\n\t\tComment=Kept\r\n\t}\r\n";
    const struct {
        const char* what;
        bool        comment;            // carries the comment "Kept"
        bool        registered;         // a pointer to clear is registered on the object
        bool        saveGame;           // written with references on, as a saved game is
        const char* block;              // the dynamic block written, "" for none
    } cases[] = {
        {"a registration alone", false, true, false, ""},
        {"a registration alone in a saved game", false, true, true, ""},
        {"a value kept out of saved games, in one", false, false, true, ""},
        {"a comment and a registration", true, true, false, kKept},
        {"a comment, a registration and a value kept out, in a saved game", true, true, true, kKept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CObject* slot = nullptr;
        CTestNotedCounter* counter = new CTestNotedCounter;
        counter->m_Count = 7;
        if (c.comment)
            comment->SetValueFromAscii(counter->FindOrAddDynamicPropertyWithUninitializedValue(comment), "Kept",
                                       nullptr);
        if (c.registered) {
            slot = counter;
            AddPointerToBeNulledWhenThisIsDeleted(counter, &slot);
        }
        if (c.saveGame)
            PrivateValue()->SetValue(counter, 4);
        const std::string text = TextOf(*counter, c.saveGame);
        const std::string count = "\tCount=7\r\n";
        const size_t at = text.find(count);
        ASSERT_NE(at, std::string::npos) << text;
        const size_t block = at - std::strlen(c.block);
        EXPECT_EQ(text.substr(block, std::strlen(c.block) + count.size()), c.block + count) << text;
        EXPECT_EQ(text.find("Dynamic Properties"), *c.block ? block + 1 : std::string::npos) << text;

        CTestNotedCounter copy;
        ASSERT_TRUE(ReadText(&copy, text, c.saveGame));
        EXPECT_EQ(copy.m_Count, 7);
        EXPECT_EQ(TextOf(copy, c.saveGame), text);
        delete counter;
        EXPECT_EQ(slot, nullptr);
    }
    // A normal file still carries the value kept out of saved games.
    CTestNotedCounter counter;
    PrivateValue()->SetValue(&counter, 4);
    EXPECT_NE(TextOf(counter, false).find("\tDynamic Properties=1\r\n\t{\r\n\t\tTest Noted Private=4\r\n\t}\r\n"),
              std::string::npos);
}

// A file an earlier save left with an empty block, or one that names the
// pointers to clear (which no text carries, with or without a block of their
// own), reads, takes no registrations from the file, and saves without them.
TEST(DynamicTextValues, AnEmptyOrUnwritableBlockReadIsNotWrittenAgain) {
    const CProperty* pointers = DynamicNamed("PointerToBeNulledArray");
    ASSERT_NE(pointers, nullptr);
    const char* const files[] = {
        "CTestNotedCounter\r\n{\r\nCount=7\r\nDynamic Properties=1\r\n{\r\n}\r\n}\r\n",
        "CTestNotedCounter\r\n{\r\nCount=7\r\nDynamic Properties=3\r\n{\r\nPointerToBeNulledArray=1\r\n}\r\n}\r\n",
        "CTestNotedCounter\r\n{\r\nCount=7\r\nPointerToBeNulledArray=CPointerToBeNulledArray\r\n{\r\n}\r\n}\r\n",
        "CTestNotedCounter\r\n{\r\nPointerToBeNulledArray=CBrickNormal\r\n4967295\r\nCount=7\r\n}\r\n",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        CTestNotedCounter counter;
        ASSERT_TRUE(ReadText(&counter, file, false));
        EXPECT_EQ(counter.m_Count, 7);
        EXPECT_EQ(counter.FindDynamicProperty(pointers), nullptr);
        EXPECT_EQ(TextOf(counter, false), "CTestNotedCounter\r\n{\r\n\tCount=7\r\n}\r\n");
        EXPECT_EQ(TextOf(counter, true).find("Dynamic Properties"), std::string::npos);
    }
}
