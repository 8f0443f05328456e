// The process-wide table of the screen's font faces (name and pitch-and-family
// byte, sorted by name) and the choice of a face by name or by family.
#include "text_style.h"

#include <tqlog.h>
#include <win32/gdi.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include <cstring>
#include <utility>

namespace tqchart {

namespace {

typedef char FaceName[LF_FACESIZE];

struct FontTable {
  FaceName* names = nullptr;
  BYTE* families = nullptr;
  int count = 0;
  int capacity = 0;
};
FontTable g_fonts;

// Copies a face name, cut to fit, always terminated.
void CopyFace(char* to, const char* from) {
  size_t n = strnlen(from, LF_FACESIZE - 1);
  memcpy(to, from, n);
  to[n] = '\0';
}

int CALLBACK CountFaces(const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM counter) {
  ++*reinterpret_cast<int*>(counter);
  return 1;
}

// Appends a face that is not yet in the table; a face that turns up after the
// counting pass finds no room and is left out.
int CALLBACK FontEnumFunc(const LOGFONT* lf, const TEXTMETRIC*, DWORD, LPARAM table) {
  auto* t = reinterpret_cast<FontTable*>(table);
  for (int i = 0; i < t->count; ++i)
    if (strncmp(t->names[i], lf->lfFaceName, LF_FACESIZE) == 0) return 1;
  if (t->count >= t->capacity) return 1;
  CopyFace(t->names[t->count], lf->lfFaceName);
  t->families[t->count] = lf->lfPitchAndFamily;
  ++t->count;
  return 1;
}

// Comb sort by name (locale-aware, case-sensitive comparison).
void SortFontTable(FontTable* t) {
  int gap = t->count;
  bool swapped = true;
  while (gap > 1 || swapped) {
    gap = static_cast<int>(gap / 1.3);
    if (gap == 0) gap = 1;
    if (gap == 9 || gap == 10) gap = 11;
    swapped = false;
    for (int i = 0; i + gap < t->count; ++i) {
      if (lstrcmp(t->names[i], t->names[i + gap]) > 0) {
        std::swap(t->names[i], t->names[i + gap]);
        std::swap(t->families[i], t->families[i + gap]);
        swapped = true;
      }
    }
  }
}

void FreeTable() {
  FreeBlock(g_fonts.names);
  FreeBlock(g_fonts.families);
  g_fonts = FontTable{};
}

// Face name, TrueType output precision and clipping of angled text.
void TakeFace(LOGFONT* lf, int index) {
  CopyFace(lf->lfFaceName, g_fonts.names[index]);
  lf->lfOutPrecision = OUT_TT_PRECIS;
  lf->lfClipPrecision |= CLIP_LH_ANGLES;
}

const char* DefaultFaceOfFamily(int family) {
  switch (family) {
    case FF_DONTCARE:
    case FF_SWISS: return "Arial";
    case FF_ROMAN: return "Times New Roman";
    case FF_MODERN: return "Courier New";
    case FF_SCRIPT: return "Script";
    case FF_DECORATIVE: return "WingDings";
    default: return nullptr;
  }
}

int FindFace(const char* name) {
  for (int i = 0; i < g_fonts.count; ++i)
    if (strcmp(g_fonts.names[i], name) == 0) return i;
  return -1;
}

}  // namespace

void GetFonts() {
  _log(128, "GetFonts: nNumFonts=%d\n", g_fonts.count);
  FreeTable();
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  int counted = 0;
  EnumFontFamilies(screen, nullptr, CountFaces, reinterpret_cast<LPARAM>(&counted));
  _log(128, "GetFonts: screen nNumFonts=%d\n", counted);
  _log(128, "GetFonts: before allocate nNumFonts=%d\n", counted);
  if (counted > 0) {
    g_fonts.names = static_cast<FaceName*>(AllocBlock(sizeof(FaceName) * counted));
    g_fonts.families = static_cast<BYTE*>(AllocBlock(counted));
    if (g_fonts.names && g_fonts.families) {
      g_fonts.capacity = counted;
      EnumFontFamilies(screen, nullptr, FontEnumFunc, reinterpret_cast<LPARAM>(&g_fonts));
      SortFontTable(&g_fonts);
    } else {
      FreeTable();
      ErrHdlr(TQERR_NO_MEMORY, 0, nullptr);
    }
  }
  ReleaseDC(nullptr, screen);
  _log(128, "GetFonts: exiting with nNumFonts=%d\n", counted);
}

void CleanFonts() { FreeTable(); }

int FontCount() { return g_fonts.count; }
const char* FontName(int i) { return i >= 0 && i < g_fonts.count ? g_fonts.names[i] : ""; }
BYTE FontFamily(int i) { return i >= 0 && i < g_fonts.count ? g_fonts.families[i] : 0; }

int SetFaceByName(LOGFONT* lf, const char* name) {
  if (!lf || !name) return -1;
  int index = FindFace(name);
  if (index < 0) return -1;
  TakeFace(lf, index);
  lf->lfPitchAndFamily = g_fonts.families[index];
  return index;
}

int SetFaceByFamily(LOGFONT* lf) {
  int family = lf->lfPitchAndFamily & 0xF0;
  const char* name = DefaultFaceOfFamily(family);
  int index = name ? FindFace(name) : -1;
  for (int i = 0; index < 0 && i < g_fonts.count; ++i)
    if ((g_fonts.families[i] & 0xF0) == family) index = i;
  if (index < 0) index = 0;
  if (g_fonts.count == 0) {
    // No table (no screen): the family's default name, which the drawing
    // library resolves to a face of its own.
    CopyFace(lf->lfFaceName, name ? name : "Arial");
    lf->lfOutPrecision = OUT_TT_PRECIS;
    lf->lfClipPrecision |= CLIP_LH_ANGLES;
    return 0;
  }
  TakeFace(lf, index);
  return index;
}

}  // namespace tqchart
