#pragma once
// CPU-side pixel buffers: the pixels behind image frames, glyphs and
// collision masks, in one of six formats.

#include <cstdint>
#include <memory>

enum : int {
  PIX_I8 = 1,        // I
  PIX_A8 = 2,        // A
  PIX_BGR888 = 3,    // B, G, R
  PIX_RGB888 = 4,    // R, G, B
  PIX_BGRA8888 = 5,  // B, G, R, A
  PIX_RGBA8888 = 6,  // R, G, B, A
};

// Tables for format numbers 0..12 (7..12 are one-byte formats nothing here
// creates); 0 for anything outside.
inline int BytesPerPixel(int format) {
  constexpr int kBytes[13] = {0, 1, 1, 3, 3, 4, 4, 1, 1, 1, 1, 1, 1};
  return format >= 0 && format <= 12 ? kBytes[format] : 0;
}
inline int AlphaBits(int format) {
  constexpr int kBits[13] = {0, 0, 8, 0, 0, 8, 8, 0, 0, 0, 8, 0, 0};
  return format >= 0 && format <= 12 ? kBits[format] : 0;
}
inline bool FormatHasAlpha(int format) {
  return AlphaBits(format) != 0;
}

class TPixmap : public std::enable_shared_from_this<TPixmap> {
 public:
  // pitch = width * bytes per pixel rounded up to `align`; buffer 16-byte
  // aligned and not cleared. The graphics layer passes align 4.
  static std::shared_ptr<TPixmap> Create(int width, int height, int format, int align = 4);
  // Wraps memory that belongs to someone else (capacity -1).
  static std::shared_ptr<TPixmap> CreateStatic(void* pixels, int width, int height, int pitch,
                                               int format);

  TPixmap() = default;
  TPixmap(const TPixmap&) = delete;
  TPixmap& operator=(const TPixmap&) = delete;

  uint8_t* PixelPtr(int x, int y) const {
    return pixels + static_cast<std::ptrdiff_t>(y) * pitch + x * BytesPerPixel(format);
  }

  // Shares this pixmap's memory (no copy, no bounds check); keeps this
  // pixmap alive while the window lives.
  std::shared_ptr<TPixmap> Window(int x, int y, int w, int h) const;
  // Deep copy, align 4.
  std::shared_ptr<TPixmap> Copy() const;
  // Converts `source` into this pixmap with its top-left at (x, y); no clipping.
  void Paste(const TPixmap& source, int x, int y);
  // New pixmap (align 4) in `format`.
  std::shared_ptr<TPixmap> Convert(int format) const;

  // 0xAARRGGBB.
  uint32_t ReadPixel(int x, int y) const;
  void WritePixel(int x, int y, uint32_t argb);
  void ClearPixels(uint32_t argb);

  uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  int format = 0;
  int capacity = 0;  // -1: memory belongs to someone else
  std::shared_ptr<const TPixmap> _source;

 private:
  struct FreeBuffer {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t, FreeBuffer> buffer_;
};

// Converts `count` pixels; row-wise through RGBA when the formats differ.
void ConvertPixelRun(const uint8_t* src, int src_format, uint8_t* dst, int dst_format, int count);

// PIX_RGBA8888 copy in which pixels of exactly (r, g, b) become transparent,
// carrying the average colour of their opaque neighbours; all others opaque.
std::shared_ptr<TPixmap> ApplyMaskColour(const TPixmap& pixmap, int r, int g, int b);

// Bilinear, pixel-centre aligned; result in the source's format.
std::shared_ptr<TPixmap> ResamplePixmap(const TPixmap& pixmap, int new_width, int new_height);
