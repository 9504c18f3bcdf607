// Channel frames carried by a frame, and the RLA reader that attaches them.

#include "images/FrameChannel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/FileBuf.h"
#include "images/Frame.h"
#include "images/ImageFileHandler.h"
#include "objects/ObjectProperty.h"
#include "objects/ObjectStream.h"
#include "tests/images/ImageBytes.h"

using namespace ImageBytes;

namespace {

// A one-row 32-bit frame allocated with new; the tests compare these pointers with what GetChannel
// returns.
CFrame* NewChannelFrame(uint32_t width) {
    CFrame* frame = new CFrame;
    frame->Initialize(width, 1, 32);
    return frame;
}

std::string WrittenText(const CObject& object) {
    CObjectStream stream;
    // Writes the frame's text form to a fresh memory buffer and reads all of it back as a string,
    // flushing first so the length counts every byte.
    stream.Open(new CMemFileBuf, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
    object.WriteAscii(&stream, true);
    stream.Flush();
    std::string text(stream.GetLength(), '\0');
    stream.SeekAbsolute(0);
    stream.Read(&text[0], uint32_t(text.size()));
    return text;
}

std::vector<unsigned char> WrittenBinary(const CObject& object) {
    CObjectStream stream;
    CMemFileBuf* buffer = new CMemFileBuf;
    // The bytes are taken straight from the buffer the stream wrote into, without rewinding the
    // stream.
    stream.Open(buffer, kFileWrite | kFileCreate);
    object.WriteBin(&stream);
    return std::vector<unsigned char>(buffer->GetData(), buffer->GetData() + buffer->GetLength());
}

bool ReadBinary(CObject* object, const std::vector<unsigned char>& bytes) {
    const uint32_t length = uint32_t(bytes.size());
    // Copies the bytes into a block of at least one byte, so empty input still gets a real
    // allocation, and reads the object from it.
    unsigned char* block = new unsigned char[length ? length : 1];
    memcpy(block, bytes.data(), length);
    CObjectStream stream;
    stream.Open(new CMemFileBuf(block, length, true), kFileRead);
    return object->ReadBin(&stream);
}

} // namespace

TEST(FrameChannelTest, ChannelsGoIntoOneListAndTheFirstOfATypeIsFound) {
    CFrame frame;
    frame.Initialize(4, 1, 32);
    EXPECT_EQ(CFrameChannelList::GetChannel(&frame, CFrameChannel::kZBuffer), nullptr);
    CFrame* depth = NewChannelFrame(4);
    CFrame* later = NewChannelFrame(2);
    CFrame* normals = NewChannelFrame(3);
    // AddChannel answers the new entry's position in the frame's single list; a second depth
    // channel is still appended, at position 2.
    EXPECT_EQ(CFrameChannelList::AddChannel(&frame, CFrameChannel::kZBuffer, depth), 0u);
    EXPECT_EQ(CFrameChannelList::AddChannel(&frame, CFrameChannel::kNormals, normals), 1u);
    EXPECT_EQ(CFrameChannelList::AddChannel(&frame, CFrameChannel::kZBuffer, later), 2u);
    // GetChannel returns the first channel of a type, so the earlier depth frame wins over the
    // later one.
    EXPECT_EQ(CFrameChannelList::GetChannel(&frame, CFrameChannel::kZBuffer), depth);
    EXPECT_EQ(CFrameChannelList::GetChannel(&frame, CFrameChannel::kNormals), normals);
    const CFrameChannelList* list =
        TemplateSafeCast<CFrameChannelList>(CFrameChannelList::GetPropertyDescriptor()->GetValue(&frame));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_Channels.GetCount(), 3u);
}

TEST(FrameChannelTest, TheListSurvivesBinaryObjectDataButNotTextFiles) {
    CFrame frame;
    CFrameChannelList::AddChannel(&frame, CFrameChannel::kNormals, NewChannelFrame(2));
    CFrameChannelList::AddChannel(&frame, CFrameChannel::kZBuffer, NewChannelFrame(2));
    const std::string text = WrittenText(frame);
    // Text output leaves the channel list out entirely, so the word must not appear anywhere.
    EXPECT_EQ(text.find("Channel"), std::string::npos) << text;

    CFrame back;
    ASSERT_TRUE(ReadBinary(&back, WrittenBinary(frame)));
    EXPECT_NE(CFrameChannelList::GetChannel(&back, CFrameChannel::kNormals), nullptr);
    EXPECT_NE(CFrameChannelList::GetChannel(&back, CFrameChannel::kZBuffer), nullptr);
    const CFrameChannelList* list =
        TemplateSafeCast<CFrameChannelList>(CFrameChannelList::GetPropertyDescriptor()->GetValue(&back));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_Channels.GetCount(), 2u);
    // The binary read restores the list in the order the channels were added.
    EXPECT_EQ(list->m_Channels[0]->m_ChannelType, uint32_t(CFrameChannel::kNormals));
    EXPECT_EQ(list->m_Channels[1]->m_ChannelType, uint32_t(CFrameChannel::kZBuffer));
}

TEST(FrameChannelTest, AnRLAFileWithDepthAndNormalsGivesBothChannels) {
    const Picture picture = MakePicture(5, 3, 7);
    // Every extra channel of the test file holds this value: a packed normal, black in column 0.
    const Bytes bytes = MakeRLA(picture, "ZN", 8, [](uint32_t x, uint32_t) {
        // Column 0 holds 0; every other pixel holds 1023, 512 and 4 in three 10-bit fields.
        return x == 0 ? 0u : (1023u << 20) | (512u << 10) | 4u;
    });
    CFrame frame;
    ASSERT_TRUE(CRLAFileIO::ReadRLAFromBuffer(&frame, bytes.data(), uint32_t(bytes.size())));
    const CFrame* depth = CFrameChannelList::GetChannel(&frame, CFrameChannel::kZBuffer);
    const CFrame* normals = CFrameChannelList::GetChannel(&frame, CFrameChannel::kNormals);
    ASSERT_NE(depth, nullptr);
    ASSERT_NE(normals, nullptr);
    EXPECT_EQ(depth->GetBitDepth(), 32u);
    EXPECT_EQ(normals->GetBitDepth(), 24u);
    EXPECT_EQ(depth->GetWidth(), 5u);
    EXPECT_EQ(normals->GetHeight(), 3u);
    // Row 1, column 2 of the 24-bit normals frame: the fields arrive as 255, 128 and 1, the
    // highest field in byte 2.
    const uint8_t* n = normals->GetBuffer() + (normals->GetYTable()[1] + 2) * 3;
    EXPECT_EQ(n[2], 255);
    EXPECT_EQ(n[1], 128);
    EXPECT_EQ(n[0], 1);
    uint32_t z;
    // The depth channel keeps the full 32-bit value, read with memcpy from row 1, column 2.
    memcpy(&z, depth->GetBuffer() + (depth->GetYTable()[1] + 2) * 4, 4);
    EXPECT_EQ(z, (1023u << 20) | (512u << 10) | 4u);   // the 32-bit value, most significant plane first
    // Column 0 of row 2 held 0, so its normal is black.
    const uint8_t* black = normals->GetBuffer() + normals->GetYTable()[2] * 3;
    EXPECT_EQ(black[0] | black[1] | black[2], 0);

    // Reading again replaces the channels; a file without channels leaves none.
    const Bytes plain = MakeRLA(picture, "G");
    // A second read into the same frame from a file made without depth or normal channels must
    // drop the earlier ones.
    ASSERT_TRUE(CRLAFileIO::ReadRLAFromBuffer(&frame, plain.data(), uint32_t(plain.size())));
    EXPECT_EQ(CFrameChannelList::GetChannel(&frame, CFrameChannel::kZBuffer), nullptr);
    EXPECT_EQ(CFrameChannelList::GetChannel(&frame, CFrameChannel::kNormals), nullptr);
}

TEST(FrameChannelTest, TheShippedRenderCarriesItsChannels) {
    const char* data = getenv("BRIX_DATA_DIR");
    // BRIX_DATA_DIR wins when set, else the source tree's data folder; both channels must match
    // the frame's size.
    const std::string path = std::string(data ? data : BRIX_SOURCE_DIR "/data") + "/Resources/Frames/Glow.RLA";
    CFrame frame;
    ASSERT_TRUE(CRLAFileIO::ReadRLA(&frame, path.c_str())) << path;
    for (CFrameChannel::CChannelType type : { CFrameChannel::kZBuffer, CFrameChannel::kNormals }) {
        const CFrame* channel = CFrameChannelList::GetChannel(&frame, type);
        ASSERT_NE(channel, nullptr) << type;
        EXPECT_EQ(channel->GetWidth(), frame.GetWidth());
        EXPECT_EQ(channel->GetHeight(), frame.GetHeight());
    }
}
