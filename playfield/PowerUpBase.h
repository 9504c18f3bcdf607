#pragma once

#include "objects/Object.h"

// A power-up type: an object file of the power-up list, and the capsule a
// brick drops. Only what the data files hold so far.
class CPowerUpBase : public CObject {
    DECLARE_CLASS_INFO(CPowerUpBase)
public:
                        CPowerUpBase()                      { InitProperties(); }
                        ~CPowerUpBase() override            { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "PowerUp"; }

    bool                GetIsALevelBreaker() const          { return m_IsALevelBreaker; }
    int                 GetCollectionScore() const          { return m_CollectionScore; }

private:
    bool                m_IsALevelBreaker;                  // "Is A Level Breaker"
    int                 m_CollectionScore;                  // "Collection Score"
};
