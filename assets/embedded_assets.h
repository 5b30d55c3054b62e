#pragma once
// The pictures and the font linked into the program (see assets/CMakeLists.txt).

#include <cstddef>
#include <span>

struct EmbeddedAsset {
  const char* name;  // file name, e.g. "ship.png"
  const unsigned char* data;
  const unsigned char* end;

  std::size_t size() const { return static_cast<std::size_t>(end - data); }
};

std::span<const EmbeddedAsset> EmbeddedAssets();
