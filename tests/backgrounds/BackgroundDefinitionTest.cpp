// Background themes: the layer settings the playfield reads each update.

#include "backgrounds/BackgroundDefinition.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/FileBuf.h"
#include "objects/ObjectStream.h"

namespace {

// Reads a theme from text as a file would be read: the text goes into a memory buffer, which is
// rewound to its first byte before the stream opens it with references off. Without the rewind the
// read would start past the end. Answers what ReadAscii answers.
bool ReadText(CBackgroundDefinition& background, const std::string& text) {
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->Write(text.data(), uint32_t(text.size()));
    buffer->SeekAbsolute(0);
    CObjectStream stream;
    stream.Open(buffer, kFileRead, CObjectStream::kReferencesOff);
    return background.ReadAscii(&stream);
}

TEST(BackgroundDefinition, TheScoreboardShowsUnlessTheThemeTurnsItOff) {
    // Each case sets one setting and leaves the other at its default. Case one shows that shadows
    // are off and the scoreboard on unless a file says otherwise; case two shows that "Show
    // Scoreboard=0" turns the scoreboard off.
    struct { const char* text; bool shadows; bool scoreboard; } cases[] = {
        {"{\r\n\tDraw Shadows=1\r\n}\r\n", true, true},
        {"{\r\n\tShow Scoreboard=0\r\n}\r\n", false, false},       // files name it without its editor group
    };
    for (const auto& c : cases) {
        CBackgroundDefinition background;
        ASSERT_TRUE(ReadText(background, c.text)) << c.text;
        EXPECT_EQ(background.GetDrawShadows(), c.shadows) << c.text;
        EXPECT_EQ(background.GetShowScoreboard(), c.scoreboard) << c.text;
    }
}

}  // namespace
