/*
 * Block readers that check each decoded value lies in the range it was written with, and abort the
 * process otherwise, so any bad decode shows up as a crash. Each reader is registered under its
 * name and kMask through a CBlockReaderFunction. Each writer opens its block with the matching
 * reader and writes the same fields in the same order, so the writers produce valid seeds. Values
 * that outlive a read (the strings, an allocated copy and a carried file's buffer name) sit in one
 * static CReadState. That state is freed at the next read of the same kind or by ClearState.
 */
#pragma once
// The block readers of the bit-stream harness and the writers that make its
// seeds. They read the way the demo's blocks do: ranged ints, points packed
// into ranges, flags, strings of both widths, raw values, list items sent as
// translated indices and carried files. Include in one file of a program only:
// the readers register themselves when constructed.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/JString.h"
#include "foundation/Point.h"
#include "foundation/VirtualArray.h"
#include "objects/NetworkMessageStream.h"

namespace BrixFuzzBlocks {

// All five readers register with this same mask.
constexpr uint32_t kMask = 0x40000000;          // served by these readers alone

// A fixed list of names, as a kind list of the game is.
class CFixedNames : public CSimpleVirtualArray {
public:
    // Only the pointer is kept, so the name array must outlive the list.
    CFixedNames(const char* const* names, uint32_t count) : m_pNames(names), m_Count(count) {}
    // An index at or past the count gives null.
    const char* GetString(uint32_t i) const override    { return i < m_Count ? m_pNames[i] : nullptr; }
    CJString    GetJString(uint32_t i) const override   { return CJString(GetString(i)); }
    uint32_t    GetNumItems() const override            { return m_Count; }
private:
    const char* const*  m_pNames;
    uint32_t            m_Count;
};

inline CFixedNames* BrickKinds() {
    static const char* const s_Names[] = {"Plain", "Hard", "Metal", "Glass", "Bomb", "Ice", "Gold",
                                          "Ghost", "Spinner", "Switch", "Portal", "Slime"};
    // The count comes from the array size: 12 brick kinds here and 3 sound kinds below.
    static CFixedNames s_List(s_Names, sizeof s_Names / sizeof s_Names[0]);
    return &s_List;
}

inline CFixedNames* SoundKinds() {
    static const char* const s_Names[] = {"Bounce", "Break", "Lost"};
    static CFixedNames s_List(s_Names, sizeof s_Names / sizeof s_Names[0]);
    return &s_List;
}

// What a block read leaves behind. Static, so a refusal in the middle of a
// block abandons nothing.
struct CReadState {
    CJString        m_Text;
    // Freed with delete[] at the next ReadText or by ClearState.
    char*           m_pCopy = nullptr;          // new[]
    CJString        m_FileName;                 // pseudo name of the last carried file's buffer
};

inline CReadState& State() {
    static CReadState s_State;
    return s_State;
}

inline void Require(bool condition) {
    // The process aborts rather than returning, so the harness sees a failed check as a crash.
    if (!condition)
        std::abort();
}

// --- Readers -------------------------------------------------------------------

inline void ReadShip(const CNetworkMessageStream* s) {
    // These ranges, 0 to 799 and 0 to 599, are the ones WriteShip writes with.
    const int x = s->ReadIntAsBits(0, 799);
    const int y = s->ReadIntAsBits(0, 599);
    Require(x >= 0 && x <= 799 && y >= 0 && y <= 599);
    bool firing = false;
    s->ReadRaw(&firing);
    CFPoint ball;
    // The point is read with the same -1000 to 1000 range and the same two trailing zeros the
    // writer passes.
    s->ReadAsIntigerBits(&ball, -1000, 1000, 0, 0);
    Require(ball.x >= -1000 && ball.x <= 1000 && ball.y >= -1000 && ball.y <= 1000);
}

inline void ReadRanged(const CNetworkMessageStream* s) {
    int range[2] = {0, 0};
    s->ReadRaw(&range[0]);
    s->ReadRaw(&range[1]);
    // The range itself comes from the stream, so any pair, even min above max, reaches
    // ReadIntAsBits; the result is checked only for an ordered range.
    const int v = s->ReadIntAsBits(range[0], range[1]);
    if (range[0] <= range[1])
        Require(v >= range[0] && v <= range[1]);
    const int small = s->ReadIntAsBits(-3, 3);
    Require(small >= -3 && small <= 3);
}

inline void ReadItems(const CNetworkMessageStream* s) {
    uint32_t brick = 0;
    // The three indices are read into three widths (32-bit, byte and 16-bit), and each must land
    // below its list's count, for example brick below 12 and sound below 3.
    s->ReadAndTranslateListIndex(&brick, BrickKinds());
    Require(brick < BrickKinds()->GetNumItems());
    unsigned char sound = 0;
    s->ReadAndTranslateListIndex(&sound, SoundKinds());
    Require(sound < SoundKinds()->GetNumItems());
    unsigned short again = 0;
    s->ReadAndTranslateListIndex(&again, BrickKinds());
    Require(again < BrickKinds()->GetNumItems());
}

inline void ReadText(const CNetworkMessageStream* s) {
    CReadState& state = State();
    s->ReadStringJ(&state.m_Text);
    delete[] state.m_pCopy;
    state.m_pCopy = nullptr;
    // When ReadStringA reports success, the copy it allocated must be non-null.
    if (s->ReadStringA(&state.m_pCopy))
        Require(state.m_pCopy != nullptr);
    const char* inline_ = s->ReadStringInline();
    Require(inline_ != nullptr);
    CRect rect;
    s->ReadRaw(&rect);
    double d = 0;
    s->ReadRaw(&d);
    unsigned short skip = 0;
    // The seed writes 2 here, so Skip passes over the two bytes of 0xBEEF that follow.
    if (s->ReadRaw(&skip))
        s->Skip(skip);
}

inline void ReadFile(const CNetworkMessageStream* s) {
    CReadState& state = State();
    // The last input's buffer is deleted before a new one is named; on the first call the name is
    // empty.
    CFileBuf::DeleteFileBufReferencedInFileName(state.m_FileName.GetCharPtr());
    state.m_FileName = CFileBuf::GetFileBufAsFileName(new CMemFileBuf, "carried.dat");
    s->ReadFileFromStream(state.m_FileName.GetCharPtr(), 0);
    unsigned char raw[3];
    // These 3 raw bytes plus the 5 read virtually add up to the 8 bytes WriteFile sends.
    s->ReadRaw(raw, sizeof raw);
    s->VirtualRead(5);
}

// Forgets what the last input left.
inline void ClearState() {
    CReadState& state = State();
    state.m_Text.Empty();
    delete[] state.m_pCopy;
    state.m_pCopy = nullptr;
    CFileBuf::DeleteFileBufReferencedInFileName(state.m_FileName.GetCharPtr());
    state.m_FileName.Empty();
}

// Each writer passes its reader's address to WriteBlockBegin, which ties its block to that reader.
inline CBlockReaderFunction ShipReader("Fuzz::Ship", kMask, &ReadShip);
inline CBlockReaderFunction RangedReader("Fuzz::Ranged", kMask, &ReadRanged);
inline CBlockReaderFunction ItemsReader("Fuzz::Items", kMask, &ReadItems);
inline CBlockReaderFunction TextReader("Fuzz::Text", kMask, &ReadText);
inline CBlockReaderFunction FileReader("Fuzz::File", kMask, &ReadFile);

// --- Writers (seeds) -------------------------------------------------------------

inline void WriteShip(CNetworkMessageStream* s, int x, int y, bool firing, CFPoint ball) {
    // Ship blocks are sent unguaranteed, text blocks as a guaranteed event and the others
    // guaranteed, so the seeds cover all three delivery kinds.
    s->WriteBlockBegin(&ShipReader, CNetworkMessageStream::kDeliveryUnguaranteed);
    s->WriteIntAsBits(x, 0, 799);
    s->WriteIntAsBits(y, 0, 599);
    s->WriteRaw(firing);
    s->WriteAsIntigerBits(&ball, -1000, 1000, 0, 0);
}

inline void WriteRanged(CNetworkMessageStream* s, int min, int max, int v, int small) {
    s->WriteBlockBegin(&RangedReader, CNetworkMessageStream::kDeliveryGuaranteed);
    // The bounds go out raw before the value, so the reader can learn the range before decoding
    // it.
    s->WriteRaw(min);
    s->WriteRaw(max);
    s->WriteIntAsBits(v, min, max);
    s->WriteIntAsBits(small, -3, 3);
}

inline void WriteItems(CNetworkMessageStream* s, uint32_t brick, unsigned char sound, unsigned short again) {
    s->WriteBlockBegin(&ItemsReader, CNetworkMessageStream::kDeliveryGuaranteed);
    s->WriteTranslatableListIndex(brick, BrickKinds());
    s->WriteTranslatableListIndex(sound, SoundKinds());
    s->WriteTranslatableListIndex(again, BrickKinds());
}

inline void WriteText(CNetworkMessageStream* s, const CJString& text, const char* copy, const char* inline_) {
    s->WriteBlockBegin(&TextReader, CNetworkMessageStream::kDeliveryGuaranteedEvent);
    s->WriteString(text);
    // The order matters: the first string is read back with ReadStringJ, the second with
    // ReadStringA and the third with ReadStringInline.
    s->WriteString(copy);
    s->WriteString(inline_);
    const CRect rect(1, 2, 30, 40);
    s->WriteRaw(&rect);
    s->WriteRaw(2.5);
    s->WriteRaw((unsigned short)2);
    s->WriteRaw((unsigned short)0xBEEF);
}

inline void WriteFile(CNetworkMessageStream* s, const char* content) {
    s->WriteBlockBegin(&FileReader, CNetworkMessageStream::kDeliveryGuaranteed);
    // The content goes out as a raw 32-bit length followed by its bytes, for ReadFileFromStream to
    // take in.
    const uint32_t length = uint32_t(std::strlen(content));
    s->WriteRaw(length);
    s->FillBuffer(reinterpret_cast<const unsigned char*>(content), length);
    const unsigned char raw[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    s->WriteRaw(raw, sizeof raw);
}

} // namespace BrixFuzzBlocks
