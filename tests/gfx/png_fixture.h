/*
 * Builds PNG files in memory from a PngSpec for the decoder tests. MakePng copies the rows so
 * libpng gets writable row pointers, then calls Encode. Encode sets up libpng's writer with a
 * callback that appends each output block to a vector. It then sets the header, an optional
 * palette and optional transparency, and writes the rows as given. A libpng error jumps back to
 * the setjmp, frees the writer and yields an empty vector.
 */
#pragma once
// PNG files made in memory with libpng's writer, for the decoder tests.

#include <png.h>

#include <cstdint>
#include <vector>

// Defaults describe a 1 x 1 8-bit RGB image; rows must already be packed for the chosen depth.
struct PngSpec {
  int width = 1;
  int height = 1;
  int bit_depth = 8;
  int colour_type = PNG_COLOR_TYPE_RGB;
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<uint8_t> trns;  // palette alphas, or a grey / RGB key (16-bit big-endian values)
  std::vector<std::vector<uint8_t>> rows;  // packed as stored in the file
};

namespace png_fixture {

// Write callback: the I/O pointer is the output vector given to png_set_write_fn.
inline void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Output goes straight into the vector, so there is nothing to flush.
inline void NoFlush(png_structp) {}

// Plain data only below the setjmp.
inline bool Encode(const PngSpec* spec, png_bytepp rows, std::vector<uint8_t>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng long-jumps here on any error after this point.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, Append, NoFlush);
  png_set_IHDR(png, info, spec->width, spec->height, spec->bit_depth, spec->colour_type,
               spec->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!spec->palette.empty()) {
    png_set_PLTE(png, info, spec->palette.data(), static_cast<int>(spec->palette.size()));
  }
  if (!spec->trns.empty()) {
    if (spec->colour_type == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, spec->trns.data(), static_cast<int>(spec->trns.size()), nullptr);
    } else {
      png_color_16 key{};
      // For a non-palette image the first two trns bytes form one big-endian 16-bit grey value.
      key.gray = static_cast<png_uint_16>(spec->trns[0] << 8 | spec->trns[1]);
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  png_set_rows(png, info, rows);
  // The identity transform writes the rows exactly as packed in the spec.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace png_fixture

inline std::vector<uint8_t> MakePng(const PngSpec& spec) {
  std::vector<png_bytep> rows;
  // The copy gives non-const row data for the png_bytep pointers libpng expects.
  std::vector<std::vector<uint8_t>> copy = spec.rows;
  for (auto& r : copy) rows.push_back(r.data());
  std::vector<uint8_t> out;
  // An empty result marks failure, which callers check before decoding.
  if (!png_fixture::Encode(&spec, rows.data(), &out)) out.clear();
  return out;
}
