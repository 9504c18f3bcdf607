#pragma once
// What the harnesses of native frame files share: CFrame::Load over a memory
// file holding exactly the input's bytes (so a read past the end is seen), by
// copy or borrowing the bytes in place. A refusal jumps out of the load past
// every destructor, so the frame, the file and the bytes live in static storage
// until the input's end.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "fuzz/FuzzRefusal.h"
#include "images/Frame.h"

namespace BrixFuzz {

struct CFrameFileInput {
    CFrame*         m_pFrame = nullptr;
    CFile*          m_pFile = nullptr;
    unsigned char*  m_pBytes = nullptr;
};

inline CFrameFileInput& FrameFileInput() {
    static CFrameFileInput s_Input;
    return s_Input;
}

// The frame Load made of the bytes; null where it refused them or answered 0.
inline CFrame* LoadFrameFile(bool borrow, const uint8_t* data, size_t size) {
    CFrameFileInput& input = FrameFileInput();
    input.m_pFrame = new CFrame;
    input.m_pBytes = new unsigned char[size ? size : 1];
    std::memcpy(input.m_pBytes, data, size);
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->OpenReadOnly(input.m_pBytes, size);
    input.m_pFile = new CFile;
    input.m_pFile->Open(buffer, kFileRead);
    input.m_pFile->SetShouldDoVirtualRead(borrow);
    int loaded = 0;
    BRIX_FUZZ_GUARDED(loaded = input.m_pFrame->Load(input.m_pFile));
    return loaded ? input.m_pFrame : nullptr;
}

// The frame before the bytes it may borrow, then the file and the bytes.
inline void ReleaseFrameFile() {
    CFrameFileInput& input = FrameFileInput();
    delete input.m_pFrame;
    delete input.m_pFile;
    delete[] input.m_pBytes;
    input = CFrameFileInput();
}

} // namespace BrixFuzz
