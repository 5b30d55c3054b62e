// Draws every picture of the game into assets/images and the contact sheet
// into assets/preview, or the program's icons (icon_<size>.png) into a
// directory, or packs icons into a Windows .ico; the build makes the icons,
// the pictures are committed.
//   qk_imagegen <images dir> <preview dir> <font.ttf>
//   qk_imagegen --icons <dir> <size>...
//   qk_imagegen --ico <file.ico> <icon.png>...
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/imagegen/ico_out.h"
#include "tools/imagegen/pictures.h"
#include "tools/imagegen/png_out.h"

namespace {

int DrawIcons(const std::string& dir, int count, char** sizes) {
  for (int i = 0; i < count; ++i) {
    const int size = std::atoi(sizes[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "icon size %s is not between 16 and 1024\n", sizes[i]);
      return 2;
    }
    const art::Picture icon = art::DrawIcon(size);
    if (!art::WritePng(dir + "/" + icon.name, icon)) {
      std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), icon.name.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--icons") return DrawIcons(argv[2], argc - 3, argv + 3);
  if (argc >= 4 && std::string(argv[1]) == "--ico") {
    std::string error;
    if (art::WriteIco(argv[2], std::vector<std::string>(argv + 3, argv + argc), error)) return 0;
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: %s <images dir> <preview dir> <font.ttf>\n"
                 "       %s --icons <dir> <size>...\n"
                 "       %s --ico <file.ico> <icon.png>...\n",
                 argv[0], argv[0], argv[0]);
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
