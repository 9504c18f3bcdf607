// CJString append, case-insensitive compare and search, beside std::string doing the same work.
#include "foundation/JString.h"

#include <benchmark/benchmark.h>

#include <string>
#include <strings.h>

namespace {

// Five characters long, which sets the reserved size in BM_JStringAppendReserved.
const char kPiece[] = "Brick";     // a short name, as property and path texts are built

// Appends state.range(0) short pieces to a fresh string. Growth is exact-fit, so
// each append reallocates unless room was reserved.
void BM_JStringAppend(benchmark::State& state) {
    // n appends per iteration; items processed counts appends, not bytes.
    const int n = int(state.range(0));
    for (auto _ : state) {
        CJString s;
        for (int i = 0; i < n; ++i)
            s += kPiece;
        benchmark::DoNotOptimize(s.GetCharPtr());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_JStringAppendReserved(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        CJString s;
        // n * 5 is the final length, so 256 pieces give 1280 characters, set aside before the
        // first append.
        s.Expand(uint32_t(n) * 5);
        for (int i = 0; i < n; ++i)
            s += kPiece;
        benchmark::DoNotOptimize(s.GetCharPtr());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_StdStringAppend(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += kPiece;
        benchmark::DoNotOptimize(s.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Names compared ignoring case, as class and property lookups do; equal except the case.
std::string MakeName(size_t len, bool upper) {
    std::string s;
    // Letter i % 26 in the chosen case: length 16 gives abcdefghijklmnop against ABCDEFGHIJKLMNOP,
    // so the compare walks every character before finding them equal.
    for (size_t i = 0; i < len; ++i)
        s += char((upper ? 'A' : 'a') + i % 26);
    return s;
}

void BM_JStringCompareNoCase(benchmark::State& state) {
    const size_t len = size_t(state.range(0));
    // Strings are built before the loop so only the compare is timed; bytes processed count one
    // string's length per call.
    const CJString a(MakeName(len, false).c_str()), b(MakeName(len, true).c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(a.CompareNoCase(b));
    state.SetBytesProcessed(state.iterations() * int64_t(len));
}

void BM_JStringCompareNoCaseWide(benchmark::State& state) {
    const size_t len = size_t(state.range(0));
    CJString a(MakeName(len, false).c_str()), b(MakeName(len, true).c_str());
    // Converted to wide characters before the loop, so the conversion is not timed.
    a.ConvertToUnicode();
    b.ConvertToUnicode();
    for (auto _ : state)
        benchmark::DoNotOptimize(a.CompareNoCase(b));
    state.SetBytesProcessed(state.iterations() * int64_t(len));
}

void BM_StdStringCompareNoCase(benchmark::State& state) {
    const size_t len = size_t(state.range(0));
    const std::string a = MakeName(len, false), b = MakeName(len, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(strcasecmp(a.c_str(), b.c_str()));
    state.SetBytesProcessed(state.iterations() * int64_t(len));
}

// A needle at the very end of a long text: the whole text is scanned.
std::string Haystack(size_t len) {
    std::string s(len, 'x');
    // An 'N' every 7 characters starts a partial match that fails at the next character; length 64
    // has ten of them, at 0, 7, ..., 63.
    for (size_t i = 0; i < len; i += 7)
        s[i] = 'N';
    // The needle follows the len filler characters, so the text is len + 6 long and the match
    // starts at index len.
    return s + "Needle";
}

void BM_JStringFind(benchmark::State& state) {
    const size_t len = size_t(state.range(0));
    const CJString text(Haystack(len).c_str());
    const CJString needle("Needle");
    for (auto _ : state)
        benchmark::DoNotOptimize(text.FindString(needle));
    state.SetBytesProcessed(state.iterations() * int64_t(len));
}

void BM_JStringFindNoCase(benchmark::State& state) {
    const size_t len = size_t(state.range(0));
    const CJString text(Haystack(len).c_str());
    // Upper-case needle: with case ignored, the 'N' fillers and the final Needle both match its
    // first letter.
    for (auto _ : state)
        benchmark::DoNotOptimize(text.FindStringNoCase("NEEDLE"));
    state.SetBytesProcessed(state.iterations() * int64_t(len));
}

void BM_JStringFindWide(benchmark::State& state) {
    const size_t len = size_t(state.range(0));
    CJString text(Haystack(len).c_str());
    // Only the text is widened; the needle stays narrow.
    text.ConvertToUnicode();
    const CJString needle("Needle");
    for (auto _ : state)
        benchmark::DoNotOptimize(text.FindString(needle));
    state.SetBytesProcessed(state.iterations() * int64_t(len));
}

void BM_StdStringFind(benchmark::State& state) {
    const size_t len = size_t(state.range(0));
    const std::string text = Haystack(len);
    const std::string needle("Needle");
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find(needle));
    state.SetBytesProcessed(state.iterations() * int64_t(len));
}

// Copying shares the block: one counter increment, whatever the length.
void BM_JStringCopy(benchmark::State& state) {
    // The text is 16 or 1024 characters plus the six-letter needle; with a shared block both
    // lengths should cost alike, while the std::string copy below copies every character.
    const CJString text(Haystack(size_t(state.range(0))).c_str());
    for (auto _ : state) {
        CJString copy(text);
        benchmark::DoNotOptimize(copy.GetCharPtr());
    }
}

void BM_StdStringCopy(benchmark::State& state) {
    const std::string text = Haystack(size_t(state.range(0)));
    for (auto _ : state) {
        std::string copy(text);
        benchmark::DoNotOptimize(copy.data());
    }
}

// Appends and compares run at 16 and 256, searches at 64 and 4096, and copies at 16 and 1024.
BENCHMARK(BM_JStringAppend)->Arg(16)->Arg(256);
BENCHMARK(BM_JStringAppendReserved)->Arg(16)->Arg(256);
BENCHMARK(BM_StdStringAppend)->Arg(16)->Arg(256);
BENCHMARK(BM_JStringCompareNoCase)->Arg(16)->Arg(256);
BENCHMARK(BM_JStringCompareNoCaseWide)->Arg(16)->Arg(256);
BENCHMARK(BM_StdStringCompareNoCase)->Arg(16)->Arg(256);
BENCHMARK(BM_JStringFind)->Arg(64)->Arg(4096);
BENCHMARK(BM_JStringFindNoCase)->Arg(64)->Arg(4096);
BENCHMARK(BM_JStringFindWide)->Arg(64)->Arg(4096);
BENCHMARK(BM_StdStringFind)->Arg(64)->Arg(4096);
BENCHMARK(BM_JStringCopy)->Arg(16)->Arg(1024);
BENCHMARK(BM_StdStringCopy)->Arg(16)->Arg(1024);

} // namespace
