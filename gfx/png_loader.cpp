// PNG decoding through libpng.
//
// libpng reports errors by longjmp. The frame that calls setjmp and every
// frame libpng can jump over hold plain data only, so no destructor is
// skipped; C++ objects are made after the jump buffer is gone.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "gfx/pixmap_loader.h"

namespace {

// Plain data shared with the libpng callbacks.
struct PngJob {
  TStream* stream;
  png_structp png;
  png_infop info;
};

// Exactly `count` bytes or false; never throws.
bool ReadExactly(TStream& stream, uint8_t* out, size_t count) noexcept {
  try {
    while (count > 0) {
      int want = count > 1 << 30 ? 1 << 30 : static_cast<int>(count);
      int n = stream.Read(out, want);
      if (n <= 0) return false;
      out += n;
      count -= static_cast<size_t>(n);
    }
    return true;
  } catch (...) {
    return false;
  }
}

void ReadCallback(png_structp png, png_bytep out, png_size_t count) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  if (!ReadExactly(*job->stream, out, count)) png_error(png, "truncated data");
}

[[noreturn]] void ErrorCallback(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void WarningCallback(png_structp, png_const_charp) {}

// Decodes the whole image into libpng's own rows. False on any libpng error.
bool DecodeRows(PngJob* job) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_set_sig_bytes(job->png, 8);
  // Bound what a corrupt header can make us allocate.
  png_set_user_limits(job->png, 16384, 16384);
  png_read_png(job->png, job->info, PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_EXPAND, nullptr);
  return true;
}

std::shared_ptr<TPixmap> MakePixmap(png_structp png, png_infop info) {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int depth = 0;
  int colour = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
  if (depth != 8) return nullptr;
  png_bytepp rows = png_get_rows(png, info);
  if (!rows) return nullptr;

  int format = 0;
  switch (colour) {
    case PNG_COLOR_TYPE_GRAY:
      format = PIX_I8;
      break;
    case PNG_COLOR_TYPE_RGB:
      format = PIX_RGB888;
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      format = PIX_RGBA8888;
      break;
    default:
      return nullptr;
  }
  auto pixmap = TPixmap::Create(static_cast<int>(width), static_cast<int>(height), format, 4);
  if (!pixmap) return nullptr;
  for (png_uint_32 y = 0; y < height; ++y) {
    const png_byte* s = rows[y];
    uint8_t* d = pixmap->PixelPtr(0, static_cast<int>(y));
    if (colour == PNG_COLOR_TYPE_GRAY_ALPHA) {
      for (png_uint_32 x = 0; x < width; ++x, s += 2, d += 4) {
        d[0] = d[1] = d[2] = s[0];
        d[3] = s[1];
      }
    } else {
      std::memcpy(d, s, static_cast<size_t>(width) * BytesPerPixel(format));
    }
  }
  return pixmap;
}

}  // namespace

std::shared_ptr<TPixmap> TPixmapLoaderPNG::LoadPixmap(TStream& stream) {
  png_byte signature[8];
  if (!ReadExactly(stream, signature, sizeof signature)) return nullptr;
  if (png_sig_cmp(signature, 0, sizeof signature) != 0) return nullptr;

  PngJob job{&stream, nullptr, nullptr};
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, ErrorCallback, WarningCallback);
  if (!job.png) return nullptr;
  job.info = png_create_info_struct(job.png);
  if (!job.info) {
    png_destroy_read_struct(&job.png, nullptr, nullptr);
    return nullptr;
  }
  png_set_read_fn(job.png, &job, ReadCallback);

  std::shared_ptr<TPixmap> pixmap;
  if (DecodeRows(&job)) pixmap = MakePixmap(job.png, job.info);
  png_destroy_read_struct(&job.png, &job.info, nullptr);
  return pixmap;
}
