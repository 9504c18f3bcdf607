// JPEG through the engine's CFile source and destination against libjpeg's own
// memory source and destination on the same bytes: decoding and encoding an
// 800 x 600 picture at quality 90. Then the two bodies of the compressed frame
// cache for a 128 x 128 sprite and an 800 x 600 picture: time per body and its
// size (counter "bytes"), lossless and lossy side by side.
#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "images/Frame.h"
#include "images/ImageFileHandler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace {

// Shared by the picture, the byte counts and both encoders; quality 90 goes to RGBToJpegFile and
// to jpeg_set_quality alike, so both encoders aim at the same setting.
const uint32_t kWidth = 800, kHeight = 600, kQuality = 90;

// A game-like picture: gradients, bricks with mortar and a little grain.
std::vector<uint8_t> MakeRGB(uint32_t width, uint32_t height) {
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    // Fixed seed, so every call yields the same pixels and each run compresses identical input.
    uint32_t noise = 777;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const uint8_t grain = uint8_t(noise >> 29);
            uint8_t* px = &rgb[(size_t(y) * width + x) * 3];
            // Courses are 20 rows high and every other course is shifted by 20 pixels; within a
            // course the x % 40 values 0..2 form the vertical joint, and grain above is the top
            // three bits of noise, 0..7.
            const bool brick = (y / 20) % 2 ? (x + 20) % 40 > 2 : x % 40 > 2;
            const bool mortar = y % 20 < 2 || !brick;
            // Brick channels stay below 256: red peaks at 120 + 99 + 7 = 226, and at x = 400 of
            // 800 it is 170 plus grain.
            px[0] = mortar ? 190 : uint8_t(120 + (x * 100) / width + grain);
            px[1] = mortar ? 190 : uint8_t(40 + (y * 80) / height + grain);
            px[2] = mortar ? 180 : uint8_t(60 + ((x + y) * 60) / (width + height) + grain);
        }
    return rgb;
}

const std::vector<uint8_t>& PictureRGB() {
    // Built on first use and then reused, so no benchmark times the picture's generation.
    static const std::vector<uint8_t> s_RGB = MakeRGB(kWidth, kHeight);
    return s_RGB;
}

const std::vector<uint8_t>& PictureJPEG() {
    static std::vector<uint8_t> s_Bytes;
    // Encoded once through the engine's own writer; both decode benchmarks then read these
    // identical bytes.
    if (s_Bytes.empty()) {
        CMemFileBuf* buffer = new CMemFileBuf;
        CFile file;
        file.Open(buffer, kFileWrite);
        RGBToJpegFile(&file, const_cast<uint8_t*>(PictureRGB().data()), kWidth, kHeight, true, kQuality);
        s_Bytes.assign(buffer->GetData(), buffer->GetData() + buffer->GetLength());
    }
    return s_Bytes;
}

void BM_DecodeThroughCFile(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = PictureJPEG();
    for (auto _ : state) {
        CMemFileBuf* buffer = new CMemFileBuf;
        buffer->OpenReadOnly(bytes.data(), bytes.size());
        CFile file;
        file.Open(buffer, kFileRead);
        unsigned int width = 0, height = 0;
        // The pixels are released with free below; width and height receive the decoded size.
        uint8_t* pixels = JpegFileToRGB(&file, &width, &height);
        benchmark::DoNotOptimize(pixels);
        free(pixels);
    }
    // Throughput counts decoded RGB output, 1,440,000 bytes per iteration, not compressed input,
    // so both decoders report on the same scale.
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 3);
}
BENCHMARK(BM_DecodeThroughCFile)->Unit(benchmark::kMillisecond);

// libjpeg alone: its memory source and the same blue-green-red rows out.
void BM_DecodeLibjpegMemSrc(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = PictureJPEG();
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        // Reads straight from the shared vector; const_cast is needed because this signature takes
        // a non-const buffer.
        jpeg_mem_src(&info, const_cast<uint8_t*>(bytes.data()), bytes.size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        uint8_t* pixels = static_cast<uint8_t*>(malloc(size_t(info.output_width) * info.output_height * 3));
        // One row buffer from the image pool, which libjpeg releases itself at finish or destroy,
        // so nothing here is freed by hand.
        JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                   info.output_width * 3, 1);
        while (info.output_scanline < info.output_height) {
            jpeg_read_scanlines(&info, row, 1);
            // output_scanline has already advanced past the row just read: after the first call it
            // is 1, so that row lands at offset 0.
            uint8_t* out = pixels + size_t(info.output_scanline - 1) * info.output_width * 3;
            for (uint32_t x = 0; x < info.output_width * 3; x += 3) {
                out[x] = row[0][x + 2];
                out[x + 1] = row[0][x + 1];
                out[x + 2] = row[0][x];
            }
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels);
        free(pixels);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 3);
}
BENCHMARK(BM_DecodeLibjpegMemSrc)->Unit(benchmark::kMillisecond);

void BM_EncodeThroughCFile(benchmark::State& state) {
    uint8_t* rgb = const_cast<uint8_t*>(PictureRGB().data());
    // The buffer and file are opened once outside the timed loop, so opening is not measured; each
    // pass calls Zero before encoding.
    CMemFileBuf* buffer = new CMemFileBuf;
    CFile file;
    file.Open(buffer, kFileWrite);
    for (auto _ : state) {
        buffer->Zero();
        RGBToJpegFile(&file, rgb, kWidth, kHeight, true, kQuality);
        benchmark::DoNotOptimize(buffer->GetData());
    }
    // Read after the loop, so it reports the length held after the final iteration's encode.
    state.counters["bytes"] = double(buffer->GetLength());
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 3);
}
BENCHMARK(BM_EncodeThroughCFile)->Unit(benchmark::kMillisecond);

void BM_EncodeLibjpegMemDest(benchmark::State& state) {
    uint8_t* rgb = const_cast<uint8_t*>(PictureRGB().data());
    // Declared outside the loop so the size of the last encode survives for the counter below.
    unsigned long size = 0;
    for (auto _ : state) {
        jpeg_compress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        unsigned char* bytes = nullptr;
        size = 0;
        // libjpeg allocates the output itself and stores its address and length in bytes and size;
        // it is released below with free.
        jpeg_mem_dest(&info, &bytes, &size);
        info.image_width = kWidth;
        info.image_height = kHeight;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, kQuality, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < kHeight) {
            // next_scanline is advanced by jpeg_write_scanlines, so this walks rows 0..599 of the
            // packed picture.
            JSAMPROW row = rgb + size_t(info.next_scanline) * kWidth * 3;
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        benchmark::DoNotOptimize(bytes);
        free(bytes);
    }
    state.counters["bytes"] = double(size);
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 3);
}
BENCHMARK(BM_EncodeLibjpegMemDest)->Unit(benchmark::kMillisecond);

// A 32-bit frame of the picture (the sprite: a soft disc cut from it).
void MakeFrame(CFrame* frame, uint32_t width, uint32_t height, bool disc) {
    const std::vector<uint8_t> rgb = MakeRGB(width, height);
    // Each pixel is written as blue, green, red, alpha, reversing MakeRGB's order.
    frame->Initialize(width, height, 32);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Pixels are addressed as y * width + x, so the frame's rows are taken to be packed
            // with no padding.
            const size_t i = size_t(y) * width + x;
            uint8_t* px = frame->GetBuffer() + i * 4;
            px[0] = rgb[i * 3 + 2];
            px[1] = rgb[i * 3 + 1];
            px[2] = rgb[i * 3];
            float alpha = 255.0f;
            if (disc) {
                const float dx = float(x) - float(width) * 0.5f, dy = float(y) - float(height) * 0.5f;
                // A disc of radius 0.45 * width whose edge fades over 6 pixels: for the 128 sprite
                // the radius is 57.6, so a pixel 54.6 from the centre gets edge 0.5 and alpha 127.
                const float edge = (float(width) * 0.45f - std::sqrt(dx * dx + dy * dy)) / 6.0f;
                // Outside the disc alpha is 0, and more than 6 pixels inside it alpha is 255.
                alpha = edge <= 0.0f ? 0.0f : edge >= 1.0f ? 255.0f : edge * 255.0f;
            }
            px[3] = uint8_t(alpha);
        }
}

// Argument 0: 128 x 128 sprite, 1: 800 x 600 picture. Lossy bodies use the built-in encoder.
void CacheBody(benchmark::State& state, bool lossy) {
    CFrame frame;
    if (state.range(0) == 0)
        MakeFrame(&frame, 128, 128, true);
    else
        MakeFrame(&frame, kWidth, kHeight, false);
    CMemFileBuf* buffer = new CMemFileBuf;
    CFile file;
    file.Open(buffer, kFileWrite);
    // The global encoder choice is saved and put back after the loop so later benchmarks see it
    // unchanged.
    const uint32_t encoder = CFrame::GetCacheJPEGEncoder();
    CFrame::SetCacheJPEGEncoder(CJPEGFileIO::kExternalOrBuiltInEncoder);
    for (auto _ : state) {
        buffer->Zero();
        if (lossy) {
            const uint8_t flag = 0;
            // The lossy body is preceded by a single zero byte written by hand; the lossless body
            // comes from SaveCompressedToOpenFile alone.
            file.Write(&flag, 1);
            CFrame::SaveJPEGEncoded(&frame, &file, 65, CJPEGFileIO::kExternalOrBuiltInEncoder);
        } else {
            frame.SaveCompressedToOpenFile(&file, 65, true);
        }
        benchmark::DoNotOptimize(buffer->GetData());
    }
    CFrame::SetCacheJPEGEncoder(encoder);
    // Size of the body written in the last iteration, for comparing lossless and lossy output per
    // argument.
    state.counters["bytes"] = double(buffer->GetLength());
}

void BM_CacheBodyLossless(benchmark::State& state) { CacheBody(state, false); }
void BM_CacheBodyLossy(benchmark::State& state) { CacheBody(state, true); }
BENCHMARK(BM_CacheBodyLossless)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheBodyLossy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
