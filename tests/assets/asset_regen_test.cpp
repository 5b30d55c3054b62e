// The committed pictures are exactly what their generator draws today: an edit
// to the drawing code without a redraw, or a generator that is not
// deterministic, shows up here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty.
std::vector<char> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(AssetRegen, GeneratorRedrawsTheCommittedPicturesByteForByte) {
  const fs::path tool = fs::path(QK_BINARY_DIR) / "tools/imagegen/qk_imagegen";
  // A build without the generator skips this test rather than failing it.
  if (!fs::exists(tool)) GTEST_SKIP() << "qk_imagegen not built";
  std::string font;
  // The generator is given the first of these fonts that exists.
  for (const char* candidate : {"/usr/share/fonts/truetype/play/Play-Bold.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})
    if (fs::exists(candidate)) {
      font = candidate;
      break;
    }
  ASSERT_FALSE(font.empty()) << "no font package installed";

  const fs::path out = fs::path(QK_BINARY_DIR) / "assets_regen_test";
  // Cleared first, so no picture from an earlier run can pass for a fresh one.
  fs::remove_all(out);
  fs::create_directories(out);
  // The output directory fills both of the first two arguments; stdout is discarded through
  // /dev/null.
  const std::string cmd =
      tool.string() + " " + out.string() + " " + out.string() + " " + font + " >/dev/null";
  // Nonzero means the shell or the generator failed.
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  const fs::path committed = fs::path(QK_SOURCE_DIR) / "assets/images";
  int compared = 0;
  // Walks the committed side: a committed picture the generator no longer makes fails, while an
  // extra fresh file goes unnoticed.
  for (const auto& entry : fs::directory_iterator(committed)) {
    SCOPED_TRACE(entry.path().filename().string());
    const fs::path fresh = out / entry.path().filename();
    ASSERT_TRUE(fs::exists(fresh)) << "committed picture the generator no longer makes";
    EXPECT_TRUE(Bytes(fresh) == Bytes(entry.path())) << "differs from a fresh drawing";
    ++compared;
  }
  // Twelve, the number of pictures the image test lists, so a committed file added or lost changes
  // the count.
  EXPECT_EQ(compared, 12);
  fs::remove_all(out);
}

}  // namespace
