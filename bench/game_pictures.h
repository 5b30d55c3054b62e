#pragma once
// The game's pictures and star field as the game sets them up, from the
// embedded assets, for benchmarks that draw whole frames.

#include "assets/embedded_assets.h"
#include "game/shell/assets.h"
#include "game/shell/star.h"
#include "game/stereo/korveldraw.h"
#include "gfx/image.h"
#include "platform/embedded_resources.h"
#include "platform/random.h"

// Call with the graphics open; false when the pictures are not linked in.
inline bool LoadGamePictures() {
  for (const EmbeddedAsset& asset : EmbeddedAssets())
    RegisterEmbeddedResource(asset.name, asset.data, static_cast<int>(asset.size()));
  SetDefaultImageFlags(11);
  load_images();
  SeedRandom(1);
  star_tag::create_all();
  return game_pictures.img_background != nullptr;
}
