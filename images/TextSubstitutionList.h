#pragma once
// Token and replacement pairs applied to a text before it is drawn, such as
// the player's results on the completed-game screen. Pairs apply in the order
// added, so a replacement may carry a token that a later pair replaces.

#include "foundation/JString.h"
#include "foundation/List.h"

struct CTextSubstitution {
    CJString            m_Token;
    CJString            m_Text;
};

class CTextSubstitutionList : public CList<CTextSubstitution> {
public:
    void                AddSubstitution(const char* token, const CJString& text);
    void                AddSubstitution(const char* token, int value);  // decimal, "," between groups of three
    CJString            ApplyToString(const CJString& text) const;      // case-sensitive, every occurrence
};
