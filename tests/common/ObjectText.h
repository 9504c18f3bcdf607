#pragma once
// An object's text form in memory, both ways: what WriteAscii writes, and
// ReadAscii over a text.

#include <cstring>
#include <string>

#include "foundation/FileBuf.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

inline std::string AsciiText(const CObject& object) {
    CMemFileBuf* buffer = new CMemFileBuf;              // the stream owns it
    CObjectStream stream;
    stream.Open(buffer, kFileWrite | kFileCreate);
    object.WriteAscii(&stream, true);
    stream.Flush();
    return std::string(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetLength());
}

inline bool ReadAsciiText(CObject* object, const std::string& text) {
    CMemFileBuf* buffer = new CMemFileBuf;              // the stream owns it, the buffer its bytes
    unsigned char* bytes = new unsigned char[text.size()];
    memcpy(bytes, text.data(), text.size());
    buffer->Open(bytes, text.size());
    CObjectStream stream;
    stream.Open(buffer, kFileRead);
    return object->ReadAscii(&stream);
}
