/*
 * A single global manager records 4-byte values into a sync file, or reads them back and compares
 * them one by one. WriteToFile or ReadFromFile must come first; each starts the sequence with the
 * value 1, so a recording and its replay agree from the first check. Every CheckSync overload goes
 * through Check.
 */
#include "playfield/SyncCheckManager.h"

#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/File.h"

CSyncCheckManager SyncCheckManager;

CSyncCheckManager::CSyncCheckManager() : m_Recording(1), m_pFile(nullptr), m_Mismatch(0) {
    CSyncCheckSink::Install(this);
}

void CSyncCheckManager::WriteToFile(CFile* file) {
    m_pFile = file;
    m_Mismatch = 0;
    m_Recording = 1;
    CheckSyncFunc<int>(1);
}

void CSyncCheckManager::ReadFromFile(CFile* file) {
    m_pFile = file;
    m_Mismatch = 0;
    m_Recording = 0;
    CheckSyncFunc<int>(1);
}

// A value checked while no file is set is ignored; one the file no longer
// holds is a mismatch, not a match.
template <class T>
void CSyncCheckManager::Check(T value) {
    static_assert(sizeof(T) == 4, "sync values are 4 bytes");
    if (!m_pFile)
        return;
    uint32_t bits;
    // Copying the raw bits keeps a float's exact pattern, so the replay compares the same bits it
    // recorded.
    memcpy(&bits, &value, 4);
    uint8_t bytes[4];
    if (m_Recording) {
        StoreLE32(bytes, bits);
        m_pFile->Write(bytes, 4);
        return;
    }
    // A short read means the recording ended before this run did.
    if (m_pFile->Read(bytes, 4) != 4) {
        m_Mismatch = 1;
        return;
    }
    const uint32_t readBits = LoadLE32(bytes);
    T read;
    memcpy(&read, &readBits, 4);
    if (!(read == value))
        m_Mismatch = 1;
}

void CSyncCheckManager::CheckSync(float value)      { Check(value); }
void CSyncCheckManager::CheckSync(uint32_t value)   { Check(value); }
void CSyncCheckManager::CheckSync(int32_t value)    { Check(value); }
