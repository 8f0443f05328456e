// A plain table of RGB colours.
#pragma once
#include <win32/types.h>

class ColorTable {
 public:
  ColorTable() = default;
  virtual ~ColorTable();
  ColorTable(const ColorTable&) = delete;
  ColorTable& operator=(const ColorTable&) = delete;

  // Frees the old entries; for n > 0 allocates n entries. True when the table
  // then holds entries.
  bool Setup(int n);
  // Negative i: the last entry; i at or past the count: entry 0.
  COLORREF GetColor(int i) const;
  int SetColor(int i, COLORREF colour);
  void Free();
  int GetCount() const { return m_count; }

 private:
  COLORREF* m_entries = nullptr;
  int m_count = 0;
};
