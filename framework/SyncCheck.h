#pragma once
// The determinism check's values. One run records every value the sprites,
// their AIs and the sprite lists check, in order; a later run reads the same
// sequence back and compares value by value, raising a mismatch flag for good
// on the first difference. The sync check manager above the framework owns
// the mode, the file and the flag, and installs itself as the sink; with no
// sink installed a checked value is ignored.

#include <cstdint>

class CSyncCheckSink {
public:
    virtual             ~CSyncCheckSink() {}
    virtual void        CheckSync(float value) = 0;     // compared exactly
    virtual void        CheckSync(uint32_t value) = 0;
    virtual void        CheckSync(int32_t value) = 0;

    static CSyncCheckSink* Get()                        { return s_pInstalled; }
    static CSyncCheckSink* Install(CSyncCheckSink* sink);   // the previous one

private:
    static CSyncCheckSink* s_pInstalled;
};

// One checked value, for float, unsigned int and int.
template <class T> void CheckSyncFunc(T value);

template <> void        CheckSyncFunc<float>(float value);
template <> void        CheckSyncFunc<unsigned int>(unsigned int value);
template <> void        CheckSyncFunc<int>(int value);
