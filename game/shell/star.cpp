/*
 * Builds and draws the fixed star field. create_all fills the global star_list, and each star's
 * update draws it through the stereo drawer with the scale and eye separation that kDepths gives
 * its size.
 */
#include "game/shell/star.h"

#include "game/shell/assets.h"
#include "game/stereo/korveldraw.h"
#include "gfx/draw2d.h"
#include "gfx/image.h"
#include "platform/random.h"

TList<star_tag> star_list;

namespace {

constexpr int kStarsPerSize = 25;

struct star_depth {
  int size;
  float scale;
  float sep;  // near stars stand out of the screen, far ones sink behind it
};

constexpr star_depth kDepths[] = {{6, 0.5f, 4.0f}, {4, 0.4f, -2.0f}, {2, 0.3f, -6.0f}};

}  // namespace

int star_tag::create_all() {
  for (const int size : {2, 4, 6}) {
    for (int i = 0; i < kStarsPerSize; ++i) {
      auto star = std::make_shared<star_tag>();
      star->x = static_cast<float>(RandomRange(638, 0));
      star->y = static_cast<float>(RandomRange(10, 420));
      star->size = size;
      star_list.AddLast(std::move(star));
    }
  }
  return 0;
}

int star_tag::update() {
  for (const star_depth& d : kDepths) {
    // Each size made by create_all matches one kDepths entry; any other size draws nothing.
    if (d.size != size) continue;
    stereo.sip(BLEND_LIGHT, 1.0f, 0.0f, d.scale, d.scale);
    // A count of 2 draws the eye pair twice, which brightens it under light blending.
    stereo.i3d(game_pictures.img_star, x, y, 0, d.sep, 0.0f, 2);
  }
  SetDrawScale(1, 1);
  return 0;
}
