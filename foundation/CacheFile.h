#pragma once
// Caches built from source data (frames, sequences) are made in memory first
// and then written as a whole, when they can be.

#include <cstdint>

#include "foundation/File.h"
#include "foundation/FileBuf.h"

// Writes the bytes as the file at path (flags as CFile::Open takes them for
// writing). A failure leaves whatever was there: another process may be
// writing the same cache (it holds the file's temporary), or the folder may
// not be writable. The caller keeps what it built either way.
inline bool WriteCacheFile(const char* path, const CMemFileBuf* bytes, unsigned int flags) {
    CFile file;
    if (!file.Open(path, flags))
        return false;
    if (file.Write(bytes->GetData(), bytes->GetLength()) != bytes->GetLength()) {
        file.Discard();
        return false;
    }
    return file.Close();
}
