#include "gfx/layer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "gfx/draw2d.h"
#include "gfx/graphics.h"
#include "gfx/image.h"

namespace {

// Three cover one glasses mode: the backdrop plain and dimmed, and the menu.
constexpr std::size_t kMaxLayers = 3;

struct Layer {
  uint64_t key = 0;
  int seq = 0;
  std::shared_ptr<TImageFrame> frame;
};

std::vector<Layer>& Layers() {
  static std::vector<Layer> layers;
  return layers;
}

bool layers_enabled = true;

bool ViewportCoversSurface() {
  int x = 0, y = 0, w = 0, h = 0;
  GetDrawViewport(x, y, w, h);
  return x <= 0 && y <= 0 && x + w >= GraphicsWidth() && y + h >= GraphicsHeight();
}

// Layers made under an earlier opening of the graphics are gone with it.
void DropStale() {
  std::erase_if(Layers(), [seq = GraphicsSeq()](const Layer& l) { return l.seq != seq; });
}

}  // namespace

bool CanCacheLayers() {
  const auto driver = CurrentDraw2DDriver();
  return layers_enabled && driver && driver->KeepsLayers() && ViewportCoversSurface();
}

void SetLayersEnabled(bool on) {
  layers_enabled = on;
}

bool DrawCachedLayer(uint64_t key) {
  const auto driver = CurrentDraw2DDriver();
  if (!CanCacheLayers()) return false;
  DropStale();
  std::vector<Layer>& layers = Layers();
  const auto found =
      std::find_if(layers.begin(), layers.end(), [key](const Layer& l) { return l.key == key; });
  if (found == layers.end()) return false;
  // The most recently used goes last, so the one to replace is the first.
  std::rotate(found, found + 1, layers.end());
  driver->DrawLayer(*layers.back().frame);
  // The copy runs without blending; the drawing state keeps its mode.
  driver->SetBlend(GetBlend());
  return true;
}

void CacheLayer(uint64_t key) {
  const auto driver = CurrentDraw2DDriver();
  if (!CanCacheLayers()) return;
  DropStale();
  auto frame = driver->GrabLayer(GraphicsWidth(), GraphicsHeight());
  if (!frame) return;
  std::vector<Layer>& layers = Layers();
  std::erase_if(layers, [key](const Layer& l) { return l.key == key; });
  if (layers.size() >= kMaxLayers) layers.erase(layers.begin());
  layers.push_back({key, GraphicsSeq(), std::move(frame)});
}

void DropCachedLayers() {
  Layers().clear();
}

int CachedLayerCount() {
  DropStale();
  return static_cast<int>(Layers().size());
}
