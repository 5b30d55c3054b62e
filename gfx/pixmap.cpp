// Pixel buffers: creation, windows, copies and single-pixel access.
#include "gfx/pixmap.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The bytes one pixel of `format` holds for 0xAARRGGBB.
void EncodePixel(int format, uint32_t argb, uint8_t* out) {
  // Each shift moves one channel to the low byte and the cast keeps only those eight bits, so
  // 0x80FF4020 gives a 0x80, r 0xFF, g 0x40 and b 0x20.
  uint8_t a = static_cast<uint8_t>(argb >> 24);
  uint8_t r = static_cast<uint8_t>(argb >> 16);
  uint8_t g = static_cast<uint8_t>(argb >> 8);
  uint8_t b = static_cast<uint8_t>(argb);
  switch (format) {
    case PIX_I8:
      // Grey is the truncated mean of the three colour bytes and alpha is dropped: r 255, g 0, b 0
      // stores 85.
      out[0] = static_cast<uint8_t>((r + g + b) / 3);
      break;
    case PIX_A8:
      out[0] = a;
      break;
    case PIX_BGR888:
      out[0] = b, out[1] = g, out[2] = r;
      break;
    case PIX_RGB888:
      out[0] = r, out[1] = g, out[2] = b;
      break;
    case PIX_BGRA8888:
      out[0] = b, out[1] = g, out[2] = r, out[3] = a;
      break;
    case PIX_RGBA8888:
      out[0] = r, out[1] = g, out[2] = b, out[3] = a;
      break;
    // Any format outside the six leaves the output bytes untouched.
    default:
      break;
  }
}

// Callers in this file pass single bytes, so the four shifted fields never overlap.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

// This matches the 16-byte aligned nothrow new in Create. Only owned pixmaps fill buffer_, so
// static pixmaps and windows free nothing.
void TPixmap::FreeBuffer::operator()(uint8_t* p) const {
  ::operator delete(p, std::align_val_t{16}, std::nothrow);
}

std::shared_ptr<TPixmap> TPixmap::Create(int width, int height, int format, int align) {
  int bpp = BytesPerPixel(format);
  if (width < 0 || height < 0 || bpp == 0) return nullptr;
  if (align < 1) align = 1;
  // Each row is rounded up to a multiple of align: width 5 in PIX_RGB888 with align 4 is 15 bytes,
  // so pitch is 16, and height 3 needs capacity 48. The sums use 64 bits, so they cannot wrap
  // before the INT32_MAX check.
  int64_t pitch = (static_cast<int64_t>(width) * bpp + align - 1) / align * align;
  int64_t capacity = pitch * height;
  if (capacity > INT32_MAX) return nullptr;
  // Whole 16-byte units, never none. Aligned new rather than aligned_alloc,
  // which Windows' C run-time lacks.
  size_t bytes = (static_cast<size_t>(capacity) + 15) / 16 * 16;
  // A zero-width or zero-height pixmap still gets one 16-byte block.
  if (bytes == 0) bytes = 16;
  auto* mem = static_cast<uint8_t*>(::operator new(bytes, std::align_val_t{16}, std::nothrow));
  if (!mem) return nullptr;
  auto p = std::make_shared<TPixmap>();
  p->buffer_.reset(mem);
  p->pixels = mem;
  p->width = width;
  p->height = height;
  p->pitch = static_cast<int>(pitch);
  p->format = format;
  p->capacity = static_cast<int>(capacity);
  return p;
}

std::shared_ptr<TPixmap> TPixmap::CreateStatic(void* pixels, int width, int height, int pitch,
                                               int format) {
  auto p = std::make_shared<TPixmap>();
  p->pixels = static_cast<uint8_t*>(pixels);
  p->width = width;
  p->height = height;
  p->pitch = pitch;
  p->format = format;
  // Capacity -1 marks borrowed memory, and buffer_ stays empty.
  p->capacity = -1;
  return p;
}

std::shared_ptr<TPixmap> TPixmap::Window(int x, int y, int w, int h) const {
  // The window keeps the parent's pitch, so each of its rows steps over a full parent row. x and y
  // are not checked against the parent.
  auto win = CreateStatic(PixelPtr(x, y), w, h, pitch, format);
  win->_source = weak_from_this().lock();
  return win;
}

std::shared_ptr<TPixmap> TPixmap::Copy() const {
  auto out = Create(width, height, format, 4);
  if (!out) return nullptr;
  // Only width times bytes per pixel is copied per row, because the two pitches may differ. The
  // copy's padding bytes stay as allocated.
  size_t row = static_cast<size_t>(width) * BytesPerPixel(format);
  for (int y = 0; y < height; ++y) std::memcpy(out->PixelPtr(0, y), PixelPtr(0, y), row);
  return out;
}

void TPixmap::Paste(const TPixmap& source, int x, int y) {
  for (int r = 0; r < source.height; ++r) {
    // Rows go one at a time because the pitches differ: source row r converts into row y + r,
    // starting at column x.
    ConvertPixelRun(source.PixelPtr(0, r), source.format, PixelPtr(x, y + r), format, source.width);
  }
}

std::shared_ptr<TPixmap> TPixmap::Convert(int new_format) const {
  auto out = Create(width, height, new_format, 4);
  if (!out) return nullptr;
  // The fresh buffer has the same size and the new format, and Paste at the origin fills it.
  out->Paste(*this, 0, 0);
  return out;
}

uint32_t TPixmap::ReadPixel(int x, int y) const {
  const uint8_t* p = PixelPtr(x, y);
  switch (format) {
    case PIX_I8:
      return Argb(0xFF, p[0], p[0], p[0]);
    case PIX_A8:
      // Alpha-only reads as white carrying that alpha, and grey reads as opaque with three equal
      // channels.
      return Argb(p[0], 0xFF, 0xFF, 0xFF);
    case PIX_BGR888:
      return Argb(0xFF, p[2], p[1], p[0]);
    case PIX_RGB888:
      return Argb(0xFF, p[0], p[1], p[2]);
    case PIX_BGRA8888:
      return Argb(p[3], p[2], p[1], p[0]);
    case PIX_RGBA8888:
      return Argb(p[3], p[0], p[1], p[2]);
    default:
      return 0;
  }
}

void TPixmap::WritePixel(int x, int y, uint32_t argb) {
  EncodePixel(format, argb, PixelPtr(x, y));
}

void TPixmap::ClearPixels(uint32_t argb) {
  int bpp = BytesPerPixel(format);
  size_t row = static_cast<size_t>(width) * bpp;
  if (argb == 0) {
    // Zero encodes to all-zero bytes in every format, so memset is enough. When rows have no
    // padding, one call covers the whole buffer.
    if (static_cast<size_t>(pitch) == row) {
      std::memset(pixels, 0, row * height);
    } else {
      for (int y = 0; y < height; ++y) std::memset(PixelPtr(0, y), 0, row);
    }
    return;
  }
  // One pixel is encoded once and then copied along each row. Four bytes hold the widest format.
  uint8_t one[4] = {};
  EncodePixel(format, argb, one);
  for (int y = 0; y < height; ++y) {
    uint8_t* p = PixelPtr(0, y);
    for (int x = 0; x < width; ++x, p += bpp) std::memcpy(p, one, static_cast<size_t>(bpp));
  }
}
