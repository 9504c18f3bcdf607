#pragma once
// The system's portable lock: a CMutex owns an implementation made by the
// factory, here one over an SDL mutex. Lock and UnLock answer SDL's result
// (0 on success) and have SDL's semantics.

#include <cstdint>

struct SDL_mutex;

class CMutexImplementation {
public:
    virtual     ~CMutexImplementation() {}
    virtual int Lock() = 0;
    virtual int UnLock() = 0;

    static CMutexImplementation* AllocateNewMutex(const char* name, uint32_t flags);  // both ignored
};

class CSDLMutexImplementation : public CMutexImplementation {
public:
                CSDLMutexImplementation();
                ~CSDLMutexImplementation() override;
    int         Lock() override;
    int         UnLock() override;

private:
                CSDLMutexImplementation(const CSDLMutexImplementation&) = delete;
    CSDLMutexImplementation& operator=(const CSDLMutexImplementation&) = delete;

    SDL_mutex*  m_pMutex;
};

class CMutex {
public:
                CMutex();
                ~CMutex();
    int         Lock();
    int         UnLock();

private:
                CMutex(const CMutex&) = delete;
    CMutex&     operator=(const CMutex&) = delete;

    CMutexImplementation* m_pImplementation;
};
