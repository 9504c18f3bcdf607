/*
 * Holds token and replacement pairs and applies them to a text in order.
 */
#include "images/TextSubstitutionList.h"

void CTextSubstitutionList::AddSubstitution(const char* token, const CJString& text) {
    CTextSubstitution pair;
    pair.m_Token = token;
    pair.m_Text = text;
    Add(pair);
}

void CTextSubstitutionList::AddSubstitution(const char* token, int value) {
    // Digits from the right, a "," before every further group of three.
    char digits[32];
    uint32_t n = 0;
    // Negated in unsigned arithmetic, so the most negative int still gives its magnitude.
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    do {
        // Digits are built right to left, so 1234567 becomes 765,432,1 and then reverses to
        // 1,234,567.
        if (n && n % 4 == 3)
            digits[n++] = ',';
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        digits[n++] = '-';
    char text[32];
    for (uint32_t i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    text[n] = 0;
    AddSubstitution(token, CJString(text));
}

CJString CTextSubstitutionList::ApplyToString(const CJString& text) const {
    CJString out = text;
    for (const CTextSubstitution& pair : *this)
        out.ReplaceAllStrings(pair.m_Token, pair.m_Text);
    return out;
}
