/*
 * Implements GL atlas pages: textures that glyph cells are uploaded into and drawn from as batches
 * of quads. CreateAtlasPage makes a cleared 2D texture, or a 3D texture with one layer per slice
 * when layers is positive. Upload writes a pixmap into one level and layer and bumps the page's
 * version. DrawQuads turns each quad into four transformed vertices and records them with the
 * page's name, id and version. The 3D calls are looked up once through SDL, and a layered page can
 * only be made after both were found.
 */
#include "gfx/gl/gl_atlas_page.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <vector>

#include "gfx/gl/gl_draw2d_driver.h"
#include "gfx/gl/gl_graphics_driver.h"
#include "gfx/gl/gl_image_frame.h"
#include "gfx/image.h"
#include "gfx/pixmap.h"

namespace {

// 3D textures are GL 1.2, which Windows' GL library does not export (it has
// 1.1 only): their calls are looked up in the driver like an extension's.
struct Texture3DCalls {
  PFNGLTEXIMAGE3DPROC image = nullptr;
  PFNGLTEXSUBIMAGE3DPROC sub_image = nullptr;
};

const Texture3DCalls& Calls3D() {
  static const Texture3DCalls calls = [] {
    Texture3DCalls c;
    c.image = reinterpret_cast<PFNGLTEXIMAGE3DPROC>(SDL_GL_GetProcAddress("glTexImage3D"));
    c.sub_image =
        reinterpret_cast<PFNGLTEXSUBIMAGE3DPROC>(SDL_GL_GetProcAddress("glTexSubImage3D"));
    // Both stay null unless both lookups succeed, so one check covers the pair.
    if (!c.image || !c.sub_image) c = {};
    return c;
  }();
  return calls;
}

// Without the calls, no size is accepted: the page is refused like one too large.
bool Accepts3DSize(int w, int h, int d) {
  const auto glTexImage3D = Calls3D().image;
  if (!glTexImage3D) return false;
  // The proxy target allocates nothing; GL reports width 0 for a size it cannot hold.
  glTexImage3D(GL_PROXY_TEXTURE_3D, 0, GL_RGBA8, w, h, d, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  GLint width = 0;
  glGetTexLevelParameteriv(GL_PROXY_TEXTURE_3D, 0, GL_TEXTURE_WIDTH, &width);
  return width != 0;
}

}  // namespace

TGLAtlasPage::~TGLAtlasPage() {
  // Name 0 means no texture was ever made.
  if (name == 0) return;
  GLForgetTexture(name);
  DeleteSharedTexture(name);
}

void TGLAtlasPage::Upload(int level, int x, int y, int layer, const TPixmap& pixels) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Row length in pixels comes from the pitch, so a pixmap whose rows are wider than its width
  // uploads correctly; a pitch of 2048 at 4 bytes per pixel gives 512. It is reset to 0 afterwards
  // so later uploads read packed rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pixels.pitch / BytesPerPixel(pixels.format));
  if (layered) {
    glBindTexture(GL_TEXTURE_3D, name);
    Calls3D().sub_image(GL_TEXTURE_3D, level, x, y, layer, pixels.width, pixels.height, 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, pixels.pixels);
  } else {
    GLBindTexture(name);
    glTexSubImage2D(GL_TEXTURE_2D, level, x, y, pixels.width, pixels.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels.pixels);
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // The version counts uploads and goes with every quad recorded afterwards.
  ++version;
}

// The same arithmetic as TGLImageFrame::Draw, so each glyph lands on the
// same pixels as it would alone.
void TGLAtlasPage::DrawQuads(const TAtlasQuad* quads, std::size_t count) {
  if (count == 0) return;
  float ix, iy, jx, jy;
  GLTransform(ix, iy, jx, jy);
  // Null when the page is not owned by a shared_ptr.
  const auto owner = weak_from_this().lock();
  for (std::size_t i = 0; i < count; ++i) {
    const TAtlasQuad& q = quads[i];
    const auto corner = [&](float u, float v, float lx, float ly) {
      TGLVertex c;
      c.x = lx * ix + ly * iy + q.tx;
      c.y = lx * jx + ly * jy + q.ty;
      c.u = u;
      c.v = v;
      c.r = q.r;
      return c;
    };
    // The corners go round the quad from (x0,y0) through (x1,y0) and (x1,y1) to (x0,y1), each with
    // the matching texture coordinates, then are moved by the current matrix and the quad's
    // translation.
    const TGLVertex corners[4] = {corner(q.u0, q.v0, q.x0, q.y0), corner(q.u1, q.v0, q.x1, q.y0),
                                  corner(q.u1, q.v1, q.x1, q.y1), corner(q.u0, q.v1, q.x0, q.y1)};
    GLRecordTexturedQuad({name, id, version}, layered, corners, owner);
  }
}

std::shared_ptr<TAtlasPage> TGLDraw2DDriver::CreateAtlasPage(int width, int height, int layers,
                                                             int flags) {
  if (width <= 0 || height <= 0 || layers < 0) return nullptr;
  // A layered page cannot be mipmapped, so such a request is refused.
  if (layers > 0 && (flags & IMAGE_MIPMAPPED)) return nullptr;
  if (layers > 0 ? !Accepts3DSize(width, height, layers) : !GLAcceptsTextureSize(width, height))
    return nullptr;
  auto page = std::make_shared<TGLAtlasPage>();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  page->name = texture;
  page->layered = layers > 0;
  GLForgetTexture(texture);
  // Cleared, so that nothing undefined is ever sampled between cells.
  const std::vector<unsigned char> zeros(static_cast<std::size_t>(width) *
                                             static_cast<std::size_t>(height) * 4 *
                                             static_cast<std::size_t>(layers > 0 ? layers : 1),
                                         0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  if (layers > 0) {
    glBindTexture(GL_TEXTURE_3D, texture);
    const GLint filter = (flags & IMAGE_FILTERED) ? GL_LINEAR : GL_NEAREST;
    // Clamping keeps samples at a page border from wrapping to the opposite side.
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, filter);
    Calls3D().image(GL_TEXTURE_3D, 0, GL_RGBA8, width, height, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    zeros.data());
  } else {
    GLBindTexture(texture);
    GLDefineTexture(width, height, flags, zeros.data());
  }
  return page;
}
