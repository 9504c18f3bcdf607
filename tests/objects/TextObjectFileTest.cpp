// Text object files: the writer's lines, the block reader's tolerance, saving
// only changed files, loading new objects, references between the objects of a
// file, pointers cleared on deletion, and the save and path hooks.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>
#include <vector>

#include "../common/ObjectFixtures.h"
#include "../foundation/TempFolder.h"
#include "foundation/EngineNotices.h"
#include "foundation/FileBuf.h"
#include "objects/ArrayProperty.h"
#include "objects/DynamicProperty.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/Object.h"
#include "objects/ObjectProperty.h"
#include "objects/ObjectReference.h"
#include "objects/ObjectSaveHooks.h"
#include "objects/ObjectStream.h"
#include "objects/StringProperty.h"

namespace {

// A text member taken and given exactly as it stands in the file.
class CTestLabelProperty : public CProperty {
public:
    // Sizes the member as a CJString. Init and Free are not overridden, so CProperty's own
    // versions apply to them.
    CTestLabelProperty(const char* name, unsigned offset) : CProperty(name, nullptr, offset, sizeof(CJString), kEditable) {}
    explicit CTestLabelProperty(const CTestLabelProperty* other) : CProperty(*other) {}

    CProperty*  Clone() const override                              { return new CTestLabelProperty(this); }
    // Returns false, so the property cannot be used for dynamic properties, unlike
    // CTestCountingProperty.
    bool        CanBeUsedByDynamicProperties() const override      { return false; }
    void        Copy(CInstanceData* d, const CInstanceData* s, const CProperty* sp) const override
                                                                    { Member<CJString>(d) = sp->Member<CJString>(s); }
    bool        IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* o) const override
                                                                    { return Member<CJString>(a).Compare(o->Member<CJString>(b)) == 0; }
    void        ResetToDefault(CInstanceData* d) const override     { Member<CJString>(d).Empty(); }
    // An empty text counts as the default, so a class that suppresses defaults leaves an empty
    // Label out of its file.
    bool        GetHasDefaultValue(const CInstanceData* d) const override { return Member<CJString>(d).IsEmpty(); }
    // Gives the text unchanged, with no quoting or escaping, so "a=b" is written as Label=a=b.
    void        GetValueAsAscii(const CInstanceData* d, CJString& out) const override { out = Member<CJString>(d); }
    // Takes the value text exactly as given, leading and trailing blanks included.
    void        SetValueFromAscii(CInstanceData* d, const char* v, CObjectStream*) const override { Member<CJString>(d) = v; }
    bool        WriteBin(const CInstanceData* d, CObjectStream* s) const override { *s << Member<CJString>(d); return true; }
    bool        ReadBin(CInstanceData* d, CObjectStream* s) const override { *s >> Member<CJString>(d); return true; }
};

}  // namespace

// One object of a file: values of every writing rule and a reference.
class CTestTextNode : public CObject {
    DECLARE_CLASS_INFO(CTestTextNode)
public:
    // As in the shape classes, the constructor initialises the properties and the destructor frees
    // them.
    CTestTextNode()             { InitProperties(); }
    ~CTestTextNode() override   { FreeProperties(); }

    // Records what the reader passes after a successful read: how many clean-ups ran, whether an
    // owner slot came with the call, and which file LastPropertyFileOpened named at that moment.
    void PostReadCleanUp(CGenericTypedCObjectPointer* owner) override {
        ++m_CleanUps;
        m_OwnerGiven = owner != nullptr;
        // Copied now, because LastPropertyFileOpened is restored once the read is over, as
        // ReadingAFileNamesItWhileItIsRead checks.
        m_FileDuringRead = LastPropertyFileOpened.GetCharPtr();
    }

    int32_t     m_Count = 0;
    bool        m_Visible = false;
    CJString    m_Label;
    int32_t     m_Secret = 0;       // not in save-game files
    int32_t     m_Runtime = 0;      // never in text files
    int32_t     m_Optional = 0;     // left out while it holds its default
    // A reference, not an owned pointer. It is written as an identity and resolved through the
    // stream's reference patcher.
    CObject*    m_pBuddy = nullptr;

    // These bookkeeping members are not registered as properties, so they are never written or
    // read.
    int         m_CleanUps = 0;
    bool        m_OwnerGiven = false;
    std::string m_FileDuringRead;
};

DEFINE_CLASS_INFO(CTestTextNode, CObject, 1.0f, false)
void CTestTextNode::AddProperties() {
    // Default 5, so a fresh node holds Count=5. Many expectations below rely on that value,
    // including those for failed reads.
    AddProperty2(new CIntProperty("Count", offsetof(CTestTextNode, m_Count), sizeof(int32_t), nullptr,
                                  CProperty::kEditable, 5, nullptr, 0, 0), __FILE__, __LINE__);
    // Defaults to true, which is written as 1.
    AddProperty2(new CBoolProperty("Visible", offsetof(CTestTextNode, m_Visible), sizeof(bool), nullptr,
                                   CProperty::kEditable, true, nullptr), __FILE__, __LINE__);
    AddProperty2(new CTestLabelProperty("Label", offsetof(CTestTextNode, m_Label)), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Secret", offsetof(CTestTextNode, m_Secret), sizeof(int32_t), nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    // The effect shows in the writer tests: Secret appears in text written with references off,
    // and not in text written with references on.
    GetLastProperty()->SetFileFlags(true, true, true, false);
    AddProperty2(new CIntProperty("Runtime", offsetof(CTestTextNode, m_Runtime), sizeof(int32_t), nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    // With these flags, Runtime appears in no written text whatever its value; the first writer
    // test sets it to 8 and still finds no line.
    GetLastProperty()->SetFileFlags(false, true, true, true);
    AddProperty2(new CIntProperty("Optional", offsetof(CTestTextNode, m_Optional), sizeof(int32_t), nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    // Only this property is left out at its default. Count and Label are written even when they
    // hold their defaults.
    GetLastProperty()->SetOmmitFromAsciiFileIfDefaultValue(true);
    // Limited to CTestTextNode, so an identity that resolves to an object of another class reads
    // as null (see AReferenceToAnObjectOfAnotherClassIsLeftNull).
    AddProperty2(new CPObjectReferenceProperty("Buddy", offsetof(CTestTextNode, m_pBuddy), sizeof(CObject*), nullptr,
                                               CTestTextNode::SGetClassInfo(), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

// Asks for default values to be left out, and for no indenting.
class CTestQuietNode : public CTestTextNode {
    DECLARE_CLASS_INFO(CTestQuietNode)
public:
    CTestQuietNode()            { InitProperties(); }
    ~CTestQuietNode() override  { FreeProperties(); }
    // Both overrides apply only while this object is written. The stream's suppression flag is off
    // again once a group containing the object has been written.
    bool GetSupressDefaultValuesInASCIIFiles() const override  { return true; }
    bool GetIndentAsciiFiles() const override                  { return false; }
};

DEFINE_CLASS_INFO(CTestQuietNode, CTestTextNode, 1.0f, false)
void CTestQuietNode::AddProperties() {}

// Stored as a compression record whenever it is saved.
class CTestPackedNode : public CTestTextNode {
    DECLARE_CLASS_INFO(CTestPackedNode)
public:
    CTestPackedNode()           { InitProperties(); }
    ~CTestPackedNode() override { FreeProperties(); }
    // Adds kFileCompressed to every write of this class, so even a plain WriteAscii produces a
    // compression record.
    uint32_t GetAdditionalWriteAsciiFileFlags() const override { return kFileCompressed; }
};

DEFINE_CLASS_INFO(CTestPackedNode, CTestTextNode, 1.0f, false)
void CTestPackedNode::AddProperties() {}

// Several nodes in one file, saved with references, and a name.
class CTestTextGroup : public CTestChildGroup<CTestTextNode, 4> {
    DECLARE_CLASS_INFO(CTestTextGroup)
public:
    CTestTextGroup()            { InitProperties(); }
    ~CTestTextGroup() override  { FreeProperties(); }

    CJString        m_Name;
};

// Registered with CObject as its base, and only Name is added here. Written groups still carry a
// Child line for each child.
DEFINE_CLASS_INFO(CTestTextGroup, CObject, 1.0f, false)
void CTestTextGroup::AddProperties() {
    // Uses the label property, so the name is written exactly as it stands and is empty by
    // default.
    AddProperty2(new CTestLabelProperty("Name", offsetof(CTestTextGroup, m_Name)), __FILE__, __LINE__);
}

// Names that begin alike and run past a machine word, as a history's are.
class CTestLongNames : public CObject {
    DECLARE_CLASS_INFO(CTestLongNames)
public:
    CTestLongNames()            { InitProperties(); }
    ~CTestLongNames() override  { FreeProperties(); }

    int32_t     m_Round = 0;
    int32_t     m_RoundNumber = 0;
    int32_t     m_StartingRoundNumber = 0;
    int32_t     m_LevelOfDifficulty = 0;
};

DEFINE_CLASS_INFO(CTestLongNames, CObject, 1.0f, false)
void CTestLongNames::AddProperties() {
    // A table of names and offsets. "Round", "Round Number" and "Starting Round Number" share
    // words, so NamesAreFoundInAnyOrderAndOnlyWhole can show that a name matches only when whole.
    const struct {
        const char* name;
        unsigned    offset;
    } rows[] = {
        {"Round", offsetof(CTestLongNames, m_Round)},
        {"Round Number", offsetof(CTestLongNames, m_RoundNumber)},
        {"Starting Round Number", offsetof(CTestLongNames, m_StartingRoundNumber)},
        {"Level Of Difficulty", offsetof(CTestLongNames, m_LevelOfDifficulty)},
    };
    // All four are plain int properties with default 0 and the same flags. They differ only in
    // name and offset.
    for (const auto& row : rows)
        AddProperty2(new CIntProperty(row.name, row.offset, sizeof(int32_t), nullptr, CProperty::kEditable, 0,
                                      nullptr, 0, 0), __FILE__, __LINE__);
}

// One finished game of a ledger: the kinds of value a history holds.
class CTestLedgerGame : public CObject {
    DECLARE_CLASS_INFO(CTestLedgerGame)
public:
    CTestLedgerGame()           { InitProperties(); }
    ~CTestLedgerGame() override { FreeProperties(); }

    uint32_t    m_Points = 0;
    float       m_Seconds = 0;
    long long   m_Start = 0;
    bool        m_Cheat = false;
};

DEFINE_CLASS_INFO(CTestLedgerGame, CObject, 1.0f, false)
void CTestLedgerGame::AddProperties() {
    typedef CTestLedgerGame C;
    AddProperty2(new CUintProperty("Points", offsetof(C, m_Points), sizeof(uint32_t), nullptr, CProperty::kEditable, 0,
                                   nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CTemplateValueProperty<float>("Seconds", offsetof(C, m_Seconds), sizeof(float), nullptr,
                                                   CProperty::kEditable, 0.0f, nullptr, 0.0f, 0.0f, 0.0f),
                 __FILE__, __LINE__);
    // Reads through CStringSLongLongConverter. The ledger cases show it clamps at
    // 9223372036854775807 and stops at the first non-digit.
    AddProperty2(new CTemplateValueProperty<long long, CStringSLongLongConverter>(
                     "Start", offsetof(C, m_Start), sizeof(long long), nullptr, CProperty::kEditable, 0, nullptr, 0, 0, 0),
                 __FILE__, __LINE__);
    // In the ledger cases any non-zero leading number reads as true, and "true" reads as false.
    AddProperty2(new CBoolProperty("Cheat", offsetof(C, m_Cheat), sizeof(bool), nullptr, CProperty::kEditable, false,
                                   nullptr), __FILE__, __LINE__);
}

// A player's ledger, laid out as the statistics are: plain values, a text, an
// owned and an embedded game, and arrays of numbers and of owned games.
class CTestLedger : public CObject {
    DECLARE_CLASS_INFO(CTestLedger)
public:
    CTestLedger()               { InitProperties(); }
    ~CTestLedger() override     { FreeProperties(); }

    CJString    m_Name;
    int32_t     m_Offset = 0;
    int32_t     m_Level = 0;                            // held within -5 ... 5
    CTestLedgerGame* m_pSuspended = nullptr;
    // A member object, constructed before the ledger's constructor body runs, so its own
    // properties are initialised first.
    CTestLedgerGame m_Best;
    // Owned game pointers. Slots added by an item count larger than the items stay null and print
    // as none.
    CArrayPOD<CTestLedgerGame*> m_Games;
    CArrayPOD<uint32_t> m_Rings;
};

DEFINE_CLASS_INFO(CTestLedger, CObject, 1.0f, false)
void CTestLedger::AddProperties() {
    typedef CTestLedger C;
    AddProperty2(new CJStringProperty("Name", offsetof(C, m_Name), sizeof(CJString), static_cast<CJString*>(nullptr),
                                      CProperty::kEditable, "", nullptr), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Offset", offsetof(C, m_Offset), sizeof(int32_t), nullptr, CProperty::kEditable, 0,
                                  nullptr, 0, 0), __FILE__, __LINE__);
    // The last two arguments, -5 and 5, are limits that the read enforces: Level=9 reads as 5, and
    // Level=-9 reads as -5.
    AddProperty2(new CIntProperty("Level", offsetof(C, m_Level), sizeof(int32_t), nullptr, CProperty::kEditable, 0,
                                  nullptr, -5, 5), __FILE__, __LINE__);
    // An owned pointer. The file gives a class name on the line and then a block, and an empty
    // value leaves the pointer null.
    AddProperty2(new CPObjectProperty("Suspended", offsetof(C, m_pSuspended), sizeof(CObject*), nullptr,
                                      CTestLedgerGame::SGetClassInfo(), CProperty::kEditable, nullptr, nullptr),
                 __FILE__, __LINE__);
    // Embedded, not a pointer. The block is read into m_Best whatever class name the line gives,
    // even none.
    AddProperty2(new CObjectProperty("Best", offsetof(C, m_Best), sizeof(CTestLedgerGame), nullptr,
                                     CTestLedgerGame::SGetClassInfo(), CProperty::kEditable), __FILE__, __LINE__);
    // Each element is an owned game, written as a Game line followed by its own block.
    AddProperty2(NewArrayProperty<CTestLedgerGame*>(
                     "Games", offsetof(C, m_Games), "m_Games",
                     new CPObjectProperty("Game", 0, sizeof(CObject*), nullptr, CTestLedgerGame::SGetClassInfo(),
                                          CProperty::kEditable, nullptr, nullptr),
                     CProperty::kEditable), __FILE__, __LINE__);
    // Numbers written as Ring lines. A count above the items pads with 0, and a count below them
    // does not cut off the items that follow.
    AddProperty2(NewArrayProperty<uint32_t>("Rings", offsetof(C, m_Rings), "m_Rings",
                                            new CUintProperty("Ring", 0, sizeof(uint32_t), nullptr,
                                                              CProperty::kEditable, 0, nullptr, 0, 0),
                                            CProperty::kEditable), __FILE__, __LINE__);
}

namespace {

// A reading stream over the text, references on or off.
void OpenText(CObjectStream& stream, const std::string& text, bool references = false) {
    // The buffer is handed to the stream and is not deleted here.
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->Write(text.data(), uint32_t(text.size()));
    // Rewinds after writing, so reading starts at the first byte.
    buffer->SeekAbsolute(0);
    // ASSERT_TRUE inside a void helper only returns from the helper; the calling test carries on.
    ASSERT_TRUE(stream.Open(buffer, kFileRead,
                            references ? CObjectStream::kReferencesOn : CObjectStream::kReferencesOff));
}

// Writes the object to an in-memory stream and reads the whole text back. With header false the
// class line, the braces and the indenting tab are all left out.
std::string Written(const CObject& object, bool references, bool header = true) {
    CObjectStream stream;
    stream.Open(new CMemFileBuf, kFileWrite | kFileCreate,
                references ? CObjectStream::kReferencesOn : CObjectStream::kReferencesOff);
    object.WriteAscii(&stream, header);
    // Flushes before measuring. With references on, the list is appended and its location patched
    // only by the time Flush has run (see BinaryListFollowsThePlaceholder).
    stream.Flush();
    // Sized to the stream's length and then filled in place through &text[0].
    std::string text(stream.GetLength(), '\0');
    stream.SeekAbsolute(0);
    stream.Read(&text[0], uint32_t(text.size()));
    return text;
}

// Returns the text the writer puts in brackets after a reference's identity.
std::string DescriptionOf(CObject* object) {
    CJString description;
    object->GetDescription(description);
    return description.GetCharPtr();
}

// The group of three nodes the reference tests share: the first refers forward
// to the third, the second and the third both back to the first.
void MakeTriangle(CTestTextGroup& group) {
    group.m_Name = "Triangle";
    CTestTextNode* a = group.AddChild();
    CTestTextNode* b = group.AddChild();
    CTestTextNode* c = group.AddChild();
    a->m_Count = 1;
    b->m_Count = 2;
    c->m_Count = 3;
    // a refers to c, which is written after it, so when the file is read a's reference can only
    // resolve once the stream closes.
    a->m_pBuddy = c;
    b->m_pBuddy = a;
    c->m_pBuddy = a;
}

// ---------------------------------------------------------------------------
// The writer

TEST(TextObjectWriter, WithoutReferencesDefaultsAreWrittenUnlessOmitted) {
    // On a fresh node, Count 5 and Visible 1 are written even though they are defaults, while
    // Optional and Runtime are not. An empty Label and a null Buddy still get their lines.
    CTestTextNode node;
    EXPECT_EQ(Written(node, false),
              "CTestTextNode\r\n{\r\n\tCount=5\r\n\tVisible=1\r\n\tLabel=\r\n\tSecret=0\r\n\tBuddy=\r\n}\r\n");

    node.m_Count = 9;
    node.m_Optional = 4;
    node.m_Runtime = 8;
    // The '=' in the value is written unchanged; on reading, only the first '=' separates the name
    // from the value.
    node.m_Label = "a=b";
    EXPECT_EQ(Written(node, false),
              "CTestTextNode\r\n{\r\n\tCount=9\r\n\tVisible=1\r\n\tLabel=a=b\r\n\tSecret=0\r\n\tOptional=4\r\n"
              "\tBuddy=\r\n}\r\n");
    // Without the header there is no class line, no braces and no indenting tab.
    EXPECT_EQ(Written(node, false, false), "Count=9\r\nVisible=1\r\nLabel=a=b\r\nSecret=0\r\nOptional=4\r\nBuddy=\r\n");
}

TEST(TextObjectWriter, ClassCanSuppressDefaultsAndIndenting) {
    CTestQuietNode node;
    node.m_Count = 6;
    // Only Count differs from its default, so it is the only line written; a block with no lines
    // at all still gets its braces.
    EXPECT_EQ(Written(node, false), "CTestQuietNode\r\n{\r\n\tCount=6\r\n}\r\n");

    CTestTextGroup group;
    CTestQuietNode* quiet = new CTestQuietNode;
    // Added directly, because AddChild gives a CTestTextNode and this child must be a quiet node.
    group.m_pChildren[group.m_NumChildren++] = quiet;
    CTestTextNode* loud = group.AddChild();
    loud->m_Secret = 3;
    // The suppression holds while the quiet object is written, and only then.
    CObjectStream stream;
    stream.Open(new CMemFileBuf, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
    group.WriteAscii(&stream, true);
    EXPECT_FALSE(stream.GetSuppressDefaultValues());
    std::string text(stream.GetLength(), '\0');
    stream.SeekAbsolute(0);
    stream.Read(&text[0], uint32_t(text.size()));
    EXPECT_EQ(text,
              "CTestTextGroup\r\n{\r\n\tName=\r\n"
              "\tChild=CTestQuietNode\r\n\t{\r\n\t}\r\n"
              "\tChild=CTestTextNode\r\n\t{\r\n\t\tCount=5\r\n\t\tVisible=1\r\n\t\tLabel=\r\n\t\tSecret=3\r\n\t\tBuddy=\r\n\t}\r\n"
              "}\r\n");
}

TEST(TextObjectWriter, WithReferencesTheFileCarriesIdentitiesAndTheReferenceList) {
    CTestTextGroup group;
    MakeTriangle(group);
    group.m_pChildren[1]->m_Secret = 5;      // not a save-game value
    // Written with references on, so every object gets an Object ID line and the group gets a list
    // location.
    const std::string text = Written(group, true);

    // Taken from the live objects, because the writer puts each description in brackets after the
    // identity.
    const std::string a = DescriptionOf(group.m_pChildren[0]);
    const std::string c = DescriptionOf(group.m_pChildren[2]);
    // Identities follow the order of first appearance. The group is 1 and the first node 2; the
    // first node's reference gives the third node 3 before it is written, so the second node gets
    // 4.
    const std::string body =
        "CTestTextGroup\r\n{\r\n"
        "\tReferenced Object List Location=0x%08X\r\n"
        "\tObject ID=0x00000001\r\n"
        "\tName=Triangle\r\n"
        "\tChild=CTestTextNode\r\n\t{\r\n\t\tObject ID=0x00000002\r\n\t\tCount=1\r\n"
        "\t\tBuddy=0x00000003 (CTestTextNode) [" + c + "]\r\n\t}\r\n"
        "\tChild=CTestTextNode\r\n\t{\r\n\t\tObject ID=0x00000004\r\n\t\tCount=2\r\n"
        "\t\tBuddy=0x00000002 (CTestTextNode) [" + a + "]\r\n\t}\r\n"
        "\tChild=CTestTextNode\r\n\t{\r\n\t\tObject ID=0x00000003\r\n\t\tCount=3\r\n"
        "\t\tBuddy=0x00000002 (CTestTextNode) [" + a + "]\r\n\t}\r\n"
        "}\r\n";
    // The count comes first, then each referenced identity: 3, first referenced by the first node,
    // then 2. Identities 1 and 4 are never referenced, so they are not listed.
    const std::string list = "Referenced Objects\r\n{\r\n\t2\r\n\t0x00000003\r\n\t0x00000002\r\n}\r\n";
    // The placeholder was patched in place with the list's position: same width.
    const size_t listAt = body.size() + 4;  // "%08X" stands for eight digits
    char location[16];
    // Printed as eight hexadecimal digits, so the patched value keeps the placeholder's width.
    snprintf(location, sizeof(location), "%08X", unsigned(listAt));
    std::string expected = body;
    expected.replace(expected.find("%08X"), 4, location);
    EXPECT_EQ(text, expected + list);
    // The patched value points exactly at the first line of the list.
    EXPECT_EQ(text.compare(listAt, 18, "Referenced Objects"), 0);
}

TEST(TextObjectWriter, AReferenceOutsideTheFileIsFlaggedAndWarned) {
    // Installed as the receiver of the engine's notices while the test runs.
    struct CWarningCatcher : CEngineNotices {
        // SetEngineNotices returns the receiver it replaces, and the destructor puts that receiver
        // back when the scope ends.
        CWarningCatcher() : m_pPrevious(SetEngineNotices(this)) {}
        ~CWarningCatcher() override { SetEngineNotices(m_pPrevious); }
        void ShowWarningMessage(const char* text) override { m_Warnings.push_back(text); }
        CEngineNotices* m_pPrevious;
        std::vector<std::string> m_Warnings;
    } game;

    CTestTextNode outsider;
    CTestTextNode node;
    node.m_pBuddy = &outsider;
    // With references on, the outsider is referenced but never written.
    const std::string text = Written(node, true);
    // The node itself is 1, so the outsider gets identity 2.
    EXPECT_NE(text.find("\tBuddy=0x00000002 (CTestTextNode) ["), std::string::npos);
    // The list still names 2, and adds an Error line for it.
    EXPECT_NE(text.find("Referenced Objects\r\n{\r\n\t1\r\n\t0x00000002\r\n"
                        "\tError=/\\is referenced but not saved in this file/\\\r\n}\r\n"),
              std::string::npos);
    ASSERT_EQ(game.m_Warnings.size(), 1u);
    // rfind from position 0 checks that the warning starts with this text.
    EXPECT_EQ(game.m_Warnings[0].rfind("***Programming Error*** #294 Saving a reference to something that is not saved"
                                       " in this file.  This will not work properly when this file is loaded.  ", 0),
              0u);

    CObjectStream stream;
    OpenText(stream, text, true);
    CTestTextNode copy;
    // Points at something first, so the test can see the read clear it.
    copy.m_pBuddy = &copy;
    EXPECT_TRUE(copy.ReadAscii(&stream));
    stream.Close();
    // No object in the file has identity 2, so the reference is null after the close.
    EXPECT_EQ(copy.m_pBuddy, nullptr);
}

TEST(TextObjectWriter, DynamicValuesAreWrittenInTheirOwnBlock) {
    // Static, so registration happens only on the first run of the test in a process. Registered
    // for CTestTextNode, it also applies to the derived CTestQuietNode.
    static CIntProperty* s_Weight = [] {
        CIntProperty* p = new CIntProperty("Test Text Weight", 0, sizeof(int), nullptr, CProperty::kEditable, 3,
                                           nullptr, 0, 0);
        p->RegisterForUseOn(CTestTextNode::SGetClassInfo(), 0);
        return p;
    }();
    static CIntProperty* s_Flavour = [] {
        CIntProperty* p = new CIntProperty("Test Text Flavour", 0, sizeof(int), nullptr, CProperty::kEditable, 0,
                                           nullptr, 0, 0);
        p->RegisterForUseOn(CTestTextNode::SGetClassInfo(), 0);
        return p;
    }();
    CTestQuietNode node;
    s_Weight->SetValue(&node, 8);
    // Setting the default value explicitly still switches the property on for this node, so it is
    // written even though the class suppresses defaults.
    s_Flavour->SetValue(&node, 0);
    EXPECT_EQ(Written(node, false),
              "CTestQuietNode\r\n{\r\n\tDynamic Properties=2\r\n\t{\r\n\t\tTest Text Weight=8\r\n"
              "\t\tTest Text Flavour=0\r\n\t}\r\n}\r\n");
    // With references on, the default value is left out, and the count is of what is written.
    const std::string saveGame = Written(node, true);
    // With references on, the default Flavour is left out, so the count is 1.
    EXPECT_NE(saveGame.find("\tDynamic Properties=1\r\n\t{\r\n\t\tTest Text Weight=8\r\n\t}\r\n}\r\n"),
              std::string::npos);

    CObjectStream stream;
    // Reads back the text written with references off, which holds both values.
    OpenText(stream, Written(node, false));
    CTestQuietNode copy;
    ASSERT_TRUE(copy.ReadAscii(&stream));
    EXPECT_EQ(s_Weight->GetValue(&copy), 8);
    // A value written as its default still reads back as switched on.
    EXPECT_TRUE(s_Flavour->IsOn(&copy));
    EXPECT_EQ(s_Flavour->GetValue(&copy), 0);
}

// ---------------------------------------------------------------------------
// The block reader

struct ReadCase {
    const char* what;
    const char* text;
    // What ReadAscii is expected to return.
    bool        result;
    int32_t     count;          // Count after the read
    const char* label;          // Label after the read
};

// The read of one case, from a stream opened on its text.
void ExpectReadAsTheCaseSays(CObjectStream& stream, const ReadCase& c, const char* how) {
    // A new node for each call, so every case starts from the same state.
    CTestTextNode node;
    // 99 appears in no case. Every expected count is either 5, the default the read resets to, or
    // a value the text set, so a read always resets the node first.
    node.m_Count = 99;
    EXPECT_EQ(node.ReadAscii(&stream), c.result) << c.what << how;
    EXPECT_EQ(node.m_Count, c.count) << c.what << how;
    EXPECT_STREQ(node.m_Label.GetCharPtr(), c.label) << c.what << how;
    // PostReadCleanUp runs once after a successful read, and not at all after a failed one.
    EXPECT_EQ(node.m_CleanUps, c.result ? 1 : 0) << c.what << how;
}

const std::string kLongLabel(191, 'L');         // the longest line kept in the reader's own buffer: "Label=" and 185
// Longer than the reader's own buffer, so reading it takes the long-line path.
const std::string kLongerLabel(400, 'M');

const std::vector<ReadCase>& ToleranceCases() {
    // 185 label bytes plus "Label=" make 191 bytes, the longest line the buffer keeps. The next
    // case adds one byte.
    static const std::string atTheEdge = "{\r\nLabel=" + kLongLabel.substr(0, 185) + "\r\nCount=7\r\n}\r\n";
    static const std::string pastTheEdge = "{\r\nLabel=" + kLongLabel.substr(0, 186) + "\r\nCount=7\r\n}\r\n";
    // A lead of two tabs and 300 blanks, then 406 bytes of name and value, and no line end after
    // the closing brace.
    static const std::string longer = "{\r\n\t\t" + std::string(300, ' ') + "Label=" + kLongerLabel + "\r\nCount=7\r\n}";
    static const std::string labelAtEdge = kLongLabel.substr(0, 185);
    static const std::string labelPastEdge = kLongLabel.substr(0, 186);
    // Each row gives a text, the expected result, and Count and Label afterwards. Rows that fail
    // before any property line expect 5, the reset default; a row that fails later keeps the 7 it
    // read. A blank before '=' makes a name that matches nothing. Comment lines start with ten
    // hyphens, optionally after a tab. An unknown name followed by a block skips the whole block.
    // Text after the closing brace stays unread, and an Object ID line is never taken as a
    // property.
    static const std::vector<ReadCase> cases = {
        {"header and block", "CTestTextNode\r\n{\r\n\tCount=7\r\n}\r\n", true, 7, ""},
        {"block without header", "{\r\nCount=7\r\n}\r\n", true, 7, ""},
        {"blank lines and LF only", "\n\n  CTestTextNode\n\n  {\n\n\tCount=7\n\t}\n", true, 7, ""},
        {"header of a base class", "CObject\r\n{\r\nCount=7\r\n}\r\n", true, 7, ""},
        {"header of an unknown class", "CTestNoSuchClass\r\n{\r\nCount=7\r\n}\r\n", false, 5, ""},
        {"header of an unrelated class", "CTestTextGroup\r\n{\r\nCount=7\r\n}\r\n", false, 5, ""},
        {"brace with a trailing blank", "{ \r\nCount=7\r\n}\r\n", false, 5, ""},
        {"header without a block", "CTestTextNode\r\n", false, 5, ""},
        {"empty text", "", false, 5, ""},
        {"value keeps every '='", "{\r\nLabel=a=b=c\r\n}\r\n", true, 5, "a=b=c"},
        {"blank before '=' makes another name", "{\r\nCount =7\r\nLabel =x\r\n}\r\n", true, 5, ""},
        {"blank after '=' belongs to the value", "{\r\nLabel= x \r\nCount= 7\r\n}\r\n", true, 7, " x "},
        {"comment lines anywhere in the block", "{\r\n---------- Count=1\r\nCount=7\r\n\t----------x\r\n}\r\n",
         true, 7, ""},
        {"nine hyphens are no comment", "{\r\n---------=x\r\nCount=7\r\n}\r\n", true, 7, ""},
        {"a name without '='", "{\r\nCount\r\nCount=7\r\n}\r\n", true, 7, ""},
        {"names ignore case", "{\r\ncOUNT=7\r\nlabel=x\r\n}\r\n", true, 7, "x"},
        {"class-qualified name", "{\r\nCTestTextNode::Count=8\r\nAnything::Label=q\r\n}\r\n", true, 8, "q"},
        {"unknown name with a nested block",
         "{\r\nGone=CTestShape\r\n\t{\r\n\t\tInner=CTestShape\r\n\t\t{\r\n\t\t\tCount=1\r\n\t\t}\r\n\t}\r\nCount=7\r\n}\r\n",
         true, 7, ""},
        {"unknown name then a class line and a block",
         "{\r\nGone=1\r\nCTestShape\r\n{\r\nCount=1\r\n}\r\nCount=7\r\n}\r\n", true, 7, ""},
        {"unknown name without a block", "{\r\nGone=1\r\nCount=7\r\n}\r\n", true, 7, ""},
        {"end of file before the closing brace", "{\r\nCount=7\r\n", false, 7, ""},
        {"nested block never closed", "{\r\nCount=7\r\nGone=C\r\n{\r\n{\r\n}\r\n}\r\n", false, 7, ""},
        {"closing brace with more text", "{\r\nCount=7\r\n}x\r\n", false, 7, ""},
        {"text after the closing brace is not read", "{\r\nCount=7\r\n}\r\nCount=9\r\n}\r\n", true, 7, ""},
        {"an Object ID line is no property", "{\r\nObject ID=0x5\r\nCount=7\r\nObject ID=0x6\r\n}\r\n", true, 7, ""},
        {"CR alone and LF CR end lines", "{\rLabel=x\n\rCount=7\r}\r", true, 7, "x"},
        {"a line as long as the reader's buffer holds", atTheEdge.c_str(), true, 7, labelAtEdge.c_str()},
        {"a line one longer", pastTheEdge.c_str(), true, 7, labelPastEdge.c_str()},
        {"a long line after a long lead of blanks, no break at the end", longer.c_str(), true, 7,
         kLongerLabel.c_str()},
    };
    return cases;
}

TEST(TextObjectReader, ToleranceTable) {
    // A fresh stream for each case, holding only that case's text.
    for (const ReadCase& c : ToleranceCases()) {
        CObjectStream stream;
        OpenText(stream, c.text);
        ExpectReadAsTheCaseSays(stream, c, "");
    }
}

// A NUL ends a line's text as it ends a string: the rest of that line is not read.
TEST(TextObjectReader, ANulEndsTheTextOfItsLine) {
    // The explicit length keeps the NULs, and the bytes after them, inside the string.
    const std::string text("{\r\nLabel=ab\0cd\r\nCount=7\r\nCou\0nt=8\r\n}\r\n", 37);
    CObjectStream stream;
    OpenText(stream, text);
    // Count=8 is not applied, because the NUL cuts the name to "Cou", which names no property;
    // Count stays 7.
    const ReadCase c = {"NUL inside lines", nullptr, true, 7, "ab"};
    ExpectReadAsTheCaseSays(stream, c, "");
}

// The reader takes a line in steps of several bytes: a line reads the same
// wherever its lead, its '=', its end and the end of the text fall.
TEST(TextObjectReader, LinesReadAlikeWhereverTheirPartsFallInTheReadersSteps) {
    const char* ends[] = {"\r\n", "\n", "\r"};
    // Leads of 0 to 33 blanks in steps of 3, values of 0 to 70 bytes, and three kinds of line end,
    // so each part of a line lands at every position within the reader's steps.
    for (uint32_t lead = 0; lead <= 34; lead += 3) {
        for (uint32_t length = 0; length <= 70; ++length) {
            for (const char* end : ends) {
                std::string value;
                for (uint32_t i = 0; i < length; ++i)
                    value += i % 7 == 3 ? '=' : char('a' + i % 26);
                std::string blanks;
                for (uint32_t i = 0; i < lead; ++i)
                    blanks += i % 2 ? ' ' : '\t';
                const std::string at = " lead " + std::to_string(lead) + ", value " + std::to_string(length);
                // The line in the middle of the text, then last but for a brace with no line end. A
                // line without '=' sets nothing, whatever '=' the next line holds.
                const std::string middle = std::string("{") + end + blanks + "Label=" + value + end + blanks +
                                           "Label" + end + "Count=7" + end + "}" + end;
                const std::string last = std::string("{") + end + "Count=7" + end + blanks + "Label=" + value + end + "}";
                for (const std::string& text : {middle, last}) {
                    CObjectStream stream;
                    OpenText(stream, text);
                    CTestTextNode node;
                    EXPECT_TRUE(node.ReadAscii(&stream)) << at;
                    EXPECT_EQ(node.m_Count, 7) << at;
                    // An empty value, when length is 0, must read as an empty Label.
                    EXPECT_EQ(std::string(node.m_Label.GetCharPtr()), value) << at;
                }
            }
        }
    }
}

// Lines name their properties in any order, spelt in any case; a name is only
// a property's name whole, never one it begins or that begins it.
TEST(TextObjectReader, NamesAreFoundInAnyOrderAndOnlyWhole) {
    // The near misses change or add one byte in each part of a name, so a match that compared only
    // a prefix or a single word would show up as a non-zero value.
    const struct {
        const char* what;
        const char* lines;
        int32_t     round, roundNumber, starting, level;
    } cases[] = {
        {"in declaration order",
         "Round=1\r\nRound Number=2\r\nStarting Round Number=3\r\nLevel Of Difficulty=4\r\n", 1, 2, 3, 4},
        {"in reverse order",
         "Level Of Difficulty=4\r\nStarting Round Number=3\r\nRound Number=2\r\nRound=1\r\n", 1, 2, 3, 4},
        {"some left out", "Starting Round Number=3\r\nLevel Of Difficulty=4\r\n", 0, 0, 3, 4},
        {"twice: the last one holds", "Starting Round Number=3\r\nRound=1\r\nStarting Round Number=9\r\n", 1, 0, 9, 0},
        {"in another case", "STARTING ROUND NUMBER=3\r\nround number=2\r\nlevel of difficulty=4\r\n", 0, 2, 3, 4},
        {"a name a property's name begins", "Round Numbe=5\r\nStarting Round Numbe=5\r\nLevel Of=5\r\n", 0, 0, 0, 0},
        {"a name that begins with a property's name", "Round Numbers=5\r\nStarting Round Number 2=5\r\n", 0, 0, 0, 0},
        {"one byte off in the first word, the second or the rest",
         "Starting Xound Number=5\r\nStarting RoundXNumber=5\r\nStarting Round NumbeX=5\r\n", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CObjectStream stream;
        OpenText(stream, std::string("{\r\n") + c.lines + "}\r\n");
        // A fresh object for each row, so every value starts at 0.
        CTestLongNames names;
        // Every row reads successfully; only the values differ.
        EXPECT_TRUE(names.ReadAscii(&stream)) << c.what;
        EXPECT_EQ(names.m_Round, c.round) << c.what;
        EXPECT_EQ(names.m_RoundNumber, c.roundNumber) << c.what;
        EXPECT_EQ(names.m_StartingRoundNumber, c.starting) << c.what;
        EXPECT_EQ(names.m_LevelOfDifficulty, c.level) << c.what;
    }
}

// What a ledger holds, field by field: every value as it was read.
std::string GameText(const CTestLedgerGame* game) {
    // A null game prints as none, which is how an unset owned pointer or a padded array slot
    // shows.
    if (!game)
        return "none";
    char text[120];
    // %.9g prints enough digits to tell floats apart, so 0.1 shows as 0.100000001.
    snprintf(text, sizeof(text), "(%u %.9g %lld %d)", game->m_Points, double(game->m_Seconds), game->m_Start,
             int(game->m_Cheat));
    return text;
}

std::string LedgerText(const CTestLedger& ledger) {
    std::string name;
    for (uint32_t i = 0; i < ledger.m_Name.GetLen(); ++i) {
        // Characters from 0x80 up print as their number in angle brackets, so a case can state a
        // wide or 8-bit character in plain ASCII: 0xE9 shows as <233>.
        const unsigned c = ledger.m_Name.GetCharElse0(i);
        name += c < 0x80 ? std::string(1, char(c)) : "<" + std::to_string(c) + ">";
    }
    std::string text = "name='" + name + "' offset=" + std::to_string(ledger.m_Offset) +
                       " level=" + std::to_string(ledger.m_Level) + " suspended=" + GameText(ledger.m_pSuspended) +
                       " best=" + GameText(&ledger.m_Best) + " games=[";
    for (uint32_t i = 0; i < ledger.m_Games.GetCount(); ++i)
        text += (i ? " " : "") + GameText(ledger.m_Games[i]);
    text += "] rings=[";
    for (uint32_t i = 0; i < ledger.m_Rings.GetCount(); ++i)
        text += (i ? " " : "") + std::to_string(ledger.m_Rings[i]);
    return text + "]";
}

struct LedgerCase {
    const char* what;
    std::string lines;          // the block's lines, between its braces
    bool        result;
    std::string ledger;         // LedgerText after the read
};

// Longer than the 191-byte line the reader keeps in its own buffer.
const std::string kLongName(250, 'N');
const std::string kLongText(250, 'T');

// Lines of every kind the statistics hold, as the writer writes them and as a
// hand or a damaged file may leave them: how each reads, value by value.
const std::vector<LedgerCase>& LedgerCases() {
    // The first four rows hold the same values with CRLF, LF alone, CR alone and no indenting, and
    // all must read alike. Numbers read as far as they parse. Unsigned values clamp to 4294967295
    // and "-1" wraps to it; signed values clamp to the 32-bit range, and Level clamps to its
    // limits. "0x" reads as 0 except for floats. A repeated owned game replaces the first one
    // whole. A count of 3 with one item pads to three, while a huge or negative count leaves just
    // the items.
    static const std::vector<LedgerCase> cases = {
        {"every kind as the writer writes it", "\tName=Ann\r\n\tOffset=-3\r\n\tLevel=2\r\n\tSuspended=CTestLedgerGame\r\n\t{\r\n\t\tPoints=10\r\n\t\tSeconds=1.5\r\n\t\tStart=133800000000000000\r\n\t\tCheat=1\r\n\t}\r\n\tBest=CTestLedgerGame\r\n\t{\r\n\t\tPoints=99\r\n\t}\r\n\tGames=Array\r\n\t{\r\n\t\tItem Count=2\r\n\t\tGame=CTestLedgerGame\r\n\t\t{\r\n\t\t\tPoints=1\r\n\t\t}\r\n\t\tGame=CTestLedgerGame\r\n\t\t{\r\n\t\t\tPoints=2\r\n\t\t\tSeconds=0.25\r\n\t\t}\r\n\t}\r\n\tRings=Array\r\n\t{\r\n\t\tItem Count=3\r\n\t\tRing=5\r\n\t\tRing=0\r\n\t\tRing=7\r\n\t}\r\n", true, "name='Ann' offset=-3 level=2 suspended=(10 1.5 133800000000000000 1) best=(99 0 0 0) games=[(1 0 0 0) (2 0.25 0 0)] rings=[5 0 7]"},
        {"the same with LF alone", "\tName=Ann\n\tOffset=-3\n\tLevel=2\n\tSuspended=CTestLedgerGame\n\t{\n\t\tPoints=10\n\t\tSeconds=1.5\n\t\tStart=133800000000000000\n\t\tCheat=1\n\t}\n\tBest=CTestLedgerGame\n\t{\n\t\tPoints=99\n\t}\n\tGames=Array\n\t{\n\t\tItem Count=2\n\t\tGame=CTestLedgerGame\n\t\t{\n\t\t\tPoints=1\n\t\t}\n\t\tGame=CTestLedgerGame\n\t\t{\n\t\t\tPoints=2\n\t\t\tSeconds=0.25\n\t\t}\n\t}\n\tRings=Array\n\t{\n\t\tItem Count=3\n\t\tRing=5\n\t\tRing=0\n\t\tRing=7\n\t}\n", true, "name='Ann' offset=-3 level=2 suspended=(10 1.5 133800000000000000 1) best=(99 0 0 0) games=[(1 0 0 0) (2 0.25 0 0)] rings=[5 0 7]"},
        {"the same with CR alone", "\tName=Ann\r\tOffset=-3\r\tLevel=2\r\tSuspended=CTestLedgerGame\r\t{\r\t\tPoints=10\r\t\tSeconds=1.5\r\t\tStart=133800000000000000\r\t\tCheat=1\r\t}\r\tBest=CTestLedgerGame\r\t{\r\t\tPoints=99\r\t}\r\tGames=Array\r\t{\r\t\tItem Count=2\r\t\tGame=CTestLedgerGame\r\t\t{\r\t\t\tPoints=1\r\t\t}\r\t\tGame=CTestLedgerGame\r\t\t{\r\t\t\tPoints=2\r\t\t\tSeconds=0.25\r\t\t}\r\t}\r\tRings=Array\r\t{\r\t\tItem Count=3\r\t\tRing=5\r\t\tRing=0\r\t\tRing=7\r\t}\r", true, "name='Ann' offset=-3 level=2 suspended=(10 1.5 133800000000000000 1) best=(99 0 0 0) games=[(1 0 0 0) (2 0.25 0 0)] rings=[5 0 7]"},
        {"the same without indenting, blanks leading some lines", "Name=Ann\r\nOffset=-3\r\nLevel=2\r\nSuspended=CTestLedgerGame\r\n{\r\nPoints=10\r\nSeconds=1.5\r\nStart=133800000000000000\r\nCheat=1\r\n}\r\nBest=CTestLedgerGame\r\n{\r\nPoints=99\r\n}\r\nGames=Array\r\n{\r\nItem Count=2\r\nGame=CTestLedgerGame\r\n{\r\n    Points=1\r\n}\r\nGame=CTestLedgerGame\r\n{\r\nPoints=2\r\nSeconds=0.25\r\n}\r\n}\r\nRings=Array\r\n{\r\nItem Count=3\r\nRing=5\r\nRing=0\r\nRing=7\r\n}\r\n", true, "name='Ann' offset=-3 level=2 suspended=(10 1.5 133800000000000000 1) best=(99 0 0 0) games=[(1 0 0 0) (2 0.25 0 0)] rings=[5 0 7]"},
        {"unsigned '+5'", "Best=CTestLedgerGame\r\n{\r\nPoints=+5\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(5 0 0 0) games=[] rings=[]"},
        {"unsigned ' 7'", "Best=CTestLedgerGame\r\n{\r\nPoints= 7\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(7 0 0 0) games=[] rings=[]"},
        {"unsigned after a tab", "Best=CTestLedgerGame\r\n{\r\nPoints=\t7\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(7 0 0 0) games=[] rings=[]"},
        {"unsigned '-1'", "Best=CTestLedgerGame\r\n{\r\nPoints=-1\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(4294967295 0 0 0) games=[] rings=[]"},
        {"unsigned '4294967295'", "Best=CTestLedgerGame\r\n{\r\nPoints=4294967295\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(4294967295 0 0 0) games=[] rings=[]"},
        {"unsigned '4294967296'", "Best=CTestLedgerGame\r\n{\r\nPoints=4294967296\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(4294967295 0 0 0) games=[] rings=[]"},
        {"unsigned '99999999999999999999'", "Best=CTestLedgerGame\r\n{\r\nPoints=99999999999999999999\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(4294967295 0 0 0) games=[] rings=[]"},
        {"unsigned '12abc'", "Best=CTestLedgerGame\r\n{\r\nPoints=12abc\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(12 0 0 0) games=[] rings=[]"},
        {"unsigned 'abc'", "Best=CTestLedgerGame\r\n{\r\nPoints=abc\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"unsigned ''", "Best=CTestLedgerGame\r\n{\r\nPoints=\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"unsigned '0x10'", "Best=CTestLedgerGame\r\n{\r\nPoints=0x10\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"unsigned '007'", "Best=CTestLedgerGame\r\n{\r\nPoints=007\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(7 0 0 0) games=[] rings=[]"},
        {"unsigned '1.9'", "Best=CTestLedgerGame\r\n{\r\nPoints=1.9\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(1 0 0 0) games=[] rings=[]"},
        {"unsigned '1e3'", "Best=CTestLedgerGame\r\n{\r\nPoints=1e3\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(1 0 0 0) games=[] rings=[]"},
        {"unsigned '123456789012'", "Best=CTestLedgerGame\r\n{\r\nPoints=123456789012\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(4294967295 0 0 0) games=[] rings=[]"},
        {"unsigned '- 5'", "Best=CTestLedgerGame\r\n{\r\nPoints=- 5\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"signed '-2147483648'", "Offset=-2147483648\r\n", true, "name='' offset=-2147483648 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"signed '2147483647'", "Offset=2147483647\r\n", true, "name='' offset=2147483647 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"signed '2147483648'", "Offset=2147483648\r\n", true, "name='' offset=2147483647 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"signed '-2147483649'", "Offset=-2147483649\r\n", true, "name='' offset=-2147483648 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"signed '--1'", "Offset=--1\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"signed '+9'", "Offset=+9\r\n", true, "name='' offset=9 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"signed ' -4'", "Offset= -4\r\n", true, "name='' offset=-4 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"signed '7x'", "Offset=7x\r\n", true, "name='' offset=7 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"signed ''", "Offset=\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"signed within limits '9'", "Level=9\r\n", true, "name='' offset=0 level=5 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"signed within limits '-9'", "Level=-9\r\n", true, "name='' offset=0 level=-5 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"signed within limits 'abc'", "Level=abc\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"signed within limits '4'", "Level=4\r\n", true, "name='' offset=0 level=4 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"float '1e3'", "Best=CTestLedgerGame\r\n{\r\nSeconds=1e3\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 1000 0 0) games=[] rings=[]"},
        {"float '0.1'", "Best=CTestLedgerGame\r\n{\r\nSeconds=0.1\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0.100000001 0 0) games=[] rings=[]"},
        {"float '-0'", "Best=CTestLedgerGame\r\n{\r\nSeconds=-0\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 -0 0 0) games=[] rings=[]"},
        {"float ' 2.5'", "Best=CTestLedgerGame\r\n{\r\nSeconds= 2.5\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 2.5 0 0) games=[] rings=[]"},
        {"float '2.5x'", "Best=CTestLedgerGame\r\n{\r\nSeconds=2.5x\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 2.5 0 0) games=[] rings=[]"},
        {"float 'abc'", "Best=CTestLedgerGame\r\n{\r\nSeconds=abc\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"float ''", "Best=CTestLedgerGame\r\n{\r\nSeconds=\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"float 'inf'", "Best=CTestLedgerGame\r\n{\r\nSeconds=inf\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 inf 0 0) games=[] rings=[]"},
        {"float 'nan'", "Best=CTestLedgerGame\r\n{\r\nSeconds=nan\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 nan 0 0) games=[] rings=[]"},
        {"float '.5'", "Best=CTestLedgerGame\r\n{\r\nSeconds=.5\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0.5 0 0) games=[] rings=[]"},
        {"float '5.'", "Best=CTestLedgerGame\r\n{\r\nSeconds=5.\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 5 0 0) games=[] rings=[]"},
        {"float '1234567890123456789'", "Best=CTestLedgerGame\r\n{\r\nSeconds=1234567890123456789\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 1.23456794e+18 0 0) games=[] rings=[]"},
        {"float '0x1p3'", "Best=CTestLedgerGame\r\n{\r\nSeconds=0x1p3\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 8 0 0) games=[] rings=[]"},
        {"float '3.40282347e+38'", "Best=CTestLedgerGame\r\n{\r\nSeconds=3.40282347e+38\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 3.40282347e+38 0 0) games=[] rings=[]"},
        {"float '1e39'", "Best=CTestLedgerGame\r\n{\r\nSeconds=1e39\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 inf 0 0) games=[] rings=[]"},
        {"float '0.000001'", "Best=CTestLedgerGame\r\n{\r\nSeconds=0.000001\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 9.99999997e-07 0 0) games=[] rings=[]"},
        {"float '123456789.123456789'", "Best=CTestLedgerGame\r\n{\r\nSeconds=123456789.123456789\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 123456792 0 0) games=[] rings=[]"},
        {"long long '133800000000000000'", "Best=CTestLedgerGame\r\n{\r\nStart=133800000000000000\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 133800000000000000 0) games=[] rings=[]"},
        {"long long '9223372036854775807'", "Best=CTestLedgerGame\r\n{\r\nStart=9223372036854775807\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 9223372036854775807 0) games=[] rings=[]"},
        {"long long '99999999999999999999'", "Best=CTestLedgerGame\r\n{\r\nStart=99999999999999999999\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 9223372036854775807 0) games=[] rings=[]"},
        {"long long '-9223372036854775808'", "Best=CTestLedgerGame\r\n{\r\nStart=-9223372036854775808\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 -9223372036854775808 0) games=[] rings=[]"},
        {"long long '-'", "Best=CTestLedgerGame\r\n{\r\nStart=-\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"long long '12x'", "Best=CTestLedgerGame\r\n{\r\nStart=12x\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 12 0) games=[] rings=[]"},
        {"long long ' 12'", "Best=CTestLedgerGame\r\n{\r\nStart= 12\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 12 0) games=[] rings=[]"},
        {"long long '+12'", "Best=CTestLedgerGame\r\n{\r\nStart=+12\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 12 0) games=[] rings=[]"},
        {"long long ''", "Best=CTestLedgerGame\r\n{\r\nStart=\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"long long '-7'", "Best=CTestLedgerGame\r\n{\r\nStart=-7\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 -7 0) games=[] rings=[]"},
        {"long long '1234567890123456789'", "Best=CTestLedgerGame\r\n{\r\nStart=1234567890123456789\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 1234567890123456789 0) games=[] rings=[]"},
        {"long long '12345678901234567x'", "Best=CTestLedgerGame\r\n{\r\nStart=12345678901234567x\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 12345678901234567 0) games=[] rings=[]"},
        {"long long '1234567x90'", "Best=CTestLedgerGame\r\n{\r\nStart=1234567x90\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 1234567 0) games=[] rings=[]"},
        {"long long '-123456789012345678'", "Best=CTestLedgerGame\r\n{\r\nStart=-123456789012345678\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 -123456789012345678 0) games=[] rings=[]"},
        {"long long '0x10'", "Best=CTestLedgerGame\r\n{\r\nStart=0x10\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"bool '1'", "Best=CTestLedgerGame\r\n{\r\nCheat=1\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 1) games=[] rings=[]"},
        {"bool '0'", "Best=CTestLedgerGame\r\n{\r\nCheat=0\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"bool '2'", "Best=CTestLedgerGame\r\n{\r\nCheat=2\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 1) games=[] rings=[]"},
        {"bool '-1'", "Best=CTestLedgerGame\r\n{\r\nCheat=-1\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 1) games=[] rings=[]"},
        {"bool 'true'", "Best=CTestLedgerGame\r\n{\r\nCheat=true\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"bool ' 1'", "Best=CTestLedgerGame\r\n{\r\nCheat= 1\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 1) games=[] rings=[]"},
        {"bool ''", "Best=CTestLedgerGame\r\n{\r\nCheat=\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"bool '10'", "Best=CTestLedgerGame\r\n{\r\nCheat=10\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 1) games=[] rings=[]"},
        {"bool '01'", "Best=CTestLedgerGame\r\n{\r\nCheat=01\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 1) games=[] rings=[]"},
        {"text in quotes", "Name=\"quoted\"\r\n", true, "name='\"quoted\"' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"text 'a=b=c'", "Name=a=b=c\r\n", true, "name='a=b=c' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"text 'a\\nb'", "Name=a\\nb\r\n", true, "name='a\\nb' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"text ' spaced '", "Name= spaced \r\n", true, "name=' spaced ' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"text ''", "Name=\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"text 'UNICODE-HEX<00410042>'", "Name=UNICODE-HEX<00410042>\r\n", true, "name='AB' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"text 'x UNICODE-HEX<263A> y'", "Name=x UNICODE-HEX<263A> y\r\n", true, "name='x <9786> y' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"text 'UNICODE-HEX<26'", "Name=UNICODE-HEX<26\r\n", true, "name='UNICODE-HEX<26' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"text with an 8-bit letter", "Name=caf\xE9\r\n", true, "name='caf<233>' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"a multi-line text", "Name=multi-line\r\n{\r\n  one\r\ntwo=2\r\n }\r\nOffset=4\r\n", true, "name='  one\ntwo=2' offset=4 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"an owned game left empty", "Suspended=\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"an owned game read twice: the second whole", "Suspended=CTestLedgerGame\r\n{\r\nPoints=3\r\nCheat=1\r\n}\r\nSuspended=CTestLedgerGame\r\n{\r\nSeconds=2\r\n}\r\n", true, "name='' offset=0 level=0 suspended=(0 2 0 0) best=(0 0 0 0) games=[] rings=[]"},
        {"an owned game then an empty one", "Suspended=CTestLedgerGame\r\n{\r\nPoints=3\r\n}\r\nSuspended=\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"a class name in another case", "Suspended=ctestledgergame\r\n{\r\nPoints=3\r\n}\r\n", true, "name='' offset=0 level=0 suspended=(3 0 0 0) best=(0 0 0 0) games=[] rings=[]"},
        {"an owned game without its block", "Suspended=CTestLedgerGame\r\nOffset=4\r\n", true, "name='' offset=0 level=0 suspended=(0 0 0 0) best=(0 0 0 0) games=[] rings=[]"},
        {"an owned game whose block never closes", "Suspended=CTestLedgerGame\r\n{\r\nPoints=3\r\n", false, "name='' offset=0 level=0 suspended=(3 0 0 0) best=(0 0 0 0) games=[] rings=[]"},
        {"an embedded game reads its block whatever class it names", "Best=\r\n{\r\nPoints=3\r\n}\r\nOffset=4\r\n", true, "name='' offset=4 level=0 suspended=none best=(3 0 0 0) games=[] rings=[]"},
        {"a count above the items", "Games=Array\r\n{\r\nItem Count=3\r\nGame=CTestLedgerGame\r\n{\r\nPoints=1\r\n}\r\n}\r\nRings=Array\r\n{\r\nItem Count=3\r\nRing=4\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[(1 0 0 0) none none] rings=[4 0 0]"},
        {"a count below the items", "Rings=Array\r\n{\r\nItem Count=1\r\nRing=4\r\nRing=5\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[4 5]"},
        {"items without a count", "Rings=Array\r\n{\r\nRing=4\r\nRing=5\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[4 5]"},
        {"an array count", "Rings=Array\r\n{\r\nArray Count=2\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[0 0]"},
        {"a count larger than the file", "Rings=Array\r\n{\r\nItem Count=999999999\r\nRing=4\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[4]"},
        {"a negative count", "Rings=Array\r\n{\r\nItem Count=-2\r\nRing=4\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[4]"},
        {"unknown lines inside an array, its elements inside their blocks too", "Rings=Array\r\n{\r\nGone=1\r\n{\r\nRing=9\r\n}\r\nRing=4\r\nNo equals\r\n}\r\nOffset=4\r\n", true, "name='' offset=4 level=0 suspended=none best=(0 0 0 0) games=[] rings=[9 4]"},
        {"a blank line ends an array: its next element is the ledger's, its brace the ledger's", "Rings=Array\r\n{\r\nRing=4\r\n\r\nRing=5\r\n}\r\nOffset=4\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[4 5]"},
        {"an element in another case", "Rings=Array\r\n{\r\nRING=4\r\nring=5\r\n}\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[4 5]"},
        {"names in any case", "nAME=x\r\nOFFSET=4\r\n", true, "name='x' offset=4 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"out of the declared order", "Rings=Array\r\n{\r\nRing=1\r\n}\r\nLevel=1\r\nName=x\r\nOffset=4\r\n", true, "name='x' offset=4 level=1 suspended=none best=(0 0 0 0) games=[] rings=[1]"},
        {"the last of a repeated name holds", "Offset=4\r\nName=x\r\nOffset=5\r\n", true, "name='x' offset=5 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"a blank before the '='", "Offset =4\r\nName =x\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"a line without '='", "Offset\r\nOffset=4\r\n", true, "name='' offset=4 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"an empty name", "=4\r\nOffset=4\r\n", true, "name='' offset=4 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"comment lines", "---------- Offset=1\r\nOffset=4\r\n\t----------\r\n", true, "name='' offset=4 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"a name longer than a short line", kLongName + "=1\r\nOffset=4\r\n", true,
         "name='' offset=4 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"a text longer than a short line, after a long lead", std::string(300, '\t') + "Name=" + kLongText + "\r\n", true,
         "name='" + kLongText + "' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"a class-qualified name", "CTestLedger::Offset=4\r\nWhatever::Name=q\r\n", true, "name='q' offset=4 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"an unknown name with a nested block", "Gone=CTestLedgerGame\r\n{\r\nOffset=1\r\n{\r\n}\r\n}\r\nOffset=4\r\n", true, "name='' offset=4 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"an unknown name without a block", "Gone=1\r\nOffset=4\r\n", true, "name='' offset=4 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"an Object ID line before the values", "Object ID=0x00000005\r\nOffset=4\r\n", true, "name='' offset=4 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"an Object ID line after them is no property", "Offset=4\r\nObject ID=0x00000005\r\n", true, "name='' offset=4 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"names a property's name begins or that begin with one", "Offse=1\r\nOffsets=2\r\nNam=x\r\nNames=y\r\n", true, "name='' offset=0 level=0 suspended=none best=(0 0 0 0) games=[] rings=[]"},
        {"a brace with more text inside a game", "Best=CTestLedgerGame\r\n{\r\nPoints=3\r\n}x\r\n}\r\nOffset=4\r\n", true, "name='' offset=0 level=0 suspended=none best=(3 0 0 0) games=[] rings=[]"},
    };
    return cases;
}

void ExpectLedgerAsTheCaseSays(CObjectStream& stream, const LedgerCase& c, const char* how) {
    CTestLedger ledger;
    // Result and values are checked separately, so a failed read still shows what it left behind.
    EXPECT_EQ(ledger.ReadAscii(&stream), c.result) << c.what << how;
    EXPECT_EQ(LedgerText(ledger), c.ledger) << c.what << how;
}

TEST(TextObjectReader, LedgerLinesReadValueByValue) {
    for (const LedgerCase& c : LedgerCases()) {
        CObjectStream stream;
        // Each case's lines are wrapped in the ledger's class line and braces.
        OpenText(stream, "CTestLedger\r\n{\r\n" + c.lines + "}\r\n");
        ExpectLedgerAsTheCaseSays(stream, c, "");
    }
}

TEST(TextObjectReader, OverlongLinesAreReadWhole) {
    // 300000 bytes each, far beyond any buffer, so long names, values and leads must all be read
    // whole.
    const std::string value(300000, 'v');
    const std::string name(300000, 'n');
    CObjectStream stream;
    // The 300000-byte unknown name sets nothing, the long value goes to Label, and 200000 blanks
    // lead the Count line.
    OpenText(stream, "{\r\n" + name + "=1\r\nLabel=" + value + "\r\n" + std::string(200000, ' ') + "Count=7\r\n}\r\n");
    CTestTextNode node;
    EXPECT_TRUE(node.ReadAscii(&stream));
    EXPECT_EQ(node.m_Label.GetLen(), value.size());
    EXPECT_EQ(node.m_Count, 7);
}

TEST(TextObjectReader, InlineBlockEndsAtARepeatedOrUnknownName) {
    CObjectStream stream;
    // No braces: each inline read takes lines until a name repeats or is unknown.
    OpenText(stream, "Count=1\r\nLabel=a\r\nCount=2\r\nLabel=b\r\nGone=3\r\nCount=4\r\n}\r\n");
    CTestTextNode first;
    CTestTextNode second;
    CTestTextNode third;
    // The first read stops at the repeated Count, which the second read then starts with.
    EXPECT_TRUE(first.ReadAsciiNoReset(&stream, true));
    EXPECT_TRUE(second.ReadAsciiNoReset(&stream, true));
    EXPECT_EQ(first.m_Count, 1);
    EXPECT_STREQ(first.m_Label.GetCharPtr(), "a");
    EXPECT_EQ(second.m_Count, 2);
    EXPECT_STREQ(second.m_Label.GetCharPtr(), "b");
    CJString line;
    stream.ReadLine(&line);
    EXPECT_STREQ(line.GetCharPtr(), "Gone=3");             // left for the enclosing block
    // Gone=3 was taken above, so the third read starts at Count=4 and stops at the brace.
    EXPECT_TRUE(third.ReadAsciiNoReset(&stream, true));
    EXPECT_EQ(third.m_Count, 4);
    stream.ReadLine(&line);
    EXPECT_STREQ(line.GetCharPtr(), "}");                  // the enclosing block's brace
}

// The read exits the process with code 255, and its message names the class and
// LastPropertyFileOpened.
TEST(TextObjectReaderDeathTest, AnOpeningBraceWhereAPropertyIsExpectedIsFatal) {
    EXPECT_EXIT(
        {
            CObjectStream stream;
            OpenText(stream, "{\r\nCount=7\r\n{\r\n}\r\n");
            LastPropertyFileOpened = "Broken.txt";
            CTestTextNode node;
            node.ReadAscii(&stream);
        },
        testing::ExitedWithCode(255),
        "Found unexpected '\\{' while parsing class \"CTestTextNode\" in file \"Broken.txt\"");
}

TEST(TextObjectReader, EveryTruncationOfAFileIsReadSafely) {
    CTestTextGroup group;
    MakeTriangle(group);
    uint32_t length = 0;
    // The caller frees the block with delete[] at the end of the test.
    unsigned char* block = group.WriteToFlatMemoryBlock(&length);
    const std::string text(reinterpret_cast<const char*>(block), length);
    // find returns where "\r\n}" starts, and +3 points just past the group's brace; a shorter cut
    // has no closed group.
    const size_t groupEnd = text.find("\r\n}\r\n") + 3;        // the group's own closing brace
    // Cut inside the class line the file names an unknown class, which is fatal.
    for (uint32_t n = uint32_t(strlen("CTestTextGroup")); n <= length; ++n) {
        CObject* object = CObject::NewFromFlatMemoryBlock(block, n);
        // An object comes back exactly when the cut keeps the group's closing brace. The reference
        // list after that brace may be cut or missing.
        EXPECT_EQ(object != nullptr, n >= groupEnd) << n;
        if (CTestTextGroup* read = TemplateSafeCast<CTestTextGroup>(object)) {
            // Every successful read has all three children, since they all lie inside the group's
            // block.
            ASSERT_EQ(read->m_NumChildren, 3) << n;
            // A cut reference list keeps fewer identities: a reference may read as
            // null then, but never as another object.
            CTestTextNode* const* c = read->m_pChildren;
            const bool whole = n == length;
            EXPECT_TRUE(c[0]->m_pBuddy == c[2] || (!whole && !c[0]->m_pBuddy)) << n;
            EXPECT_TRUE(c[1]->m_pBuddy == c[0] || (!whole && !c[1]->m_pBuddy)) << n;
            EXPECT_TRUE(c[2]->m_pBuddy == c[0] || (!whole && !c[2]->m_pBuddy)) << n;
        }
        delete object;
    }
    delete[] block;
}

TEST(TextObjectReader, DamagedFilesNeverCrash) {
    // Each text damages something different: stray braces, a child block without a class, cut
    // blocks, a bad or zero list location, a negative or huge list count, and malformed reference
    // values.
    const char* texts[] = {
        "CTestTextGroup\r\n}}}}\r\n",
        "CTestTextGroup\r\n{\r\nChild=CTestTextNode\r\n}\r\n}\r\n",
        "CTestTextGroup\r\n{\r\nChild=CTestTextNode\r\n\r\n",
        "CTestTextGroup\r\n{\r\nChild=\r\n{\r\n",
        "CTestTextGroup\r\n{\r\nReferenced Object List Location=0x7FFFFFFF\r\nObject ID=zz\r\n}\r\n",
        "CTestTextGroup\r\n{\r\nReferenced Object List Location=0x00000000\r\n}\r\n",
        "CTestTextGroup\r\n{\r\nReferenced Object List Location=0x0000002E\r\n}\r\nReferenced Objects\r\n{\r\n"
        "-5\r\nzz\r\n",
        "CTestTextGroup\r\n{\r\nReferenced Object List Location=0x0000002E\r\n}\r\nReferenced Objects\r\n{\r\n"
        "2000000000\r\n0x1\r\n}\r\n",
        "CTestTextGroup\r\n{\r\nChild=CTestTextNode\r\n{\r\nBuddy=0x12345678 (CTestTextNode\r\nBuddy=(\r\n"
        "Buddy=0xFFFFFFFFFFFF\r\n}\r\n}\r\n",
    };
    for (const char* text : texts) {
        CMemFileBuf* buffer = new CMemFileBuf;
        buffer->Write(text, uint32_t(strlen(text)));
        buffer->SeekAbsolute(0);
        // The result may be null, and delete accepts null.
        CObject* object = CObject::NewAndLoad(buffer, 0, nullptr, true);
        if (CTestTextGroup* group = TemplateSafeCast<CTestTextGroup>(object)) {
            for (int i = 0; i < group->m_NumChildren; ++i) {
                // None of these texts gives a child a resolvable reference, so every Buddy must
                // stay null.
                EXPECT_EQ(group->m_pChildren[i]->m_pBuddy, nullptr) << text;
            }
        }
        delete object;
    }
}

// Found by fuzzing: a damaged identity ("1x..." reads as 1) named the group
// itself, and the group was stored in a child's reference to a node.
TEST(TextObjectReader, AReferenceToAnObjectOfAnotherClassIsLeftNull) {
    const char* text =
        "CTestTextGroup\r\n{\r\n"
        "\tObject ID=0x00000001\r\n"
        "\tChild=CTestTextNode\r\n\t{\r\n"
        "\t\tObject ID=0x00000002\r\n"
        "\t\tBuddy=1x00000004 (CTestTextNode) [Node]\r\n"
        "\t}\r\n"
        "\tChild=CTestTextNode\r\n\t{\r\n"
        "\t\tObject ID=0x00000003\r\n"
        "\t\tBuddy=0x00000002 (CTestTextNode) [Node]\r\n"
        "\t}\r\n"
        "}\r\n";
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->Write(text, uint32_t(strlen(text)));
    buffer->SeekAbsolute(0);
    CObject* object = CObject::NewAndLoad(buffer, 0, nullptr, true);
    CTestTextGroup* group = TemplateSafeCast<CTestTextGroup>(object);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->m_NumChildren, 2);
    // The damaged identity named the group, which is not a CTestTextNode, so the reference is left
    // null.
    EXPECT_EQ(group->m_pChildren[0]->m_pBuddy, nullptr);
    EXPECT_EQ(group->m_pChildren[1]->m_pBuddy, group->m_pChildren[0]);     // a node still resolves
    delete object;
}

// ---------------------------------------------------------------------------
// References

TEST(ObjectReferences, AForwardReferenceIsResolvedAtClose) {
    CTestTextGroup group;
    MakeTriangle(group);
    const std::string text = Written(group, true);

    CObjectStream stream;
    OpenText(stream, text, true);
    // While reading, references resolve only to objects already read; the rest wait for the close.
    CObject* object = CObject::NewFromAsciiFile(&stream);
    CTestTextGroup* read = TemplateSafeCast<CTestTextGroup>(object);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->m_NumChildren, 3);
    EXPECT_EQ(read->m_pChildren[0]->m_pBuddy, nullptr);     // the third comes later: not yet
    EXPECT_EQ(read->m_pChildren[1]->m_pBuddy, read->m_pChildren[0]);
    EXPECT_EQ(read->m_pChildren[2]->m_pBuddy, read->m_pChildren[0]);
    // Closing the stream resolves the forward reference.
    stream.Close();
    EXPECT_EQ(read->m_pChildren[0]->m_pBuddy, read->m_pChildren[2]);
    EXPECT_EQ(read->m_pChildren[0]->m_Count, 1);
    delete object;
}

TEST(ObjectReferences, WithReferencesOffEveryReferenceReadsAsNull) {
    CTestTextGroup group;
    MakeTriangle(group);
    CObjectStream stream;
    // Written with references on but read with them off, so the identities in the text are
    // ignored.
    OpenText(stream, Written(group, true), false);
    CObject* object = CObject::NewFromAsciiFile(&stream);
    stream.Close();
    CTestTextGroup* read = TemplateSafeCast<CTestTextGroup>(object);
    ASSERT_NE(read, nullptr);
    for (int i = 0; i < read->m_NumChildren; ++i)
        EXPECT_EQ(read->m_pChildren[i]->m_pBuddy, nullptr);
    delete object;

    // Written with references off, a reference still shows its identity, without a list.
    CTestTextNode node;
    // A self-reference, so the node's own identity 1 appears even though no Object ID line is
    // written.
    node.m_pBuddy = &node;
    const std::string text = Written(node, false);
    EXPECT_NE(text.find("\tBuddy=0x00000001 (CTestTextNode) ["), std::string::npos);
    EXPECT_EQ(text.find("Referenced"), std::string::npos);
    EXPECT_EQ(text.find("Object ID"), std::string::npos);
}

TEST(ObjectReferences, ObjectIdCountsOnlyBeforeOtherProperties) {
    // The first node's Object ID comes before its other properties and counts. The second node's
    // comes after Count and does not, so Buddy=32, which is 0x20, resolves to nothing. Plain
    // decimal identities are read too.
    const std::string text =
        "CTestTextGroup\r\n{\r\n"
        "\tChild=CTestTextNode\r\n\t{\r\n\t\tObject ID=0x10\r\n\t\tCount=1\r\n\t}\r\n"
        "\tChild=CTestTextNode\r\n\t{\r\n\t\tCount=2\r\n\t\tObject ID=0x20\r\n\t}\r\n"
        "\tChild=CTestTextNode\r\n\t{\r\n\t\tBuddy=0x10 (CTestTextNode)\r\n\t}\r\n"
        "\tChild=CTestTextNode\r\n\t{\r\n\t\tBuddy=32\r\n\t}\r\n"
        "}\r\n";
    CObjectStream stream;
    OpenText(stream, text, true);
    CObject* object = CObject::NewFromAsciiFile(&stream);
    stream.Close();
    CTestTextGroup* read = TemplateSafeCast<CTestTextGroup>(object);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->m_NumChildren, 4);
    EXPECT_EQ(read->m_pChildren[2]->m_pBuddy, read->m_pChildren[0]);
    EXPECT_EQ(read->m_pChildren[3]->m_pBuddy, nullptr);
    // The late Object ID line did not stop Count from being read.
    EXPECT_EQ(read->m_pChildren[1]->m_Count, 2);
    delete object;
}

TEST(ObjectReferences, ReferenceValueTexts) {
    struct Case { const char* value; bool resolves; };
    // Identity 7 is recorded below. A value resolves when its leading number is 7, in hexadecimal
    // with 0x or in decimal, whatever text follows it.
    const Case cases[] = {
        {"0x00000007 (CTestTextNode) [Node 1 ]", true},
        {"7", true},
        {"0x7 (Anything at all)", true},
        {"", false},
        {"(CTestTextNode)", false},
        {"0", false},
        {"8", false},
    };
    for (const Case& c : cases) {
        CObjectStream stream;
        OpenText(stream, "", true);
        CTestTextNode target;
        CTestTextNode node;
        node.m_pBuddy = &node;
        // Records identity 7 for target before the value is read, as for an object read earlier in
        // a file.
        stream.GetReferencePatcher()->RecordNewAddress(7, &target);
        const CProperty* buddy = CTestTextNode::SGetClassInfo()->FindProperty("Buddy");
        // InstanceDataOf gives the node's instance data for the property to write into.
        buddy->SetValueFromAscii(InstanceDataOf(&node), c.value, &stream);
        // References resolve at the close. A value that matches nothing leaves null, replacing the
        // self-reference.
        stream.Close();
        EXPECT_EQ(node.m_pBuddy, c.resolves ? &target : nullptr) << c.value;
    }
}

TEST(ObjectReferences, TheListLimitsWhichIdentitiesAreKept) {
    CObjectStream stream;
    // A list of two identities, 3 and 9, followed by one more line.
    const std::string text = "Referenced Objects\r\n{\r\n\t2\r\n\t0x00000003\r\n\t9\r\n}\r\nrest\r\n";
    OpenText(stream, text, true);
    CReferencePatcher* patcher = stream.GetReferencePatcher();
    CTestTextNode a, b, c;
    patcher->RecordNewAddress(1, &a);                       // before the list: every identity is kept
    // "0x0" is the list's location: in this text the list starts at the very first byte.
    patcher->ReadReferencedObjectListAscii("0x0");
    CJString line;
    stream.ReadLine(&line);
    EXPECT_STREQ(line.GetCharPtr(), "Referenced Objects");  // the position came back
    ASSERT_EQ(patcher->GetNumReferencedIdentities(), 2u);
    EXPECT_EQ(patcher->GetReferencedIdentity(0), 3u);
    EXPECT_EQ(patcher->GetReferencedIdentity(1), 9u);
    // 3 is in the list, so it is kept; 4 is not, so it is dropped.
    patcher->RecordNewAddress(3, &b);
    patcher->RecordNewAddress(4, &c);
    EXPECT_EQ(patcher->GetNewAddress(1), &a);
    EXPECT_EQ(patcher->GetNewAddress(3), &b);
    EXPECT_EQ(patcher->GetNewAddress(4), nullptr);
}

TEST(ObjectReferences, BinaryListFollowsThePlaceholder) {
    CObjectStream stream;
    stream.Open(new CMemFileBuf, kFileWrite | kFileCreate, CObjectStream::kReferencesOn);
    CReferencePatcher* patcher = stream.GetReferencePatcher();
    CTestTextNode a, b;
    stream << 7u;
    patcher->WriteReferencedObjectListPlaceHolderBinary();
    patcher->WriteReferencedObjectListPlaceHolderBinary();  // only once
    // a is recorded as an object; then b, a and b are referenced. The list names each referenced
    // identity once, in order of first reference, so b comes first.
    patcher->RecordAnObject(&a);
    patcher->RecordAReference(&b);
    patcher->RecordAReference(&a);
    patcher->RecordAReference(&b);
    stream << 9u;
    stream.Flush();
    // The placeholder at byte 4 is patched with 12, the offset just past the 9, where the list's
    // data begins.
    const uint32_t expected[] = {7, 12, 9, 0x12345678, 2, patcher->GetIdentity(&b), patcher->GetIdentity(&a)};
    ASSERT_EQ(stream.GetLength(), sizeof(expected));
    uint32_t got[7];
    stream.SeekAbsolute(0);
    stream.Read(got, sizeof(got));
    EXPECT_EQ(memcmp(got, expected, sizeof(got)), 0);
    EXPECT_FALSE(stream.Flush());                           // once per opening

    CObjectStream reader;
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->Write(got, sizeof(got));
    // Starts at the patched word, at offset 4, which is where the list reading begins.
    buffer->SeekAbsolute(4);
    reader.Open(buffer, kFileRead, CObjectStream::kReferencesOn);
    reader.GetReferencePatcher()->ReadReferencedObjectListBinary();
    // Reading the list leaves the stream just after the location word, at 8.
    EXPECT_EQ(reader.GetPosition(), 8);
    ASSERT_EQ(reader.GetReferencePatcher()->GetNumReferencedIdentities(), 2u);
    EXPECT_EQ(reader.GetReferencePatcher()->GetReferencedIdentity(0), expected[5]);
}

TEST(ObjectReferences, FlatMemoryBlocksCarryObjectsAndTheirClass) {
    CTestTextGroup group;
    MakeTriangle(group);
    uint32_t length = 0;
    unsigned char* block = group.WriteToFlatMemoryBlock(&length);
    // The class is found from the block's class line, without reading the object.
    EXPECT_EQ(CObject::GetClassInfoFromFlatMemoryBlock(block, length), CTestTextGroup::SGetClassInfo());
    // Builds a new object of the class the block names, with references resolved, as the check on
    // m_pBuddy shows.
    CObject* copy = CObject::NewFromFlatMemoryBlock(block, length);
    CTestTextGroup* read = TemplateSafeCast<CTestTextGroup>(copy);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->m_Name.GetCharPtr(), "Triangle");
    ASSERT_EQ(read->m_NumChildren, 3);
    EXPECT_EQ(read->m_pChildren[0]->m_pBuddy, read->m_pChildren[2]);
    delete copy;
    EXPECT_EQ(CObject::GetClassInfoFromFlatMemoryBlock(block, 16), nullptr);   // the class line alone
    delete[] block;
}

TEST(PointerToBeNulled, DeletingAnObjectClearsEveryRegisteredSlot) {
    CObject* first = nullptr;
    CObject* second = nullptr;
    CObject* kept = nullptr;
    CTestTextNode* node = new CTestTextNode;
    // All three point at the node, but only slots still registered are cleared when it is deleted.
    first = second = kept = node;
    AddPointerToBeNulledWhenThisIsDeleted(node, &first);
    AddPointerToBeNulledWhenThisIsDeleted(node, &second);
    AddPointerToBeNulledWhenThisIsDeleted(node, &kept);
    AddPointerToBeNulledWhenThisIsDeleted(node, &second);  // twice is allowed
    RemovePointerToBeNulledWhenThisIsDeleted(node, &kept);
    // One removal takes back one registration, so second stays registered once.
    RemovePointerToBeNulledWhenThisIsDeleted(node, &second);
    // Registrations are no values of the object: they are not written.
    EXPECT_EQ(Written(*node, false).find("PointerToBeNulledArray="), std::string::npos);
    // Deleting the node clears every slot still registered.
    delete node;
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);                             // its second registration is still there
    // kept was unregistered, so it still holds the freed address. The test only compares it and
    // never follows it.
    EXPECT_EQ(kept, node);
    EXPECT_EQ(CPointerToBeNulledArray::SGetClassInfo()->GetVersion(), 21.0f);
}

// ---------------------------------------------------------------------------
// Files

class TextObjectFiles : public TempFolderTest {
protected:
    static void MakeOld(const std::string& name) {
        // Sets the file's time two days back, so a later rewrite shows clearly as a changed time.
        std::filesystem::last_write_time(name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
    }
    static std::filesystem::file_time_type TimeOf(const std::string& name) {
        return std::filesystem::last_write_time(name);
    }
};

// A file read from the disk line by line, and one of 16-bit text, read as the
// bytes of memory do.
TEST_F(TextObjectFiles, TheToleranceTableReadsAlikeFromTheDiskAndIn16BitText) {
    for (const ReadCase& c : ToleranceCases()) {
        WriteBytes("case.txt", c.text);
        CObjectStream disk;
        ASSERT_TRUE(disk.Open("case.txt", kFileRead | kFileNativePath));
        // The disk stream must read unbuffered, line by line, unlike the in-memory cases.
        ASSERT_FALSE(disk.GetFileBuf()->IsBuffered());
        ExpectReadAsTheCaseSays(disk, c, " (from the disk)");

        std::string wide("\xFF\xFE", 2);                     // the byte-order mark, then each character's two bytes
        // Stops at the first NUL of c.text; the table's texts contain none.
        for (const char* p = c.text; *p; ++p)
            wide += std::string(1, *p) + std::string(1, '\0');
        WriteBytes("wide.txt", wide);
        CObjectStream unicode;
        // The byte-order mark must be recognised before the read, or the zero bytes would be read
        // as text.
        ASSERT_TRUE(unicode.Open("wide.txt", kFileRead | kFileNativePath | kFileReadIntoMemory));
        ASSERT_TRUE(unicode.HasUnicodeHeader());
        ExpectReadAsTheCaseSays(unicode, c, " (16-bit text)");
    }
}

TEST_F(TextObjectFiles, TheLedgerLinesReadAlikeFromTheDiskAndIn16BitText) {
    for (const LedgerCase& c : LedgerCases()) {
        const std::string text = "CTestLedger\r\n{\r\n" + c.lines + "}\r\n";
        WriteBytes("case.txt", text);
        CObjectStream disk;
        ASSERT_TRUE(disk.Open("case.txt", kFileRead | kFileNativePath));
        ASSERT_FALSE(disk.GetFileBuf()->IsBuffered());
        ExpectLedgerAsTheCaseSays(disk, c, " (from the disk)");

        // 8-bit letters stay 8-bit letters in 16-bit text.
        std::string wide("\xFF\xFE", 2);
        // Each byte, 8-bit letters included, becomes its own 16-bit character with a zero high
        // byte.
        for (const char byte : text)
            wide += std::string(1, byte) + std::string(1, '\0');
        WriteBytes("wide.txt", wide);
        CObjectStream unicode;
        ASSERT_TRUE(unicode.Open("wide.txt", kFileRead | kFileNativePath | kFileReadIntoMemory));
        ASSERT_TRUE(unicode.HasUnicodeHeader());
        ExpectLedgerAsTheCaseSays(unicode, c, " (16-bit text)");
    }
}

TEST_F(TextObjectFiles, SavingUnchangedDataLeavesTheFileAlone) {
    CTestTextNode node;
    node.m_Count = 12;
    // The flags argument 0 writes plain text, with references off, as the comparison with Written
    // shows.
    ASSERT_TRUE(node.WriteAscii("node.txt", 0));
    const std::string first = ReadBytes("node.txt");
    EXPECT_EQ(first, Written(node, false));
    MakeOld("node.txt");
    const auto old = TimeOf("node.txt");

    // The data is unchanged, so the file is not touched and its time stays old.
    ASSERT_TRUE(node.WriteAscii("node.txt", 0));
    EXPECT_EQ(ReadBytes("node.txt"), first);
    EXPECT_EQ(TimeOf("node.txt"), old);

    node.m_Count = 13;
    ASSERT_TRUE(node.WriteAscii("node.txt", 0));
    EXPECT_NE(TimeOf("node.txt"), old);
    EXPECT_EQ(ReadBytes("node.txt"), Written(node, false));

    // A shorter text replaces a longer one completely.
    node.m_Label = std::string(500, 'x').c_str();
    ASSERT_TRUE(node.WriteAscii("node.txt", 0));
    node.m_Label.Empty();
    ASSERT_TRUE(node.WriteAscii("node.txt", 0));
    // Nothing of the 500 x's is left after the shorter text.
    EXPECT_EQ(ReadBytes("node.txt"), Written(node, false));
}

TEST_F(TextObjectFiles, FilesWithReferencesAreRewrittenOnEverySave) {
    CTestTextGroup group;
    MakeTriangle(group);
    ASSERT_TRUE(group.WriteAscii("group.txt", 0));
    const std::string first = ReadBytes("group.txt");
    MakeOld("group.txt");
    const auto old = TimeOf("group.txt");
    // The text is the same, yet the file is written again and its time changes.
    ASSERT_TRUE(group.WriteAscii("group.txt", 0));
    EXPECT_EQ(ReadBytes("group.txt"), first);
    EXPECT_NE(TimeOf("group.txt"), old);

    CObject* loaded = nullptr;
    const CJString name("group.txt");
    // The last argument true reads with references on, so Buddy resolves; loaded receives the new
    // object.
    CObject* object = CObject::NewAndLoad(&name, 0, false, &loaded, true);
    CTestTextGroup* read = TemplateSafeCast<CTestTextGroup>(object);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(loaded, object);
    EXPECT_EQ(read->m_pChildren[0]->m_pBuddy, read->m_pChildren[2]);
    delete object;
}

TEST_F(TextObjectFiles, UnwritablePlacesAndCompressedFiles) {
    CTestTextNode node;
    // With no folder and no flag to create folders, the write fails and leaves nothing on disk.
    EXPECT_FALSE(node.WriteAscii("missing/node.txt", 0));
    EXPECT_FALSE(OnDisk("missing/node.txt"));
    EXPECT_TRUE(node.WriteAscii("made/node.txt", kFileCreateFolders));   // skips the test, makes the folder
    EXPECT_EQ(ReadBytes("made/node.txt"), Written(node, false));

    node.m_Count = 77;
    ASSERT_TRUE(node.WriteAscii("node.z", kFileCompressed));
    EXPECT_EQ(ReadBytes("node.z")[0], 1);                   // a compression record
    CTestTextNode copy;
    // Read with the same flag, so the record is unpacked back into text.
    ASSERT_TRUE(copy.ReadAscii("node.z", kFileCompressed));
    EXPECT_EQ(copy.m_Count, 77);

    CTestTextGroup group;
    EXPECT_FALSE(group.WriteAscii("group.z", kFileCompressed));   // records cannot hold references
    EXPECT_FALSE(OnDisk("group.z"));
}

TEST_F(TextObjectFiles, ReadingAFileNamesItWhileItIsRead) {
    WriteBytes("hand.txt", "CTestTextNode\n{\nCount=3\n}\n");
    // Set before the read, and expected back afterwards.
    LastPropertyFileOpened = "Before.txt";
    CTestTextNode node;
    ASSERT_TRUE(node.ReadAscii("hand.txt", 0));
    EXPECT_EQ(node.m_Count, 3);
    EXPECT_EQ(node.m_FileDuringRead, "hand.txt");
    EXPECT_TRUE(node.m_OwnerGiven);                         // a slot that takes nothing, references off
    EXPECT_STREQ(LastPropertyFileOpened.GetCharPtr(), "Before.txt");

    node.m_Count = 40;
    // A failed read still resets the node, so 40 becomes the default 5.
    EXPECT_FALSE(node.ReadAscii("absent.txt", 0));
    EXPECT_EQ(node.m_Count, 5);                             // reset to its defaults

    const CJString name("hand.txt");
    CObject* loaded = CObject::NewAndLoad(&name, 0, false, nullptr, true);
    CTestTextNode* read = TemplateSafeCast<CTestTextNode>(loaded);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->m_OwnerGiven);                       // references on: no slot
    EXPECT_EQ(read->m_FileDuringRead, "hand.txt");
    delete loaded;
}

TEST_F(TextObjectFiles, NewAndLoadRewritesOnlyAChangedText) {
    // The comment line makes the text differ from what the writer would produce.
    WriteBytes("hand.txt", "CTestTextNode\n{\n---------- edited by hand\nCount=3\n}\n");
    const CJString name("hand.txt");
    // The third argument false asks for no write-back, so the file stays as typed.
    CObject* loaded = CObject::NewAndLoad(&name, 0, false, nullptr, false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(ReadBytes("hand.txt"), "CTestTextNode\n{\n---------- edited by hand\nCount=3\n}\n");
    delete loaded;

    // With true, the changed text is replaced by the writer's form. The next load finds the file
    // equal to that form and leaves its time old.
    loaded = CObject::NewAndLoad(&name, 0, true, nullptr, false);
    ASSERT_NE(loaded, nullptr);
    // The expected text is what the writer makes of the loaded object.
    const std::string canonical = Written(*loaded, false);
    EXPECT_EQ(ReadBytes("hand.txt"), canonical);
    MakeOld("hand.txt");
    const auto old = TimeOf("hand.txt");
    delete loaded;
    loaded = CObject::NewAndLoad(&name, 0, true, nullptr, false);
    EXPECT_EQ(TimeOf("hand.txt"), old);
    delete loaded;
}

// A class saved as compression records, read as a list of such files reads
// them: a record already holding the saved text stays untouched however often
// it is read; a plain file becomes a record once; a changed text is saved.
TEST_F(TextObjectFiles, NewAndLoadOfACompressedClassRewritesOnlyWhatASaveWouldChange) {
    // The saved form of a fresh packed node, with Count 5.
    const std::string canonical = Written(CTestPackedNode(), false);
    const CJString name("packed.txt");
    struct Step {
        const char* what;
        bool        rewritten;
        int32_t     count;                              // the count the file holds afterwards
    };
    WriteBytes("packed.txt", canonical);                // plain text of exactly the saved form
    const Step steps[] = {
        {"a plain file of the saved text becomes a record", true, 5},
        {"the record of the same text is left alone", false, 5},
        {"and again", false, 5},
    };
    // Each step ages the file first, so any rewrite shows as a newer time.
    for (const Step& step : steps) {
        MakeOld("packed.txt");
        const auto old = TimeOf("packed.txt");
        // Read as a record. With write-back on, a plain file or a changed text is saved as a
        // record.
        CObject* loaded = CObject::NewAndLoad(&name, kFileCompressed, true, nullptr, false);
        ASSERT_NE(loaded, nullptr) << step.what;
        delete loaded;
        EXPECT_EQ(TimeOf("packed.txt") != old, step.rewritten) << step.what;
        const std::string bytes = ReadBytes("packed.txt");
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes[0], 1) << step.what;            // a compression record
        CTestPackedNode copy;
        ASSERT_TRUE(copy.ReadAscii("packed.txt", kFileCompressed));
        EXPECT_EQ(copy.m_Count, step.count) << step.what;
    }

    // A record whose text is not the saved form (a hand-made line) is rewritten
    // to the saved form, and then left alone.
    CTestPackedNode edited;
    edited.m_Count = 9;
    // Writes the saved form of Count 9 as a record, and keeps its bytes for the comparison below.
    ASSERT_TRUE(edited.WriteAscii("packed.txt", 0));
    const std::string record = ReadBytes("packed.txt");
    std::string text = Written(edited, false);
    // Inserts a comment line right after the line holding the opening brace.
    text.insert(text.find('\n', text.find('{')) + 1, "---------- edited by hand\n");
    {
        CObjectStream out;                              // the hand-made text as a record
        ASSERT_TRUE(out.Open("packed.txt", kFileWrite | kFileCreate | kFileCompressed, CObjectStream::kReferencesOff));
        out.Write(text.data(), uint32_t(text.size()));
        ASSERT_TRUE(out.Close());
    }
    ASSERT_NE(ReadBytes("packed.txt"), record);
    MakeOld("packed.txt");
    auto old = TimeOf("packed.txt");
    CObject* loaded = CObject::NewAndLoad(&name, kFileCompressed, true, nullptr, false);
    ASSERT_NE(loaded, nullptr);
    delete loaded;
    EXPECT_NE(TimeOf("packed.txt"), old);
    // The rewrite produces exactly the record of the saved form.
    EXPECT_EQ(ReadBytes("packed.txt"), record);
    MakeOld("packed.txt");
    old = TimeOf("packed.txt");
    loaded = CObject::NewAndLoad(&name, kFileCompressed, true, nullptr, false);
    ASSERT_NE(loaded, nullptr);
    delete loaded;
    EXPECT_EQ(TimeOf("packed.txt"), old);
}

// Below a data folder that is not the working folder, as in the program.
TEST_F(TextObjectFiles, NewAndLoadOfAnUnchangedFileClearsAKilledSavesTemporary) {
    // Files named without a folder are then found below Data/, as ReadBytes("Data/hand.txt")
    // shows.
    strcpy(pDataDir, "Data");
    CTestTextNode node;
    node.m_Count = 3;
    ASSERT_TRUE(node.WriteAscii("hand.txt", kFileCreateFolders));
    const std::string text = ReadBytes("Data/hand.txt");
    WriteBytes("Data/.hand.txt.saving", "left by a save that was killed");
    const CJString name("hand.txt");
    CObject* loaded = CObject::NewAndLoad(&name, 0, false, nullptr, false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(OnDisk("Data/.hand.txt.saving"));       // no write-back asked
    delete loaded;

    MakeOld("Data/hand.txt");
    const auto old = TimeOf("Data/hand.txt");
    // With write-back asked, the unchanged file keeps its time and the leftover temporary is
    // removed.
    loaded = CObject::NewAndLoad(&name, 0, true, nullptr, false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(OnDisk("Data/.hand.txt.saving"));
    EXPECT_EQ(ReadBytes("Data/hand.txt"), text);
    EXPECT_EQ(TimeOf("Data/hand.txt"), old);
    delete loaded;
}

TEST_F(TextObjectFiles, NewAndLoadFailures) {
    WriteBytes("cut.txt", "CTestTextNode\n{\nCount=3\n");
    // Only blank lines, so there is no class line to read.
    WriteBytes("empty.txt", "\n  \n");
    // A non-null sentinel, so the test can see NewAndLoad set it to null.
    CObject* out = reinterpret_cast<CObject*>(1);
    const CJString cut("cut.txt");
    EXPECT_EQ(CObject::NewAndLoad(&cut, 0, true, &out, false), nullptr);
    EXPECT_EQ(out, nullptr);                                // never left pointing at the deleted object
    // The failed load does not rewrite the cut file.
    EXPECT_EQ(ReadBytes("cut.txt"), "CTestTextNode\n{\nCount=3\n");
    const CJString empty("empty.txt");
    EXPECT_EQ(CObject::NewAndLoad(&empty, 0, true, nullptr, false), nullptr);
    const CJString absent("absent.txt");
    // A file that does not exist also gives null.
    EXPECT_EQ(CObject::NewAndLoad(&absent, 0, true, nullptr, false), nullptr);
}

TEST_F(TextObjectFiles, NewAndLoadOfAnUnknownClassIsFatal) {
    WriteBytes("odd.txt", "CTestNoSuchClass\n{\n}\n");
    const CJString name("odd.txt");
    // The loader exits with code 255, and the message names the class problem and the file.
    EXPECT_EXIT(CObject::NewAndLoad(&name, 0, false, nullptr, false), testing::ExitedWithCode(255),
                "no class with that name.*odd.txt");
}

// ---------------------------------------------------------------------------
// Save and path hooks

const CObject* g_FirstKnows = nullptr;
// Each global names the object one hook answers for. The test sets them and clears them all at its
// end.
const CObject* g_SecondKnows = nullptr;
const CObject* g_SavesItself = nullptr;
const CObject* g_SaysReadOnly = nullptr;

// Answers for two objects; the second gets a path in a folder that does not exist.
bool FirstPath(const CObject* object, CJString* path) {
    if (object != g_FirstKnows && object != g_SecondKnows)
        return false;
    *path = object == g_FirstKnows ? "first.txt" : "missing/second.txt";
    return true;
}

// Also answers for the first object, but it is registered after FirstPath, which answers for that
// object first.
bool SecondPath(const CObject* object, CJString* path) {
    if (object != g_FirstKnows)
        return false;
    *path = "second.txt";
    return true;
}

// Answers only for its object, reporting false for the save without writing anything.
bool SaveItself(const CObject* object, bool& result) {
    if (object != g_SavesItself)
        return false;
    result = false;
    return true;
}

// Answers false for whether its object is writable.
bool ReadOnly(const CObject* object, bool& result) {
    if (object != g_SaysReadOnly)
        return false;
    result = false;
    return true;
}

TEST_F(TextObjectFiles, SaveAndPathHooks) {
    CTestTextNode unknown;
    // With no hook answering for this node, there is no save and no path, but it counts as
    // writable.
    EXPECT_FALSE(SaveObjectProperties(&unknown));
    EXPECT_TRUE(IsObjectPropertiesWritable(&unknown));
    CJString path;
    EXPECT_FALSE(GetObjectPathName(&unknown, &path));

    CTestTextNode known;
    CTestTextNode unwritable;
    CTestTextNode selfSaving;
    g_FirstKnows = &known;
    g_SecondKnows = &unwritable;
    g_SavesItself = &selfSaving;
    g_SaysReadOnly = &known;
    // Path hooks are asked in the order they were registered.
    RegisterObjectPathNameFunc(FirstPath);
    RegisterObjectPathNameFunc(SecondPath);
    RegisterObjectSaveFunc(SaveItself);
    RegisterObjectIsWritableFunc(ReadOnly);

    ASSERT_TRUE(GetObjectPathName(&known, &path));
    EXPECT_STREQ(path.GetCharPtr(), "first.txt");           // the first registered wins
    known.m_Count = 31;
    // No save hook answers for known, so it is written to the path FirstPath gives.
    EXPECT_TRUE(SaveObjectProperties(&known));
    EXPECT_EQ(ReadBytes("first.txt"), Written(known, false));
    // SecondPath's answer was never used.
    EXPECT_FALSE(OnDisk("second.txt"));
    EXPECT_FALSE(IsObjectPropertiesWritable(&known));       // its is-writable function answers first

    EXPECT_FALSE(IsObjectPropertiesWritable(&unwritable));  // its file's folder does not exist
    EXPECT_FALSE(SaveObjectProperties(&unwritable));

    g_FirstKnows = &selfSaving;                             // a save function ends the search
    EXPECT_FALSE(SaveObjectProperties(&selfSaving));
    // first.txt is unchanged: the save hook answered for selfSaving, so nothing was written.
    EXPECT_EQ(ReadBytes("first.txt"), Written(known, false));
    // The registered hooks stay registered, but with these globals null they answer for no object.
    g_FirstKnows = g_SecondKnows = g_SavesItself = g_SaysReadOnly = nullptr;
}

}  // namespace
