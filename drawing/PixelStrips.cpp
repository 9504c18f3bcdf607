/*
 * Converts and blends rows of pixels between 8-bit palette indices, 16-bit 5:6:5 and 5:5:5 words,
 * and 24-bit and 32-bit pixels. Each DoStrip handles one source and destination pairing, count
 * pixels from the row start. Blending strips take their weights from the pixel's alpha, from
 * CBlitType::pCurAlphaMullTable or from the global colour g_BlitTransColorBlend. With SSE2
 * compiled in, several strips process four or eight pixels a step and a scalar loop finishes the
 * remainder. AVX2 row helpers, when s_StripLevel allows, go first and return how many pixels they
 * handled. The strips reading CGammaTables need CGammaTables::Fill to have run first.
 */
#include "drawing/PixelStrips.h"

#include <cstdint>

#include "drawing/BlendArithmetic.h"
#include "drawing/BlitType.h"
#include "drawing/StripFunctions.h"
#include "foundation/CPUInfo.h"
#include "images/Color.h"
#include "images/Palette.h"

EStripLevel GetBestStripLevel() {
    // AVX2 comes from the CPU report at run time; SSE2 is returned whenever the build enables it,
    // with no CPU check.
    if (CCPUInfo::Instance()->HasAVX2Support())
        return kStripAVX2;
#if BRIX_BLEND_SSE2
    return kStripSSE2;
#else
    return kStripPlain;
#endif
}

namespace {
EStripLevel s_StripLevel = GetBestStripLevel();
}

EStripLevel GetStripLevel() { return s_StripLevel; }

void SetStripLevel(EStripLevel level) {
    const EStripLevel best = GetBestStripLevel();
    // A request can lower the level but never raise it past GetBestStripLevel. The comparison
    // relies on the enum ordering used by the level checks, plain below SSE2 below AVX2.
    s_StripLevel = level < best ? level : best;
}

const unsigned char* PaletteTableOfSize(const CPalette* palette, uint32_t size) {
    // A null palette, one with no data, or one whose kind holds fewer than size entries all give
    // null; each caller then leaves its row untouched.
    if (!palette || !palette->HasData() || GetPaletteSize(palette->GetKind()) < size)
        return nullptr;
    return palette->GetData();
}

void C16To15Strip::DoStrip(unsigned short* destination, const unsigned short* source, unsigned int count,
                           const unsigned char*, int, int) {
    // MASKRG keeps red and the top five green bits of both 16-bit pixels in a word. Shifting right
    // by one moves them into 5:5:5 places and drops green's lowest bit. MASKB keeps blue where it
    // is, and the upper pixel's low bits are masked out before the shift.
    const uint32_t MASKRG = 0xFFC0FFC0u;
    const uint32_t MASKB = 0x001F001Fu;
    uint8_t* d = reinterpret_cast<uint8_t*>(destination);
    const uint8_t* s = reinterpret_cast<const uint8_t*>(source);
    // Pairs go through as one word once the destination is word-aligned.
    if (count && (reinterpret_cast<uintptr_t>(d) & 3) != 0) {
        StorePixel16(d, To555(LoadPixel16(s)));
        d += 2, s += 2, --count;
    }
    for (; count >= 2; count -= 2, d += 4, s += 4) {
        const uint32_t w = LoadWord32(s);
        StoreWord32(d, ((w & MASKRG) >> 1) | (w & MASKB));
    }
    // An odd pixel left after the pairs.
    if (count)
        StorePixel16(d, To555(LoadPixel16(s)));
}

void CNoBlend32To16Strip::DoStrip(unsigned short* destination, const Pixel32* source, unsigned int count,
                                  const unsigned char*, int, int) {
    uint8_t* d = reinterpret_cast<uint8_t*>(destination);
    // The AVX2 helper returns how far it got; the SSE2 loop and then the scalar loop continue from
    // that i.
    const EStripLevel level = s_StripLevel;
    unsigned i = 0;
    if (level >= kStripAVX2)
        i = CNoBlend32To16RowAVX2(d, reinterpret_cast<const uint32_t*>(source), count);
#if BRIX_BLEND_SSE2
    // Each 32-bit word b, g, r, a gives r[7:3] g[7:2] b[7:3]; the shifts leave the fields in place.
    const __m128i red = _mm_set1_epi32(0xF800), green = _mm_set1_epi32(0x07E0), blue = _mm_set1_epi32(0x001F);
    // Eight pixels per step, two registers of four, packed into one 16-byte store of eight 16-bit
    // words in source order.
    for (; level >= kStripSSE2 && i + 8 <= count; i += 8) {
        __m128i w[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 4 * h));
            const __m128i p = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 8), red),
                                                        _mm_and_si128(_mm_srli_epi32(v, 5), green)),
                                           _mm_and_si128(_mm_srli_epi32(v, 3), blue));
            w[h] = _mm_srai_epi32(_mm_slli_epi32(p, 16), 16);   // sign-extended, so the pack keeps every bit
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * i), _mm_packs_epi32(w[0], w[1]));
    }
#endif
    for (; i < count; ++i) {
        const Pixel32& s = source[i];
        // Each channel is truncated: red 255, green 255, blue 0 gives 0xF800 | 0x07E0 = 0xFFE0.
        StorePixel16(d + 2 * i, (uint32_t(s.red >> 3) << 11) | (uint32_t(s.green >> 2) << 5) | uint32_t(s.blue >> 3));
    }
}

void CNoBlend32To15Strip::DoStrip(unsigned short* destination, const Pixel32* source, unsigned int count,
                                  const unsigned char*, int, int) {
    uint8_t* d = reinterpret_cast<uint8_t*>(destination);
    for (unsigned i = 0; i < count; ++i) {
        const Pixel32& s = source[i];
        // 5:5:5 by truncation with the top bit left zero; this strip has no SIMD path.
        StorePixel16(d + 2 * i, (uint32_t(s.red >> 3) << 10) | (uint32_t(s.green >> 3) << 5) | uint32_t(s.blue >> 3));
    }
}

#if BRIX_BLEND_SSE2
namespace {

// Four packed 24-bit pixels (12 bytes) spread to one a 32-bit lane, the fourth byte
// zero, and back; neither reads nor writes past the 12 bytes.
inline __m128i Load4Pixel24(const Pixel24* p) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(p);
    const __m128i v = _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)),
                                   _mm_slli_si128(_mm_cvtsi32_si128(int(LoadWord32(b + 8))), 8));
    const __m128i lane0 = _mm_setr_epi32(0xFFFFFF, 0, 0, 0), lane1 = _mm_setr_epi32(0, 0xFFFFFF, 0, 0),
                  lane2 = _mm_setr_epi32(0, 0, 0xFFFFFF, 0), lane3 = _mm_setr_epi32(0, 0, 0, 0xFFFFFF);
    // A shift by k bytes moves pixel k's three bytes from offset 3k to 4k, where lane k's mask
    // picks them out.
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(v, lane0), _mm_and_si128(_mm_slli_si128(v, 1), lane1)),
                        _mm_or_si128(_mm_and_si128(_mm_slli_si128(v, 2), lane2),
                                     _mm_and_si128(_mm_slli_si128(v, 3), lane3)));
}
inline void Store4Pixel24(Pixel24* p, __m128i v) {
    const __m128i lane0 = _mm_setr_epi32(0xFFFFFF, 0, 0, 0), lane1 = _mm_setr_epi32(0, 0xFFFFFF, 0, 0),
                  lane2 = _mm_setr_epi32(0, 0, 0xFFFFFF, 0), lane3 = _mm_setr_epi32(0, 0, 0, 0xFFFFFF);
    // The inverse: lane k shifts down by k bytes to offset 3k, and the two stores write exactly
    // bytes 0..11.
    const __m128i out = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(v, lane0), _mm_srli_si128(_mm_and_si128(v, lane1), 1)),
        _mm_or_si128(_mm_srli_si128(_mm_and_si128(v, lane2), 2), _mm_srli_si128(_mm_and_si128(v, lane3), 3)));
    uint8_t* b = reinterpret_cast<uint8_t*>(p);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(b), out);
    StoreWord32(b + 8, uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(out, 8))));
}

// The 255-based mix of four 32-bit source pixels over four destination pixels in
// lanes, each pixel by the alpha in the 16-bit lanes of alphaLow (pixels 0 and 1)
// and alphaHigh (2 and 3), every lane of a pixel the same. Alpha 255 lands exactly
// on the source, 0 leaves the destination.
inline __m128i MixTrunc255Pixels4(__m128i d, __m128i s, __m128i alphaLow, __m128i alphaHigh) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(MixTrunc255x8(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero), alphaLow),
                            MixTrunc255x8(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero), alphaHigh));
}

} // namespace
#endif

void C32To24Strip::DoStrip(Pixel24* destination, const Pixel32* source, unsigned int count,
                           const unsigned char*, int, int) {
    unsigned i = 0;
#if BRIX_BLEND_SSE2
    // An alpha above 252 mixes by 255, which lands exactly on the source.
    const __m128i zero = _mm_setzero_si128();
    // Where the broadcast alpha exceeds 252 it is ORed with 255; since it is at most 255, that
    // makes it exactly 255.
    const __m128i limit = _mm_set1_epi16(252), full = _mm_set1_epi16(255);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        __m128i a[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i s16 = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            // Immediate 0xFF copies word 3 of each half, the alpha, into all four words of that
            // pixel.
            a[h] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
            a[h] = _mm_or_si128(a[h], _mm_and_si128(_mm_cmpgt_epi16(a[h], limit), full));
        }
        // The destination's zero fourth byte is mixed as well, but Store4Pixel24 does not write
        // it.
        Store4Pixel24(destination + i, MixTrunc255Pixels4(Load4Pixel24(destination + i), s, a[0], a[1]));
    }
#endif
    for (; i < count; ++i) {
        const Pixel32& s = source[i];
        Pixel24& d = destination[i];
        const uint32_t a = s.alpha;
        // Same thresholds as the SIMD path; alpha 0 leaves the pixel untouched.
        if (a > 252) {
            d.blue = s.blue, d.green = s.green, d.red = s.red;
        } else if (a != 0) {
            d.blue = MixChannelTrunc255(d.blue, s.blue, a);
            d.green = MixChannelTrunc255(d.green, s.green, a);
            d.red = MixChannelTrunc255(d.red, s.red, a);
        }
    }
}

void C32To16Strip::DoStrip(unsigned short* destination, const Pixel32* source, unsigned int count,
                           const unsigned char*, int, int) {
    uint8_t* dp = reinterpret_cast<uint8_t*>(destination);
    for (unsigned i = 0; i < count; ++i) {
        const Pixel32& s = source[i];
        // Alpha is scaled by 255/256, so 255 becomes 254 and a fully opaque source is mixed rather
        // than copied.
        const uint32_t a = (uint32_t(s.alpha) * 255) >> 8;
        const uint32_t d = LoadPixel16(dp + 2 * i);
        // The 5:6:5 destination is widened through the bit-to-byte tables, mixed at 8 bits and
        // repacked by RGBTo16Bit.
        const uint32_t red = MixChannelTrunc255(pTable5BitTo8Bit[d >> 11], s.red, a);
        const uint32_t green = MixChannelTrunc255(pTable6BitTo8Bit[(d >> 5) & 63], s.green, a);
        const uint32_t blue = MixChannelTrunc255(pTable5BitTo8Bit[d & 31], s.blue, a);
        StorePixel16(dp + 2 * i, CBlitType::RGBTo16Bit(red, green, blue));
    }
}

void CSingleAlpha32To32Strip::DoStrip(Pixel32* destination, const Pixel32* source, unsigned int count,
                                      const unsigned char*, int, int) {
    unsigned i = 0;
#if BRIX_BLEND_SSE2
    // d + floor((s - d) * a / 256) is (d * (256 - a) + s * a) >> 8, whose sum never
    // passes 255 * 256 and so fits a 16-bit lane unsigned. Pixels with alpha up to 7
    // keep the destination, above 247 take the source whole; the rest get alpha 0.
    const uint32_t* row = CBlitType::pCurAlphaMullTable;
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi16(8), high = _mm_set1_epi16(247), whole = _mm_set1_epi16(256);
    // colour is all ones in a pixel's three colour lanes and zero in its alpha lane, so mixed
    // pixels leave with alpha 0.
    const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    for (; i + 4 <= count; i += 4) {
        __m128i* dp = reinterpret_cast<__m128i*>(destination + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i d = _mm_loadu_si128(dp);
        // The table results are scalars, broadcast below into four words per pixel with setr.
        const short a0 = short(row[source[i].alpha]), a1 = short(row[source[i + 1].alpha]);
        const short a2 = short(row[source[i + 2].alpha]), a3 = short(row[source[i + 3].alpha]);
        __m128i out[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i a = h ? _mm_setr_epi16(a2, a2, a2, a2, a3, a3, a3, a3)
                                : _mm_setr_epi16(a0, a0, a0, a0, a1, a1, a1, a1);
            const __m128i s16 = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            const __m128i d16 = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            // Worked case: a = 128, d = 0, s = 255 gives (0 + 255 * 128) >> 8 = 127.
            const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(whole, a)), _mm_mullo_epi16(s16, a));
            const __m128i mixed = _mm_and_si128(_mm_srli_epi16(sum, 8), colour);
            // keep wins over take, and take over mixed; take copies the whole source lane set
            // including its alpha, as the scalar d = s does.
            const __m128i keep = _mm_cmplt_epi16(a, low), take = _mm_cmpgt_epi16(a, high);
            const __m128i chosen = _mm_or_si128(_mm_and_si128(take, s16), _mm_andnot_si128(take, mixed));
            out[h] = _mm_or_si128(_mm_and_si128(keep, d16), _mm_andnot_si128(keep, chosen));
        }
        _mm_storeu_si128(dp, _mm_packus_epi16(out[0], out[1]));
    }
#endif
    for (; i < count; ++i) {
        const Pixel32& s = source[i];
        Pixel32& d = destination[i];
        const uint32_t a = CBlitType::pCurAlphaMullTable[s.alpha];
        if (a <= 7)
            continue;
        if (a > 247) {
            d = s;
            continue;
        }
        d.blue = MixChannelFloor256(d.blue, s.blue, a);
        d.green = MixChannelFloor256(d.green, s.green, a);
        d.red = MixChannelFloor256(d.red, s.red, a);
        d.alpha = 0;
    }
}

void C32To32StripMultBlend::DoStrip(Pixel32* destination, const Pixel32* source, unsigned int count,
                                    const unsigned char*, int, int) {
    // k is read once per row. a scales the source alpha by k.alpha / 256, so 255 and 128 give 127.
    const Pixel32 k = g_BlitTransColorBlend;
    for (unsigned i = 0; i < count; ++i) {
        const Pixel32& s = source[i];
        Pixel32& d = destination[i];
        const uint32_t a = (uint32_t(s.alpha) * k.alpha) >> 8;
        if (a <= 7)
            continue;
        // The source channels are tinted by k the same way, whether they are then copied or mixed.
        const uint32_t tb = (uint32_t(s.blue) * k.blue) >> 8;
        const uint32_t tg = (uint32_t(s.green) * k.green) >> 8;
        const uint32_t tr = (uint32_t(s.red) * k.red) >> 8;
        if (a > 247) {
            // Above 247 the tinted colour is written with alpha 0; in the mixing branch the
            // destination alpha keeps its value.
            d.blue = uint8_t(tb), d.green = uint8_t(tg), d.red = uint8_t(tr), d.alpha = 0;
            continue;
        }
        d.blue = MixChannelFloor256(d.blue, tb, a);
        d.green = MixChannelFloor256(d.green, tg, a);
        d.red = MixChannelFloor256(d.red, tr, a);
    }
}

void C32To32Strip::DoStrip(Pixel32* destination, const Pixel32* source, unsigned int count,
                           const unsigned char*, int, int) {
    // Colour as the 24-bit sibling; the alpha byte composes source over destination.
    const EStripLevel level = s_StripLevel;
    unsigned i = 0;
    // The AVX2 helper returns the count it handled, and the SSE2 and scalar code resume at that
    // index.
    if (level >= kStripAVX2)
        i = C32To32RowAVX2(reinterpret_cast<uint32_t*>(destination), reinterpret_cast<const uint32_t*>(source), count);
#if BRIX_BLEND_SSE2
    // Two pixels to a register, a byte to a 16-bit lane, the source's alpha lane read as
    // 255. An alpha above 252 mixes by 255, which lands exactly on that source; 0 leaves d.
    // Four alphas of 0 leave the destination; four above 252 are the source, alpha 255.
    const __m128i zero = _mm_setzero_si128();
    // opaqueAlpha forces the source's alpha lane to 255, so the destination alpha moves toward 255
    // by a, like the scalar d.alpha mix.
    const __m128i opaqueAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i alphaByte = _mm_set1_epi32(int(0xFF000000u)), limit32 = _mm_set1_epi32(252);
    const __m128i limit = _mm_set1_epi16(252), full = _mm_set1_epi16(255);
    for (; level >= kStripSSE2 && i + 4 <= count; i += 4) {
        __m128i* dp = reinterpret_cast<__m128i*>(destination + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i alpha = _mm_srli_epi32(s, 24);
        // movemask is 0xFFFF only when all sixteen bytes compare true, which means all four
        // pixels; any mixed group goes through the blend.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF)
            continue;
        if (_mm_movemask_epi8(_mm_cmpgt_epi32(alpha, limit32)) == 0xFFFF) {
            // The OR sets each stored alpha byte to 255 and leaves the colour bytes as the
            // source's.
            _mm_storeu_si128(dp, _mm_or_si128(s, alphaByte));
            continue;
        }
        const __m128i d = _mm_loadu_si128(dp);
        __m128i out[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i s16 = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            const __m128i d16 = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
            a = _mm_or_si128(a, _mm_and_si128(_mm_cmpgt_epi16(a, limit), full));
            out[h] = MixTrunc255x8(d16, _mm_or_si128(s16, opaqueAlpha), a);
        }
        _mm_storeu_si128(dp, _mm_packus_epi16(out[0], out[1]));
    }
    // The last one to three pixels of a row (a glyph's row is often no more):
    // two, then one, in the low lanes by the same arithmetic.
    auto mixLow = [&](__m128i s, __m128i d) {
        const __m128i s16 = _mm_unpacklo_epi8(s, zero), d16 = _mm_unpacklo_epi8(d, zero);
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        a = _mm_or_si128(a, _mm_and_si128(_mm_cmpgt_epi16(a, limit), full));
        // Packing with zero leaves the mixed pixels in the low eight bytes, the only bytes the
        // callers store.
        return _mm_packus_epi16(MixTrunc255x8(d16, _mm_or_si128(s16, opaqueAlpha), a), zero);
    };
    // Two remaining pixels use an 8-byte load and store. The pair is skipped only when both alphas
    // are zero, and i advances either way.
    if (level >= kStripSSE2 && i + 2 <= count) {
        __m128i* dp = reinterpret_cast<__m128i*>(destination + i);
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + i));
        if (source[i].alpha | source[i + 1].alpha)
            _mm_storel_epi64(dp, mixLow(s, _mm_loadl_epi64(dp)));
        i += 2;
    }
    if (level >= kStripSSE2 && i < count) {
        if (source[i].alpha) {
            int32_t word;
            // memcpy moves the single 4-byte pixel in and out of an int without an aligned or
            // typed pixel access.
            memcpy(&word, source + i, 4);
            const __m128i s = _mm_cvtsi32_si128(word);
            memcpy(&word, destination + i, 4);
            word = _mm_cvtsi128_si32(mixLow(s, _mm_cvtsi32_si128(word)));
            memcpy(destination + i, &word, 4);
        }
        ++i;
    }
#endif
    // Reached for the remainder, or for every pixel when the level is plain; alpha above 252
    // writes the colour with alpha 255.
    for (; i < count; ++i) {
        const Pixel32& s = source[i];
        Pixel32& d = destination[i];
        const uint32_t a = s.alpha;
        if (a > 252) {
            d.blue = s.blue, d.green = s.green, d.red = s.red, d.alpha = 255;
        } else if (a != 0) {
            d.blue = MixChannelTrunc255(d.blue, s.blue, a);
            d.green = MixChannelTrunc255(d.green, s.green, a);
            d.red = MixChannelTrunc255(d.red, s.red, a);
            d.alpha = MixChannelTrunc255(d.alpha, 255, a);
        }
    }
}

void CTranslucent32To32Strip::DoStrip(Pixel32* destination, const Pixel32* source, unsigned int count,
                                     const unsigned char*, int, int) {
    // The transparent mask below full opacity: each source alpha goes through the
    // opacity row, then the pixel blends as C32To32Strip blends it, so a faded
    // pixel keeps the destination's coverage (an opaque screen stays opaque) and
    // the top row draws what full opacity draws.
    const uint32_t* row = CBlitType::pCurAlphaMullTable;
    unsigned i = 0;
#if BRIX_BLEND_SSE2
    const EStripLevel level = s_StripLevel;
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaqueAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i alphaByte = _mm_set1_epi32(int(0xFF000000u));
    const __m128i limit = _mm_set1_epi16(252), full = _mm_set1_epi16(255);
    for (; level >= kStripSSE2 && i + 4 <= count; i += 4) {
        // The four alphas are mapped first, so a group that maps to zero everywhere is skipped
        // before any vector load.
        const uint32_t a0 = row[source[i].alpha], a1 = row[source[i + 1].alpha];
        const uint32_t a2 = row[source[i + 2].alpha], a3 = row[source[i + 3].alpha];
        if ((a0 | a1 | a2 | a3) == 0)
            continue;
        __m128i* dp = reinterpret_cast<__m128i*>(destination + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        // The source is stored opaque only when all four mapped alphas exceed 252.
        if (a0 > 252 && a1 > 252 && a2 > 252 && a3 > 252) {
            _mm_storeu_si128(dp, _mm_or_si128(s, alphaByte));
            continue;
        }
        const __m128i d = _mm_loadu_si128(dp);
        __m128i out[2];
        for (int h = 0; h < 2; ++h) {
            const short first = short(h ? a2 : a0), second = short(h ? a3 : a1);
            // The weights are built from the mapped alphas rather than shuffled out of the source,
            // whose alpha byte is the unmapped one.
            __m128i a = _mm_setr_epi16(first, first, first, first, second, second, second, second);
            a = _mm_or_si128(a, _mm_and_si128(_mm_cmpgt_epi16(a, limit), full));
            const __m128i s16 = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            const __m128i d16 = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            out[h] = MixTrunc255x8(d16, _mm_or_si128(s16, opaqueAlpha), a);
        }
        _mm_storeu_si128(dp, _mm_packus_epi16(out[0], out[1]));
    }
#endif
    for (; i < count; ++i) {
        const Pixel32& s = source[i];
        Pixel32& d = destination[i];
        const uint32_t a = row[s.alpha];
        if (a > 252) {
            d.blue = s.blue, d.green = s.green, d.red = s.red, d.alpha = 255;
        } else if (a != 0) {
            d.blue = MixChannelTrunc255(d.blue, s.blue, a);
            d.green = MixChannelTrunc255(d.green, s.green, a);
            d.red = MixChannelTrunc255(d.red, s.red, a);
            d.alpha = MixChannelTrunc255(d.alpha, 255, a);
        }
    }
}

void CMinAlphaStrip8To8::DoStrip(unsigned char* destination, const unsigned char* source, unsigned int count,
                                 const unsigned char*, int, int) {
    // Per-byte minimum: each destination byte becomes the smaller of itself and the source byte.
    for (unsigned i = 0; i < count; ++i)
        if (source[i] < destination[i])
            destination[i] = source[i];
}

void CBlit8To8Lookup64KStrip::DoStrip(unsigned char* destination, const unsigned char* source, unsigned int count,
                                      const unsigned char* lookup, int, int) {
    // The blitter hands over only a table of the full 65,536 bytes, or none.
    if (!lookup)
        return;
    for (unsigned i = 0; i < count; ++i)
        destination[i] = lookup[uint32_t(source[i]) * 256 + destination[i]];
}

void CAlphaByteMixSource80_Dest20::DoStrip(unsigned char* destination, const unsigned char* source,
                                           unsigned int count, const unsigned char*, int, int) {
    // The table is used only when the palette holds at least 65536 entries; otherwise the row
    // stays as it is.
    const uint8_t* table = PaletteTableOfSize(&CBlitType::Alpha20_80, 65536);
    if (!table)
        return;
    for (unsigned i = 0; i < count; ++i)
        destination[i] = table[uint32_t(destination[i]) * 256 + source[i]];
}

namespace {

// Each table entry's low 16 bits are the output word for that index. With Skip0, index 0 leaves
// the destination pixel unchanged and the batched loop is not used.
template <bool Skip0>
inline void PaletteTo16(unsigned short* destination, const unsigned char* source, unsigned int count,
                        const uint32_t* table) {
    uint8_t* d = reinterpret_cast<uint8_t*>(destination);
    unsigned i = 0;
    if (!Skip0) {
        // Eight lookups gathered into two words a step: two stores instead of eight.
        for (; i + 8 <= count; i += 8) {
            const uint8_t* s = source + i;
            // Pixel 0 goes in the low 16 bits, so on a little-endian target the memcpy writes it
            // at the lowest address.
            const uint64_t low = uint64_t(uint16_t(table[s[0]])) | uint64_t(uint16_t(table[s[1]])) << 16 |
                                 uint64_t(uint16_t(table[s[2]])) << 32 | uint64_t(uint16_t(table[s[3]])) << 48;
            const uint64_t high = uint64_t(uint16_t(table[s[4]])) | uint64_t(uint16_t(table[s[5]])) << 16 |
                                  uint64_t(uint16_t(table[s[6]])) << 32 | uint64_t(uint16_t(table[s[7]])) << 48;
            memcpy(d + 2 * i, &low, 8);
            memcpy(d + 2 * i + 8, &high, 8);
        }
    }
    for (; i < count; ++i)
        if (!Skip0 || source[i] != 0)
            StorePixel16(d + 2 * i, table[source[i]]);
}

template <class D, bool Skip0>
inline void PaletteToWide(D* destination, const unsigned char* source, unsigned int count, const unsigned char* lookup) {
    // lookup holds three bytes per index, copied in order into the first three bytes of each
    // pixel, and 32-bit pixels get 255 in the fourth. A null lookup leaves the row untouched, and
    // with Skip0 index 0 is left alone.
    if (!lookup)
        return;
    for (unsigned i = 0; i < count; ++i) {
        const uint32_t s = source[i];
        if (Skip0 && s == 0)
            continue;
        uint8_t* d = reinterpret_cast<uint8_t*>(destination + i);
        d[0] = lookup[3 * s], d[1] = lookup[3 * s + 1], d[2] = lookup[3 * s + 2];
        if (sizeof(D) == 4)
            d[3] = 255;
    }
}

template <class D, bool Skip0>
inline void WidenRow(D* destination, const unsigned short* source, unsigned int count) {
    const uint8_t* s = reinterpret_cast<const uint8_t*>(source);
    for (unsigned i = 0; i < count; ++i) {
        // Blue comes from bits 0..4, green from 5..10 and red from 11..15, each widened through
        // its table; with Skip0 a zero word leaves the destination as it was.
        const uint32_t v = LoadPixel16(s + 2 * i);
        if (Skip0 && v == 0)
            continue;
        uint8_t* d = reinterpret_cast<uint8_t*>(destination + i);
        d[0] = uint8_t(pTable5BitTo8Bit[v & 31]);
        d[1] = uint8_t(pTable6BitTo8Bit[(v >> 5) & 63]);
        d[2] = uint8_t(pTable5BitTo8Bit[v >> 11]);
        if (sizeof(D) == 4)
            d[3] = 255;
    }
}

// One rounding-table entry per channel, summed into the 16-bit word; Pack555 below does the same
// for 5:5:5.
inline uint32_t Pack565(uint32_t r, uint32_t g, uint32_t b) {
    return CBlitType::RoundingTable8To5BitShift11[r] + CBlitType::RoundingTable8To6BitShift5[g] +
           CBlitType::RoundingTable8To5Bit[b];
}
inline uint32_t Pack555(uint32_t r, uint32_t g, uint32_t b) {
    return CBlitType::RoundingTable8To5BitShift10[r] + CBlitType::RoundingTable8To5BitShift5[g] +
           CBlitType::RoundingTable8To5Bit[b];
}

} // namespace

void C8To16Strip::DoStrip(unsigned short* destination, const unsigned char* source, unsigned int count,
                          const unsigned char*, int, int) {
    // These 16-bit palette strips take CBlitType's lookup and ignore the lookup argument, unlike
    // the 24- and 32-bit palette strips, which use it.
    PaletteTo16<false>(destination, source, count, CBlitType::p16BitGamePaletteLookup);
}
void C8To15Strip::DoStrip(unsigned short* destination, const unsigned char* source, unsigned int count,
                          const unsigned char*, int, int) {
    PaletteTo16<false>(destination, source, count, CBlitType::p15BitGamePaletteLookup);
}
void C8To16StripSkip0::DoStrip(unsigned short* destination, const unsigned char* source, unsigned int count,
                               const unsigned char*, int, int) {
    PaletteTo16<true>(destination, source, count, CBlitType::p16BitGamePaletteLookup);
}
void C8To24Strip::DoStrip(Pixel24* destination, const unsigned char* source, unsigned int count,
                          const unsigned char* lookup, int, int) {
    PaletteToWide<Pixel24, false>(destination, source, count, lookup);
}
void C8To32Strip::DoStrip(Pixel32* destination, const unsigned char* source, unsigned int count,
                          const unsigned char* lookup, int, int) {
    PaletteToWide<Pixel32, false>(destination, source, count, lookup);
}
void C8To24StripSkip0::DoStrip(Pixel24* destination, const unsigned char* source, unsigned int count,
                               const unsigned char* lookup, int, int) {
    PaletteToWide<Pixel24, true>(destination, source, count, lookup);
}
void C8To32StripSkip0::DoStrip(Pixel32* destination, const unsigned char* source, unsigned int count,
                               const unsigned char* lookup, int, int) {
    PaletteToWide<Pixel32, true>(destination, source, count, lookup);
}

void C16To8Strip::DoStrip(unsigned char* destination, const unsigned short* source, unsigned int count,
                          const unsigned char*, int, int) {
    // The raw 16-bit pixel indexes a 65536-entry inverse palette directly; a smaller or absent
    // table leaves the row unchanged.
    const uint8_t* table = PaletteTableOfSize(&CBlitType::InvGamePalette16, 65536);
    if (!table)
        return;
    const uint8_t* s = reinterpret_cast<const uint8_t*>(source);
    for (unsigned i = 0; i < count; ++i)
        destination[i] = table[LoadPixel16(s + 2 * i)];
}

void C16To24Strip::DoStrip(Pixel24* destination, const unsigned short* source, unsigned int count,
                           const unsigned char*, int, int) {
    WidenRow<Pixel24, false>(destination, source, count);
}
void C16To32Strip::DoStrip(Pixel32* destination, const unsigned short* source, unsigned int count,
                           const unsigned char*, int, int) {
    WidenRow<Pixel32, false>(destination, source, count);
}
void C16To24StripSkip0::DoStrip(Pixel24* destination, const unsigned short* source, unsigned int count,
                                const unsigned char*, int, int) {
    WidenRow<Pixel24, true>(destination, source, count);
}

void C24To8Strip::DoStrip(unsigned char* destination, const Pixel24* source, unsigned int count,
                          const unsigned char*, int, int) {
    // 24-bit colour is reduced to a 5:5:5 index into the 32768-entry inverse palette.
    const uint8_t* table = PaletteTableOfSize(&CBlitType::InvGamePalette15, 32768);
    if (!table)
        return;
    for (unsigned i = 0; i < count; ++i)
        destination[i] = table[Pack555(source[i].red, source[i].green, source[i].blue)];
}

void C24To16Strip::DoStrip(unsigned short* destination, const Pixel24* source, unsigned int count,
                           const unsigned char*, int, int) {
    uint8_t* d = reinterpret_cast<uint8_t*>(destination);
    for (unsigned i = 0; i < count; ++i)
        StorePixel16(d + 2 * i, Pack565(source[i].red, source[i].green, source[i].blue));
}
void C24To15Strip::DoStrip(unsigned short* destination, const Pixel24* source, unsigned int count,
                           const unsigned char*, int, int) {
    uint8_t* d = reinterpret_cast<uint8_t*>(destination);
    for (unsigned i = 0; i < count; ++i)
        StorePixel16(d + 2 * i, Pack555(source[i].red, source[i].green, source[i].blue));
}
void C24To32Strip::DoStrip(Pixel32* destination, const Pixel24* source, unsigned int count,
                           const unsigned char*, int, int) {
    for (unsigned i = 0; i < count; ++i)
        destination[i] = Pixel32{ source[i].blue, source[i].green, source[i].red, 255 };
}

void CNoBlend32To24Strip::DoStrip(Pixel24* destination, const Pixel32* source, unsigned int count,
                                  const unsigned char*, int, int) {
    // The source alpha is dropped, with no blending.
    for (unsigned i = 0; i < count; ++i)
        destination[i] = Pixel24{ source[i].blue, source[i].green, source[i].red };
}

void CSingleAlpha32To24Strip::DoStrip(Pixel24* destination, const Pixel32* source, unsigned int count,
                                      const unsigned char*, int, int) {
    unsigned i = 0;
#if BRIX_BLEND_SSE2
    // Source alpha up to 5 mixes by 0 and leaves the destination; a looked-up alpha
    // above 250 mixes by 255, which lands exactly on the source.
    const uint32_t* row = CBlitType::pCurAlphaMullTable;
    // factor applies both thresholds, the low one to the raw alpha and the high one to the mapped
    // value: raw 3 gives 0, mapped 251 gives 255, mapped 100 stays 100.
    const auto factor = [row](uint8_t alpha) {
        const uint32_t a = alpha <= 5 ? 0 : row[alpha];
        return short(a > 250 ? 255 : a);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const short a0 = factor(source[i].alpha), a1 = factor(source[i + 1].alpha);
        const short a2 = factor(source[i + 2].alpha), a3 = factor(source[i + 3].alpha);
        Store4Pixel24(destination + i, MixTrunc255Pixels4(Load4Pixel24(destination + i), s,
                                                          _mm_setr_epi16(a0, a0, a0, a0, a1, a1, a1, a1),
                                                          _mm_setr_epi16(a2, a2, a2, a2, a3, a3, a3, a3)));
    }
#endif
    for (; i < count; ++i) {
        const Pixel32& s = source[i];
        Pixel24& d = destination[i];
        // The raw alpha is checked before the table lookup; the mapped value then decides between
        // copy and mix.
        if (s.alpha <= 5)
            continue;
        const uint32_t a = CBlitType::pCurAlphaMullTable[s.alpha];
        if (a > 250) {
            d.blue = s.blue, d.green = s.green, d.red = s.red;
        } else {
            d.blue = MixChannelTrunc255(d.blue, s.blue, a);
            d.green = MixChannelTrunc255(d.green, s.green, a);
            d.red = MixChannelTrunc255(d.red, s.red, a);
        }
    }
}

void CCopySingleAlphaStrip16To16::DoStrip(unsigned short* destination, const unsigned short* source,
                                          unsigned int count, const unsigned char*, int, int) {
    // Every pixel gets one constant weight, the table's entry for alpha 255; the other arguments
    // are passed as zero or null.
    Mix565Run<true, kRunAlpha>(reinterpret_cast<uint8_t*>(destination), reinterpret_cast<const uint8_t*>(source), 0,
                               nullptr, CBlitType::pCurAlphaMullTable[255], nullptr, count);
}

void C32To32StripAddBlend::DoStrip(Pixel32* destination, const Pixel32* source, unsigned int count,
                                   const unsigned char*, int, int) {
    const Pixel32 k = g_BlitTransColorBlend;
    for (unsigned i = 0; i < count; ++i) {
        const Pixel32& s = source[i];
        Pixel32& d = destination[i];
        // Additive blend: the tinted source is scaled by a, added to the destination and clamped
        // by table. The largest index is 255 + ((254 * 254) >> 8) = 507, below 512.
        const uint32_t a = (uint32_t(s.alpha) * k.alpha) >> 8;
        if (a <= 7)
            continue;
        d.blue = uint8_t(g_Clamp512To255[d.blue + ((((uint32_t(s.blue) * k.blue) >> 8) * a) >> 8)]);
        d.green = uint8_t(g_Clamp512To255[d.green + ((((uint32_t(s.green) * k.green) >> 8) * a) >> 8)]);
        d.red = uint8_t(g_Clamp512To255[d.red + ((((uint32_t(s.red) * k.red) >> 8) * a) >> 8)]);
    }
}

// ---- Gamma -----------------------------------------------------------------

uint32_t    CGammaTables::DecreasedRedWithSubtract565[64];
// After Fill, each decrease table holds max(i - 32, 0) (green 5:6:5: max(i - 64, 0)) and each
// increase table min(i, 31), shifted into the field's place.
uint32_t    CGammaTables::DecreasedGreenWithSubtract565[128];
uint32_t    CGammaTables::DecreasedBlueWithSubtract565[64];
// Steps start at 0, which maps every channel to itself: index c + 32 in a decrease table gives c.
int32_t     CGammaTables::DecreasedStep5Bit565 = 0;
int32_t     CGammaTables::DecreasedStep6Bit565 = 0;
uint32_t    CGammaTables::IncreasedRedWithAdd555[64];
uint32_t    CGammaTables::IncreasedGreenWithAdd555[64];
uint32_t    CGammaTables::IncreasedBlueWithAdd555[64];
int32_t     CGammaTables::IncreasedStep5Bit555 = 0;
uint32_t    CGammaTables::DecreasedRedWithSubtract555[64];
uint32_t    CGammaTables::DecreasedGreenWithSubtract555[64];
uint32_t    CGammaTables::DecreasedBlueWithSubtract555[64];
int32_t     CGammaTables::DecreasedStep5Bit555 = 0;

// Must run before the strips that read these tables. Until then every entry is zero, as static
// storage starts, so they would write black. Lookups stay in range only for steps from 0 to 32
// (green 5:6:5: 0 to 64).
void CGammaTables::Fill() {
    for (uint32_t i = 0; i < 64; ++i) {
        // For example, i = 40 gives add 31 and sub 8.
        const uint32_t add = i < 31 ? i : 31;
        const uint32_t sub = i > 32 ? i - 32 : 0;
        DecreasedRedWithSubtract565[i] = sub << 11;
        DecreasedBlueWithSubtract565[i] = sub;
        IncreasedRedWithAdd555[i] = add << 10;
        IncreasedGreenWithAdd555[i] = add << 5;
        IncreasedBlueWithAdd555[i] = add;
        DecreasedRedWithSubtract555[i] = sub << 10;
        DecreasedGreenWithSubtract555[i] = sub << 5;
        DecreasedBlueWithSubtract555[i] = sub;
    }
    for (uint32_t i = 0; i < 128; ++i)
        DecreasedGreenWithSubtract565[i] = (i > 64 ? i - 64 : 0) << 5;
}

namespace {

// Each gamma strip maps one 16-bit value to another; the row loop is shared.
template <uint32_t (*Map)(uint32_t)>
inline void MapRow16(unsigned short* destination, const unsigned short* source, unsigned int count) {
    uint8_t* d = reinterpret_cast<uint8_t*>(destination);
    const uint8_t* s = reinterpret_cast<const uint8_t*>(source);
    for (unsigned i = 0; i < count; ++i)
        StorePixel16(d + 2 * i, Map(LoadPixel16(s + 2 * i)));
}

uint32_t IncreasedGamma565(uint32_t v) {
    // Increased 5:6:5 reads tables and steps from outside CGammaTables, indexed by field plus
    // step.
    const int32_t m5 = BNWIGC_GammaCorrection5BitAdd, m6 = BNWIGC_GammaCorrection6BitAdd;
    return BNWIGC_RedWithAdd[(v >> 11) + m5] | BNWIGC_GreenWithAdd[((v >> 5) & 63) + m6] |
           BNWIGC_BlueWithAdd[(v & 31) + m5];
}
uint32_t DecreasedGamma565(uint32_t v) {
    const int32_t m5 = CGammaTables::DecreasedStep5Bit565, m6 = CGammaTables::DecreasedStep6Bit565;
    // Adding 32 (64 for green) before subtracting the step sends negative results into the zero
    // region. Red 2 with step 5 reads index 29 and gives 0; red 10 with step 3 reads index 39 and
    // gives 7.
    return CGammaTables::DecreasedRedWithSubtract565[int32_t(v >> 11) - m5 + 32] |
           CGammaTables::DecreasedGreenWithSubtract565[int32_t((v >> 5) & 63) - m6 + 64] |
           CGammaTables::DecreasedBlueWithSubtract565[int32_t(v & 31) - m5 + 32];
}
uint32_t IncreasedGamma555(uint32_t v) {
    // The 5:6:5 value goes through To555 first, so all three fields are 5 bits and share one step.
    const uint32_t c = To555(v);
    const int32_t m = CGammaTables::IncreasedStep5Bit555;
    // Index c + m saturates at 31: field 30 with step 4 reads entry 34 and gives 31.
    return CGammaTables::IncreasedRedWithAdd555[(c >> 10) + m] |
           CGammaTables::IncreasedGreenWithAdd555[((c >> 5) & 31) + m] |
           CGammaTables::IncreasedBlueWithAdd555[(c & 31) + m];
}
uint32_t DecreasedGamma555(uint32_t v) {
    const uint32_t c = To555(v);
    const int32_t m = CGammaTables::DecreasedStep5Bit555;
    return CGammaTables::DecreasedRedWithSubtract555[int32_t(c >> 10) - m + 32] |
           CGammaTables::DecreasedGreenWithSubtract555[int32_t((c >> 5) & 31) - m + 32] |
           CGammaTables::DecreasedBlueWithSubtract555[int32_t(c & 31) - m + 32];
}

} // namespace

void CIncreasedGammaCorrectionStrip16To16::DoStrip(unsigned short* destination, const unsigned short* source,
                                                   unsigned int count, const unsigned char*, int, int) {
    MapRow16<IncreasedGamma565>(destination, source, count);
}
void CCopyOpaqueDecreasedGammaStrip16To16::DoStrip(unsigned short* destination, const unsigned short* source,
                                                   unsigned int count, const unsigned char*, int, int) {
    MapRow16<DecreasedGamma565>(destination, source, count);
}
void CIncreasedGamma16To15Strip::DoStrip(unsigned short* destination, const unsigned short* source,
                                         unsigned int count, const unsigned char*, int, int) {
    MapRow16<IncreasedGamma555>(destination, source, count);
}
void CDecreasedGamma16To15Strip::DoStrip(unsigned short* destination, const unsigned short* source,
                                         unsigned int count, const unsigned char*, int, int) {
    MapRow16<DecreasedGamma555>(destination, source, count);
}

// ---- Fixed colour ----------------------------------------------------------

namespace {

struct CFixedAdd {
    // Saturating add per channel: 200 + 100 gives 255.
    static uint32_t Apply(uint32_t s, uint32_t k) { return s + k > 255 ? 255 : s + k; }
};
struct CFixedMultiply {
    // Scales by k / 256: 200 with k 128 gives 100, and k 255 turns 255 into 254.
    static uint32_t Apply(uint32_t s, uint32_t k) { return (s * k) >> 8; }
};

// Writers by destination kind: 5:5:5, 5:6:5, 24-bit, 32-bit with alpha 0.
inline void Put(unsigned short* d, uint32_t r, uint32_t g, uint32_t b, bool is555) {
    StorePixel16(d, is555 ? Pack555(r, g, b) : Pack565(r, g, b));
}
inline void Put(Pixel24* d, uint32_t r, uint32_t g, uint32_t b, bool) {
    *d = Pixel24{ uint8_t(b), uint8_t(g), uint8_t(r) };
}
// 32-bit output always gets alpha 0, whatever the source alpha was.
inline void Put(Pixel32* d, uint32_t r, uint32_t g, uint32_t b, bool) {
    *d = Pixel32{ uint8_t(b), uint8_t(g), uint8_t(r), 0 };
}

template <class Kind, bool Is555, class D, class S>
inline void FixedColorRow(D* destination, const S* source, unsigned int count) {
    // k is read once per row, and only its colour fields are used; the source alpha is ignored.
    const Pixel32 k = g_BlitTransColorBlend;
    for (unsigned i = 0; i < count; ++i) {
        const S& s = source[i];
        Put(destination + i, Kind::Apply(s.red, k.red), Kind::Apply(s.green, k.green), Kind::Apply(s.blue, k.blue),
            Is555);
    }
}

} // namespace

// Each expansion defines one DoStrip that ignores the lookup and both int arguments.
#define BRIX_FIXED_COLOR_STRIP(Name, Kind, Is555, D, S) \
    void Name::DoStrip(D* destination, const S* source, unsigned int count, const unsigned char*, int, int) { \
        FixedColorRow<Kind, Is555>(destination, source, count); \
    }
// Add strips saturate per channel and Blend strips multiply by k / 256; the bool picks 5:5:5
// packing for the 15-bit targets.
BRIX_FIXED_COLOR_STRIP(C24To15StripNoPixelAlphaFixedColorAddNoAlpha, CFixedAdd, true, unsigned short, Pixel24)
BRIX_FIXED_COLOR_STRIP(C32To15StripNoPixelAlphaFixedColorAddNoAlpha, CFixedAdd, true, unsigned short, Pixel32)
BRIX_FIXED_COLOR_STRIP(C32To16StripNoPixelAlphaFixedColorAddNoAlpha, CFixedAdd, false, unsigned short, Pixel32)
BRIX_FIXED_COLOR_STRIP(C24To24StripNoPixelAlphaFixedColorAddNoAlpha, CFixedAdd, false, Pixel24, Pixel24)
BRIX_FIXED_COLOR_STRIP(C32To24StripNoPixelAlphaFixedColorAddNoAlpha, CFixedAdd, false, Pixel24, Pixel32)
BRIX_FIXED_COLOR_STRIP(C32To32StripNoPixelAlphaFixedColorAddNoAlpha, CFixedAdd, false, Pixel32, Pixel32)
BRIX_FIXED_COLOR_STRIP(C24To15StripNoPixelAlphaFixedColorBlendNoAlpha, CFixedMultiply, true, unsigned short, Pixel24)
BRIX_FIXED_COLOR_STRIP(C32To15StripNoPixelAlphaFixedColorBlendNoAlpha, CFixedMultiply, true, unsigned short, Pixel32)
BRIX_FIXED_COLOR_STRIP(C24To16StripFixedColorBlendNoAlpha, CFixedMultiply, false, unsigned short, Pixel24)
BRIX_FIXED_COLOR_STRIP(C32To16StripNoPixelAlphaFixedColorBlendNoAlpha, CFixedMultiply, false, unsigned short, Pixel32)
BRIX_FIXED_COLOR_STRIP(C24To24StripNoPixelAlphaFixedColorBlendNoAlpha, CFixedMultiply, false, Pixel24, Pixel24)
BRIX_FIXED_COLOR_STRIP(C32To24StripNoPixelAlphaFixedColorBlendNoAlpha, CFixedMultiply, false, Pixel24, Pixel32)
BRIX_FIXED_COLOR_STRIP(C24To32StripFixedColorBlendNoAlpha, CFixedMultiply, false, Pixel32, Pixel24)
BRIX_FIXED_COLOR_STRIP(C32To32StripNoPixelAlphaFixedColorBlendNoAlpha, CFixedMultiply, false, Pixel32, Pixel32)
#undef BRIX_FIXED_COLOR_STRIP
