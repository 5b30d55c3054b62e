// Pixel format conversion, a run at a time through RGBA.
#include <cstring>

#include "gfx/pixmap.h"

namespace {

// This expands count pixels to R, G, B, A bytes. Formats without alpha get 255, and PIX_A8 becomes
// white with its byte as alpha.
void ToRgba(const uint8_t* s, int format, uint8_t* d, int count) {
  switch (format) {
    case PIX_I8:
      for (int i = 0; i < count; ++i, s += 1, d += 4) d[0] = d[1] = d[2] = s[0], d[3] = 255;
      break;
    case PIX_A8:
      for (int i = 0; i < count; ++i, s += 1, d += 4) d[0] = d[1] = d[2] = 255, d[3] = s[0];
      break;
    case PIX_BGR888:
      for (int i = 0; i < count; ++i, s += 3, d += 4)
        d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = 255;
      break;
    case PIX_RGB888:
      for (int i = 0; i < count; ++i, s += 3, d += 4)
        d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
      break;
    case PIX_BGRA8888:
      for (int i = 0; i < count; ++i, s += 4, d += 4)
        d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = s[3];
      break;
    case PIX_RGBA8888:
      std::memcpy(d, s, static_cast<size_t>(count) * 4);
      break;
    default:
      // Formats nothing here creates read as transparent black.
      std::memset(d, 0, static_cast<size_t>(count) * 4);
      break;
  }
}

// This packs count RGBA pixels into the target format. Grey is the truncated mean of R, G and B,
// formats without alpha drop it, and unknown formats write nothing.
void FromRgba(const uint8_t* s, uint8_t* d, int format, int count) {
  switch (format) {
    case PIX_I8:
      for (int i = 0; i < count; ++i, s += 4, d += 1)
        d[0] = static_cast<uint8_t>((s[0] + s[1] + s[2]) / 3);
      break;
    case PIX_A8:
      for (int i = 0; i < count; ++i, s += 4, d += 1) d[0] = s[3];
      break;
    case PIX_BGR888:
      for (int i = 0; i < count; ++i, s += 4, d += 3) d[0] = s[2], d[1] = s[1], d[2] = s[0];
      break;
    case PIX_RGB888:
      for (int i = 0; i < count; ++i, s += 4, d += 3) d[0] = s[0], d[1] = s[1], d[2] = s[2];
      break;
    case PIX_BGRA8888:
      for (int i = 0; i < count; ++i, s += 4, d += 4)
        d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = s[3];
      break;
    case PIX_RGBA8888:
      std::memcpy(d, s, static_cast<size_t>(count) * 4);
      break;
    default:
      break;
  }
}

}  // namespace

void ConvertPixelRun(const uint8_t* src, int src_format, uint8_t* dst, int dst_format, int count) {
  if (count <= 0) return;
  // When both formats match, this is a plain byte copy, and memmove allows the two runs to
  // overlap.
  if (src_format == dst_format) {
    std::memmove(dst, src, static_cast<size_t>(count) * BytesPerPixel(src_format));
    return;
  }
  // When either side is already RGBA, one pass does the work and no scratch is needed.
  if (dst_format == PIX_RGBA8888) return ToRgba(src, src_format, dst, count);
  if (src_format == PIX_RGBA8888) return FromRgba(src, dst, dst_format, count);
  // Scratch row on the stack, a chunk at a time.
  constexpr int kChunk = 512;
  // The scratch holds 512 RGBA pixels, 2048 bytes; every other pair of formats goes through it.
  uint8_t scratch[kChunk * 4];
  int src_bpp = BytesPerPixel(src_format);
  int dst_bpp = BytesPerPixel(dst_format);
  // Each chunk moves both pointers by their own bytes per pixel. Count 1200 runs as 512, 512 and
  // 176 pixels, and the last chunk starts at pixel 1024 of each side.
  for (int done = 0; done < count; done += kChunk) {
    int n = count - done < kChunk ? count - done : kChunk;
    ToRgba(src + static_cast<size_t>(done) * src_bpp, src_format, scratch, n);
    FromRgba(scratch, dst + static_cast<size_t>(done) * dst_bpp, dst_format, n);
  }
}
