/*
 * Reads RLA image files into 32-bit frames, holding the whole file in memory and checking every
 * read against the file's length. ReadRLA loads the file and passes the bytes to
 * ReadRLAFromBuffer, which checks the header, sizes the frame from the active area and walks the
 * line table. Each line decodes four colour planes into the frame's pixels, then the geometry
 * channels named in the channel text. Depth goes straight into a Z-buffer channel frame, and
 * normals go through DecompressRlaVectors into a 24-bit one.
 */
#include <cstdlib>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/File.h"
#include "images/Frame.h"
#include "images/FrameChannel.h"
#include "images/ImageFileHandler.h"

DEFINE_CLASS_INFO(CRLAFileIO, CFrameImageIO, 1.0f, false)

void CRLAFileIO::AddProperties() {}

void RegisterRLAFrameImageIO() {
    static CRLAFileIO s_Prototype;
    CFrameImageIO::RegisterNewFileTypeHandler(&s_Prototype);
}

namespace {

enum {
    kRLAHeaderSize      = 740,
    kRLAActiveArea      = 8,                            // left, right, bottom, top: s16 each
    kRLAChannelText     = 400,                          // 64 characters
    kRLAChannelTextSize = 64,
    kRLAChannelBits     = 658,
    kRLADepth           = 0,                            // bit of the Z channel
    kRLANormals         = 4                             // bit of the N channel
};

// Letter i of this string names channel bit i, and entry i of kChannelBytes gives that channel's
// bytes per pixel; the two must stay in step, at 13 entries each.
const char      kChannelLetters[] = "ZEOUNRCBIGTVW";
const uint32_t  kChannelBytes[] = { 4, 1, 2, 8, 4, 4, 1, 3, 2, 3, 3, 8, 3 };

// A line being decoded: the planes must lie inside the file and each must
// decode to exactly one byte per pixel of the line.
struct CLineReader {
    const uint8_t*  m_pAt;
    const uint8_t*  m_pEnd;
    uint32_t        m_Width;

    // One byte plane into out, every step-th byte.
    bool Decode8BitChanel(uint8_t* out, uint32_t step) {
        // A plane is a big-endian count followed by that many packed bytes; the cursor moves past
        // the whole plane before decoding, so the next plane starts right after it whatever the
        // packing holds.
        if (m_pEnd - m_pAt < 2)
            return false;
        const uint32_t count = LoadBE16(m_pAt);
        m_pAt += 2;
        if (uint32_t(m_pEnd - m_pAt) < count)
            return false;
        const uint8_t* at = m_pAt;
        const uint8_t* end = m_pAt + count;
        m_pAt = end;
        uint32_t done = 0;
        while (at < end) {
            // A negative control copies that many literal bytes; zero or more repeats the next
            // byte control + 1 times. With width 5, the bytes 02 07 FE 01 02 give 7, 7, 7, 1, 2.
            const int8_t control = int8_t(*at++);
            if (control < 0) {
                const uint32_t literal = uint32_t(-int32_t(control));
                if (uint32_t(end - at) < literal || done + literal > m_Width)
                    return false;
                for (uint32_t i = 0; i < literal; ++i)
                    out[size_t(done + i) * step] = at[i];
                at += literal;
                done += literal;
            } else {
                const uint32_t repeat = uint32_t(control) + 1;
                if (at >= end || done + repeat > m_Width)
                    return false;
                for (uint32_t i = 0; i < repeat; ++i)
                    out[size_t(done + i) * step] = *at;
                ++at;
                done += repeat;
            }
        }
        return done == m_Width;
    }

    // A channel of bytesPerPixel planes, most significant first, into values
    // held in the machine's byte order.
    bool DecodeChanel(uint8_t* pixels, uint32_t bytesPerPixel) {
        // Plane 0, the most significant byte, lands at offset bytesPerPixel - 1 of each pixel and
        // the last plane at offset 0.
        for (uint32_t plane = 0; plane < bytesPerPixel; ++plane)
            if (!Decode8BitChanel(pixels + (bytesPerPixel - 1 - plane), bytesPerPixel))
                return false;
        return true;
    }
};

uint8_t ScaleNormal(uint32_t component) {
    // Rounds a 10-bit component to 8 bits: 512 gives 514 >> 2 = 128, and 1023 gives 256, clamped
    // to 255.
    const uint32_t value = (component + 2) >> 2;
    return uint8_t(value > 255 ? 255 : value);
}

}  // namespace

uint32_t CRLAFileIO::ChannelsFromString(const char* text) {
    // Only characters after the first '(' count, and each one found in kChannelLetters sets its
    // bit, so "(ZN)" gives bits 0 and 4, 0x11; repeated or unknown characters change nothing.
    const char* open = text ? strchr(text, '(') : nullptr;
    if (!open)
        return 0;
    uint32_t channels = 0;
    for (const char* at = open + 1; *at; ++at)
        if (const char* letter = strchr(kChannelLetters, *at))
            channels |= 1u << (letter - kChannelLetters);
    return channels;
}

void CRLAFileIO::DecompressRlaVectors(const uint32_t* values, uint32_t width, uint32_t row,
                                      CFrameInterface* normals) {
    // Nothing is written unless the normals frame has a 24-bit buffer and the row lies inside it;
    // a width wider than the frame is cut to the frame's width.
    if (!normals->GetBuffer() || row >= normals->GetHeight() || normals->GetBitDepth() != 24)
        return;
    const uint32_t count = width < normals->GetWidth() ? width : normals->GetWidth();
    uint8_t* out = normals->GetBuffer() + size_t(normals->GetYTable()[row]) * 3;
    for (uint32_t x = 0; x < count; ++x, out += 3) {
        const uint32_t v = values[x];
        // Each value packs three 10-bit components: z in bits 0..9, y in 10..19 and x in 20..29.
        out[0] = v ? ScaleNormal(v & 1023) : 0;                 // blue: z
        out[1] = v ? ScaleNormal((v >> 10) & 1023) : 0;         // green: y
        out[2] = v ? ScaleNormal((v >> 20) & 1023) : 0;         // red: x
    }
}

bool CRLAFileIO::ReadRLAFromBuffer(CFrame* frame, const uint8_t* bytes, uint32_t length) {
    if (!bytes || length < kRLAHeaderSize)
        return false;
    if (int16_t(LoadBE16(bytes + kRLAChannelBits)) != 8)
        return false;
    const int32_t left = int16_t(LoadBE16(bytes + kRLAActiveArea));
    const int32_t right = int16_t(LoadBE16(bytes + kRLAActiveArea + 2));
    const int32_t bottom = int16_t(LoadBE16(bytes + kRLAActiveArea + 4));
    const int32_t top = int16_t(LoadBE16(bytes + kRLAActiveArea + 6));
    // The active area is inclusive: left 0 and right 639 make a width of 640.
    const int32_t width = right - left + 1;
    const int32_t height = top - bottom + 1;
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    // Before anything is allocated: the file must hold its line table and, for
    // every line, at least the four colour planes the claimed width needs.
    const uint64_t minimumLine = 4u * (2u + 2u * ((uint64_t(width) + 127) / 128));
    if (uint64_t(length) < kRLAHeaderSize + uint64_t(height) * (4 + minimumLine))
        return false;
    // The header's text field need not end inside its 64 bytes, so it is copied out with its own
    // terminator.
    char text[kRLAChannelTextSize + 1];
    memcpy(text, bytes + kRLAChannelText, kRLAChannelTextSize);
    text[kRLAChannelTextSize] = 0;
    const uint32_t channels = ChannelsFromString(text);

    frame->DeallocateBits();
    frame->DeallocatePalette();
    frame->Initialize(uint32_t(width), uint32_t(height), 32);
    if (!frame->GetBuffer())
        return false;
    // Depth and normals travel with the frame as channel frames; the other
    // geometry channels are decoded (they must be well formed) and dropped.
    CFrameChannelList::RemoveChannels(frame);
    CFrame* normals = nullptr;
    CFrame* depth = nullptr;
    if (channels & (1u << kRLANormals)) {
        normals = new CFrame;
        normals->Initialize(uint32_t(width), uint32_t(height), 24);
        CFrameChannelList::AddChannel(frame, CFrameChannel::kNormals, normals);
    }
    if (channels & (1u << kRLADepth)) {
        depth = new CFrame;
        depth->Initialize(uint32_t(width), uint32_t(height), 32);
        CFrameChannelList::AddChannel(frame, CFrameChannel::kZBuffer, depth);
    }
    // Holds one line of the widest channel, 8 bytes a pixel; every channel except depth decodes
    // here and is overwritten by the next.
    uint8_t* work = static_cast<uint8_t*>(malloc(size_t(width) * 8));
    bool ok = true;
    for (int32_t r = 0; ok && r < height; ++r) {
        // The table lists lines bottom first, so frame row r takes entry height - 1 - r.
        const uint32_t offset = LoadBE32(bytes + kRLAHeaderSize + size_t(height - 1 - r) * 4);
        if (offset >= length) {
            ok = false;
            break;
        }
        CLineReader reader = { bytes + offset, bytes + length, uint32_t(width) };
        uint8_t* row = frame->GetBuffer() + size_t(frame->GetYTable()[r]) * 4;
        // The planes come red, green, blue, alpha, and they land at offsets 2, 1, 0 and 3 of each
        // 4-byte pixel.
        ok = reader.Decode8BitChanel(row + 2, 4) && reader.Decode8BitChanel(row + 1, 4) &&
             reader.Decode8BitChanel(row + 0, 4) && reader.Decode8BitChanel(row + 3, 4);
        // Channels are read in bit order, so a file's geometry channels must follow the order of
        // kChannelLetters.
        for (uint32_t bit = 0; ok && bit < 13; ++bit) {
            if (!(channels & (1u << bit)))
                continue;
            uint8_t* into = work;
            if (bit == kRLADepth && depth->GetBuffer())
                into = depth->GetBuffer() + size_t(depth->GetYTable()[r]) * 4;
            ok = reader.DecodeChanel(into, kChannelBytes[bit]);
            if (ok && bit == kRLANormals)
                DecompressRlaVectors(reinterpret_cast<const uint32_t*>(work), uint32_t(width), uint32_t(r), normals);
        }
    }
    free(work);
    // On any failure the colour bits and every channel frame go, so no partly read image stays in
    // the frame.
    if (!ok) {
        frame->DeallocateBits();
        CFrameChannelList::RemoveChannels(frame);
    }
    return ok;
}

bool CRLAFileIO::ReadRLA(CFrame* frame, const char* path) {
    CFile file;
    if (!file.Open(path, kFileRead))
        return false;
    const uint32_t length = file.GetLength();
    // An empty file still gets a one-byte buffer, so null means only that memory ran out; the
    // header check then refuses the zero length.
    uint8_t* bytes = static_cast<uint8_t*>(malloc(length ? length : 1));
    const bool ok = bytes && file.Read(bytes, length) == length && ReadRLAFromBuffer(frame, bytes, length);
    free(bytes);
    return ok;
}

bool CRLAFileIO::ReadBitsFromBuffer(CFrame* frame, const uint8_t* bytes, uint32_t length, const char*, uint32_t) {
    return ReadRLAFromBuffer(frame, bytes, length);
}
