// ScopedSelect: selects a GDI object into a device context and selects the
// object it replaced back when the scope ends, so that a pen, brush, font or
// bitmap never stays selected in a DC that outlives the drawing code (and can
// be deleted afterwards). A null object or DC selects nothing.
#pragma once

#include <win32/gdi.h>

class ScopedSelect {
public:
  ScopedSelect(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(dc && object ? ::SelectObject(dc, object) : nullptr) {}
  ~ScopedSelect() { Restore(); }
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;

  // The object that was selected before (null when nothing was selected).
  HGDIOBJ Previous() const { return m_old; }
  // Selects the previous object back now (before the selected one is deleted);
  // the end of the scope then selects nothing.
  void Restore() {
    if (m_dc && m_old) ::SelectObject(m_dc, m_old);
    m_old = nullptr;
  }

private:
  HDC m_dc;
  HGDIOBJ m_old;
};
