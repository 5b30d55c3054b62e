#pragma once
// The game's own pictures, loaded as the game loads them (black is the mask
// colour, default image flags 11), straight from assets/images/.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "gfx/image.h"
#include "gfx/pixmap.h"
#include "gfx/pixmap_loader.h"

inline std::shared_ptr<TImage> LoadArt(const char* name, bool centred) {
  const std::string path = std::string(QK_SOURCE_DIR) + "/assets/images/" + name;
  auto pixmap = ReadPixmap(path);
  if (!pixmap) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::exit(1);
  }
  auto image = TImage::Create(pixmap->width, pixmap->height, 1, 11, 0, 0, 0);
  image->SetPixmap(0, ApplyMaskColour(*pixmap, 0, 0, 0));
  if (centred) CentreImageHandle(image);
  return image;
}
