#include "images/FrameProperty.h"

#include <cstdio>
#include <cstring>

#include "foundation/TextHelpers.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

CFrameProperty::CFrameProperty(const char* name, unsigned offset, unsigned size, CFrame*, CEditableFlag editable,
                               unsigned width, unsigned height, unsigned depth)
    : CProperty(name, nullptr, offset, size, editable),
      m_DefaultWidth(width),
      m_DefaultHeight(height),
      m_DefaultDepth(depth) {}

CFrameProperty::CFrameProperty(const CFrameProperty* other)
    : CProperty(*other),
      m_DefaultWidth(other->m_DefaultWidth),
      m_DefaultHeight(other->m_DefaultHeight),
      m_DefaultDepth(other->m_DefaultDepth) {}

void CFrameProperty::Copy(CInstanceData* destination, const CInstanceData* source,
                          const CProperty* sourceProperty) const {
    CFrame& frame = Member<CFrame>(destination);
    const CFrame& from = sourceProperty->Member<CFrame>(source);
    frame.Copy(&from);
    // The object copy carries the frame's properties only; the pixels would be lost.
    if (from.GetBuffer() && !from.IsRunLength())
        frame.Initialize(&from);
}

void CFrameProperty::ResetToDefault(CInstanceData* data) const {
    CFrame& frame = Member<CFrame>(data);
    frame.Initialize(m_DefaultWidth, m_DefaultHeight, m_DefaultDepth);
    CColor black(0, 0, 0, 255);
    black.SetBlackIndex1();
    frame.Fill(black);
}

void CFrameProperty::PostReadCleanUp(CInstanceData* data, bool flag) const {
    CObject* none = nullptr;
    CUntypedCObjectPointer owner(none, CObject::SGetClassInfo());
    Member<CFrame>(data).PostReadCleanUp(flag ? &owner : nullptr);
}

void CFrameProperty::GetValueAsAscii(const CInstanceData*, CJString&) const {}

void CFrameProperty::WriteAscii(const CInstanceData* data, CObjectStream* stream) const {
    const CFrame& frame = Member<CFrame>(data);
    const uint32_t width = frame.GetWidth();
    const uint32_t height = frame.GetHeight();
    CJString line;
    line.Format("CFrame(%d,%d,%d)", int(width), int(height), int(frame.GetBitDepth()));
    stream->WriteLine(line);
    stream->WriteLine("{");
    stream->Indent();
    const uint32_t rowBytes = width * frame.GetBytesPerPixel();
    const uint8_t* bits = frame.GetBuffer();
    if (bits && rowBytes) {
        char* hex = new char[rowBytes * 2 + 1];
        for (uint32_t y = 0; y < height; ++y) {
            BinToHexString(hex, bits + y * rowBytes, rowBytes);
            stream->WriteLine(hex);
        }
        delete[] hex;
    }
    stream->Exdent();
    stream->WriteLine("}");
}

void CFrameProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const {
    int width = 0, height = 0, depth = 0;
    if (strncmp(value, "CFrame(", 7) != 0 || sscanf(value, "CFrame(%d,%d,%d)", &width, &height, &depth) != 3)
        return;
    // Negative sizes are not frames; they would wrap to huge ones.
    if (width < 0 || height < 0 || depth < 0)
        return;
    // Each pixel byte is two hex digits of the text that is left: a larger
    // picture is a damaged file, refused before anything is allocated.
    if (stream && uint64_t(width) * uint64_t(height) * ((uint64_t(depth) + 7) / 8) * 2 > stream->GetBytesLeft()) {
        stream->SetReadFellShort();
        CJString line;
        while (stream->ReadLine(&line)) {           // its block, so it is not read as properties
            line.LTrim();
            if (line.GetCharElse0(0) == '}')
                break;
        }
        return;
    }
    CFrame& frame = Member<CFrame>(data);
    frame.Initialize(uint32_t(width), uint32_t(height), uint32_t(depth));
    if (!stream)
        return;
    CJString line;
    stream->ReadLine(&line);                        // the "{"
    const uint32_t rowBytes = frame.GetWidth() * frame.GetBytesPerPixel();
    uint8_t* bits = frame.GetBuffer();
    // Rows are packed one after another from the start of the pixels. Rows beyond what Initialize made are read and dropped, so the block's lines are still consumed.
    for (int y = 0; y < height; ++y) {
        if (!stream->ReadLine(&line))
            return;
        const char* text = line.GetCharPtr();
        while (*text == ' ' || *text == '\t')
            ++text;
        if (*text == '}')
            return;
        if (bits && uint32_t(y) < frame.GetHeight())
            HexStringToBin(bits + uint32_t(y) * rowBytes, text, rowBytes);
    }
    stream->ReadLine(&line);                        // the "}"
}

bool CFrameProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    return Member<CFrame>(data).Save(stream) != 0;
}

bool CFrameProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    return Member<CFrame>(data).Load(stream) != 0;
}
