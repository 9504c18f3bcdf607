#include "objects/FloatProperty.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/TypedDynamicList.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"
#include "objects/ScalarPropertyImpl.h"

namespace {

// Eight decimal digits' value, most significant first: pairs, then fours,
// then the whole, each step a multiply and an add on every lane at once.
inline bool AreEightDigits(const char* bytes) {
    uint64_t chunk;
    memcpy(&chunk, bytes, 8);
    // Each byte 0x30 ... 0x39: its high half 3, and adding 6 keeps it so.
    return ((chunk & 0xF0F0F0F0F0F0F0F0u) | ((chunk + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4) ==
           0x3333333333333333u;
}

inline uint64_t EightDigits(const char* digits) {
    uint64_t chunk;
    memcpy(&chunk, digits, 8);
    chunk -= 0x3030303030303030u;
    chunk = (chunk * 10 + (chunk >> 8)) & 0x00FF00FF00FF00FFu;
    chunk = (chunk * 100 + (chunk >> 16)) & 0x0000FFFF0000FFFFu;
    return (chunk * 10000 + (chunk >> 32)) & 0xFFFFFFFFu;
}

// "%g" keeps six significant digits, so a value edited and saved would drift
// on every save. More digits are added only until the text reads back to the
// same value: what six digits already represent exactly keeps its old text,
// so existing files do not change.
// The text is printf's "%.*g" in the C locale, made by the standard
// library's exact formatter without the printf machinery: a history of
// thousands of games writes tens of thousands of these.
template <class T>
void ShortestText(T value, int mostDigits, CJString& out) {
    if (std::isnan(value) || std::isinf(value)) {
        out.Format("%g", double(value));
        return;
    }
    char text[40];
    for (int digits = 6; digits <= 17; ++digits) {
        if (digits > mostDigits)
            digits = 17;    // seventeen digits hold every double, and so every float, exactly
        const std::to_chars_result made =
            std::to_chars(text, text + sizeof(text) - 1, double(value), std::chars_format::general, digits);
        *made.ptr = 0;
        double back = 0;
        std::from_chars(text, made.ptr, back);
        if (T(back) == value || digits == 17) {
            out.Set(text, uint32_t(made.ptr - text));
            return;
        }
    }
}

// A plain decimal ("-12.75": digits, one point, no exponent, nothing after)
// of at most fifteen digits is an exact integer over an exact power of ten,
// and their one correctly rounded division is the double strtod makes of it,
// in every locale. Other texts go to the C library.
bool ReadPlainDecimal(const char* text, double* out) {
    static const double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12,
                                          1e13, 1e14, 1e15};
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    uint64_t mantissa = 0;
    int digits = 0;
    int fraction = 0;
    for (; *p >= '0' && *p <= '9' && digits <= 15; ++p, ++digits)
        mantissa = mantissa * 10 + uint64_t(*p - '0');
    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9' && digits <= 15; ++p, ++digits, ++fraction)
            mantissa = mantissa * 10 + uint64_t(*p - '0');
    if (*p || digits == 0 || digits > 15)
        return false;
    const double value = double(mantissa) / kPowersOfTen[fraction];
    *out = negative ? -value : value;
    return true;
}

// The editor's number for a 64-bit member: cut toward zero, held inside the type.
long long TruncateToLongLong(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 9223372036854775807.0)
        return 9223372036854775807LL;
    if (v <= -9223372036854775808.0)
        return -9223372036854775807LL - 1;
    return (long long)v;
}

float  DisplayNumber(const char* text, float*)      { return float(atof(text)); }
double DisplayNumber(const char* text, double*)     { return atof(text); }
long long DisplayNumber(const char* text, long long*) { return TruncateToLongLong(atof(text)); }

}  // namespace

// ---------------------------------------------------------------------------
// Converters

void CStringFloatConverter::ToText(float value, CJString& out) {
    ShortestText(value, 9, out);
}

void CStringFloatConverter::ToText(double value, CJString& out) {
    ShortestText(value, 17, out);
}

float CStringFloatConverter::FromText(const char* text, float*) {
    double value;
    return float(ReadPlainDecimal(text, &value) ? value : atof(text));
}

double CStringFloatConverter::FromText(const char* text, double*) {
    double value;
    return ReadPlainDecimal(text, &value) ? value : atof(text);
}

// "%lld", digit by digit from the end: histories write two times a game.
void CStringSLongLongConverter::ToText(long long value, CJString& out) {
    char buffer[24];
    char* const end = buffer + sizeof(buffer);
    char* p = end;
    unsigned long long magnitude = value < 0 ? 0ull - (unsigned long long)value : (unsigned long long)value;
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *--p = '-';
    out.Set(p, uint32_t(end - p));
}

long long CStringSLongLongConverter::FromText(const char* text, long long*) {
    // A text of one to eighteen plain digits alone, after an optional '-',
    // cannot overflow: it is checked and read eight bytes at a time, the last
    // eight overlapping those before them. Anything else is strtoll's.
    const char* p = text + (*text == '-');
    const size_t n = strlen(p);
    if (n >= 8 && n <= 18) {
        bool digits = AreEightDigits(p + n - 8);
        for (size_t i = 0; i + 8 < n; i += 8)
            digits = digits && AreEightDigits(p + i);
        if (digits) {
            uint64_t magnitude = 0;
            size_t i = 0;
            for (; i + 8 <= n; i += 8)
                magnitude = magnitude * 100000000u + EightDigits(p + i);
            for (; i < n; ++i)
                magnitude = magnitude * 10 + unsigned((unsigned char)p[i] - '0');
            return *text == '-' ? -(long long)magnitude : (long long)magnitude;
        }
    } else if (n && n < 8) {
        uint32_t magnitude = 0;
        size_t i = 0;
        for (; i < n && unsigned((unsigned char)p[i]) - '0' <= 9; ++i)
            magnitude = magnitude * 10 + unsigned((unsigned char)p[i] - '0');
        if (i == n)
            return *text == '-' ? -(long long)magnitude : (long long)magnitude;
    }
    return strtoll(text, nullptr, 10);
}

// ---------------------------------------------------------------------------
// The number row

template <class T, class Converter>
T CValuePropertyTraits<T, Converter>::ParseDisplay(const char* text) {
    return DisplayNumber(text, static_cast<T*>(nullptr));
}

template <class T, class Converter>
void CValuePropertyTraits<T, Converter>::WriteBin(T value, CObjectStream* stream) {
    *stream << value;
}

template <class T, class Converter>
void CValuePropertyTraits<T, Converter>::ReadBin(T& value, CObjectStream* stream) {
    *stream >> value;
}

template <class T, class Converter>
void CValuePropertyTraits<T, Converter>::WriteDelta(T value, T, T, CNetworkMessageStream* stream) {
    stream->WriteRaw(value);
}

template <class T, class Converter>
void CValuePropertyTraits<T, Converter>::ReadDelta(T& value, T, T, const CNetworkMessageStream* stream) {
    stream->ReadRaw(&value);
}

template class CScalarProperty<float, CValuePropertyTraits<float, CStringFloatConverter>>;
template class CScalarProperty<double, CValuePropertyTraits<double, CStringFloatConverter>>;
template class CScalarProperty<long long, CValuePropertyTraits<long long, CStringSLongLongConverter>>;
template class CTemplateValueProperty<float, CStringFloatConverter>;
template class CTemplateValueProperty<double, CStringFloatConverter>;
template class CTemplateValueProperty<long long, CStringSLongLongConverter>;
