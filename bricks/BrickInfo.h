#pragma once

#include "objects/Object.h"

// The description of one brick of the older brick files.
class CBrickInfo : public CObject {
    DECLARE_CLASS_INFO(CBrickInfo)
public:
                        CBrickInfo()                        { InitProperties(); }
                        ~CBrickInfo() override              { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "Brick"; }
    static const char*  GetNativeDataFileMask()             { return "xxx"; }

    int                 GetScoreValue() const               { return m_ScoreValue; }

private:
    int                 m_ScoreValue;                       // "Score Value"
};
