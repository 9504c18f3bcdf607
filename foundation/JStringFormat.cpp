#include "foundation/JStringFormat.h"

#include "foundation/JString.h"
#include "foundation/LocalizedText.h"
#include "foundation/TextHelpers.h"

#include <climits>
#include <cstdlib>

CTranslatedJString HourMinuteSeparatorString(":", "Hours:Minutes separator");
CTranslatedJString MinuteSecondsSeparatorString(":", "Minutes:Seconds separator");
CTranslatedJString DaysAbreviationString("d", "\"d\" is short for the days");
CTranslatedJString MinutesSuffixString("m", "suffix indicating minutes");
CTranslatedJString SecondsSuffixString("s", "suffix indicating seconds");

namespace {

// Reciprocals of a day, an hour and a minute, rounded up a little in single
// precision so whole multiples never truncate to one less.
const float kDaysPerSecond = 1.1574074e-5f;
const float kHoursPerSecond = 0.00027777778f;
const float kMinutesPerSecond = 0.016666668f;

// The text of value by "%d", or by "%[0][width]d" when padding is asked for.
CJString DecimalText(int32_t value, uint32_t zeroPad, uint32_t width) {
    CJString fmt("%");
    if (zeroPad == 1)
        fmt += "0";
    if (width != 0)
        fmt.AppendFormat("%u", width);
    fmt += "d";
    CJString text;
    text.Format(fmt.GetCharPtr(), int(value));
    return text;
}

// "%g" with nothing asked for; otherwise "%[0][width[.]][.decimals]f", or "g"
// with a negative width (width 5, decimals 2: "%5.2f"; width -1, decimals 3: "%.3g").
CJString FloatText(float value, uint32_t zeroPad, int32_t width, uint32_t decimals) {
    CJString fmt("%");
    if (zeroPad != 0 || width != 0 || decimals != 0) {
        if (zeroPad == 1)
            fmt += "0";
        if (width >= 0) {
            fmt.AppendFormat("%d", int(width));
            if (decimals == 0)
                fmt += ".";
        }
        if (decimals != 0)
            fmt.AppendFormat(".%u", decimals);
        fmt += width >= 0 ? "f" : "g";
    } else {
        fmt += "g";
    }
    CJString text;
    text.Format(fmt.GetCharPtr(), double(value));
    return text;
}

// A time as the fields can hold it: a count of seconds read from a file may be
// anything, and far past any playing time (or not a number at all) it would
// not fit the fields' whole numbers. About thirty years is shown as the longest.
const float kLongestTime = 1.0e9f;

float TimeTheFieldsHold(float seconds) {
    if (!(seconds == seconds))
        return 0.0f;
    return seconds > kLongestTime ? kLongestTime : seconds < -kLongestTime ? -kLongestTime : seconds;
}

} // namespace

// ---------------------------------------------------------------- times

void CJString::FormatTime(const char* fmt, float seconds) {
    seconds = TimeTheFieldsHold(seconds);
    const int minutes = int(seconds * kMinutesPerSecond);
    const float rest = seconds - 60.0f * float(minutes);
    const int whole = int(rest);
    const int hundredths = int((rest - float(whole)) * 100.0f);
    Format(fmt, minutes, whole, hundredths);
}

void CJString::FormatTimeHMS(float seconds) {
    seconds = TimeTheFieldsHold(seconds);
    const int hours = int(seconds * kHoursPerSecond);
    const float rest = seconds - 3600.0f * float(hours);
    const int minutes = int(rest * kMinutesPerSecond);
    const int secs = int(rest - 60.0f * float(minutes));
    Set("%d%s%d%s%d");
    ReplaceDecimal(hours, 1, 2);
    ReplaceString(HourMinuteSeparatorString);
    ReplaceDecimal(minutes, 1, 2);
    ReplaceString(MinuteSecondsSeparatorString);
    ReplaceDecimal(secs, 1, 2);
}

void CJString::AutoFormatTime(float seconds) {
    seconds = TimeTheFieldsHold(seconds);
    const int days = int(seconds * kDaysPerSecond);
    float rest = seconds - 86400.0f * float(days);
    const int hours = int(rest * kHoursPerSecond);
    rest -= 3600.0f * float(hours);
    const int minutes = int(rest * kMinutesPerSecond);
    const int secs = int(rest - 60.0f * float(minutes));

    if (seconds > 86400.0f) {
        Set("%d%s %d%s%d%s");
        ReplaceDecimal(days, 0, 0);
        ReplaceString(DaysAbreviationString);
        ReplaceDecimal(hours, 0, 0);
        ReplaceString(HourMinuteSeparatorString);
        ReplaceDecimal(minutes, 1, 2);
        ReplaceString(MinutesSuffixString);
    } else if (seconds > 3600.0f) {
        // Exactly one day splits off as a day; it still reads as 24 hours here.
        Set("%d%s%d%s%d%s");
        ReplaceDecimal(hours + 24 * days, 0, 0);
        ReplaceString(HourMinuteSeparatorString);
        ReplaceDecimal(minutes, 1, 2);
        ReplaceString(MinuteSecondsSeparatorString);
        ReplaceDecimal(secs, 1, 2);
        ReplaceString(SecondsSuffixString);
    } else {
        // Up to an hour the minutes run on: 3600 seconds read "60:00".
        const int allMinutes = int(seconds * kMinutesPerSecond);
        const int allSecs = int(seconds - 60.0f * float(allMinutes));
        Set("%d%s%d");
        ReplaceDecimal(allMinutes, 0, 0);
        ReplaceString(MinuteSecondsSeparatorString);
        ReplaceDecimal(allSecs, 1, 2);
    }
}

// ---------------------------------------------------------------- numbers

void CJString::FormatNumber(int32_t n) {
    CJString digits;
    digits.Format("%d", int(n));
    const char* in = digits.GetCharPtr();
    const uint32_t len = digits.GetLen();
    const uint32_t sign = in[0] == '-' ? 1 : 0;
    const uint32_t count = len - sign;
    const uint32_t commas = (count - 1) / 3;

    CJString text{len + commas};
    char* out = text.GetBuffer(0);
    uint32_t o = 0;
    if (sign)
        out[o++] = '-';
    for (uint32_t i = 0; i < count; ++i) {
        if (i != 0 && (count - i) % 3 == 0)
            out[o++] = ',';
        out[o++] = in[sign + i];
    }
    out[o] = 0;
    Set(text);
}

void CJString::Itoa(int value, int radix) {
    // Room for "-2147483648".
    CJString text{uint32_t(11)};
    Ritoa(value, text.GetBuffer(0), radix);
    Set(text);
}

// Out-of-range texts clamp, as the 16-bit reader does, rather than wrap.
int32_t CJString::Atol() const {
    if (IsUnicode())
        return CWide::Atoi(GetUnicodePtr());
    const long v = std::strtol(GetCharPtr(), nullptr, 10);
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

float CJString::Atof() const {
    if (IsUnicode())
        return CWide::Atof(GetUnicodePtr());
    return float(std::atof(GetCharPtr()));
}

CJString& CJString::operator<<(int value) {
    AppendFormat("%d", value);
    return *this;
}

CJString& CJString::operator<<(unsigned int value) {
    AppendFormat("%u", value);
    return *this;
}

CJString& CJString::operator<<(float value) {
    AppendFormat("%f", double(value));
    return *this;
}

// ---------------------------------------------------------------- placeholders

void CJString::CleanUpFormatString() {
    static const CJString s_Percent("%");
    ReplaceString("%%", s_Percent);
}

bool CJString::ReplaceString(const CJString& value) {
    const CJString keep(value);     // value may be this string
    CleanUpFormatString();
    return ReplaceString("%s", keep);
}

bool CJString::ReplaceString(const char* value) {
    return ReplaceString("%s", CJString(value));
}

bool CJString::ReplaceDecimal(int32_t value, uint32_t zeroPad, uint32_t width) {
    CleanUpFormatString();
    const CJString text = DecimalText(value, zeroPad, width);
    return ReplaceString("%d", text) || ReplaceString("%u", text) || ReplaceString("%i", text);
}

bool CJString::ReplaceDecimal(const char* find, int32_t value, uint32_t zeroPad, uint32_t width) {
    return ReplaceString(find, DecimalText(value, zeroPad, width));
}

// The number goes on the end itself: filling a "%d" appended for it would take
// an earlier placeholder of the text instead, and clean up its "%%".
void CJString::AppendDecimal(int32_t value, uint32_t zeroPad, uint32_t width) {
    Concatenate(DecimalText(value, zeroPad, width));
}

bool CJString::ReplaceFloat(float value, uint32_t zeroPad, int32_t width, uint32_t decimals) {
    CleanUpFormatString();
    const CJString text = FloatText(value, zeroPad, width, decimals);
    return ReplaceString("%f", text) || ReplaceString("%g", text);
}

void CJString::AppendFloat(float value, uint32_t zeroPad, int32_t width, uint32_t decimals) {
    Concatenate(FloatText(value, zeroPad, width, decimals));
}

uint32_t CJString::ReplaceAllStringsNoCase(const char* find, int value, uint32_t start) {
    CJString text;
    text.Format("%d", value);
    return ReplaceAllStringsNoCase(find, text, start);
}
