// The 20 static colours of the system palette, taken whole or split into a
// first half from the start of the list and a second half from its end.
#pragma once
#include <win32/types.h>

class StdColors {
 public:
  static constexpr int kCount = 20;
  explicit StdColors(int n = kCount);
  static COLORREF GetColor(int i);
  COLORREF GetSplitColor(int i) const;
  int GetCount() const { return m_count; }

 private:
  int m_count = kCount;
};
