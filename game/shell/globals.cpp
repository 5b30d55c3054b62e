#include "game/shell/globals.h"

#include "game/version.h"

int GameState = kStateMenu;
int exit_flag = 0;
int game_paused = 0;
int glasses_mode = 0;

float music_volume = 1.0f;
float sound_volume = 1.0f;
int music_level = 10;
int sound_level = 10;

const std::array<std::string, 11> volume_labels = {"Off", "10%", "20%", "30%", "40%", "50%",
                                                   "60%", "70%", "80%", "90%", "Max"};
const std::array<std::string, 5> menu_labels = {
    "Start Game", "3D Graphics: ", "Sound Volume: ", "Music Volume: ", "Exit Game"};
const std::array<std::string, 5> glasses_labels = {"Off", "M\\G", "R\\G", "R\\C", "R\\B"};
const std::string version_caption = "v" QK_VERSION " - Quasarok 3D for " QK_SYSTEM_NAME;

void reset_globals() {
  GameState = kStateMenu;
  exit_flag = 0;
  game_paused = 0;
  glasses_mode = 0;
  music_volume = sound_volume = 1.0f;
  music_level = sound_level = 10;
}
