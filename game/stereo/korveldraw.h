#pragma once
// Draws pictures and text that stand in front of or behind the screen plane:
// once per eye, tinted in that eye's colour, shifted sideways by the eye
// separation and added together, so coloured glasses split them apart. With
// the glasses off (glasses_mode 0) everything is drawn once, in the caller's
// colour and blend.

#include <array>
#include <memory>
#include <string_view>

class TImage;

struct korveldraw_tag {
  int leye_r = 0, leye_g = 0, leye_b = 0;  // first eye, drawn at x - sep
  int reye_r = 0, reye_g = 0, reye_b = 0;  // second eye, drawn at x + sep
  float txt_xs = 0.0f;                     // scales of the last sip(), for centring t3d text
  float txt_ys = 0.0f;

  // Eye colours.
  int slc(int lr, int lg, int lb, int rr, int rg, int rb);
  // Blend, alpha and transform for what follows; remembers the scale.
  int sip(int blend, float alpha, float rotation, float xscale, float yscale);
  // The eye pair is drawn `count` times. A non-zero twist turns the first eye
  // by +twist and the second by -twist, then leaves the rotation at the
  // integer part of what it was.
  int i3d(const std::shared_ptr<TImage>& image, float x, float y, int frame, float sep, float twist,
          int count);
  // With `centre` non-zero, (x, y) is the middle of the text (sized by the
  // scales of the last sip()).
  int t3d(std::string_view text, float x, float y, float sep, int centre);
};

extern korveldraw_tag stereo;

struct glasses_colours {
  int leye_r, leye_g, leye_b;
  int reye_r, reye_g, reye_b;
};

// Eye colours per glasses_mode; mode 0 (glasses off) has none.
inline constexpr std::array<glasses_colours, 5> glasses_table = {{
    {0, 0, 0, 0, 0, 0},
    {140, 4, 40, 4, 100, 20},
    {4, 100, 20, 140, 4, 10},
    {4, 80, 60, 140, 4, 10},
    {4, 20, 140, 140, 4, 20},
}};

// Sets the eye colours of `mode` into `drawer`; mode 0 and modes outside
// 1-4 leave them as they are. Returns whether colours were set.
bool apply_glasses(korveldraw_tag& drawer, int mode);
