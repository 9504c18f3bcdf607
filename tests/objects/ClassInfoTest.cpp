/*
 * Checks class metadata and the class registry. The tests cover how a class info derives its
 * version, property list, names, editor groups and dynamic properties from its bases, and how the
 * list adds, finds, sorts, removes and creates classes by name. Static test classes come from
 * TestClasses.h through their SGetClassInfo. Fake infos are built on the heap with NewFakeClass or
 * NewFakeClassWithProperties and are deleted derived ones first. ClassInfoListTest gives its tests
 * a private CClassInfoList, so their adds and removes stay out of the global list that the
 * registry and death tests read.
 */
#include "objects/ClassInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestClasses.h"
#include "objects/DynamicProperty.h"
#include "objects/ObjectStream.h"
#include "objects/Object.h"

namespace {

// A class info with no C++ class behind it, outside any hierarchy, so that a
// test may build and throw away whole registries of them.
CClassInfo* NewFakeClass(const char* name, float version, bool abstract = false) {
    // No AddProperties function is passed, so the class has no properties of its own. slot only
    // gives the constructor somewhere to store the info it builds, and it is dropped on return.
    CClassInfo* slot = nullptr;
    return new CNormalClassInfo(&slot, name, version, CClassInfo::NoBaseClass(), 16, abstract, nullptr, nullptr, nullptr);
}

// Fake hierarchies: each AddProperties function adds to the class info being built.
CClassInfo* s_pBuilding = nullptr;
// Number of properties AddCountedProperties adds. AddProperties takes no arguments, so
// NewFakeClassWithProperties sets this just before each construction.
int         s_OwnProperties = 0;
void AddCountedProperties() {
    for (int i = 0; i < s_OwnProperties; ++i) {
        std::string name = "Property " + std::to_string(i);
        // Offsets step by 4 from 8 (8, 12, 16, ...), so no two counted properties share a member
        // and IsValid stays true. The names run "Property 0", "Property 1", and so on.
        s_pBuilding->AddProperty2(new CTestCountingProperty(name.c_str(), unsigned(8 + 4 * i), 0), __FILE__, __LINE__);
    }
}

// AddCountedProperties reaches the class only through s_pBuilding, so the constructor must store
// the new info there before it calls the AddProperties function. A null base becomes NoBaseClass,
// giving a root outside the real hierarchy.
CClassInfo* NewFakeClassWithProperties(const char* name, float version, CClassInfo* base, int ownProperties) {
    s_OwnProperties = ownProperties;
    return new CNormalClassInfo(&s_pBuilding, name, version, base ? base : CClassInfo::NoBaseClass(), 16, false,
                                nullptr, nullptr, &AddCountedProperties);
}

// Splits the global report on CR LF, without the terminators. The final check holds only if the
// text ends right after a CR LF: "A\r\nB" leaves start at 3 against a size of 4 and fails, while
// an empty report gives no lines and passes.
std::vector<std::string> ReportLines() {
    std::vector<std::string> lines;
    const std::string text = GetClassInfoList().GetReportText().GetCharPtr();
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

TEST(ClassInfo, EffectiveVersionsGrowWithOwnPropertiesAndAncestry) {
    EXPECT_FLOAT_EQ(CObject::SGetClassInfo()->GetVersion(), 7.0f);
    EXPECT_FLOAT_EQ(CTestShape::SGetClassInfo()->GetVersion(), 29.0f);
    EXPECT_FLOAT_EQ(CTestCircle::SGetClassInfo()->GetVersion(), 103.0f);
    EXPECT_FLOAT_EQ(CTestRing::SGetClassInfo()->GetVersion(), 316.0f);
    EXPECT_FLOAT_EQ(CClassThatCanNotBeConstructedOrDerivedFrom::SGetClassInfo()->GetVersion(), 21.0f);

    // A second own property adds 7 to the class and 3 × 7 to each class below it.
    CClassInfo* root = NewFakeClassWithProperties("CFakeRoot", 0.0f, nullptr, 1);
    CClassInfo* one = NewFakeClassWithProperties("CFakeOne", 1.0f, root, 1);
    CClassInfo* two = NewFakeClassWithProperties("CFakeTwo", 1.0f, root, 2);
    CClassInfo* belowOne = NewFakeClassWithProperties("CFakeBelowOne", 0.0f, one, 1);
    CClassInfo* belowTwo = NewFakeClassWithProperties("CFakeBelowTwo", 0.0f, two, 1);
    // Traced through the fakes: two differs from one only by its second property, and 36 − 29 = 7.
    // belowOne and belowTwo differ only by that property in their base, giving the 21. belowTwo
    // holds 1 property from root, 2 from two and 1 of its own: 4 in all, 3 of them inherited.
    EXPECT_FLOAT_EQ(root->GetVersion(), 7.0f);
    EXPECT_FLOAT_EQ(one->GetVersion(), 29.0f);
    EXPECT_FLOAT_EQ(two->GetVersion(), 36.0f);
    EXPECT_FLOAT_EQ(belowTwo->GetVersion() - belowOne->GetVersion(), 21.0f);
    EXPECT_EQ(belowTwo->GetPropertyCount(), 4u);
    EXPECT_EQ(belowTwo->GetBasePropertyCount(), 3u);
    delete belowTwo;
    delete belowOne;
    delete two;
    delete one;
    delete root;
}

TEST(ClassInfo, PropertiesStartWithClonesOfTheBaseClassProperties) {
    const CClassInfo* ring = CTestRing::SGetClassInfo();
    const CClassInfo* circle = CTestCircle::SGetClassInfo();
    // Ring's list starts with "Dynamic Properties", then each base's entries in order, then its
    // own "Hole", with four coming from bases. Index 5, one past the end, yields null.
    ASSERT_EQ(ring->GetNumItems(), 5u);
    const char* expected[] = {"Dynamic Properties", "Colour", "Radius", "Segments", "Hole"};
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_STREQ(ring->GetString(i), expected[i]);
    EXPECT_EQ(ring->GetString(5), nullptr);
    EXPECT_NE(ring->GetProperty(2), circle->GetProperty(2));               // a clone, not shared
    // Distinct pointers with equal offsets show that the derived class holds its own copy of each
    // base property.
    EXPECT_EQ(ring->GetProperty(2)->GetOffset(), circle->GetProperty(2)->GetOffset());
    EXPECT_EQ(ring->GetBasePropertyCount(), 4u);
    EXPECT_EQ(ring->GetpBaseClassClassInfo(), circle);
    EXPECT_EQ(CObject::SGetClassInfo()->GetpBaseClassClassInfo(), nullptr);
    EXPECT_TRUE(CObject::SGetClassInfo()->IsAbstract());
    EXPECT_EQ(ring->GetSize(), sizeof(CTestRing));
}

TEST(ClassInfo, NamesWithoutTheLeadingCAndFriendlyNames) {
    // Each row gives the class name, an optional given friendly name, the word to strip, the
    // expected name without the C, and the expected editor name. "Cannon" keeps its C while
    // "CObject" loses it. Spaces go before capitals, and the word is removed case-blind: "Ball"
    // taken from "Bouncy ball" leaves the trailing space.
    struct Case { const char* name; const char* friendlyName; const char* wordToRemove; const char* noC; const char* shown; };
    const Case cases[] = {
        {"CObject",      nullptr,       nullptr,  "Object",      "Object"},
        {"Cannon",       nullptr,       nullptr,  "Cannon",      "Cannon"},
        {"CPowerUpBase", nullptr,       nullptr,  "PowerUpBase", "Power Up Base"},
        {"CBrickLayer",  nullptr,       "Layer",  "BrickLayer",  "Brick"},
        {"CPowerUpBase", nullptr,       "Up",     "PowerUpBase", "Power Base"},
        {"CLayer",       nullptr,       "Layer",  "Layer",       "Layer"},         // never removed down to nothing
        {"CBouncyBall",  "Bouncy ball", "Ball",   "BouncyBall",  "Bouncy "},       // given names get no spaces
    };
    for (const Case& c : cases) {
        CClassInfo* info = NewFakeClass(c.name, 1.0f);
        if (c.friendlyName)
            info->SetFriendlyName(c.friendlyName);
        CJString shown;
        info->GetFriendlyName(shown, c.wordToRemove);
        EXPECT_STREQ(info->GetNameNoC(), c.noC) << c.name;
        EXPECT_STREQ(shown.GetCharPtr(), c.shown) << c.name;
        delete info;
    }
}

TEST(ClassInfo, EditorGroupsAreInheritedByDerivedClasses) {
    CClassInfo* root = NewFakeClassWithProperties("CFakeRoot", 0.0f, nullptr, 0);
    // An unset group reads as "Miscellaneous". A relative group for the class is appended to that,
    // and a relative children group is appended to the class's own group. A derived class lands in
    // its base's children group. Setting the absolute "Bricks" resets the children group to it,
    // dropping "/Fish", and the two empty sets afterwards leave that unchanged.
    EXPECT_STREQ(root->GetGroupToPutThisIn().GetCharPtr(), "Miscellaneous");
    EXPECT_STREQ(root->GetGroupToPutChildrenIn().GetCharPtr(), "Miscellaneous");
    root->SetRelativeGroupToPutThisIn("Art");
    EXPECT_STREQ(root->GetGroupToPutThisIn().GetCharPtr(), "Miscellaneous/Art");
    root->SetRelativeGroupToPutChildrenIn("Fish");
    EXPECT_STREQ(root->GetGroupToPutChildrenIn().GetCharPtr(), "Miscellaneous/Art/Fish");
    CClassInfo* child = NewFakeClassWithProperties("CFakeChild", 0.0f, root, 0);
    EXPECT_STREQ(child->GetGroupToPutThisIn().GetCharPtr(), "Miscellaneous/Art/Fish");
    root->SetGroupToPutThisIn("Bricks");
    EXPECT_STREQ(root->GetGroupToPutChildrenIn().GetCharPtr(), "Bricks");
    root->SetGroupToPutChildrenIn("");
    root->SetRelativeGroupToPutChildrenIn("");
    EXPECT_STREQ(root->GetGroupToPutChildrenIn().GetCharPtr(), "Bricks");
    delete child;
    delete root;
}

TEST(ClassInfo, FindPropertyMatchesNamesIgnoringCaseThenLegacyNames) {
    const CClassInfo* ring = CTestRing::SGetClassInfo();
    // index starts at 99 so the test sees FindProperty write it: the position on a hit, −1 on a
    // miss. Names compare case-blind against the bare property name only, then against legacy
    // names.
    int index = 99;
    EXPECT_EQ(ring->FindProperty("RADIUS", &index), ring->GetProperty(2));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(ring->FindProperty("colour", &index), ring->GetProperty(1));
    EXPECT_EQ(ring->FindProperty("Look/Colour", &index), nullptr);          // files hold only the name
    EXPECT_EQ(index, -1);
    EXPECT_EQ(ring->FindProperty("sides", &index), ring->GetProperty(3));   // legacy name of "Segments"
    EXPECT_EQ(index, 3);
    EXPECT_EQ(ring->FindProperty("Nothing", &index), nullptr);
    EXPECT_EQ(index, -1);
    // In declaration order every guess hits; out of order the scan still finds each.
    for (uint32_t i = 0; i < ring->GetPropertyCount(); ++i)
        EXPECT_EQ(ring->FindProperty(ring->GetString(i), &index), ring->GetProperty(i));
    // Counts down with an unsigned index: the test i-- > 0 runs before the decrement, so the loop
    // ends after 0 instead of wrapping. A null index pointer must also be accepted.
    for (uint32_t i = ring->GetPropertyCount(); i-- > 0;)
        EXPECT_EQ(ring->FindProperty(ring->GetString(i), nullptr), ring->GetProperty(i));
}

TEST(ClassInfo, LegacyPropertyNameLosesToACurrentName) {
    CClassInfo* root = NewFakeClassWithProperties("CFakeRoot", 0.0f, nullptr, 2);
    // Property 0's legacy name equals property 1's current name. The lookup must still return
    // property 1 at index 1, so current names are checked across all properties before any legacy
    // name.
    root->GetProperty(0)->SetLegacyName("Property 1");
    int index;
    EXPECT_EQ(root->FindProperty("property 1", &index), root->GetProperty(1));
    EXPECT_EQ(index, 1);
    delete root;
}

TEST(ClassInfo, ValidityRejectsDuplicateNamesAndClashingOffsets) {
    EXPECT_TRUE(CTestRing::SGetClassInfo()->IsValid());

    // Overrides only GetBitMask, so each case can give its two counting properties any mask.
    class CMaskedProperty : public CTestCountingProperty {
    public:
        CMaskedProperty(const char* name, unsigned offset, uint32_t mask) : CTestCountingProperty(name, offset, 0), m_Mask(mask) {}
        uint32_t GetBitMask() const override { return m_Mask; }
        uint32_t m_Mask;
    };
    struct Case { const char* a; unsigned offsetA; uint32_t maskA; const char* b; unsigned offsetB; uint32_t maskB; bool valid; };
    // Names clash case-blind. Two properties on one offset pass only when both masks are non-zero
    // and share no bit: 1 & 4 = 0 passes, 5 & 4 = 4 fails. 1 against 0 fails because a 0 mask is
    // treated as claiming the whole member.
    const Case cases[] = {
        {"Speed", 8, 0, "Size",  12, 0, true},
        {"Speed", 8, 0, "SPEED", 12, 0, false},      // names equal ignoring case
        {"Speed", 8, 0, "Size",   8, 0, false},      // one member, two properties
        {"Speed", 8, 1, "Size",   8, 4, true},       // two flags of one word
        {"Speed", 8, 5, "Size",   8, 4, false},      // overlapping flags
        {"Speed", 8, 1, "Size",   8, 0, false},
    };
    for (const Case& c : cases) {
        CClassInfo* info = NewFakeClass("CFakeValidity", 1.0f);
        info->AddProperty2(new CMaskedProperty(c.a, c.offsetA, c.maskA), __FILE__, __LINE__);
        info->AddProperty2(new CMaskedProperty(c.b, c.offsetB, c.maskB), __FILE__, __LINE__);
        EXPECT_EQ(info->IsValid(), c.valid) << c.a << " " << c.b;
        delete info;
    }
}

TEST(ClassInfo, AncestryDerivedClassesAndDeletedPropertyNames) {
    CClassInfo* shape = CTestShape::SGetClassInfo();
    CClassInfo* circle = CTestCircle::SGetClassInfo();
    CClassInfo* ring = CTestRing::SGetClassInfo();
    EXPECT_TRUE(ring->IsA(shape));
    EXPECT_TRUE(ring->IsA(ring));
    // IsA holds for the class itself and for a null argument, but never upward or sideways.
    EXPECT_TRUE(ring->IsA(nullptr));
    EXPECT_FALSE(shape->IsA(ring));
    EXPECT_FALSE(ring->IsA(CTestSound::SGetClassInfo()));

    // Shape has two concrete descendants, returned as circle then ring. CObject's count is only a
    // lower bound, since other registered classes also derive from it.
    EXPECT_EQ(shape->GetNumConcreteDerivedClasses(), 2u);
    CArrayPOD<CClassInfo*> found;
    shape->EnumConcreteDerivedClassInfosAndAddToArray(found);
    ASSERT_EQ(found.GetCount(), 2u);
    EXPECT_EQ(found[0], circle);
    EXPECT_EQ(found[1], ring);
    EXPECT_GE(CObject::SGetClassInfo()->GetNumConcreteDerivedClasses(), 4u);    // abstract classes not counted

    shape->AddDeletedPropertyName("Old Shine");
    // A deleted name added to shape is seen from ring below it, matched case-blind, but not from
    // the unrelated sound class. This alters the shared static shape info for the rest of the run.
    EXPECT_TRUE(ring->IsNameOfDeletedProperty("old shine"));
    EXPECT_TRUE(shape->IsNameOfDeletedProperty("OLD SHINE"));
    EXPECT_FALSE(CTestSound::SGetClassInfo()->IsNameOfDeletedProperty("Old Shine"));
    EXPECT_TRUE(ring->IsLegacyNameForClass("ctestdonut"));
}

TEST(ClassInfo, DynamicPropertiesReachEveryClassBelowWhicheverRegistersFirst) {
    CClassInfo* root = NewFakeClassWithProperties("CFakeRoot", 0.0f, nullptr, 0);
    CClassInfo* early = NewFakeClassWithProperties("CFakeEarly", 0.0f, root, 0);
    CProperty* shine = new CTestCountingProperty("Test Shine", 0, 0);      // the global registry owns it
    // The property is registered with option 1 while only root and early exist. late, created
    // afterwards, must still see it, and the global registry must hold it once, not once per
    // class.
    root->RegisterDynamicProperty(shine, 1);
    CClassInfo* late = NewFakeClassWithProperties("CFakeLate", 0.0f, early, 0);
    EXPECT_TRUE(shine->GetIsRegisteredForuseByDynamicProperties());
    for (const CClassInfo* c : {root, early, late}) {
        EXPECT_TRUE(shine->IsRegisteredForUseOn(c)) << c->GetName();
        EXPECT_EQ(c->GetDynamicPropertyRegistry()->FindPropertyByName("TEST SHINE"), shine);
        EXPECT_EQ(c->GetDynamicPropertyRegistry()->GetOptions(0), 1u);
    }
    CDynamicPropertyRegistry* global = CDynamicPropertyRegistry::GetGlobalInstance();
    int copies = 0;
    for (uint32_t i = 0; i < global->GetNumItems(); ++i)
        copies += global->GetPropertyDescriptor(i) == shine;
    EXPECT_EQ(copies, 1);
    delete late;
    delete early;
    delete root;
}

// ---------------------------------------------------------------------------
// The registry

class ClassInfoListTest : public testing::Test {
protected:
    // Returns the info only when the list took it. A rejected info is deleted here and nullptr is
    // returned.
    CClassInfo* Add(const char* name, float version, bool expectAdded = true) {
        CClassInfo* info = NewFakeClass(name, version);
        const bool added = m_List.Add(info, 0);
        EXPECT_EQ(added, expectAdded) << name;
        if (!added)
            delete info;
        return added ? info : nullptr;
    }
    int IndexOf(const char* name) {
        // 12345 is a sentinel: any other result shows Find wrote the index.
        int index = 12345;
        m_List.Find(name, &index);
        return index;
    }

    CClassInfoList m_List;
};

TEST_F(ClassInfoListTest, FindRulesBeforeAndAfterSorting) {
    CClassInfo* brick = Add("CBrick", 1.0f);
    CClassInfo* ball = Add("CBall", 1.0f);
    CClassInfo* bumper = Add("CBumper", 1.0f);
    CClassInfo* kicker = Add("CKicker", 1.0f);
    CClassInfo* cannon = Add("CCannon", 1.0f);
    // bumper gets two legacy names. "CKicker" is also kicker's current name, which the cases use
    // to show the current name wins.
    bumper->SetClassLegacyName("CKicker");
    bumper->SetClassLegacyName("CSpring");

    // Every case runs twice, unsorted then sorted, so the results must not depend on sort state.
    // IsSorted is true only after Sort.
    for (int sorted = 0; sorted < 2; ++sorted) {
        if (sorted)
            m_List.Sort();
        EXPECT_EQ(m_List.IsSorted(), sorted == 1);
        struct Case { const char* name; CClassInfo* found; };
        const Case cases[] = {
            {"CBrick", brick}, {"cbrick", brick}, {"CBRICK", brick},
            {"Brick", brick}, {"brick", brick},                 // "C" put in front
            {"CBall", ball},
            {"CSpring", bumper}, {"spring", bumper},            // legacy names, also with "C" put in front
            {"CKicker", kicker},                                // a current name wins over a legacy name
            {"Cannon", nullptr},                                // begins with "C": no second "C"
            {"CCannon", cannon},
            {"CNothing", nullptr}, {"", nullptr},
        };
        for (const Case& c : cases) {
            int index = 12345;
            EXPECT_EQ(m_List.Find(c.name, &index), c.found) << c.name << (sorted ? " sorted" : "");
            // On a hit the index is the info's position in the list, which changes after sorting;
            // on a miss it is −1. FindNoFail with a null index pointer must return the same info.
            EXPECT_EQ(index, c.found ? m_List.GetIndex(c.found) : -1) << c.name;
            EXPECT_EQ(m_List.Find(c.name), index) << c.name;             // the list's own interface agrees
            EXPECT_EQ(m_List.FindNoFail(c.name, nullptr), c.found) << c.name;
        }
    }
    // After Sort the names are in order, so "CBall" comes first. Index 5 is one past the five
    // entries and yields null from both getters.
    EXPECT_STREQ(m_List.GetString(0), "CBall");
    EXPECT_EQ(m_List.GetString(5), nullptr);
    EXPECT_EQ(m_List.GetClassInfo3(5), nullptr);
}

TEST_F(ClassInfoListTest, AddKeepsAnEqualVersionAndReplacesWithAHigherOne) {
    CClassInfo* first = Add("CBrick", 29.0f);
    Add("CBall", 1.0f);
    // Names compare case-blind, so "CBRICK" counts as the same class. Only a strictly higher
    // version replaces the entry, and the helper deletes the rejected infos.
    Add("CBRICK", 29.0f, false);                     // equal: ignored
    Add("CBrick", 28.0f, false);                     // lower: ignored
    EXPECT_FALSE(m_List.Add(first, 0));              // the same class info twice is harmless
    EXPECT_EQ(m_List.GetNumItems(), 2u);
    EXPECT_EQ(IndexOf("CBrick"), 0);

    m_List.Sort();
    CClassInfo* second = Add("Brick", 36.0f);        // reached through the added "C": the same class
    EXPECT_FALSE(m_List.IsSorted());                 // an add clears the flag
    EXPECT_EQ(m_List.GetNumItems(), 2u);
    // The replaced info leaves the list but stays alive, with its name untouched, so the test
    // deletes it itself.
    EXPECT_EQ(m_List.GetIndex(first), -1);           // removed, not deleted
    EXPECT_EQ(m_List.GetClassInfo3(1), second);      // appended at the end
    EXPECT_STREQ(first->GetName(), "CBrick");
    delete first;
}

TEST_F(ClassInfoListTest, AddFromAFunctionPairAndSearchByAncestry) {
    // A static local lets the captureless lambdas read the infos, and being captureless they
    // convert to plain function pointers.
    static CClassInfo* s_Infos[3];
    s_Infos[0] = NewFakeClassWithProperties("CFakeRoot", 0.0f, nullptr, 0);
    s_Infos[1] = NewFakeClassWithProperties("CFakeLeafA", 0.0f, s_Infos[0], 0);
    s_Infos[2] = NewFakeClassWithProperties("CFakeLeafB", 0.0f, s_Infos[0], 0);
    // Add takes a count function and an indexed getter. The second call finds all three infos
    // already present and returns false.
    EXPECT_TRUE(m_List.Add([]() -> uint32_t { return 3; }, [](uint32_t i) { return s_Infos[i]; }, 0));
    EXPECT_FALSE(m_List.Add([]() -> uint32_t { return 3; }, [](uint32_t i) { return s_Infos[i]; }, 0));
    // The root is not returned even though it IsA itself. Starting FindNext from an info outside
    // this list gives null.
    EXPECT_EQ(m_List.FindFirstClassThatIsA(s_Infos[0]), s_Infos[1]);
    EXPECT_EQ(m_List.FindNextClassThatIsA(s_Infos[0], s_Infos[1]), s_Infos[2]);
    EXPECT_EQ(m_List.FindNextClassThatIsA(s_Infos[0], s_Infos[2]), nullptr);
    EXPECT_EQ(m_List.FindNextClassThatIsA(s_Infos[0], CTestRing::SGetClassInfo()), nullptr);  // not registered here

    // A tree rooted at the fake root labels nodes without the C. Built without a root, the tree
    // uses null as a node labelled "All Classes", whose only child here is the fake root.
    CClassInfoTree tree(&m_List, s_Infos[0]);
    EXPECT_EQ(tree.GetRootNode(), s_Infos[0]);
    EXPECT_STREQ(tree.GetNodeText(s_Infos[0]).GetCharPtr(), "FakeRoot");
    EXPECT_EQ(tree.GetNumChildren(s_Infos[0]), 2u);
    EXPECT_EQ(tree.GetChild(s_Infos[0], 1), s_Infos[2]);
    EXPECT_EQ(tree.GetChild(s_Infos[0], 2), nullptr);
    EXPECT_EQ(tree.GetParentNode(s_Infos[2]), s_Infos[0]);
    CClassInfoTree whole(&m_List);
    EXPECT_STREQ(whole.GetNodeText(whole.GetRootNode()).GetCharPtr(), "All Classes");
    EXPECT_EQ(whole.GetNumChildren(nullptr), 1u);
    EXPECT_EQ(whole.GetChild(nullptr, 0), s_Infos[0]);

    // The higher index is removed first so the lower one still names the intended entry; an index
    // past the end is ignored. Only list entries go, and the test deletes the infos.
    m_List.Remove(2);
    m_List.Remove(1);
    m_List.Remove(7);                                // past the end: nothing
    EXPECT_EQ(m_List.GetNumItems(), 1u);
    delete s_Infos[2];
    delete s_Infos[1];
}

TEST(ClassInfoRegistry, StaticRegistrationCreatesByNameAndNumbersClasses) {
    CClassInfoList& list = GetClassInfoList();
    int index;
    EXPECT_EQ(list.Find("TestRing", &index), CTestRing::SGetClassInfo());
    EXPECT_EQ(list.Find("CTestDonut", &index), CTestRing::SGetClassInfo());
    EXPECT_EQ(list.Find("Object", &index), CObject::SGetClassInfo());
    // The small ID is the low byte of the class's position in the global list.
    EXPECT_EQ(CTestRing::SGetClassInfo()->GetSmallID(), uint32_t(list.GetIndex(CTestRing::SGetClassInfo())) & 0xFF);

    // Creation by name is case-blind and adds the C. By contrast, New with an index equal to the
    // count, or New called directly on an abstract class info, returns null rather than ending the
    // run as New by an unknown or abstract name does.
    CObject* made = list.New("testcircle", __FILE__, __LINE__);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetClassInfo(), CTestCircle::SGetClassInfo());
    delete made;
    EXPECT_EQ(list.New(list.GetNumItems(), __FILE__, __LINE__), nullptr);
    EXPECT_EQ(CObject::SGetClassInfo()->New(__FILE__, __LINE__), nullptr);
    EXPECT_EQ(CTestAbstractTool::SNew(__FILE__, __LINE__), nullptr);

    // ArrayNew builds three default-constructed circles in one block, each with radius 10, freed
    // with delete[] through the concrete type.
    CObject* many = CTestCircle::SGetClassInfo()->ArrayNew(3, __FILE__, __LINE__);
    ASSERT_NE(many, nullptr);
    CTestCircle* circles = static_cast<CTestCircle*>(many);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(circles[i].m_Radius, 10);
    delete[] circles;
}

TEST(ClassInfoRegistryDeathTest, CreatingAnUnknownClassIsFatal) {
    // The call runs in a child process, which must exit with code 255 and print text matched as a
    // regular expression, hence the escaped dots and brackets.
    EXPECT_EXIT(GetClassInfoList().New("CNoSuchClassAnywhere", __FILE__, __LINE__), testing::ExitedWithCode(255),
                "Tried to use a class named \"CNoSuchClassAnywhere\" but there is no class with that name\\."
                "  The bad class name is used in the file \"Program\\.EXE\"");
}

TEST(ClassInfoRegistryDeathTest, CreatingAnAbstractClassIsFatal) {
    EXPECT_EXIT(GetClassInfoList().New("TestAbstractTool", __FILE__, __LINE__), testing::ExitedWithCode(255),
                "Tried to use a class named \"TestAbstractTool\" but that class is an Abstract Base Class \\(ABC\\) "
                "and can not be used\\.");
    EXPECT_EXIT(GetClassInfoList().New("CObject", __FILE__, __LINE__), testing::ExitedWithCode(255),
                "FATAL ERROR!.*Abstract Base Class.*Finally, if this project is using the Marvokine libs");
}

TEST(ClassInfoRegistryDeathTest, AnEmptyFileNameSaysTheOriginIsUnknown) {
    // Emptying LastPropertyFileOpened happens only in the child process, so the parent's value,
    // seen by later tests, is untouched.
    EXPECT_EXIT({
        LastPropertyFileOpened.Empty();
        GetClassInfoList().New("CMissing", __FILE__, __LINE__);
    }, testing::ExitedWithCode(255), "Problem originates in an unknown location\\.");
}

TEST(ClassInfoRegistry, ReportDrawsTheClassTree) {
    const std::vector<std::string> lines = ReportLines();
    ASSERT_FALSE(lines.empty());
    // The first report line is the root class: its name without the C, its sizeof, and the
    // abstract tag.
    EXPECT_EQ(lines[0], "Object " + std::to_string(sizeof(CObject)) + " [Abstract Class]");
    auto has = [&](const std::string& line) {
        for (const std::string& l : lines)
            if (l == line)
                return true;
        return false;
    };
    // TestShape has a later sibling (TestSound); its one child and grandchild are last.
    EXPECT_TRUE(has("\xC3\xC4TestShape " + std::to_string(sizeof(CTestShape))));
    EXPECT_TRUE(has("\xB3 \xC0\xC4TestCircle " + std::to_string(sizeof(CTestCircle))));
    EXPECT_TRUE(has("\xB3   \xC0\xC4TestRing " + std::to_string(sizeof(CTestRing))));
    EXPECT_TRUE(has("\xC3\xC4TestAbstractTool " + std::to_string(sizeof(CTestAbstractTool)) + " [Abstract Class]"));
    // The report gives exactly one line per registered class.
    EXPECT_EQ(lines.size(), size_t(GetClassInfoList().GetNumItems()));
}

}  // namespace
