#pragma once
// Debug aids: a short text for a byte count, hex and ASCII dumps of buffers, an
// allocation that ends the program when memory runs out, the memory account
// that lives for the whole run, and logging entry points that are silent here.

#include <cstdint>

// The byte count as a short text ("1023 bytes", "1.0 KB", "99 KB", "1.0 MB"
// ... "TB"). Answers one static buffer that the next call overwrites.
const char* KString(float bytes);

// Two upper-case hex digits per byte, no separators; out holds 2 × count + 1.
void        DebugOutputBufferContentsAsHex(char* out, const unsigned char* data, unsigned int count);
// Bytes 32 to 127 as they are, "?" for every other; out holds count + 1.
void        DebugOutputBufferContentsAsASCII(char* out, const unsigned char* data, unsigned int count);

// malloc that never answers null: out of memory (or a negative size) shows
// "NO MEM" and ends the program with a non-zero exit code.
void*       AllocMemoryCheck(int size);

// One global instance, MemAccount, made before the entry function and destroyed
// at exit. The memory pools are deliberately left alive at exit: static objects
// destroyed after it still free into them.
class CMemAccount {
public:
                CMemAccount() {}
                ~CMemAccount();
};

extern CMemAccount MemAccount;

// Debug session flags: DebugInit sets both once; DebugDestroy clears the second.
extern bool DebugWasInited;
extern bool DebugIsInited;

void        DebugInit();
void        DebugDestroy();
void        JLog(const char* format, ...);              // silent in this build
void        DebugPrintMemStats();                       // silent in this build
