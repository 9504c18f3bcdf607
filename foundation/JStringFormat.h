#pragma once
// The translated separators and suffixes of the time texts that
// CJString::FormatTimeHMS and CJString::AutoFormatTime build. Each holds its
// English text (translator comment beside it) until the translation table
// replaces it.

class CTranslatedJString;

extern CTranslatedJString HourMinuteSeparatorString;     // ":"  "Hours:Minutes separator"
extern CTranslatedJString MinuteSecondsSeparatorString;  // ":"  "Minutes:Seconds separator"
extern CTranslatedJString DaysAbreviationString;         // "d"  "\"d\" is short for the days"
extern CTranslatedJString MinutesSuffixString;           // "m"  "suffix indicating minutes"
extern CTranslatedJString SecondsSuffixString;           // "s"  "suffix indicating seconds"
