// Font files through FreeType as the game opens its own: from memory at
// 28 px, smooth or not, every printable character rendered.
#include <cstddef>
#include <cstdint>

#include "gfx/font.h"
#include "gfx/pixmap.h"
#include "platform/memory_stream.h"

namespace {

const uint8_t* input = nullptr;
int input_size = 0;

// "fuzz::" names the current input.
class InputStreams : public TStreamFactory {
 public:
  std::shared_ptr<TStream> CreateStream(const std::string&, const std::string& protocol,
                                        const std::string&, int readable, int) override {
    if (protocol != "fuzz" || !readable) return nullptr;
    return TRamStream::Create(input, input_size, 1, 0);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    RegisterStreamFactory(std::make_shared<InputStreams>());
    return true;
  }();
  (void)registered;
  if (size < 1 || size > (1 << 20)) return 0;
  // The first byte picks the style and size; the rest is the font.
  const int style = data[0] & 1 ? FONT_SMOOTH : 0;
  const int px = 8 + (data[0] >> 1) % 48;
  input = data + 1;
  input_size = static_cast<int>(size - 1);

  auto font = TFreeTypeFont::Load("fuzz::font", px, style);
  if (!font) return 0;
  volatile int sum = 0;
  for (int code = 32; code < 127; ++code) {
    auto glyph = font->LoadGlyph(font->CharToGlyph(code));
    if (!glyph) continue;
    auto pixels = glyph->Pixels();
    if (!pixels) continue;
    for (int y = 0; y < pixels->height; ++y)
      for (int x = 0; x < pixels->width; ++x) sum = sum + pixels->ReadPixel(x, y);
  }
  return 0;
}
