#pragma once
// A glyph-atlas page as one OpenGL texture (2D, or 3D for a layered page),
// made and filled in the drawing context; the names are shared, so it is
// deleted like any other texture.

#include <cstdint>
#include <memory>

#include "gfx/gl/gl_frame.h"
#include "gfx/glyph_atlas.h"

class TGLAtlasPage : public TAtlasPage, public std::enable_shared_from_this<TGLAtlasPage> {
 public:
  TGLAtlasPage() = default;
  TGLAtlasPage(const TGLAtlasPage&) = delete;
  TGLAtlasPage& operator=(const TGLAtlasPage&) = delete;
  ~TGLAtlasPage() override;

  void Upload(int level, int x, int y, int layer, const TPixmap& pixels) override;
  void DrawQuads(const TAtlasQuad* quads, std::size_t count) override;

  unsigned name = 0;
  bool layered = false;
  // Draws compare pages by these: every upload is a new version.
  uint64_t id = GLNewTextureId();
  uint32_t version = 0;
};
