/*
 * Reads each PNG whole, checks its signature and IHDR, and keeps it only if it is at most 256
 * pixels on each side. The output is a 6-byte header, then one 16-byte directory entry per image,
 * then the PNG bytes in the same order. Each entry's offset is a running total starting just after
 * the directory.
 */
#include "tools/imagegen/ico_out.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace art {

namespace {

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  // Reads most significant byte first; 00 00 01 00 gives 256.
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

void Little(std::string& out, uint32_t v, int bytes) {
  // Writes the least significant byte first.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xff);
}

}  // namespace

bool WriteIco(const std::string& path, const std::vector<std::string>& pngs, std::string& error) {
  static const std::string kSignature = "\x89PNG\r\n\x1a\n";
  std::vector<std::string> images;
  for (const std::string& png : pngs) {
    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The IHDR chunk comes first: its width and height follow its length and name.
    if (!in || bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
      error = png + " is not a PNG file";
      return false;
    }
    // The IHDR width sits at byte 16 and the height at byte 20.
    if (BigEndian32(bytes, 16) > 256 || BigEndian32(bytes, 20) > 256) {
      error = png + " is larger than 256 pixels, the most an icon holds";
      return false;
    }
    images.push_back(std::move(bytes));
  }

  std::string out;
  Little(out, 0, 2);  // reserved
  Little(out, 1, 2);  // an icon, not a cursor
  Little(out, static_cast<uint32_t>(images.size()), 2);
  // The first image begins after the header and directory; two images give 6 + 32 = 38.
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const std::string& png : images) {
    // 256 is written as 0: the field is one byte.
    out += static_cast<char>(BigEndian32(png, 16) & 0xff);
    out += static_cast<char>(BigEndian32(png, 20) & 0xff);
    Little(out, 0, 2);   // no palette, reserved
    Little(out, 1, 2);   // planes
    Little(out, 32, 2);  // bits per pixel
    Little(out, static_cast<uint32_t>(png.size()), 4);
    Little(out, offset, 4);
    offset += static_cast<uint32_t>(png.size());
  }
  for (const std::string& png : images) out += png;

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // The stream keeps any failure from opening or writing, so this one check covers all of them.
  if (!file.flush()) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace art
