/*
 * Maps colour slots to their registry value names and copies colours, names and whole schemes
 * between fixed-size records.
 */
#include "ColorScheme.h"

#include <win32/utf.h>

#include <cstring>

// Position is the slot number, so the nulls at 12, 13, 17 and 18 keep later names aligned:
// "transfer" lands on 21, kColorTransfer.
const char* const kSchemeColorNames[kSchemeColors] = {
    "trace0",         "trace1",       "refa",         "refb",        "refc",         "refd",
    "refe",           "grid",         "graphbkgd",    "plot",        "phase3trace",  "cursor",
    nullptr,          nullptr,        "lowCoherence", "lockedCursor", "timeWindow",  nullptr,
    nullptr,          "axis",         "harmoniccursor", "transfer",  "buttonlight",  "dataBkgd",
    "dataText",       "labelBkgd",    "labelText",    "buttonfirst", "buttonlast",   "buttonhighlight",
    "buttonshadow",   "buttontext",   "buttondisabledtext", "eqcurvecomposite", "eqcurvecurrent", "shortalarm",
    "longalarm",
};

// m_pNext stays untouched, so a scheme overwritten in a list keeps its place there.
CColorScheme& CColorScheme::operator=(const CColorScheme& other) {
  if (this == &other) return *this;
  std::memcpy(m_colors, other.m_colors, sizeof m_colors);
  std::memcpy(m_name, other.m_name, sizeof m_name);
  m_bBuiltIn = other.m_bBuiltIn;
  m_bBgBitmap = other.m_bBgBitmap;
  m_sBitmap = other.m_sBitmap;
  m_buttonType = other.m_buttonType;
  m_activeType = other.m_activeType;
  m_lineWidth = other.m_lineWidth;
  return *this;
}

// Always reads kSchemeColors entries, so the caller's array must hold all 37.
void CColorScheme::SetColors(const COLORREF* colors) { std::memcpy(m_colors, colors, sizeof m_colors); }

int CColorScheme::SetName(const char* name) {
  size_t length = name ? std::strlen(name) : 0;
  // Bytes and letters are limited separately, since one UTF-8 letter can take several bytes; >=
  // reserves room for the terminator.
  if (!name || length >= sizeof m_name || W32Utf8Letters(name, length) > kSchemeNameLetters) return 0;
  std::memcpy(m_name, name, length + 1);
  return static_cast<int>(length) + 1;
}
