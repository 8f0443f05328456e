// CColorScheme: one colour scheme of 37 colours with its name, button styles
// and background bitmap. Slot i of the colours is "scheme colour i".
#pragma once

#include <KaRunState.h>
#include <afx/CString.h>
#include <win32/types.h>

constexpr int kSchemeColors = 37;

class CColorScheme {
public:
  CColorScheme() = default;
  CColorScheme(const CColorScheme&) = delete;
  CColorScheme& operator=(const CColorScheme& other);  // everything but the link

  void SetColors(const COLORREF* colors);
  // Copies a name that fits the record; returns its length plus one, or 0
  // (and leaves the name as it was) for a name of 40 or more characters.
  int SetName(const char* name);

  CColorScheme* m_pNext = nullptr;
  COLORREF m_colors[kSchemeColors] = {};
  char m_name[kSchemeNameSize] = "";
  int m_bBuiltIn = 0;
  int m_bBgBitmap = 0;
  CString m_sBitmap;
  int m_buttonType = 0;
  int m_activeType = 0;
  int m_lineWidth = 0;
};

// The registry value names of the colour slots; null for the four slots that
// are never stored.
extern const char* const kSchemeColorNames[kSchemeColors];

// Colour slots by their meaning.
enum SchemeColor {
  kColorTrace0 = 0,
  kColorTrace1 = 1,
  kColorRefA = 2,
  kColorTimeWindow = 16,
  kColorTransfer = 21,
};
