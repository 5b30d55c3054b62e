// PNG bytes through the pixmap loader chain, as the game reads its art.
#include <cstddef>
#include <cstdint>

#include "gfx/pixmap_loader.h"
#include "platform/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  auto pixmap = ReadPixmap(TRamStream::Create(data, static_cast<int>(size), 1, 0));
  if (pixmap) {
    // Every pixel must be readable where the pixmap says it is.
    volatile int sum = 0;
    for (int y = 0; y < pixmap->height; ++y)
      for (int x = 0; x < pixmap->width; ++x) sum = sum + pixmap->ReadPixel(x, y);
  }
  return 0;
}
