/*
 * Tests the version numbers and texts, their translation through the localized-text tables, the
 * product info object looked up in the general object list, and the channel configuration store.
 * Text seeds its output with "stale" so that each getter is shown to replace the text rather than
 * append to it. Both fixtures work in a temporary folder. TranslatedVersion's tear-down removes
 * the loaded tables and restores the English words. ProductInfoTest forgets the cached product
 * lookup before and after each test and empties the object list.
 */
#include "objects/ProgramInfo.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <string>

#include "foundation/LocalizedText.h"
#include "foundation/Settings.h"
#include "objects/GeneralObjectArray.h"
#include "tests/foundation/TempFolder.h"

namespace {

std::string Text(void (*get)(CJString*)) {
    CJString out("stale");
    get(&out);
    return out.GetCharPtr();
}

TEST(Version, NumbersAndEnglishTexts) {
    EXPECT_EQ(CVersion::GetBuildNumber(), 33);
    EXPECT_EQ(CVersion::GetMinBuildNumberCanTalkTo(), 0);
    EXPECT_STREQ(CVersion::GetProgramNameString(), "Brixelon Deep Realms");
    EXPECT_EQ(Text(&CVersion::GetProgramNameString), "Brixelon Deep Realms");
    EXPECT_EQ(Text(&CVersion::GetVersionNumerString), "1.2 Build 33");
    EXPECT_EQ(Text(&CVersion::GetVersionNumerWithProgramNameString), "Brixelon Deep Realms Version 1.2 Build 33");
    // The compiler's date and time: "Feb 17 2006 14:47:26".
    const std::string time = Text(&CVersion::GetCompiledTimeString);
    // Each pattern character checks one character of the compile time: 'A' uppercase, 'a'
    // lowercase, '9' digit, '_' a digit or the space that pads a one-digit day, and anything else
    // must match exactly.
    const std::string shape = "Aaa _9 9999 99:99:99";
    ASSERT_EQ(time.size(), shape.size()) << time;
    for (size_t i = 0; i < shape.size(); ++i) {
        const char c = time[i];
        const bool fits = shape[i] == 'A' ? isupper(c) : shape[i] == 'a' ? islower(c)
                        : shape[i] == '9' ? isdigit(c) : shape[i] == '_' ? (c == ' ' || isdigit(c)) : c == shape[i];
        EXPECT_TRUE(fits) << time << " at " << i;
    }
}

class TranslatedVersion : public TempFolderTest {
protected:
    void TearDown() override {
        LocalizedText.RemoveTables();
        SLocalizedFileLoaded = 0;
        VersionString = "Version";
        BuildString = "Build";
        TempFolderTest::TearDown();
    }
};

// The loaded table supplies the words that replace "Build" and "Version" in both version texts.
// The number parts stay the same.
TEST_F(TranslatedVersion, TheVersionTextsUseTheTranslatedWords) {
    // Each key carries its translator comment, as the program queues it.
    WriteBytes("Local.txt",
               "ENGLISH: Build[END] (As in \"Mib Demo Version 1.0 BUILD 345\")\r\n"
               "LOCALIZED: Bau[END]\r\n"
               "ENGLISH: Version[END] (As in \"Mib Demo VERSION 1.0 Build 345\")\r\n"
               "LOCALIZED: Fassung[END]\r\n");
    ASSERT_TRUE(LocalizedText.Load("Local.txt", true));
    EXPECT_EQ(Text(&CVersion::GetVersionNumerString), "1.2 Bau 33");
    EXPECT_EQ(Text(&CVersion::GetVersionNumerWithProgramNameString), "Brixelon Deep Realms Fassung 1.2 Bau 33");
}

// Each test builds the game's general object list from its own "Resources".
class ProductInfoTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        CProductInfo::ForgetLookUp();
        std::filesystem::create_directories("Resources");
    }
    void TearDown() override {
        CGeneralObjectArray::Instance().RemoveAll();
        CProductInfo::ForgetLookUp();
        TempFolderTest::TearDown();
    }
    // The registry name goes in only on the first call in the process; every later call passes
    // null.
    static void BuildGeneralObjects() {
        static bool s_Registered = false;
        CGeneralObjectArray::Instance().BuildObjectList(s_Registered ? nullptr : "General Objects", "Resources", 0);
        s_Registered = true;
    }
    static std::string DefaultLevelName() {
        return CProductInfo::Instance().GetDefaultLevelName().GetCharPtr();
    }
};

// The only item has another name, so no product info is found and the built-in name serves. A
// value set on the instance does not stick, because the name is reset on every call. The same
// instance comes back each time.
TEST_F(ProductInfoTest, WithoutTheItemTheDefaultsServeAndCannotBeChanged) {
    WriteBytes("Resources/Something Else.Object.txt", "CProductInfo\r\n{\r\n\tDefault Level Name=Not Me\r\n}\r\n");
    BuildGeneralObjects();
    EXPECT_EQ(DefaultLevelName(), "Brixelon Deep Realms Standard");
    CProductInfo& info = CProductInfo::Instance();
    info.SetPropertyFromAscii("Default Level Name", "Changed By A Caller", nullptr);
    EXPECT_EQ(DefaultLevelName(), "Brixelon Deep Realms Standard");     // reset on every call
    EXPECT_EQ(&CProductInfo::Instance(), &info);
}

// The file is named in lower case, yet the item is still found and becomes the instance itself.
TEST_F(ProductInfoTest, TheItemOfTheDataIsUsed) {
    WriteBytes("Resources/product info.Object.txt", "CProductInfo\r\n{\r\n\tDefault Level Name=Round Set Two\r\n}\r\n");
    BuildGeneralObjects();
    EXPECT_EQ(DefaultLevelName(), "Round Set Two");                    // the name is found ignoring case
    EXPECT_EQ(&CProductInfo::Instance(), CGeneralObjectArray::Instance().GetObject("product info"));
}

// The first call caches the result of the lookup. An item added later is ignored until
// ForgetLookUp clears the cache.
TEST_F(ProductInfoTest, TheItemIsLookedUpOncePerRun) {
    BuildGeneralObjects();
    EXPECT_EQ(DefaultLevelName(), "Brixelon Deep Realms Standard");
    // An item that appears later is not consulted for the name again.
    WriteBytes("Resources/Product Info.Object.txt", "CProductInfo\r\n{\r\n\tDefault Level Name=Late\r\n}\r\n");
    BuildGeneralObjects();
    ASSERT_GE(CGeneralObjectArray::Instance().Find("Product Info"), 0);
    EXPECT_EQ(DefaultLevelName(), "Brixelon Deep Realms Standard");
    CProductInfo::ForgetLookUp();
    EXPECT_EQ(DefaultLevelName(), "Late");
}

// In each case the item either lacks the name or has another class, so the built-in name is used.
// The list is emptied between cases so the next build starts fresh.
TEST_F(ProductInfoTest, AnItemWithoutTheNameOrOfAnotherClassGivesTheDefault) {
    struct { const char* file; } cases[] = {
        { "CProductInfo\r\n{\r\n\tUnknown Thing=5\r\n}\r\n" },              // unknown names are skipped
        { "CStringWrappedInAnObject\r\n{\r\n\tString=Default Level Name\r\n}\r\n" },
    };
    for (const auto& c : cases) {
        WriteBytes("Resources/Product Info.Object.txt", c.file);
        CProductInfo::ForgetLookUp();
        BuildGeneralObjects();
        EXPECT_EQ(DefaultLevelName(), "Brixelon Deep Realms Standard") << c.file;
        CGeneralObjectArray::Instance().RemoveAll();
    }
}

// The store is a single instance bound to "Data2.dat", section "Channel". The key includes the
// process id and the time, so stored values from earlier runs cannot answer. An absent key leaves
// the caller's default in place; after writing, the new value is read back.
TEST_F(ProductInfoTest, ChannelSettingsComeFromData2) {
    CConfigFile& channel = CChannelConfig::Instance();
    EXPECT_EQ(&CChannelConfig::Instance(), &channel);
    EXPECT_STREQ(channel.GetFileName(), "Data2.dat");
    EXPECT_STREQ(channel.GetSectionName(), "Channel");
    // A key of this run only, so the preferences store of earlier runs cannot answer.
    const std::string key = "Test Suffix " + std::to_string(getpid()) + " " + std::to_string(time(nullptr));
    CJString suffix("none");
    channel.GetString(key.c_str(), &suffix);
    EXPECT_STREQ(suffix.GetCharPtr(), "none");                          // absent: the caller's default stays
    channel.WriteString(key.c_str(), " Gold");
    channel.GetString(key.c_str(), &suffix);
    EXPECT_STREQ(suffix.GetCharPtr(), " Gold");
}

} // namespace
