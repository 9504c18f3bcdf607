/*
 * Backs each CMutex with an SDL mutex from the factory; CMutex owns it, forwards Lock and UnLock,
 * and deletes it when destroyed.
 */
#include "foundation/Mutex.h"

#include <SDL.h>
#include <SDL_mutex.h>

CMutexImplementation* CMutexImplementation::AllocateNewMutex(const char*, uint32_t) {
    return new CSDLMutexImplementation;
}

CSDLMutexImplementation::CSDLMutexImplementation() : m_pMutex(SDL_CreateMutex()) {}

CSDLMutexImplementation::~CSDLMutexImplementation() {
    // SDL_CreateMutex returns null on failure, so the destructor only destroys a mutex that was
    // created.
    if (m_pMutex)
        SDL_DestroyMutex(m_pMutex);
}

int CSDLMutexImplementation::Lock() { return SDL_mutexP(m_pMutex); }

int CSDLMutexImplementation::UnLock() { return SDL_mutexV(m_pMutex); }

// The factory ignores the name and flags, so every CMutex gets a plain SDL mutex.
CMutex::CMutex() : m_pImplementation(CMutexImplementation::AllocateNewMutex(nullptr, 0xFFFFFFFFu)) {}

CMutex::~CMutex() { delete m_pImplementation; }

int CMutex::Lock() { return m_pImplementation->Lock(); }

int CMutex::UnLock() { return m_pImplementation->UnLock(); }
