// Whole objects through the system clipboard as text object files.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "editors/ObjectClipboard.h"
#include "editors/PropertyEditor.h"
#include "foundation/JString.h"
#include "foundation/VirtualArray.h"
#include "framework/Clipboard.h"
#include "objects/Object.h"
#include "objects/StringProperty.h"
#include "shell/Tutorial.h"
#include "tests/windows/ControlFixture.h"

namespace {

// The clipboard reader's seeds are the blocks these tests feed it; written
// only when asked (BRIX_WRITE_SEEDS=1), beside the other harnesses' seeds.
void SaveSeed(const char* name, const std::string& block) {
    // Without this variable set, the function writes nothing.
    if (!getenv("BRIX_WRITE_SEEDS"))
        return;
    // BRIX_SOURCE_DIR must be defined at build time. If the corpus folder is missing, fopen fails
    // and the seed is skipped.
    const std::string path = std::string(BRIX_SOURCE_DIR) + "/fuzz/corpus/editors_clipboard/" + name;
    if (FILE* file = fopen(path.c_str(), "wb")) {
        fwrite(block.data(), 1, block.size(), file);
        fclose(file);
    }
}

// Puts the text under the "CObject" format with its exact length and no terminator added.
void PutBlock(const std::string& text) {
    CClipboard::Instance()->Set("CObject", reinterpret_cast<const unsigned char*>(text.data()),
                                uint32_t(text.size()));
}

// Returns an empty string when no "CObject" data is present, which the tests take as "no block".
std::string BlockOnClipboard() {
    uint32_t size = 0;
    const unsigned char* data = CClipboard::Instance()->Get("CObject", &size);
    return data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

// Each test starts with no block and empty text on the system clipboard.
class ObjectClipboard : public testing::Test {
protected:
    void SetUp() override {
        CClipboard::Instance()->Set("CObject", nullptr, 0);
        CClipboard::Instance()->SetText(CJString(""));
        // A marker value: the tests check that reading clipboard blocks leaves it unchanged.
        LastPropertyFileOpened = "Before.Object.txt";
    }
    // The tests compare this log's error count to count refused pastes.
    CSoundLog m_Sounds;
};

TEST_F(ObjectClipboard, AnObjectTravelsAsItsTextFileWithoutATerminatorAndComesBackTheSame) {
    CStringWrappedInAnObject* wrapped = new CStringWrappedInAnObject;
    wrapped->SetString(CJString("not plain text here"));
    // An object of another class than the wrapper: copy it as a block by hand
    // through the writer the clipboard uses, then read it back.
    uint32_t length = 0;
    // Serialises the object with the same writer the clipboard uses, giving a new[] buffer and its
    // length.
    unsigned char* text = wrapped->WriteToFlatMemoryBlock(&length);
    ASSERT_NE(text, nullptr);
    CClipboard::Instance()->Set("CObject", text, length);
    delete[] text;
    CObjectClipboard* clipboard = CObjectClipboard::Instance();
    // False means plain text is not accepted as a wrapped string, so only the block can produce
    // this object.
    CObject* back = clipboard->GetObjectFromClipboard(false);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsSame(wrapped));
    EXPECT_EQ(clipboard->GetClassInfoFromClipboardObject(), CStringWrappedInAnObject::SGetClassInfo());
    // The class check also accepts base classes, so every block object counts as a CObject.
    EXPECT_TRUE(clipboard->ObjectOnClipboardIsA(CObject::SGetClassInfo()));
    EXPECT_TRUE(clipboard->ObjectOnClipboardIsA(CStringWrappedInAnObject::SGetClassInfo()));
    EXPECT_FALSE(clipboard->ObjectOnClipboardIsA(CClassThatCanNotBeConstructedOrDerivedFrom::SGetClassInfo()));
    // Reading the block must not leave its own name as the last property file opened.
    EXPECT_STREQ(LastPropertyFileOpened.GetCharPtr(), "Before.Object.txt");
    EXPECT_EQ(m_Sounds.Errors(), 0u);
    delete back;
    delete wrapped;
}

TEST_F(ObjectClipboard, CopyWritesTheBlockUnderCObjectWithItsExactLength) {
    CTutorialDisplayOptions object;
    object.SetPropertyFromAscii("Maximum Text Width", "321", nullptr);
    object.SetPropertyFromAscii("Vertical Center Position", "77", nullptr);
    CObjectClipboard::Instance()->CopyToClipboard(&object);
    const std::string block = BlockOnClipboard();
    // rfind with position 0 checks only for a match at the start: the class name, then the opening
    // brace, each line ending in CR LF.
    EXPECT_EQ(block.rfind("CTutorialDisplayOptions\r\n{\r\n", 0), 0u);
    EXPECT_NE(block.find("\tMaximum Text Width=321\r\n"), std::string::npos);
    // The length given to the clipboard must not count a terminator.
    EXPECT_EQ(block.find('\0'), std::string::npos);  // no terminator counted in
    SaveSeed("object.txt", block);
    CObject* back = CObjectClipboard::Instance()->GetObjectFromClipboard(false);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsSame(&object));
    EXPECT_TRUE(CObjectClipboard::Instance()->ObjectOnClipboardIsA(CTutorialDisplayOptions::SGetClassInfo()));
    EXPECT_FALSE(CObjectClipboard::Instance()->ObjectOnClipboardIsA(CStringWrappedInAnObject::SGetClassInfo()));
    delete back;
}

TEST_F(ObjectClipboard, WrappedTextGoesAsPlainTextAndPlainTextComesBackWrappedWhereAllowed) {
    CStringWrappedInAnObject wrapped;
    wrapped.SetString(CJString("Hello, clipboard"));
    CObjectClipboard* clipboard = CObjectClipboard::Instance();
    clipboard->CopyToClipboard(&wrapped);
    // A wrapped string is copied as plain text only, so no "CObject" block is written.
    EXPECT_TRUE(BlockOnClipboard().empty());            // no block: the text only
    CJString text;
    ASSERT_TRUE(CClipboard::Instance()->GetText(&text));
    EXPECT_STREQ(text.GetCharPtr(), "Hello, clipboard");

    // With text not allowed, plain text gives neither an object nor a class.
    EXPECT_EQ(clipboard->GetObjectFromClipboard(false), nullptr);
    EXPECT_EQ(clipboard->GetClassInfoFromClipboardObject(), nullptr);
    // With text allowed, the text comes back inside a new wrapper that the caller must delete.
    CObject* back = clipboard->GetObjectFromClipboard(true);
    CStringWrappedInAnObject* again = TemplateSafeCast<CStringWrappedInAnObject>(back);
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->GetString().GetCharPtr(), "Hello, clipboard");
    delete back;
    EXPECT_EQ(m_Sounds.Errors(), 0u);
}

// Blocks that make no object: nothing comes back, nothing is leaked, the
// program goes on, a paste is refused with the error sound, and the file name
// of read errors is put back.
TEST_F(ObjectClipboard, BlocksThatMakeNoObjectGiveNullAndAPasteIsRefused) {
    // Each case is a block that parses to no object.
    const char* const cases[] = {
        "CNoSuchClassAnywhere\r\n{\r\n\tString=x\r\n}\r\n",        // not registered
        "CClassInfoThatIsNotThere",                                 // a bare unknown name
        "CStringWrappedInAnObject\r\n{\r\n\tString=x\r\n",          // the block never closes
        "CStringWrappedInAnObject\r\n",                             // no block at all
        "\r\n   \r\n",                                              // no class line
    };
    CObjectClipboard* clipboard = CObjectClipboard::Instance();
    size_t errors = 0;
    int seed = 0;
    for (const char* block : cases) {
        SCOPED_TRACE(block);
        SaveSeed(("refused-" + std::to_string(++seed) + ".txt").c_str(), block);
        PutBlock(block);
        // The block is put again after the text, so the paste meets a broken block while fallback
        // text is also set; the block, not the text, decides the result.
        CClipboard::Instance()->SetText(CJString("fallback text"));
        PutBlock(block);
        EXPECT_EQ(clipboard->GetClassInfoFromClipboardObject(), nullptr);
        // A block that makes no object counts as no class at all, not even CObject.
        EXPECT_FALSE(clipboard->ObjectOnClipboardIsA(CObject::SGetClassInfo()));
        EXPECT_EQ(m_Sounds.Errors(), errors);            // asking only makes no sound
        EXPECT_EQ(clipboard->GetObjectFromClipboard(true), nullptr);   // a block, even with text allowed
        // Each refused paste adds exactly one error sound.
        EXPECT_EQ(m_Sounds.Errors(), ++errors);
        // A failed read still restores the last opened file name.
        EXPECT_STREQ(LastPropertyFileOpened.GetCharPtr(), "Before.Object.txt");
    }
}

// A property editor that takes its value as text on the clipboard.
class CTextRow : public CPropertyEditor {
public:
    // The property is passed as its own parent, with no object editor.
    CTextRow(const CProperty* property, CInstanceData* data, bool ascii)
        : CPropertyEditor(property, property, nullptr, data), m_Ascii(ascii) {}
    void AddControls(bool) override {}
    bool ParentNotify(CJWindow*, unsigned int) override { return false; }
    // When false, every clipboard call on the row returns false, whether only asking or acting.
    bool UseAsciiForClipboard() override { return m_Ascii; }
    void SetEnabled(bool) override {}
    // Counts refreshes: a paste and a cut each cause one, and asking causes none.
    void Refresh() override { ++m_Refreshes; }
    bool m_Ascii;
    int  m_Refreshes = 0;
};

TEST_F(ObjectClipboard, PropertyEditorsCopyPasteDeleteAndCutTheirTextValueAndOnlyAskingTouchesNothing) {
    CStringWrappedInAnObject object;
    const CProperty* property = CStringWrappedInAnObject::SGetClassInfo()->FindProperty("String");
    ASSERT_NE(property, nullptr);
    CTextRow row(property, InstanceDataOf(&object), true);
    CTextRow declining(property, InstanceDataOf(&object), false);
    CClipboard* system = CClipboard::Instance();
    CJString text;

    // Empty value: nothing to copy or delete.
    EXPECT_FALSE(row.Copy(true));
    EXPECT_FALSE(row.Copy(false));
    EXPECT_FALSE(row.Delete(false));
    EXPECT_FALSE(row.Cut(false));

    object.SetString(CJString("first"));
    system->SetText(CJString("untouched"));
    // True only asks whether the action is possible: each call answers yes and changes neither the
    // clipboard nor the data.
    EXPECT_TRUE(row.Copy(true));
    EXPECT_TRUE(row.Cut(true));
    EXPECT_TRUE(row.Delete(true));
    EXPECT_TRUE(row.Paste(true));
    ASSERT_TRUE(system->GetText(&text));
    EXPECT_STREQ(text.GetCharPtr(), "untouched");       // asking left the clipboard alone
    EXPECT_STREQ(object.GetString().GetCharPtr(), "first");    // and the data
    EXPECT_EQ(row.m_Refreshes, 0);

    for (bool ask : {true, false}) {
        EXPECT_FALSE(declining.Copy(ask));
        EXPECT_FALSE(declining.Paste(ask));
        EXPECT_FALSE(declining.Delete(ask));
        EXPECT_FALSE(declining.Cut(ask));
    }

    // Copy puts the value on the clipboard as text.
    EXPECT_TRUE(row.Copy(false));
    ASSERT_TRUE(system->GetText(&text));
    EXPECT_STREQ(text.GetCharPtr(), "first");
    system->SetText(CJString("pasted"));
    // Paste writes the clipboard text into the property and refreshes the row.
    EXPECT_TRUE(row.Paste(false));
    EXPECT_STREQ(object.GetString().GetCharPtr(), "pasted");
    EXPECT_EQ(row.m_Refreshes, 1);
    // Cut copies the value to the clipboard, empties it and refreshes the row.
    EXPECT_TRUE(row.Cut(false));
    EXPECT_TRUE(object.GetString().IsEmpty());
    ASSERT_TRUE(system->GetText(&text));
    EXPECT_STREQ(text.GetCharPtr(), "pasted");
    EXPECT_EQ(row.m_Refreshes, 2);
}

} // namespace
