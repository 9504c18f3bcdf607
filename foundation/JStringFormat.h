#pragma once
// The translated separators and suffixes of the time texts that
// CJString::FormatTimeHMS and CJString::AutoFormatTime build. Each holds its
// English text (translator comment beside it) until the translation table
// replaces it.

class CJString;

extern CJString HourMinuteSeparatorString;     // ":"  "Hours:Minutes separator"
extern CJString MinuteSecondsSeparatorString;  // ":"  "Minutes:Seconds separator"
extern CJString DaysAbreviationString;         // "d"  "\"d\" is short for the days"
extern CJString MinutesSuffixString;           // "m"  "suffix indicating minutes"
extern CJString SecondsSuffixString;           // "s"  "suffix indicating seconds"
