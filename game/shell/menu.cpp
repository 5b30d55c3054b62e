/*
 * Draws the main menu each frame and acts on it: menu_frame lets the attract cycle go first, moves
 * the pointer by joystick, draws the backdrop, title, caption, rows and pointer, then turns a
 * click or pad button 0 into the action of the row under the pointer. The row texts follow shared
 * globals (game_paused, glasses_mode, sound_level, music_level), so the same menu serves as the
 * pause menu. kFirstRowY and kRowPitch place the rows for both drawing and menu_selection, which
 * keeps the two in step.
 */
#include "game/shell/menu.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/shell/assets.h"
#include "game/shell/attract_mode.h"
#include "game/shell/audio_cues.h"
#include "game/shell/backdrop.h"
#include "game/shell/controls_card.h"
#include "game/shell/demo.h"
#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "game/shell/player_input.h"
#include "game/shell/saved_files.h"
#include "game/stereo/korveldraw.h"
#include "game/version.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "platform/input.h"

namespace {

constexpr std::array<const char*, 11> volume_labels = {"Off", "10%", "20%", "30%", "40%", "50%",
                                                       "60%", "70%", "80%", "90%", "Max"};
constexpr std::array<const char*, 5> menu_labels = {
    "Start Game", "3D Graphics: ", "Sound Volume: ", "Music Volume: ", "Exit Game"};
constexpr std::array<const char*, 5> glasses_labels = {"Off", "M\\G", "R\\G", "R\\C", "R\\B"};
constexpr const char* version_caption = "v" QK_VERSION " - Quasarok 3D for " QK_SYSTEM_NAME;

constexpr int kFirstRowY = 210;
constexpr int kRowPitch = 40;

// glasses_mode and the two levels index the label arrays directly; click keeps them within 0-4 and
// 0-10.
std::string row_text(int row) {
  switch (row) {
    case 0:
      return game_paused ? "Resume Current Game" : menu_labels[0];
    case 1:
      return std::string(menu_labels[1]) + glasses_labels[glasses_mode];
    case 2:
      return std::string(menu_labels[2]) + volume_labels[sound_level];
    case 3:
      return std::string(menu_labels[3]) + volume_labels[music_level];
    default:
      return game_paused ? "Quit Current Game" : menu_labels[4];
  }
}

// Text drawn with a shadow `shadow_dx` pixels to the right, centred on
// `centre_x` at the given scale.
void draw_centred(const std::string& text, float scale, float centre_x, float shadow_dx, float y) {
  // The measured width is multiplied by `scale` here, so it must equal the horizontal draw scale
  // the caller set, or the text lands off centre.
  const float half = MeasureTextWidth(text) * scale / 2;
  DrawString(text, centre_x + shadow_dx - half, y);
}

void draw_title_text() {
  const std::string title = glasses_mode != 0 ? "Quasarok 3d" : "Quasarok";
  const float y = glasses_mode != 0 ? 80 : 65;
  SetBlend(BLEND_MASK);
  SetDrawScale(2.6f, 3);
  SetColor(60, 60, 200);
  draw_centred(title, 2.6f, 325, 3, y);
  SetColor(250, 250, 60);
  draw_centred(title, 2.6f, 325, 0, y);
}

void draw_version() {
  SetDrawScale(1.2f, 1.2f);
  SetColor(10, 10, 10);
  draw_centred(version_caption, 1.2f, 320, 2, 440);
  SetColor(255, 255, 255);
  draw_centred(version_caption, 1.2f, 320, 0, 440);
}

// The row under the pointer is drawn larger and brighter.
float row_scale(bool lit) {
  return lit ? 1.4f : 1.2f;
}
void set_row_colour(bool lit) {
  if (lit) {
    SetColor(250, 250, 60);
  } else {
    SetColor(180, 180, 60);
  }
}

void draw_rows(int sel) {
  for (int row = 0; row < 5; ++row) {
    const bool lit = row == sel;
    const float s = row_scale(lit);
    // A lit row is lifted 3 pixels: row 2 lit sits at 210 + 2*40 - 3 = 287.
    const float y = static_cast<float>(kFirstRowY + kRowPitch * row + (lit ? -3 : 0));
    const std::string text = row_text(row);
    SetDrawScale(s, s);
    SetColor(60, 60, 100);
    draw_centred(text, s, 325, 2, y);
    set_row_colour(lit);
    draw_centred(text, s, 325, 0, y);
  }
}

}  // namespace

void draw_menu_picture(int sel) {
  draw_backdrop(0);
  draw_title_text();
  draw_version();
  draw_rows(sel);
}

namespace {

void draw_pointer() {
  SetDrawScale(1, 1);
  SetColor(220, 220, 220);
  stereo.sip(BLEND_LIGHT, 1, 0, 1, 1);
  for (int i = 0; i < 2; ++i) {
    stereo.i3d(game_pictures.img_pointer, static_cast<float>(frame_input().pointer_x()),
               static_cast<float>(frame_input().pointer_y()), 0, 2, 0, 2);
  }
}

void resume_game() {
  game_paused = 0;
  GameState = kStatePlaying;
  game_sounds.music_channel->Stop();
  play_music(2);
}

void click(int sel) {
  switch (sel) {
    case 0:
      if (game_paused) {
        resume_game();
        if (game_world.ufo_active) start_ufo_loop();
      } else {
        note_game_start();
        new_game(game_world);
        GameState = kStatePlaying;
        game_sounds.music_channel->Stop();
        play_music(2);
        play_sfx(game_sounds.snd_stage);
      }
      break;
    case 1:
      // Cycles Off and the four glasses modes, 0 to 4, then back to 0.
      if (++glasses_mode > 4) glasses_mode = 0;
      glasses_file(0);
      break;
    case 2:
      // The level and the volume step together; the 11th step wraps both to 0, so level 10 shows
      // Max with a volume of about 1.0.
      sound_level += 1;
      sound_volume += 0.1f;
      if (sound_level > 10) {
        sound_level = 0;
        sound_volume = 0.0f;
      }
      play_sfx(game_sounds.snd_shoot);
      break;
    case 3:
      music_level += 1;
      music_volume += 0.1f;
      if (music_level > 10) {
        music_level = 0;
        music_volume = 0.0f;
      }
      // The new music volume is applied to the playing channel at once.
      game_sounds.music_channel->SetVolume(music_volume);
      break;
    case 4:
      if (game_paused) {
        game_paused = 0;
        FrameInput& in = frame_input();
        // Quitting the paused game puts the pointer at y 220, which is row 0 ((220-210)/40 = 0),
        // and drops the input so the click does not act again.
        in.move_pointer(310, 220);
        in.clear_keys();
        in.clear_mouse();
      } else {
        exit_flag = 1;
      }
      break;
    default:
      break;
  }
}

}  // namespace

void joystick_pointer() {
  FrameInput& in = frame_input();
  int x = in.pointer_x();
  int y = in.pointer_y();
  // Only a full end stop moves the pointer; x and y are updated in place, so a diagonal applies
  // both moves.
  if (in.pad_axis(0) == -1.0f) in.move_pointer(x -= 6, y);
  if (in.pad_axis(0) == 1.0f) in.move_pointer(x += 6, y);
  if (in.pad_axis(1) == -1.0f) in.move_pointer(x, y -= 6);
  if (in.pad_axis(1) == 1.0f) in.move_pointer(x, y += 6);
}

int menu_selection() {
  // Integer division: a pointer at y 289 gives (289-210)/40 = 1.
  return (frame_input().pointer_y() - kFirstRowY) / kRowPitch;
}

void menu_frame() {
  const AttractStep attract = attract_frame();
  // While the attract cycle shows something, the menu is neither drawn nor acted on.
  if (attract == AttractStep::kShowing) return;
  if (attract == AttractStep::kOff) joystick_pointer();
  const int sel = menu_selection();
  draw_menu_picture(sel);
  draw_pointer();
  // On the frame the attract cycle ends, or while the controls card takes the frame, the menu is
  // drawn but ignores input.
  if (attract == AttractStep::kEnded || controls_card_frame()) return;

  FrameInput& in = frame_input();
  if (in.take_mouse_presses(MOUSE_LEFT) || in.take_pad_presses(0)) {
    click(sel);
    // Clearing after the click keeps the same press from acting on the next screen.
    in.clear_mouse();
    in.clear_keys();
  }
  if (game_paused && (in.take_key_presses(KEY_SPACE) || in.take_pad_presses(2))) {
    resume_game();
    in.clear_keys();
    in.clear_mouse();
    if (game_world.ufo_active) start_ufo_loop();
  }
  // Escape ends the program from this menu, whether or not a game is paused.
  if (in.take_key_presses(KEY_ESCAPE)) exit_flag = 1;
}
