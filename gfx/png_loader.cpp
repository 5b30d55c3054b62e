// PNG decoding through libpng.
//
// libpng reports errors by longjmp. The frames that call setjmp and every
// frame libpng can jump over hold plain data only, so no destructor is
// skipped; C++ objects live in the callers of those frames.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <vector>

#include "gfx/pixmap_loader.h"

namespace {

// Plain data shared with the libpng callbacks.
struct PngJob {
  TStream* stream;
  png_structp png;
  png_infop info;
  size_t raw_row_bytes;  // as stored in the file, before our transforms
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

// Deflate cannot expand data by more than about 1032 to 1, so a header
// that claims more rows than the rest of the file can hold is refused
// before anything is allocated for them.
constexpr uint64_t kMaxInflation = 1032;
constexpr uint64_t kSmallImageBytes = 64 * 1024;
// Only PLTE and tRNS are ever kept in memory, and both are tiny.
constexpr png_alloc_size_t kChunkLimit = 64 * 1024;

// Reads the header and sets up the transforms. False on any libpng error.
bool ReadHeader(PngJob* job) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_set_sig_bytes(job->png, 8);
  // Bound what a corrupt header can make us allocate.
  png_set_user_limits(job->png, 16384, 16384);
  png_set_chunk_malloc_max(job->png, kChunkLimit);
  // Text, colour profiles and the other ancillary chunks are not needed:
  // skip them (all but tRNS) without buffering their data.
  png_set_keep_unknown_chunks(job->png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(job->png, job->info);
  job->raw_row_bytes = png_get_rowbytes(job->png, job->info);
  png_set_strip_16(job->png);
  png_set_expand(job->png);
  png_set_interlace_handling(job->png);
  png_read_update_info(job->png, job->info);
  return true;
}

// Decodes every row into `rows` and reads on to the end of the file.
bool ReadImage(PngJob* job, png_bytepp rows) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_read_image(job->png, rows);
  png_read_end(job->png, nullptr);
  return true;
}

// Format of the decoded rows; 0 for what we do not take.
int FormatOf(int depth, int colour) {
  if (depth != 8) return 0;
  switch (colour) {
    case PNG_COLOR_TYPE_GRAY:
      return PIX_I8;
    case PNG_COLOR_TYPE_RGB:
      return PIX_RGB888;
    case PNG_COLOR_TYPE_RGB_ALPHA:
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return PIX_RGBA8888;
    default:
      return 0;
  }
}

std::shared_ptr<TPixmap> Decode(PngJob* job, TStream& stream) {
  if (!ReadHeader(job)) return nullptr;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int depth = 0;
  int colour = 0;
  png_get_IHDR(job->png, job->info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
  const int format = FormatOf(depth, colour);
  if (format == 0 || width == 0 || height == 0) return nullptr;

  const uint64_t left = static_cast<uint64_t>(std::max(0, stream.Size() - stream.Pos()));
  const uint64_t raw_bytes = uint64_t{height} * job->raw_row_bytes;
  if (raw_bytes > left * kMaxInflation + kSmallImageBytes) return nullptr;

  // Rows are decoded straight into the pixmap; grey with alpha arrives as
  // two bytes a pixel and is widened in place afterwards.
  auto pixmap = TPixmap::Create(static_cast<int>(width), static_cast<int>(height), format, 4);
  if (!pixmap || png_get_rowbytes(job->png, job->info) > static_cast<size_t>(pixmap->pitch))
    return nullptr;
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixmap->PixelPtr(0, static_cast<int>(y));
  if (!ReadImage(job, rows.data())) return nullptr;

  if (colour == PNG_COLOR_TYPE_GRAY_ALPHA) {
    for (png_bytep row : rows) {
      // Right to left, so no pair is overwritten before it is read.
      for (png_uint_32 x = width; x-- > 0;) {
        const png_byte grey = row[2 * x];
        const png_byte alpha = row[2 * x + 1];
        row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = grey;
        row[4 * x + 3] = alpha;
      }
    }
  }
  return pixmap;
}

}  // namespace

std::shared_ptr<TPixmap> TPixmapLoaderPNG::LoadPixmap(TStream& stream) {
  png_byte signature[8];
  if (!ReadExactly(stream, signature, sizeof signature)) return nullptr;
  if (png_sig_cmp(signature, 0, sizeof signature) != 0) return nullptr;

  PngJob job{&stream, nullptr, nullptr, 0};
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, ErrorCallback, WarningCallback);
  if (!job.png) return nullptr;
  job.info = png_create_info_struct(job.png);
  if (!job.info) {
    png_destroy_read_struct(&job.png, nullptr, nullptr);
    return nullptr;
  }
  png_set_read_fn(job.png, &job, ReadCallback);

  auto pixmap = Decode(&job, stream);
  png_destroy_read_struct(&job.png, &job.info, nullptr);
  return pixmap;
}
