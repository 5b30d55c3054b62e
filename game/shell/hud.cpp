#include "game/shell/hud.h"

#include <string>

#include "game/shell/assets.h"
#include "game/shell/demo.h"
#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "platform/numeric.h"

namespace {

// The shadow sits two pixels right of the text.
void shadowed_text(const std::string& text, float x) {
  SetColor(100, 100, 200);
  DrawString(text, x + 2, 0);
  SetColor(230, 230, 250);
  DrawString(text, x, 0);
}

}  // namespace

void draw_hud() {
  SetBlend(BLEND_MASK);
  const World& world = demo_playing() ? demo_world() : game_world;

  shadowed_text("Score " + IntToString(world.player.score), 4);

  // The player's own best, which a demo never changes.
  const std::string best = "Best " + IntToString(game_world.player.best_sc);
  shadowed_text(best, static_cast<float>(320 - MeasureTextWidth(best) / 2));

  const std::string level = "Level " + IntToString(world.player.level);
  shadowed_text(level, static_cast<float>(637 - MeasureTextWidth(level)));

  SetColor(255, 255, 255);

  // The ship in play is not counted: only the reserve is shown.
  if ((GameState == kStatePlaying || demo_playing()) && world.player.lives > 1) {
    SetDrawScale(0.7f, 0.5f);
    for (int i = 1; i <= world.player.lives - 1; ++i) {
      const auto x = static_cast<float>(10 + 20 * (i - 1));
      SetColor(100, 100, 200);
      DrawImageFrame(game_pictures.img_ship, x, 472, 0);
      SetColor(255, 255, 255);
      DrawImageFrame(game_pictures.img_ship, x, 470, 0);
    }
    SetDrawScale(1, 1);
  }
}
