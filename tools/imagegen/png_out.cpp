/*
 * Writes a Picture as an 8-bit, non-interlaced PNG through libpng, at the highest compression
 * level. The colour type is RGBA when channels is 4 and RGB otherwise. The function returns false
 * if the file cannot be opened or libpng fails.
 */
#include "tools/imagegen/png_out.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace art {

bool WritePng(const std::string& path, const Picture& pic) {
  // The unique_ptr closes the file on every return path, including the error jump.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng longjmps back here on any write error, and both structs are freed before returning
  // false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(pic.width), static_cast<png_uint_32>(pic.height),
               8, pic.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < pic.height; ++y) {
    // Each row starts at y * width * channels, so rgb must hold height rows packed with no
    // padding.
    png_write_row(png, const_cast<png_bytep>(
                           &pic.rgb[static_cast<std::size_t>(y) * pic.width * pic.channels]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace art
