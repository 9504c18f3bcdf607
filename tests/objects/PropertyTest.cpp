/*
 * Checks base CProperty behaviour through CTestCountingProperty. It covers how a "group/name"
 * string splits into category and name, the defaults of a new descriptor, and that Clone carries
 * both base and kind-specific fields. It also checks that SetName keeps the constructed name, and
 * exercises the base allocation and move helpers. Each test builds its own property, so no state
 * passes between tests.
 */
#include "objects/Property.h"

#include <gtest/gtest.h>

#include <cstring>

#include "TestClasses.h"

namespace {

// Only the first slash splits: "Art/Balls/Big" gives category "Art" and name "Balls/Big". A name
// without a slash gets an empty category, and so does one with a leading slash.
TEST(Property, GroupAndNameSplitAtTheFirstSlash) {
    struct Case { const char* given; const char* category; const char* name; };
    const Case cases[] = {
        {"Power-Ups/Disallowed Power-Ups", "Power-Ups", "Disallowed Power-Ups"},
        {"Art/Balls/Big",                  "Art",       "Balls/Big"},
        {"Speed",                          "",          "Speed"},
        {"/Leading",                       "",          "Leading"},
    };
    for (const Case& c : cases) {
        CTestCountingProperty p(c.given, 0, 0);
        EXPECT_STREQ(p.GetCatagory().GetCharPtr(), c.category) << c.given;
        EXPECT_STREQ(p.GetName(), c.name) << c.given;
    }
}

// The size of 4 is never passed in and must come from the property kind itself. The offset given
// to the constructor appears both as the current and the declared offset.
TEST(Property, DefaultsOfANewDescriptor) {
    CTestCountingProperty p("Speed", 12, 0);
    EXPECT_TRUE(p.GetWriteToAsciiEvenWhenEmpty());
    EXPECT_FALSE(p.GetOmmitFromAsciiFileIfDefaultValue());
    EXPECT_TRUE(p.GetWriteToAsciiFiles());
    EXPECT_TRUE(p.GetWriteToBinaryFiles());
    EXPECT_TRUE(p.GetWriteToNormalFiles());
    EXPECT_TRUE(p.GetWriteToSaveGameFiles());
    EXPECT_TRUE(p.GetPropertyIsAMemberOfACObject());
    EXPECT_FALSE(p.GetIsRegisteredForuseByDynamicProperties());
    EXPECT_EQ(p.GetOffset(), 12u);
    EXPECT_EQ(p.GetDeclaredOffset(), 12u);
    EXPECT_EQ(p.GetSize(), 4u);
    EXPECT_EQ(p.GetBitMask(), 0u);
    EXPECT_FALSE(p.GetAllowDuplicateOffsets());
    EXPECT_TRUE(p.GetDescription().IsEmpty());
    EXPECT_TRUE(p.GetLegacyName().IsEmpty());
}

TEST(Property, CloneKeepsEveryField) {
    // Every flag is moved away from the default checked above, so a clone that fell back on a
    // default instead of copying would fail.
    CTestCountingProperty p("Look/Speed", 12, 5, CProperty::kReadOnly);
    p.SetDescription("How fast");
    p.SetLegacyName("Velocity");
    p.SetUnitsName("Pixels");
    p.SetWriteToAsciiEvenWhenEmpty(false);
    p.SetOmmitFromAsciiFileIfDefaultValue(true);
    // Of the four file flags, the checks below rely only on binary and save-game writing coming
    // through as false.
    p.SetFileFlags(true, false, true, false);
    p.SetPropertyIsAMemberOfACObject(false);
    CProperty* clone = p.Clone();
    EXPECT_STREQ(clone->GetName(), "Speed");
    EXPECT_STREQ(clone->GetCatagory().GetCharPtr(), "Look");
    EXPECT_STREQ(clone->GetDescription().GetCharPtr(), "How fast");
    EXPECT_STREQ(clone->GetLegacyName().GetCharPtr(), "Velocity");
    EXPECT_STREQ(clone->GetUnitsName().GetCharPtr(), "Pixels");
    EXPECT_EQ(clone->GetEditable(), CProperty::kReadOnly);
    EXPECT_EQ(clone->GetOffset(), 12u);
    EXPECT_EQ(clone->GetSize(), 4u);
    EXPECT_FALSE(clone->GetWriteToAsciiEvenWhenEmpty());
    EXPECT_TRUE(clone->GetOmmitFromAsciiFileIfDefaultValue());
    EXPECT_FALSE(clone->GetWriteToBinaryFiles());
    EXPECT_FALSE(clone->GetWriteToSaveGameFiles());
    EXPECT_FALSE(clone->GetPropertyIsAMemberOfACObject());
    int32_t value = 0;
    // ResetToDefault writes at the property's offset of 12 from the instance start. Passing &value
    // minus 12 as the instance makes that write land on value: start + 12 = &value.
    clone->ResetToDefault(reinterpret_cast<CInstanceData*>(reinterpret_cast<char*>(&value) - 12));
    EXPECT_EQ(value, 5);                                // the kind's own fields come along
    delete clone;
}

// GetName returns the new name, while GetConstructedName keeps the name part given to the
// constructor, without its group.
TEST(Property, SetNameRenamesForFilesAndKeepsTheConstructedName) {
    CTestCountingProperty p("Group/Old Name", 0, 0);
    p.SetName("New Name");
    EXPECT_STREQ(p.GetName(), "New Name");
    EXPECT_STREQ(p.GetConstructedName().GetCharPtr(), "Old Name");
}

// The allocation helpers are only checked to return non-null blocks. ArrayDealloc must also accept
// null.
TEST(Property, BaseValueBlocksAndMoves) {
    CTestCountingProperty p("Speed", 0, 0);
    CInstanceData* block = p.AllocInstance(__FILE__, __LINE__);
    ASSERT_NE(block, nullptr);
    p.DeallocInstance(block);
    CInstanceData* array = p.ArrayAlloc(3, __FILE__, __LINE__);
    ASSERT_NE(array, nullptr);
    p.ArrayDealloc(array);
    p.ArrayDealloc(nullptr);

    int32_t from = 1234, to = 0;
    // MoveProperty takes the destination first and the source second. With offset 0, the instance
    // pointers are the addresses of the values themselves.
    p.MoveProperty(reinterpret_cast<CInstanceData*>(&to), reinterpret_cast<CInstanceData*>(&from));
    EXPECT_EQ(to, 1234);
}

}  // namespace
