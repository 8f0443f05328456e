#include "font_engine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_GLYPH_H
#include FT_TRUETYPE_TABLES_H

#include <win32/window_text.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <strings.h>
#include <unordered_map>

namespace gdi {

namespace {

std::recursive_mutex g_lock;

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

// Loads the fontconfig configuration once and releases it when the process
// ends, so that nothing it read stays allocated.
void InitFontconfig() {
  static bool done = [] {
    FcInit();
    std::atexit([] { FcFini(); });
    return true;
  }();
  (void)done;
}

// Face names the program asks for, the installed families that stand in for
// them, and the family (FF_*) each name stands for.
struct Alias {
  const char* name;
  const char* family;
  BYTE ff;
  // A bitmap face: its cell height per pixel of em height, and the average width of its 52 letters per
  // pixel of em height. The stand-in keeps the em asked for, takes the cell of the strike that em picks and
  // the face's letter average (the dialog base units), and draws its own outlines hinted to whole pixels.
  double cellPerEm = 0;
  double lettersPerEm = 0;
};
const Alias kAliases[] = {
    {"Arial", "Liberation Sans", FF_SWISS},
    {"Helvetica", "Liberation Sans", FF_SWISS},
    // The dialogs' bitmap face: 8 points (11 pixels of em) on a 13-pixel cell, its letters averaging six
    // pixels, so that dialog units are 6 by 13 pixels as the templates were laid out in. The narrow sans,
    // hinted to whole pixels, runs its letters about as wide as the bitmap face's.
    {"MS Sans Serif", "Liberation Sans Narrow", FF_SWISS, 13.0 / 11.0, 6.0 / 11.0},
    {"Microsoft Sans Serif", "Liberation Sans", FF_SWISS},
    {"MS Shell Dlg", "Liberation Sans", FF_SWISS},
    {"MS Shell Dlg 2", "Liberation Sans", FF_SWISS},
    {"System", "Liberation Sans", FF_SWISS},
    {"Tahoma", "DejaVu Sans", FF_SWISS},
    {"Verdana", "DejaVu Sans", FF_SWISS},
    {"Times New Roman", "Liberation Serif", FF_ROMAN},
    {"Times", "Liberation Serif", FF_ROMAN},
    {"MS Serif", "Liberation Serif", FF_ROMAN},
    {"Courier New", "Liberation Mono", FF_MODERN},
    {"Courier", "Liberation Mono", FF_MODERN},
    {"Fixedsys", "Liberation Mono", FF_MODERN},
    {"Terminal", "Liberation Mono", FF_MODERN},
    {"Script", "DejaVu Serif", FF_SCRIPT},
    {"SimSun", "WenQuanYi Micro Hei", FF_DONTCARE},
    {"NSimSun", "WenQuanYi Micro Hei", FF_DONTCARE},
    {"SimHei", "WenQuanYi Micro Hei", FF_DONTCARE},
    {"\xE5\xAE\x8B\xE4\xBD\x93", "WenQuanYi Micro Hei", FF_DONTCARE},  // 宋体
    {"\xE9\xBB\x91\xE4\xBD\x93", "WenQuanYi Micro Hei", FF_DONTCARE},  // 黑体
    {"MS Song", "WenQuanYi Micro Hei", FF_DONTCARE},
};

// The largest em, pixels, of a face drawn as the bitmap faces' stand-ins are.
constexpr int kSmallEm = 12;

const Alias* AliasFor(const LOGFONTA& lf) {
  std::string name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  for (const Alias& a : kAliases)
    if (strcasecmp(a.name, name.c_str()) == 0) return &a;
  return nullptr;
}

std::string FamilyFor(const LOGFONTA& lf) {
  std::string name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  if (const Alias* a = AliasFor(lf)) return a->family;
  if (!name.empty()) return name;
  if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH) return "monospace";
  switch (lf.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN: return "serif";
    case FF_MODERN: return "monospace";
  }
  if (lf.lfCharSet == GB2312_CHARSET || lf.lfCharSet == CHINESEBIG5_CHARSET) return "WenQuanYi Micro Hei";
  return "sans-serif";
}

// Every face of a font file reads one mapping of it, made at the first use and
// kept while the process runs: a face per size and style of a file would each
// map the whole file again, and each mapping counts what it touched.
struct FontFile {
  const FT_Byte* bytes = nullptr;
  FT_Long size = 0;
};

FontFile MappedFontFile(const std::string& path) {
  static auto* files = new std::map<std::string, FontFile>;
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  auto it = files->find(path);
  if (it != files->end()) return it->second;
  FontFile file;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < (1LL << 31)) {
    void* bytes = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (bytes != MAP_FAILED) file = FontFile{static_cast<const FT_Byte*>(bytes), static_cast<FT_Long>(st.st_size)};
  }
  if (fd >= 0) close(fd);
  if (file.bytes) (*files)[path] = file;  // a file that cannot be read is tried again next time
  return file;
}

// A face of a font file through its shared mapping; 0 on success, as FT_New_Face.
FT_Error OpenFace(const std::string& path, int index, FT_Face* face) {
  const FontFile file = MappedFontFile(path);
  if (!file.bytes) return FT_Err_Cannot_Open_Resource;
  return FT_New_Memory_Face(Library(), file.bytes, file.size, index, face);
}

struct Match {
  std::string file;
  int index = 0;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  std::string family;
};

Match FindFace(const std::string& family, int lfWeight, bool italic, uint32_t needChar = 0) {
  InitFontconfig();
  Match m;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, lfWeight >= FW_SEMIBOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  if (needChar) {
    FcCharSet* cs = FcCharSetCreate();
    FcCharSetAddChar(cs, needChar);
    FcPatternAddCharSet(pat, FC_CHARSET, cs);
    FcCharSetDestroy(cs);
  }
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* found = FcFontMatch(nullptr, pat, &res);
  if (found) {
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) m.file = reinterpret_cast<char*>(file);
    if (FcPatternGetString(found, FC_FAMILY, 0, &fam) == FcResultMatch) m.family = reinterpret_cast<char*>(fam);
    FcPatternGetInteger(found, FC_INDEX, 0, &m.index);
    FcPatternGetInteger(found, FC_WEIGHT, 0, &m.weight);
    FcPatternGetInteger(found, FC_SLANT, 0, &m.slant);
    FcPatternDestroy(found);
  }
  FcPatternDestroy(pat);
  return m;
}

class FtFont : public RealFont {
 public:
  FtFont(const LOGFONTA& lf) {
    std::string fam = FamilyFor(lf);
    int lfWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : static_cast<int>(lf.lfWeight);
    Match m = FindFace(fam, lfWeight, lf.lfItalic);
    if (m.file.empty() || OpenFace(m.file, m.index, &face_) != 0) {
      face_ = nullptr;
      m = FindFace("sans-serif", lfWeight, lf.lfItalic);
      if (m.file.empty() || OpenFace(m.file, m.index, &face_) != 0) face_ = nullptr;
    }
    family = m.family;
    weight = lfWeight;
    italic = lf.lfItalic;
    underline = lf.lfUnderline;
    strikeOut = lf.lfStrikeOut;
    boldSynth_ = lfWeight >= FW_SEMIBOLD && m.weight < FC_WEIGHT_DEMIBOLD;
    italicSynth_ = lf.lfItalic && m.slant == FC_SLANT_ROMAN;
    angle = lf.lfEscapement / 10.0 * M_PI / 180.0;
    if (!face_) return;
    double upm = face_->units_per_EM ? face_->units_per_EM : 2048;
    double winAsc = face_->ascender, winDesc = -face_->descender, lineGap = 0;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
      winAsc = os2->usWinAscent;
      winDesc = os2->usWinDescent;
    }
    if (hhea) lineGap = std::max(0.0, hhea->Line_Gap - ((winAsc + winDesc) - (hhea->Ascender - hhea->Descender)));
    long h = lf.lfHeight;
    const Alias* alias = AliasFor(lf);
    double cellPerEm = alias && alias->cellPerEm > 0 ? alias->cellPerEm : (winAsc + winDesc) / upm;
    double em;
    if (h < 0) em = static_cast<double>(-h);
    else if (h > 0) em = h / cellPerEm;
    else em = 16 / cellPerEm;
    emHeight = std::max(1, static_cast<int>(std::lround(em)));
    if (alias && alias->lettersPerEm > 0) letterAverage = emHeight * alias->lettersPerEm;
    // A bitmap face's stand-in, and any face as small as the dialogs' text (the bars' captions shrunk to fit
    // their buttons), whose one-bit glyphs hinted by the face's own instructions run into each other.
    inkApart = letterAverage > 0 || emHeight <= kSmallEm;
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(emHeight));
    double scale = emHeight / upm;
    ascent = static_cast<int>(std::lround(winAsc * scale));
    descent = static_cast<int>(std::lround(winDesc * scale));
    // A cell height asks for exactly that many pixels; a bitmap face's stand-in
    // has the cell of the face's strike, with room below the baseline for the
    // whole of its outlines' descenders.
    int cell = 0;
    if (h > 0) cell = static_cast<int>(h);
    else if (alias && alias->cellPerEm > 0) cell = static_cast<int>(std::lround(emHeight * cellPerEm));
    if (alias && alias->cellPerEm > 0) descent = static_cast<int>(std::ceil(winDesc * scale));
    if (cell > 0) ascent += cell - (ascent + descent);
    internalLeading = std::max(0, ascent + descent - emHeight);
    externalLeading = static_cast<int>(std::lround(lineGap * scale));
    aveWidth = os2 && os2->xAvgCharWidth > 0 ? static_cast<int>(std::lround(os2->xAvgCharWidth * scale))
                                               : Upright('x').advance;
    maxWidth = static_cast<int>(std::lround(face_->max_advance_width * scale));
    // A width asks for that average character width: glyphs stretch horizontally.
    if (lf.lfWidth > 0 && aveWidth > 0) {
      double xScale = static_cast<double>(lf.lfWidth) / aveWidth;
      int widthPixels = std::max(1, static_cast<int>(std::lround(emHeight * xScale)));
      FT_Set_Pixel_Sizes(face_, static_cast<FT_UInt>(widthPixels), static_cast<FT_UInt>(emHeight));
      widthPixels_ = widthPixels;
      upright_.clear();
      aveWidth = static_cast<int>(lf.lfWidth);
      letterAverage *= xScale;
      maxWidth = static_cast<int>(std::lround(maxWidth * xScale));
    }
    fixedPitch = FT_IS_FIXED_WIDTH(face_);
    underlineThickness = std::max(1, static_cast<int>(std::lround(face_->underline_thickness * scale)));
    underlinePos = std::max(1, static_cast<int>(std::lround(-face_->underline_position * scale)));
    strikePos = std::max(1, static_cast<int>(std::lround(emHeight * 0.3)));
  }
  ~FtFont() override {
    if (face_) FT_Done_Face(face_);
    if (fallback_) FT_Done_Face(fallback_);
  }

  const Glyph& Upright(uint32_t cp) override { return Load(cp, false); }
  const Glyph& Rotated(uint32_t cp) override { return angle == 0 ? Load(cp, false) : Load(cp, true); }

 private:
  FT_Face FaceFor(uint32_t cp) {
    if (face_ && FT_Get_Char_Index(face_, cp)) return face_;
    if (!fallbackTried_) {
      // Text the face lacks (Chinese captions in a Latin face) comes from a face that has it.
      fallbackTried_ = true;
      Match m = FindFace("WenQuanYi Micro Hei", weight, false, cp);
      if (!m.file.empty() && OpenFace(m.file, m.index, &fallback_) == 0)
        FT_Set_Pixel_Sizes(fallback_, static_cast<FT_UInt>(widthPixels_), static_cast<FT_UInt>(emHeight));
      else
        fallback_ = nullptr;
    }
    if (fallback_ && FT_Get_Char_Index(fallback_, cp)) return fallback_;
    return face_;
  }

  const Glyph& Load(uint32_t cp, bool rotated) {
    auto& cache = rotated ? rotated_ : upright_;
    auto it = cache.find(cp);
    if (it != cache.end()) return it->second;
    Glyph& g = cache[cp];
    FT_Face f = FaceFor(cp);
    if (!f) return g;
    FT_Matrix m{0x10000, 0, 0, 0x10000};
    if (italicSynth_) m.xy = static_cast<FT_Fixed>(0.2 * 0x10000);
    if (rotated) {
      double c = std::cos(angle), s = std::sin(angle);
      FT_Matrix r{static_cast<FT_Fixed>(c * 0x10000), static_cast<FT_Fixed>(-s * 0x10000),
                  static_cast<FT_Fixed>(s * 0x10000), static_cast<FT_Fixed>(c * 0x10000)};
      FT_Matrix_Multiply(&r, &m);  // m = r * m
    }
    FT_Set_Transform(f, &m, nullptr);
    // One-bit glyphs hinted to whole pixels both ways. A bitmap face's stand-in takes its hinting from the
    // auto-hinter, whose stems and advances keep each glyph's ink within its whole-pixel cell at the dialogs'
    // sizes (the narrow face's own instructions leave some glyphs wider than their cells); other faces keep
    // their own instructions, which at small sizes keep the shapes (the hook of an 'f') the auto-hinter loses.
    FT_Int32 flags = FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP | (letterAverage > 0 ? FT_LOAD_FORCE_AUTOHINT : 0);
    if (FT_Load_Char(f, cp, flags) != 0) {
      FT_Set_Transform(f, nullptr, nullptr);
      return g;
    }
    FT_GlyphSlot slot = f->glyph;
    if (boldSynth_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&slot->outline, 64);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
      const FT_Bitmap& b = slot->bitmap;
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      g.width = static_cast<int>(b.width);
      g.rows = static_cast<int>(b.rows);
      g.bits.resize(static_cast<size_t>(g.width) * g.rows);
      for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
          g.bits[static_cast<size_t>(y) * g.width + x] = (b.buffer[y * b.pitch + x / 8] >> (7 - x % 8)) & 1;
    }
    FT_Set_Transform(f, nullptr, nullptr);
    if (rotated) {
      g.advance = Upright(cp).advance;
      return g;
    }
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6) + (boldSynth_ ? 1 : 0);
    MeasureInk(g);
    if (inkApart) KeepInkInCell(g);
    return g;
  }

  // The columns the glyph's ink covers, from the pen.
  static void MeasureInk(Glyph& g) {
    int first = INT_MAX, last = INT_MIN;
    for (int y = 0; y < g.rows; ++y)
      for (int x = 0; x < g.width; ++x)
        if (g.bits[static_cast<size_t>(y) * g.width + x]) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    if (last < first) return;
    g.inkLeft = g.left + first;
    g.inkRight = g.left + last + 1;
  }

  // Ink that reaches out of the cell [0, advance) (left of the pen or past the advance) moves the glyph right
  // and widens its cell, so that no ink of it falls into a neighbour's cell.
  static void KeepInkInCell(Glyph& g) {
    if (g.inkRight <= g.inkLeft) return;
    if (g.inkLeft < 0) {
      int shift = -g.inkLeft;
      g.left += shift;
      g.inkLeft += shift;
      g.inkRight += shift;
      g.advance += shift;
    }
    g.advance = std::max(g.advance, g.inkRight);
  }

  FT_Face face_ = nullptr;
  FT_Face fallback_ = nullptr;
  bool fallbackTried_ = false;
  bool boldSynth_ = false, italicSynth_ = false;
  int widthPixels_ = 0;  // horizontal pixel size a width asked for (also the fallback's); 0 = as the height
  std::unordered_map<uint32_t, Glyph> upright_, rotated_;
};

struct Key {
  std::string face;
  long height, width, escapement, weight;
  int italic, underline, strike, charset, pitch;
  bool operator<(const Key& o) const {
    return std::tie(face, height, width, escapement, weight, italic, underline, strike, charset, pitch) <
           std::tie(o.face, o.height, o.width, o.escapement, o.weight, o.italic, o.underline, o.strike, o.charset,
                    o.pitch);
  }
};

}  // namespace

std::shared_ptr<RealFont> Realize(const LOGFONTA& lf) {
  std::lock_guard<std::recursive_mutex> lock(g_lock);
  static auto* cache = new std::map<Key, std::shared_ptr<RealFont>>;
  std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  for (char& c : face) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  Key k{face, lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfWeight, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut,
        lf.lfCharSet, lf.lfPitchAndFamily};
  auto it = cache->find(k);
  if (it != cache->end()) return it->second;
  if (cache->size() > 256) cache->clear();
  auto f = std::make_shared<FtFont>(lf);
  (*cache)[k] = f;
  return f;
}

std::vector<std::string> FontFamilies() {
  InitFontconfig();
  std::vector<std::string> out;
  for (const Alias& a : kAliases)
    if (std::find(out.begin(), out.end(), a.name) == out.end()) out.push_back(a.name);
  FcPattern* pat = FcPatternCreate();
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fs = FcFontList(nullptr, pat, os);
  std::vector<std::string> installed;
  if (fs) {
    for (int i = 0; i < fs->nfont; ++i) {
      FcChar8* fam = nullptr;
      if (FcPatternGetString(fs->fonts[i], FC_FAMILY, 0, &fam) == FcResultMatch)
        installed.push_back(reinterpret_cast<char*>(fam));
    }
    FcFontSetDestroy(fs);
  }
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  std::sort(installed.begin(), installed.end());
  for (auto& f : installed)
    if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
  return out;
}

BYTE FaceFamily(const std::string& face, bool fixedPitch) {
  for (const Alias& a : kAliases)
    if (strcasecmp(a.name, face.c_str()) == 0) return a.ff;
  if (fixedPitch) return FF_MODERN;
  auto has = [&face](const char* word) { return face.find(word) != std::string::npos; };
  if (has("Sans")) return FF_SWISS;
  if (has("Serif")) return FF_ROMAN;
  if (has("Mono")) return FF_MODERN;
  return FF_DONTCARE;
}

std::vector<uint32_t> DecodeUtf8(const char* s, size_t n) {
  std::vector<uint32_t> out;
  out.reserve(n);
  for (size_t i = 0; i < n;) out.push_back(W32DecodeText(s, n, &i));
  return out;
}

}  // namespace gdi
