/*
 * Tests CJString's formatting members: time texts in three forms and their translated separators,
 * grouped numbers, number conversion and the stream operators. It also tests the placeholder
 * fillers that replace "%d", "%s", "%f" and related forms one per call, in a fixed order of kinds.
 * Text narrows any result for comparison with ASCII literals, and Wide builds 16-bit inputs from
 * 8-bit text. Tests that change the global separator strings use a fixture that puts the English
 * ones back afterwards. Whether a filler also cleans "%%" down to "%" is checked alongside each
 * form, since the forms differ.
 */
#include "foundation/JStringFormat.h"

#include "foundation/JString.h"
#include "foundation/LocalizedText.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

namespace {

// Each unit above 255 becomes '?', so a 16-bit result compares with an 8-bit literal while still
// showing where its wide characters sit.
std::string Text(const CJString& s) {
    std::string t;
    for (uint32_t i = 0; i < s.GetLen(); ++i)
        t += s[i] > 255 ? '?' : char(s[i]);
    return t;
}

// Converts to 16-bit storage, so the same text can run through the wide code paths.
CJString Wide(const char* s) {
    CJString w(s);
    w.ConvertToUnicode();
    return w;
}

// Restores the English separators after a test that plays translator.
struct TranslatedSeparators : ::testing::Test {
    // The separators are globals shared by every test. Without this, a test that plays translator
    // would leave its separators and suffixes for all later time checks, such as ":" between
    // minutes and seconds.
    void TearDown() override {
        HourMinuteSeparatorString = ":";
        MinuteSecondsSeparatorString = ":";
        DaysAbreviationString = "d";
        MinutesSuffixString = "m";
        SecondsSuffixString = "s";
    }
};

// ---------------------------------------------------------------- times

TEST(JStringFormat, AutoFormatTimePicksItsFormAtStrictBoundaries) {
    // Up to 3600 s the form is minutes:seconds. Above an hour and up to a day it is h:mm:ss plus
    // the seconds suffix. Above a day it is days and h:mm plus the minutes suffix. Fractions are
    // dropped: 59.9 gives "0:59", and 3600.5 gives "1:00:00s". For example, 90061 = 86400 + 3600 +
    // 60 + 1, which shows as "1d 1:01m" with the second dropped.
    const struct { float seconds; const char* text; } cases[] = {
        {0.0f, "0:00"},
        {59.9f, "0:59"},
        {307.0f, "5:07"},
        {3599.0f, "59:59"},
        {3600.0f, "60:00"},            // an hour is not above an hour
        {3600.5f, "1:00:00s"},
        {3601.0f, "1:00:01s"},
        {3909.0f, "1:05:09s"},
        {86399.0f, "23:59:59s"},
        {86400.0f, "24:00:00s"},       // a day is not above a day, and not zero hours
        {86401.0f, "1d 0:00m"},
        {90061.0f, "1d 1:01m"},        // one day, hour, minute and second
        {183420.0f, "2d 2:57m"},
        {184020.0f, "2d 3:07m"},
        {172800.0f, "2d 0:00m"},
    };
    for (const auto& c : cases) {
        // The string starts with other text, so the call must replace it rather than append to it.
        CJString s("old text");
        s.AutoFormatTime(c.seconds);
        EXPECT_EQ(Text(s), c.text) << c.seconds;
    }
}

TEST(JStringFormat, FormatTimeHMSPadsEveryField) {
    // Every field has at least two digits, and hours may grow past two: 360000 s is 100 hours,
    // giving "100:00:00".
    const struct { float seconds; const char* text; } cases[] = {
        {3909.5f, "01:05:09"},
        {0.0f, "00:00:00"},
        {59.99f, "00:00:59"},
        {36000.0f, "10:00:00"},
        {360000.0f, "100:00:00"},
    };
    for (const auto& c : cases) {
        CJString s;
        s.FormatTimeHMS(c.seconds);
        EXPECT_EQ(Text(s), c.text) << c.seconds;
    }
}

// A time read from a damaged file: far past any playing time, below any, or
// not a number. Each field still holds a whole number the text can show.
TEST(JStringFormat, TimesNoFieldCanHoldAreShownAsTheLongest) {
    const float kLongest = 1.0e9f;                      // about thirty years
    // Each damaged value must give exactly the text of the value listed beside it. Huge and
    // infinite values act as +1e9 seconds, huge negatives as -1e9 and NaN as 0, in all three
    // forms.
    const struct { float seconds, shownAs; } cases[] = {
        {1.0e38f, kLongest},
        {std::numeric_limits<float>::infinity(), kLongest},
        {-1.0e38f, -kLongest},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {kLongest, kLongest},
    };
    for (const auto& c : cases) {
        CJString shown, expected;
        shown.FormatTimeHMS(c.seconds);
        expected.FormatTimeHMS(c.shownAs);
        EXPECT_EQ(Text(shown), Text(expected)) << c.seconds;
        shown.AutoFormatTime(c.seconds);
        expected.AutoFormatTime(c.shownAs);
        EXPECT_EQ(Text(shown), Text(expected)) << c.seconds;
        shown.FormatTime("%d:%02d.%02d", c.seconds);
        expected.FormatTime("%d:%02d.%02d", c.shownAs);
        EXPECT_EQ(Text(shown), Text(expected)) << c.seconds;
    }
    CJString nothing;
    nothing.FormatTimeHMS(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Text(nothing), "00:00:00");
    CJString longest;
    longest.FormatTimeHMS(1.0e38f);
    // 1e9 s divided by 3600 is about 277777.8 hours, so an HMS text limited to 1e9 starts with
    // "277777:".
    EXPECT_EQ(Text(longest).substr(0, 7), "277777:");
}

TEST(JStringFormat, FormatTimeGivesMinutesSecondsAndHundredths) {
    CJString s;
    // 125.25 s is 2 minutes and 5.25 s, so the three fields are 2, 05 and 25 hundredths.
    s.FormatTime("%d:%02d.%02d", 125.25f);
    EXPECT_EQ(Text(s), "2:05.25");
    s.FormatTime("%d:%02d.%02d", 60.0f);
    EXPECT_EQ(Text(s), "1:00.00");
    s.FormatTime("%d:%02d.%02d", 0.5f);
    EXPECT_EQ(Text(s), "0:00.50");
}

TEST_F(TranslatedSeparators, TimeTextsUseTheTranslatedSeparatorsAndSuffixes) {
    HourMinuteSeparatorString = "h";
    MinuteSecondsSeparatorString = "'";
    DaysAbreviationString = "j";
    MinutesSuffixString = "min";
    SecondsSuffixString = "sec";
    CJString s;
    s.AutoFormatTime(307.0f);
    // 307 s is 5 min 7 s. Under an hour only the minute-seconds separator is used, with no suffix.
    EXPECT_EQ(Text(s), "5'07");
    s.AutoFormatTime(3909.0f);
    // 3909 s is 1 h 5 min 9 s, which uses both separators and the seconds suffix.
    EXPECT_EQ(Text(s), "1h05'09sec");
    s.AutoFormatTime(184020.0f);
    EXPECT_EQ(Text(s), "2j 3h07min");
    s.FormatTimeHMS(3909.0f);
    // FormatTimeHMS uses the translated separators but adds no suffix.
    EXPECT_EQ(Text(s), "01h05'09");
}

TEST_F(TranslatedSeparators, APercentInATranslatedSeparatorSurvives) {
    // The separators go in through the cleaning ReplaceString; a "%%" in one is
    // cleaned by the next fill, as every translated text with "%%" is.
    MinuteSecondsSeparatorString = "%%";
    CJString s;
    s.AutoFormatTime(307.0f);
    // The separator "%%" enters as text and the next cleaning turns it into one "%", so 307 s
    // gives "5%07".
    EXPECT_EQ(Text(s), "5%07");
}

// ---------------------------------------------------------------- numbers

TEST(JStringFormat, FormatNumberGroupsDigitsInThrees) {
    // INT32_MIN has no positive value in int32_t, and the last case checks that it still groups
    // into its ten digits with the sign in front.
    const struct { int32_t n; const char* text; } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1234, "-1,234"},
        {-123, "-123"},
        {-100000, "-100,000"},
        {1234567, "1,234,567"},
        {INT32_MAX, "2,147,483,647"},
        {INT32_MIN, "-2,147,483,648"},
    };
    for (const auto& c : cases) {
        // The old text must be replaced, not added to.
        CJString s("previous");
        s.FormatNumber(c.n);
        EXPECT_EQ(Text(s), c.text) << c.n;
    }
}

TEST(JStringFormat, ItoaLeavesEightBitTextAndAtolAtofReadEitherWidth) {
    CJString s = Wide("wide");
    // Itoa on a 16-bit string leaves it 8-bit, as the next check shows.
    s.Itoa(INT32_MIN, 10);
    EXPECT_FALSE(s.IsUnicode());
    EXPECT_EQ(Text(s), "-2147483648");
    s.Itoa(42, 16);                 // the radix is not used
    EXPECT_EQ(Text(s), "42");

    // Atol skips leading blanks and stops at the first non-digit. Text with no digits gives 0, and
    // a value beyond int32 range gives INT32_MAX.
    EXPECT_EQ(CJString(" -17xyz").Atol(), -17);
    EXPECT_EQ(Wide("-17").Atol(), -17);
    EXPECT_EQ(CJString("abc").Atol(), 0);
    EXPECT_EQ(CJString("99999999999").Atol(), INT32_MAX);
    EXPECT_FLOAT_EQ(CJString("2.5e1").Atof(), 25.0f);
    EXPECT_FLOAT_EQ(Wide("-0.75").Atof(), -0.75f);
}

TEST(JStringFormat, NumberOperatorsAppendInTheStringsWidth) {
    CJString s("n=");
    // An unsigned value above INT32_MAX prints unsigned, and a float prints with six decimals. The
    // literal is split only to keep -5, 4000000000 and 1.500000 readable apart.
    s << -5 << 4000000000u << 1.5f;
    EXPECT_EQ(Text(s), "n=-54000000000" "1.500000");
    const unsigned short units[] = {'w', 0x263A, 0};
    // A unit above 255 makes the string 16-bit, and appending 12 keeps that width, giving 4 units
    // in all.
    CJString w(units);
    w << 12;
    EXPECT_TRUE(w.IsUnicode());
    EXPECT_EQ(w.GetLen(), 4u);
    EXPECT_EQ(w[2], '1');
    EXPECT_EQ(w[3], '2');
}

// ---------------------------------------------------------------- placeholders

TEST(JStringFormat, ReplaceDecimalFillsInReadingOrderAndCleansPercent) {
    CJString s("Round %d of %d");
    // Each call fills the leftmost "%d" still present and returns true.
    EXPECT_TRUE(s.ReplaceDecimal(3, 0, 0));
    EXPECT_TRUE(s.ReplaceDecimal(10, 0, 0));
    EXPECT_EQ(Text(s), "Round 3 of 10");
    EXPECT_FALSE(s.ReplaceDecimal(1, 0, 0));    // none left: the text stays
    EXPECT_EQ(Text(s), "Round 3 of 10");

    CJString p("Progress %d%%");
    // The fill also turns "%%" into "%".
    p.ReplaceDecimal(50, 0, 0);
    EXPECT_EQ(Text(p), "Progress 50%");

    // "%u" is taken only when no "%d" is left, "%i" after that.
    CJString k("%i %u %d");
    k.ReplaceDecimal(1, 0, 0);
    k.ReplaceDecimal(2, 0, 0);
    k.ReplaceDecimal(3, 0, 0);
    // Traced: 1 fills the only "%d", which is last; 2 then fills "%u"; 3 finally fills "%i". The
    // result reads "3 2 1".
    EXPECT_EQ(Text(k), "3 2 1");
}

TEST(JStringFormat, ReplaceDecimalPadding) {
    // zeroPad of 1 pads with zeros up to the width, and the sign counts in the width: -7 at width
    // 3 gives "-07". A width below the digit count changes nothing.
    const struct { int32_t value; uint32_t zeroPad, width; const char* text; } cases[] = {
        {7, 0, 0, "[7]"},
        {7, 1, 2, "[07]"},
        {7, 0, 3, "[  7]"},
        {7, 1, 0, "[7]"},
        {7, 2, 3, "[  7]"},         // only 1 asks for zeros
        {-7, 1, 3, "[-07]"},
        {123, 1, 2, "[123]"},
    };
    for (const auto& c : cases) {
        CJString s("[%d]");
        s.ReplaceDecimal(c.value, c.zeroPad, c.width);
        EXPECT_EQ(Text(s), c.text) << c.value << " " << c.zeroPad << " " << c.width;
    }
}

TEST(JStringFormat, ReplaceDecimalWithAFindTextDoesNotCleanUp) {
    CJString s("[score] 100%% [SCORE] [score]");
    // The search text matches case for case, so only the first "[score]" becomes 9 padded to
    // "009". This form leaves "%%" as it is.
    EXPECT_TRUE(s.ReplaceDecimal("[score]", 9, 1, 3));
    EXPECT_EQ(Text(s), "009 100%% [SCORE] [score]");
    EXPECT_FALSE(s.ReplaceDecimal("[lives]", 1, 0, 0));
}

TEST(JStringFormat, ReplaceStringFillsInOrderAndOnlyTheCJStringFormCleansUp) {
    CJString s("%s of %s");
    // The CJString form fills "%s" and then cleans "%%", so a "%d%%" filled later still ends as
    // one "%".
    s.ReplaceString(CJString("one"));
    s.ReplaceString(CJString("two"));
    EXPECT_EQ(Text(s), "one of two");

    CJString c("%s scored %d%%");
    c.ReplaceString(CJString("Ann"));
    c.ReplaceDecimal(80, 0, 0);
    EXPECT_EQ(Text(c), "Ann scored 80%");

    CJString raw("%s: 10%%");
    // The const char* form fills "%s" but keeps "%%".
    EXPECT_TRUE(raw.ReplaceString("Bob"));
    EXPECT_EQ(Text(raw), "Bob: 10%%");
    EXPECT_FALSE(raw.ReplaceString("again"));

    // A placeholder missing from a translation leaves the value out and the text whole.
    CJString missing("No name here");
    EXPECT_FALSE(missing.ReplaceString(CJString("Ann")));
    EXPECT_EQ(Text(missing), "No name here");
    // An extra placeholder stays for the caller to see.
    CJString extra("%s and %s");
    extra.ReplaceString(CJString("Ann"));
    EXPECT_EQ(Text(extra), "Ann and %s");
}

TEST(JStringFormat, ReplaceStringWithItself) {
    CJString s("<%s>");
    // The string is passed as its own value, and the value used is the text before the fill,
    // "<%s>", placed inside itself.
    s.ReplaceString(s);
    EXPECT_EQ(Text(s), "<<%s>>");
}

TEST(JStringFormat, PlaceholdersFillSixteenBitTexts) {
    const unsigned short units[] = {'%', 's', ':', ' ', '%', 'd', 0x263A, 0};
    // A 16-bit pattern stays 16-bit after both fills. Its wide unit shifts from index 6 of the
    // pattern to index 6 of "Ann: 5", where Text shows it as '?'.
    CJString s(units);
    s.ReplaceString(CJString("Ann"));
    s.ReplaceDecimal(5, 0, 0);
    ASSERT_TRUE(s.IsUnicode());
    EXPECT_EQ(Text(s), "Ann: 5?");
    EXPECT_EQ(s[6], 0x263A);
}

TEST(JStringFormat, CleanUpFormatStringTakesOnePairPerCall) {
    // Traced: "%%%% %%" loses one "%" from its first pair on the first call, giving "%%% %%". The
    // second call again changes only the first pair.
    CJString s("%%%% %%");
    s.CleanUpFormatString();
    EXPECT_EQ(Text(s), "%%% %%");
    s.CleanUpFormatString();
    EXPECT_EQ(Text(s), "%% %%");
}

TEST(JStringFormat, ReplaceFloatFormats) {
    // A width of -1 means no width. When decimals is 0 and the width is above 0, the form rounds
    // to a whole number: 3.5 at width 4 gives "   4". The trailing comments give the printf form
    // built for each row.
    const struct { float value; uint32_t zeroPad; int32_t width; uint32_t decimals; const char* text; } cases[] = {
        {2.5f, 0, 0, 0, "2.5"},                 // "%g"
        {3.14159f, 0, 5, 2, " 3.14"},           // "%5.2f"
        {3.6f, 1, 0, 0, "4"},                   // "%00.f"
        {3.14159f, 0, -1, 3, "3.14"},           // "%.3g"
        {3.5f, 0, 4, 0, "   4"},                // "%4.f"
        {3.25f, 1, 7, 2, "0003.25"},            // "%07.2f"
        {1234567.0f, 0, -1, 0, "1.23457e+06"},  // "%g"
    };
    for (const auto& c : cases) {
        CJString s("%f");
        EXPECT_TRUE(s.ReplaceFloat(c.value, c.zeroPad, c.width, c.decimals));
        EXPECT_EQ(Text(s), c.text) << c.value << " " << c.zeroPad << " " << c.width << " " << c.decimals;
    }
    CJString g("%g then %f");
    // "%f" is filled before "%g": 1 goes into "%f", then 2 into "%g".
    g.ReplaceFloat(1.0f, 0, 0, 0);
    g.ReplaceFloat(2.0f, 0, 0, 0);
    EXPECT_EQ(Text(g), "2 then 1");     // "%f" first, then "%g"
    CJString none("100%% done");
    // With no float placeholder the call returns false, but the "%%" is still cleaned.
    EXPECT_FALSE(none.ReplaceFloat(1.0f, 0, 0, 0));
    EXPECT_EQ(Text(none), "100% done");
}

TEST(JStringFormat, AppendDecimalAndFloatAddToTheEndOnly) {
    CJString s("x");
    // 5 with zero padding at width 3 appends "005", and 0.5 under "%g" appends "0.5".
    s.AppendDecimal(5, 1, 3);
    s.AppendFloat(0.5f, 0, 0, 0);
    EXPECT_EQ(Text(s), "x0050.5");
    // Earlier placeholders and "%%" of the text are left alone.
    CJString t("%d%% of ");
    t.AppendDecimal(12, 0, 0);
    // Width -1 with 2 decimals is "%.2g", so 1.25 appends "1.2".
    t.AppendFloat(1.25f, 0, -1, 2);
    EXPECT_EQ(Text(t), "%d%% of 121.2");
}

TEST(JStringFormat, ReplaceAllStringsNoCaseWithANumber) {
    CJString s("[N] and [n], not [m] [N]");
    // The match ignores case, so "[N]", "[n]" and the last "[N]" become -3 and "[m]" stays: 3 in
    // all.
    EXPECT_EQ(s.ReplaceAllStringsNoCase("[n]", -3), 3u);
    EXPECT_EQ(Text(s), "-3 and -3, not [m] -3");
    CJString t("[n] [n]");
    // A start of 1 skips the match at index 0, so only the second "[n]" is replaced.
    EXPECT_EQ(t.ReplaceAllStringsNoCase("[N]", 0, 1), 1u);
    EXPECT_EQ(Text(t), "[n] 0");
}

} // namespace
