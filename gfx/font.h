#pragma once
// Image fonts: text drawn as a row of small images, one per glyph. A
// TImageFont wraps a source font (a TrueType face rasterised by FreeType) and
// turns each glyph into a TImage the first time it is needed. The built-in
// 8x16 font (DefaultFont()) is the font of every new drawing state.
//
// Text is UTF-8. A character the font lacks, and bytes that are no UTF-8,
// draw as nothing and take no room (ShowableText marks them instead).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TGlyphAtlas;
class TImage;
class TPixmap;

enum : int {
  FONT_BOLD = 1,    // stored and reported only
  FONT_ITALIC = 2,  // stored and reported only
  FONT_SMOOTH = 4,  // filtered, mipmapped glyphs with a clear one-pixel border
};

class TGlyph {
 public:
  virtual ~TGlyph() = default;
  // The glyph's coverage pixels as a pixmap; null when it has none (or when
  // the pixels already are an image, see TImageGlyph::_image).
  virtual std::shared_ptr<TPixmap> Pixels() = 0;
  virtual float Advance() = 0;
  // Offset of the pixels' top-left corner from the pen (y down from the top
  // of the line) and their size.
  virtual void GetRect(int& x, int& y, int& w, int& h) = 0;
};

class TFont {
 public:
  virtual ~TFont() = default;
  virtual int Style() = 0;
  virtual int Height() = 0;
  virtual int CountGlyphs() = 0;
  // Glyph index or -1 when the font lacks the character.
  virtual int CharToGlyph(int code) = 0;
  // Null for an index outside 0 .. CountGlyphs() - 1.
  virtual std::shared_ptr<TGlyph> LoadGlyph(int index) = 0;
};

// One link of the font-loader chain (newest first; the first non-null wins).
class TFontLoader {
 public:
  virtual ~TFontLoader() = default;
  virtual std::shared_ptr<TFont> LoadFont(const std::string& source, int size, int style) = 0;

  std::shared_ptr<TFontLoader> _succ;
};

// Links `loader` at the head of the chain; a loader already linked stays
// where it is. The FreeType loader is linked before the first font loads.
void RegisterFontLoader(const std::shared_ptr<TFontLoader>& loader);
// Head of the chain (walk it through _succ).
std::shared_ptr<TFontLoader> FontLoaders();

class TImageGlyph : public TGlyph {
 public:
  std::shared_ptr<TPixmap> Pixels() override { return nullptr; }
  float Advance() override { return _advance; }
  void GetRect(int& x, int& y, int& w, int& h) override;

  std::shared_ptr<TImage> _image;  // null for a glyph without pixels
  float _advance = 0.0f;
  int _x = 0;
  int _y = 0;
  int _w = 0;
  int _h = 0;
};

class TImageFont : public TFont {
 public:
  // Asks the loader chain; null when no loader takes the source.
  static std::shared_ptr<TImageFont> Load(const std::string& source, int size, int style);
  // The built-in 8x16 font for codes 32..127.
  static std::shared_ptr<TImageFont> CreateDefault();

  int Style() override;
  int Height() override;
  int CountGlyphs() override { return static_cast<int>(_glyphs.size()); }
  int CharToGlyph(int code) override;
  // Cached per index: each glyph is rendered and made into an image once.
  std::shared_ptr<TGlyph> LoadGlyph(int index) override;
  std::shared_ptr<TImageGlyph> LoadImageGlyph(int index);

  // Pen starts at (x, y); the matrix turns and scales every glyph and the
  // pen's path. The glyphs come from the font's atlas, a page per draw.
  void Draw(std::string_view text, float x, float y, float ix, float iy, float jx, float jy);

  std::shared_ptr<TFont> _src_font;  // null for the built-in font
  std::vector<std::shared_ptr<TImageGlyph>> _glyphs;
  int _imageFlags = 0;
  // Made on the first draw, remade when the graphics are reopened.
  std::shared_ptr<TGlyphAtlas> _atlas;
};

// The built-in font, made on first use and kept for the program.
std::shared_ptr<TImageFont> DefaultFont();

// FreeType face behind TImageFont::Load. The source is a file path or a
// "protocol::name" stream URL ("incbin::font.ttf").
class TFreeTypeGlyph : public TGlyph {
 public:
  std::shared_ptr<TPixmap> Pixels() override { return _pixmap; }
  float Advance() override { return _advance; }
  void GetRect(int& x, int& y, int& w, int& h) override;

  std::shared_ptr<TPixmap> _pixmap;  // PIX_A8 coverage; null without pixels
  float _advance = 0.0f;
  int _x = 0;
  int _y = 0;
  int _w = 0;
  int _h = 0;
};

class TFreeTypeFont : public TFont {
 public:
  // Null when the source cannot be opened as a face or no pixel size from
  // `size` down to 1 is accepted.
  static std::shared_ptr<TFreeTypeFont> Load(const std::string& source, int size, int style);
  ~TFreeTypeFont() override;
  TFreeTypeFont() = default;
  TFreeTypeFont(const TFreeTypeFont&) = delete;
  TFreeTypeFont& operator=(const TFreeTypeFont&) = delete;

  int Style() override { return _style; }
  int Height() override { return _height; }
  int CountGlyphs() override { return static_cast<int>(_glyphs.size()); }
  int CharToGlyph(int code) override;
  std::shared_ptr<TGlyph> LoadGlyph(int index) override;

  // How many glyphs FreeType has rendered for this font (each at most once).
  int RenderedGlyphs() const { return _rendered; }

  void* _ft_face = nullptr;  // FT_Face
  int _style = 0;
  int _height = 0;
  int _ascend = 0;
  int _descend = 0;
  std::vector<std::shared_ptr<TFreeTypeGlyph>> _glyphs;
  std::vector<unsigned char> _buf;  // the file bytes of a face opened from memory
  int _rendered = 0;
};

class TFreeTypeFontLoader : public TFontLoader {
 public:
  // Takes non-empty string sources only.
  std::shared_ptr<TFont> LoadFont(const std::string& source, int size, int style) override;
};

// Front end over the current drawing state.
std::shared_ptr<TImageFont> LoadImageFont(const std::string& source, int size, int style);
// Null selects the built-in font.
void SetDrawFont(const std::shared_ptr<TImageFont>& font);
std::shared_ptr<TImageFont> GetDrawFont();
// Uses the drawing origin, handle and matrix.
void DrawString(std::string_view text, float x, float y);
// Sum of the advances of the characters the font has, truncated at each step;
// rotation and scale are ignored.
int MeasureTextWidth(std::string_view text);
// The font's line height; the text is not looked at.
int FontLineHeight(std::string_view text);
// `text` as the current font can show it, for text from outside (a player's
// name): a character the font lacks becomes one substitute (U+FFFD when the
// font has it, else '?'), and a combining mark it lacks is left out, its
// letter still reading.
std::string ShowableText(std::string_view text);
