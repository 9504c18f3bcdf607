#pragma once
// The determinism test's bookkeeping: one run records the sequence of values
// that sprites, their AIs and the sprite lists check into a sync file, a later
// run reads the same sequence back and compares it value by value. Values are
// 4 bytes each, little-endian. The manager is the framework's sync sink from
// start-up on.

#include <cstdint>

#include "framework/SyncCheck.h"

class CFile;

class CSyncCheckManager : public CSyncCheckSink {
public:
                        CSyncCheckManager();            // recording, no file, no mismatch; installed as the sink

    void                WriteToFile(CFile* file);       // record into file, after a leading 1
    void                ReadFromFile(CFile* file);      // compare with file, starting with its leading 1

    void                CheckSync(float value) override;
    void                CheckSync(uint32_t value) override;
    void                CheckSync(int32_t value) override;

    bool                GetRecording() const            { return m_Recording != 0; }
    CFile*              GetFile() const                 { return m_pFile; }
    bool                GetMismatch() const             { return m_Mismatch != 0; }

private:
    template <class T>
    void                Check(T value);

    int32_t             m_Recording;                    // 0: values are read and compared
    CFile*              m_pFile;                        // not owned; null: values are ignored
    int32_t             m_Mismatch;                     // set by a failed comparison, cleared only by a new file
};

extern CSyncCheckManager SyncCheckManager;
