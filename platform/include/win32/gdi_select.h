// ScopedSelect: selects a GDI object into a device context and selects the
// object it replaced back when the scope ends, so that a pen, brush, font or
// bitmap never stays selected in a DC that outlives the drawing code (and can
// be deleted afterwards). A null object or DC selects nothing. Select() swaps
// in another object of the same kind (a pen per series, say) while the end of
// the scope still brings back the one that was there before the guard.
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
  // Selects object in place of the current one; the first object replaced by
  // this guard is the one restored.
  void Select(HGDIOBJ object) {
    if (!m_dc || !object) return;
    HGDIOBJ replaced = ::SelectObject(m_dc, object);
    if (!m_old) m_old = replaced;
  }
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

// MemoryDC: a memory DC compatible with another one, with a bitmap selected
// into it for the scope. The bitmap is selected out before the DC is deleted,
// so it can be deleted (or selected elsewhere) afterwards. Guards declared
// after it (a font, a pen) are restored first.
class MemoryDC {
public:
  MemoryDC(HDC compatible, HGDIOBJ bitmap) : m_dc(::CreateCompatibleDC(compatible)), m_bitmap(m_dc, bitmap) {}
  ~MemoryDC() {
    m_bitmap.Restore();
    if (m_dc) ::DeleteDC(m_dc);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;

  operator HDC() const { return m_dc; }

private:
  HDC m_dc;
  ScopedSelect m_bitmap;
};
