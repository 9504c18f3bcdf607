/*
 * Keeps the one installed sink in a static pointer and passes each checked float, unsigned int or
 * int to its matching CheckSync overload. When no sink is installed, the value is dropped.
 */
#include "framework/SyncCheck.h"

CSyncCheckSink* CSyncCheckSink::s_pInstalled = nullptr;

CSyncCheckSink* CSyncCheckSink::Install(CSyncCheckSink* sink) {
    // The previous sink is returned so a caller can install it again; installing null turns
    // checking off.
    CSyncCheckSink* previous = s_pInstalled;
    s_pInstalled = sink;
    return previous;
}

template <> void CheckSyncFunc<float>(float value) {
    if (CSyncCheckSink* sink = CSyncCheckSink::Get())
        sink->CheckSync(value);
}

template <> void CheckSyncFunc<unsigned int>(unsigned int value) {
    if (CSyncCheckSink* sink = CSyncCheckSink::Get())
        sink->CheckSync(uint32_t(value));
}

template <> void CheckSyncFunc<int>(int value) {
    if (CSyncCheckSink* sink = CSyncCheckSink::Get())
        sink->CheckSync(int32_t(value));
}
