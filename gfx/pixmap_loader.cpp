// The pixmap loader chain and ReadPixmap.
#include "gfx/pixmap_loader.h"

#include <utility>

namespace {

std::shared_ptr<TPixmapLoader>& LoaderHead() {
  // The chain starts with the PNG loader alone. Registered loaders are linked in front of it, so
  // it stays last.
  static std::shared_ptr<TPixmapLoader> head = std::make_shared<TPixmapLoaderPNG>();
  return head;
}

std::shared_ptr<TPixmap> LoadFrom(const std::shared_ptr<TStream>& stream) {
  if (!stream) return nullptr;
  // Every loader is tried from this position. -1 means the position is unknown, and then no loader
  // is tried.
  const int start = stream->Pos();
  std::shared_ptr<TPixmap> pixmap;
  if (start != -1) {
    for (auto loader = LoaderHead(); loader && !pixmap; loader = loader->_succ) {
      try {
        stream->Seek(start);
        pixmap = loader->LoadPixmap(*stream);
      } catch (const TStreamException&) {
        pixmap = nullptr;  // a stream failure is a refusal
      }
    }
  }
  // The stream is closed whether or not any loader succeeded.
  stream->Close();
  return pixmap;
}

}  // namespace

void RegisterPixmapLoader(std::shared_ptr<TPixmapLoader> loader) {
  if (!loader) return;
  // The new loader points at the old head before it takes that place.
  loader->_succ = LoaderHead();
  LoaderHead() = std::move(loader);
}

std::shared_ptr<TPixmapLoader> PixmapLoaders() {
  return LoaderHead();
}

std::shared_ptr<TPixmap> ReadPixmap(const std::string& url) {
  return LoadFrom(ReadStream(url));
}

std::shared_ptr<TPixmap> ReadPixmap(std::shared_ptr<TStream> stream) {
  return LoadFrom(ReadStream(std::move(stream)));
}
