#pragma once
// A CFile over an exact heap copy of a harness's input, so a read past the
// end of the data is seen by the address sanitizer. The file owns its buffer
// object; the bytes are freed with the holder.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/File.h"
#include "foundation/FileBuf.h"

namespace BrixFuzz {

struct CExactFile {
    uint8_t*    m_pBytes;
    CFile       m_File;
    CExactFile(const uint8_t* data, size_t size) : m_pBytes(static_cast<uint8_t*>(std::malloc(size ? size : 1))) {
        std::memcpy(m_pBytes, data, size);
        CMemFileBuf* buffer = new CMemFileBuf;
        buffer->OpenReadOnly(m_pBytes, uint32_t(size));
        m_File.Open(buffer, kFileRead);
    }
    ~CExactFile() {
        m_File.Close();
        std::free(m_pBytes);
    }
};

} // namespace BrixFuzz
