// The object-file lists of the game's own item classes, over the object-file
// list fixture.

#include <gtest/gtest.h>

#include <string>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/RoundList.h"
#include "playfield/PowerUpTypeArray.h"
#include "shell/RoundSetList.h"
#include "tests/objects/ObjectFileListFixture.h"

// An empty subclass, so these tests are reported under their own name over the shared fixture.
class ObjectFileListTest : public ObjectFileListFixture {};

TEST_F(ObjectFileListTest, LookupsByNameUseLegacyNamesOnlyAfterRealNames) {
    // The two files give item 0, "!None", and item 1, "Speed".
    WriteBytes("Resources/Power Ups/!None.PowerUp", "CPowerUpBase\r\n{\r\n}\r\n");
    WriteBytes("Resources/Power Ups/Speed.PowerUp", "CPowerUpBase\r\n{\r\n}\r\n");
    CPowerUpTypeArray list;
    list.BuildObjectList(nullptr, "Resources/Power Ups", 0);
    // Before AddLegacyNames the legacy name is unknown: Find returns -1, while GetObjectIndex
    // falls back to 0. The lookup of "speed" finding item 1 shows that name lookups ignore case.
    EXPECT_EQ(list.Find("No Power-Up"), -1);
    EXPECT_EQ(list.GetObjectIndex("No Power-Up"), 0);   // unknown names give 0
    EXPECT_EQ(list.GetObjectIndex("speed"), 1);
    list.AddLegacyNames();
    EXPECT_EQ(list.Find("no power-up"), 0);
    // Even with "Speed" mapped as a legacy name for "!None", Find still gives item 1, because real
    // names are searched before legacy ones.
    list.AddRemapLegacyNameEntry("Speed", "!None");     // a real name wins over a legacy one
    EXPECT_EQ(list.Find("Speed"), 1);
}

TEST_F(ObjectFileListTest, RoundSetsAreReadFromRoundsFolderPlainOrCompressed) {
    // One round each: a player's set of none is set aside as damaged.
    const std::string text = "CRoundSetSeparateFiles\r\n{\r\n\tSort Rank=100\r\n\tAward Trophy=0\r\n"
                             "\tRound To Get Image From=0\r\n\tRound List=Array\r\n\t{\r\n\t\tRound=Rounds/One\r\n"
                             "\t}\r\n}\r\n";
    WriteBytes("Resources/Round Sets/Shipped.BrixelonDR", text);
    WriteBytes("Resources/Rounds/One.Brixelon", "CBrickLayout\r\n{\r\n}\r\n");
    // The rounds are listed first, so the set's entry "Rounds/One" names a known round.
    CRoundList::Instance().BuildObjectList("Rounds", "Resources", 0);
    WriteBytes("Rounds/Plain.BrixelonDR", text);
    {
        CFile packed;
        ASSERT_TRUE(packed.Open("Rounds/Packed.BrixelonDR", kFileCompressed | kFileWrite | kFileCreate));
        packed.WriteString(text.c_str());
        ASSERT_TRUE(packed.Close());
    }
    const std::string packedBefore = ReadBytes("Rounds/Packed.BrixelonDR");
    // The first ten bytes differ from the plain text, which shows the file really was written
    // compressed.
    ASSERT_NE(packedBefore.substr(0, 10), text.substr(0, 10));
    CRoundSetList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    // The player's sets from the "Rounds" folder carry a "./" prefix and sort before the shipped
    // set. Names drop the extension, which the path for item 1 keeps.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"./Rounds/Packed", "./Rounds/Plain", "Round Sets/Shipped"}));
    for (uint32_t i = 0; i < list.GetNumItems(); ++i) {
        ASSERT_NE(list.GetObject(i), nullptr) << i;
        EXPECT_EQ(list.GetObject(i)->GetClassInfo(), CRoundSetSeparateFiles::SGetClassInfo());
    }
    CJString path;
    list.GetPropertyFilePathNameForItem(1, &path);
    EXPECT_STREQ(path.GetCharPtr(), "./Rounds/Plain.BrixelonDR");
    // A player's compressed set whose text is unchanged stays as it was.
    EXPECT_EQ(ReadBytes("Rounds/Packed.BrixelonDR"), packedBefore);
    // The round list is shared through Instance, so it is emptied here for later tests.
    CRoundList::Instance().RemoveAll();
}

TEST_F(ObjectFileListTest, LoadingRewritesOnlyLooseWritableFiles) {
    // There are three copies of one untidy file: one packed in the archive, one loose and
    // writable, and one loose and read-only. After loading, all three read Draw Shadows. Only the
    // loose writable file is rewritten in the tidy form, with CRLF, tabs and every property.
    const std::string untidy = "CBackgroundDefinition\n{\nDraw Shadows=1\n}\n";
    // Every property of a theme is written; its lists (frames, sequences) are not built here.
    const std::string tidy = "CBackgroundDefinition\r\n{\r\n\tDraw Shadows=1\r\n\tShadow Offset=10,10\r\n"
                             "\tForeground Image2=\r\n\tForeground Image=\r\n\tPlayfield=0\r\n\tForeground Sprites=0\r\n"
                             "\tMidground Image=\r\n\tBackground Sprites=0\r\n\tBackground Image=\r\n\tShow Scoreboard=1\r\n"
                             "\tMusic Tracks=\r\n\tSprite Generators=Array\r\n\t{\r\n\t\tArray Count=0\r\n\t}\r\n"
                             "\tEvery Level Brick=Array\r\n\t{\r\n\t}\r\n}\r\n";
    MakeTree({{"Resources/Skies/Packed.Background", untidy}}, true);
    WriteBytes("Resources/Skies/Loose.Background", untidy);
    WriteBytes("Resources/Skies/Locked.Background", untidy);
    ASSERT_EQ(chmod("Resources/Skies/Locked.Background", 0444), 0);
    // The archive's bytes are read before loading, to show that loading never writes into it.
    const std::string archiveBefore = ReadBytes("data.zip");

    CBackgroundDefinitionList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    ASSERT_EQ(Names(list), (std::vector<std::string>{"Skies/Locked", "Skies/Loose", "Skies/Packed"}));
    list.ForceLoadAllNow();
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(list.GetObject(i)->GetDrawShadows()) << i;
    EXPECT_EQ(ReadBytes("data.zip"), archiveBefore);
    EXPECT_EQ(ReadAll("Resources/Skies/Packed.Background"), untidy);
    if (geteuid() != 0) {                               // the superuser may write any file
        EXPECT_EQ(ReadBytes("Resources/Skies/Locked.Background"), untidy);
    }
    EXPECT_EQ(ReadBytes("Resources/Skies/Loose.Background"), tidy);
}
