// Keeps a ColorBox's palette selected into a DC for the length of a paint.
#pragma once
#include "ColorBox.h"

class ColorBoxSelection {
 public:
  enum : WORD { kSelectBackground = 1, kRestoreBackground = 2, kRealizeOnRestore = 4 };
  ColorBoxSelection(ColorBox* box, HDC dc, WORD flags);
  ~ColorBoxSelection();
  ColorBoxSelection(const ColorBoxSelection&) = delete;
  ColorBoxSelection& operator=(const ColorBoxSelection&) = delete;
  void Restore();

 private:
  ColorBox* m_box;
  HDC m_dc;
  HPALETTE m_previous = nullptr;
  WORD m_flags;
};
