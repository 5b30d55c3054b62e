#pragma once
// Shared set-up for the play-field tests: an open (headless) graphics, small
// test pictures in the image globals and the field's shapes, sounds and
// channels that count their use, a seeded generator and input injected as
// window events. Events the rules emit are heard (through the shell, as in
// the game) when a test counts sounds.

#include <gtest/gtest.h>

#include <memory>

#include "game/playfield/world.h"
#include "game/shell/audio_cues.h"
#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "game/shell/player_input.h"
#include "platform/audio.h"

class CountingChannel : public TChannel {
 public:
  void Stop() override { ++stops; }
  int stops = 0;
};

class CountingSound : public TSound {
 public:
  std::shared_ptr<TChannel> Cue(std::shared_ptr<TChannel> channel) override {
    ++cues;
    return channel ? channel : std::make_shared<CountingChannel>();
  }
  int cues = 0;
};

class PlayfieldTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // How often play_sfx started this sound, once the events so far are heard.
  int cues(const std::shared_ptr<TSound>& sound);
  // How often this channel was stopped (the saucer loop gets a new channel
  // each time it starts), once the events so far are heard.
  int stops(const std::shared_ptr<TChannel>& channel);
  // Hands the events so far to the shell, as a frame's end does.
  void hear_events();

  // Keys as the window would report them.
  static void press(int key);
  static void release(int key);
  static void tap(int key);

  // One frame of the ship alone, as the playing frame runs it.
  void ship_frame();

  std::shared_ptr<astro_tag> add_astro(float x, float y, float scale, float angle = 0.0f,
                                       float speed = 0.0f);
  std::shared_ptr<shot_tag> add_shot(float x, float y, float angle = 0.0f);

  // Runs the asteroid pass as the playing frame does.
  void astro_pass();
  void particle_pass();

  World& world = game_world;
  Events events;
  PlayerControls controls{frame_input()};
};
