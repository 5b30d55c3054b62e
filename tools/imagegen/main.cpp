// Draws every picture of the game into assets/images and the contact sheet
// into assets/preview.  Usage: qk_imagegen <images dir> <preview dir> <font.ttf>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/imagegen/pictures.h"
#include "tools/imagegen/png_out.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <images dir> <preview dir> <font.ttf>\n", argv[0]);
    return 2;
  }
  const std::string images = argv[1], preview = argv[2];
  art::Typeface face(argv[3]);
  if (!face.ok()) {
    std::fprintf(stderr, "cannot open font %s\n", argv[3]);
    return 1;
  }
  std::vector<art::Picture> all = {
      art::DrawLogo(face), art::DrawTitle(face), art::DrawBackground(), art::DrawPlanet(),
      art::DrawMoon(),     art::DrawAsteroid(),  art::DrawShip(),       art::DrawFire(),
      art::DrawUfo(),      art::DrawFrag(),      art::DrawStar(),       art::DrawPointer(),
  };
  for (const art::Picture& p : all) {
    if (!art::WritePng(images + "/" + p.name, p)) {
      std::fprintf(stderr, "cannot write %s/%s\n", images.c_str(), p.name.c_str());
      return 1;
    }
    std::printf("%-15s %dx%d\n", p.name.c_str(), p.width, p.height);
  }
  const art::Picture sheet = art::DrawContactSheet(all, face);
  if (!art::WritePng(preview + "/" + sheet.name, sheet)) {
    std::fprintf(stderr, "cannot write %s/%s\n", preview.c_str(), sheet.name.c_str());
    return 1;
  }
  return 0;
}
