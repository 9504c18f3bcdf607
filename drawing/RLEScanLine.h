#pragma once
// The walk over one scan line of a run-length stream, the one every decoder uses:
// the table-driven blitters (RLEBlitters.h) and the one-pass form built for a
// wider instruction set (StripFunctions_AVX2.cpp). It calls nothing but its
// policy, so each instance is made of the caller's own types, and a file built for
// a wider instruction set lends no code of it to the others.
//
// A scan line is a list of ops: bit 7 set, a skip of the low 7 bits' pixels; else
// the low 6 bits count pixels, of a literal run (bit 6 set: that many pixels follow)
// or a fill run (one pixel follows). The policy Runs draws them:
//     void SkipLiterals(int32_t n);    n literal pixels left of the edge, not drawn
//     void BeginFill();                a fill run starts, drawn or not
//     void Copy(D* to, const unsigned char* pixels, int32_t m);   m > 0 pixels
//     void Fill(D* to, unsigned int pixel, int32_t m);            m > 0 times pixel

#include <cstdint>

// Walks stream and hands every run, cut to the destination columns [left, right)
// of row, to runs; origin is the destination column of the source's column 0. With
// Clip clear the caller guarantees the row spans the source's whole width, so no
// run crosses the edges. S is the stream's pixel type; a fill run's pixel goes to
// the policy as its bytes, lowest first.
template <bool Clip, class S, class D, class Runs>
inline __attribute__((always_inline)) void WalkRLEScanLine(const unsigned char* stream, Runs& runs, int32_t origin,
                                                           int32_t left, int32_t right, D* row) {
    const int32_t size = int32_t(sizeof(S));
    int32_t x = origin;
    while (x < right) {
        const unsigned int op = *stream++;
        if (op & 0x80) {
            x += int32_t(op & 127);
            continue;
        }
        int32_t n = int32_t(op & 63);
        if (op & 0x40) {
            if (Clip && x < left) {
                const int32_t cut = x + n < left ? n : left - x;    // the pixels left of the edge
                stream += size * cut;
                runs.SkipLiterals(cut);
                n -= cut;
                x += cut;
                if (n == 0)
                    continue;
            }
            if (n > 0) {
                const int32_t end = (Clip && x + n >= right) ? right : x + n;
                const int32_t m = end - x;
                runs.Copy(row + x, stream, m);
                stream += size * m;
                x = end;
            }
        } else {
            unsigned int pixel = 0;
            for (int32_t i = 0; i < size; ++i)
                pixel |= unsigned(stream[i]) << (8 * i);
            stream += size;
            runs.BeginFill();
            if (Clip && x < left) {
                if (x + n < left) {
                    x += n;
                    continue;
                }
                n -= left - x;
                x = left;
            }
            if (n > 0) {
                const int32_t end = (Clip && x + n >= right) ? right : x + n;
                runs.Fill(row + x, pixel, end - x);
                x = end;
            }
        }
    }
}
