// Decoding and masking a full-screen picture, the work behind every image
// the game loads at start-up. Times are per 640 x 480 image.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
#include <vector>

#include "gfx/pixmap.h"
#include "gfx/pixmap_loader.h"
#include "platform/embedded_resources.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// libpng write callback: the io pointer is the output vector given in Encode, and each chunk
// libpng emits is appended to it.
void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Nothing to flush, since output goes straight to memory.
void NoFlush(png_structp) {}

// rows must hold kHeight rows of kWidth * 3 RGB bytes; a libpng error longjmps back to the setjmp,
// which frees the write structures and returns false.
bool Encode(png_bytepp rows, std::vector<uint8_t>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, Append, NoFlush);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Sprite-like content: shaded discs with some grain on black, so masking
// finds both edges and large transparent areas.
const std::vector<uint8_t>& TestPicture() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<std::vector<uint8_t>> pixels(kHeight, std::vector<uint8_t>(kWidth * 3));
    uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Tiles of 160 x 160 with offsets from each tile's centre; e.g. x = 100 gives cx = 20.
        int cx = x % 160 - 80;
        int cy = y % 160 - 80;
        noise = noise * 1103515245u + 12345u;
        uint8_t* p = &pixels[y][x * 3];
        // A disc of radius 60 in each tile; the tile's corners lie outside it.
        if (cx * cx + cy * cy < 60 * 60) {
          // Red is 120 + cx plus up to 15 of grain, green 100 + cy plus up to 7, so colour shades
          // across each disc.
          p[0] = static_cast<uint8_t>(120 + cx + (noise >> 28));
          p[1] = static_cast<uint8_t>(100 + cy + (noise >> 27 & 7));
          p[2] = static_cast<uint8_t>((x + y) & 0xFF);
        } else {
          // Pure black, the mask colour the benchmarks below pass to ApplyMaskColour.
          p[0] = p[1] = p[2] = 0;
        }
      }
    }
    std::vector<png_bytep> rows;
    for (auto& r : pixels) rows.push_back(r.data());
    std::vector<uint8_t> out;
    Encode(rows.data(), &out);
    // Built and encoded once, on the first call, and kept for the whole run.
    return out;
  }();
  return bytes;
}

const char* Resource() {
  // Registered once, on the first call; the bytes it points at are the static picture, which lives
  // until exit.
  static const bool registered = RegisterEmbeddedResource("bench_picture.png", TestPicture().data(),
                                                          static_cast<int>(TestPicture().size()));
  (void)registered;
  // The name under which ReadPixmap finds the registered bytes.
  return "incbin::bench_picture.png";
}

void BM_DecodePng(benchmark::State& state) {
  const char* url = Resource();
  for (auto _ : state) {
    auto pixmap = ReadPixmap(url);
    if (!pixmap) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(pixmap);
  }
  // The compressed size, for comparing decode time with input size.
  state.counters["png_bytes"] = static_cast<double>(TestPicture().size());
}

void BM_MaskPixmap(benchmark::State& state) {
  auto pixmap = ReadPixmap(Resource());
  if (!pixmap) return state.SkipWithError("decode failed");
  for (auto _ : state) {
    auto masked = ApplyMaskColour(*pixmap, 0, 0, 0);
    benchmark::DoNotOptimize(masked);
  }
}

void BM_DecodeAndMask(benchmark::State& state) {
  const char* url = Resource();
  for (auto _ : state) {
    auto pixmap = ReadPixmap(url);
    if (!pixmap) {
      state.SkipWithError("decode failed");
      // Stops the loop so masking never runs on a failed decode.
      break;
    }
    auto masked = ApplyMaskColour(*pixmap, 0, 0, 0);
    benchmark::DoNotOptimize(masked);
  }
}

void BM_ResampleToTexture(benchmark::State& state) {
  auto pixmap = ReadPixmap(Resource());
  if (!pixmap) return state.SkipWithError("decode failed");
  auto masked = ApplyMaskColour(*pixmap, 0, 0, 0);
  for (auto _ : state) {
    // Half size in each direction, 320 x 240.
    auto half = ResamplePixmap(*masked, kWidth / 2, kHeight / 2);
    benchmark::DoNotOptimize(half);
  }
}

}  // namespace

BENCHMARK(BM_DecodePng)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaskPixmap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAndMask)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResampleToTexture)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
