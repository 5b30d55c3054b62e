#pragma once
// Loading pixmaps from streams through a chain of loaders.

#include <memory>
#include <string>

#include "gfx/pixmap.h"
#include "platform/stream.h"

class TPixmapLoader {
 public:
  virtual ~TPixmapLoader() = default;
  // Null when the data is not this loader's format or cannot be decoded.
  // Stream exceptions may escape; ReadPixmap counts them as a refusal.
  virtual std::shared_ptr<TPixmap> LoadPixmap(TStream& stream) = 0;

  std::shared_ptr<TPixmapLoader> _succ;
};

// PNG through libpng: 16-bit samples stripped to 8, palettes, low-depth grey
// and tRNS expanded. Grey -> PIX_I8, RGB -> PIX_RGB888, RGBA and grey+alpha
// -> PIX_RGBA8888.
class TPixmapLoaderPNG : public TPixmapLoader {
 public:
  std::shared_ptr<TPixmap> LoadPixmap(TStream& stream) override;
};

// Links `loader` at the head of the chain (tried first).
void RegisterPixmapLoader(std::shared_ptr<TPixmapLoader> loader);
// Head of the chain; the PNG loader is always in it.
std::shared_ptr<TPixmapLoader> PixmapLoaders();

// Opens `url` for reading ("incbin::name" for embedded resources) and asks
// each loader in turn. Null on any failure; never throws.
std::shared_ptr<TPixmap> ReadPixmap(const std::string& url);
std::shared_ptr<TPixmap> ReadPixmap(std::shared_ptr<TStream> stream);
