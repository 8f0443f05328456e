/*
 * Selects the box's palette on construction and puts the previous one back in Restore, which the
 * destructor also calls; a null m_previous means there is nothing to undo, so repeated calls do
 * nothing.
 */
#include "ColorBoxSelection.h"

ColorBoxSelection::ColorBoxSelection(ColorBox* box, HDC dc, WORD flags) : m_box(box), m_dc(dc), m_flags(flags) {
  if (m_box && m_box->HasPalette()) m_previous = m_box->Select(m_dc, (m_flags & kSelectBackground) != 0);
}

ColorBoxSelection::~ColorBoxSelection() { Restore(); }

void ColorBoxSelection::Restore() {
  if (!m_previous) return;
  m_box->Deselect(m_dc, m_previous, (m_flags & kRestoreBackground) != 0, (m_flags & kRealizeOnRestore) != 0);
  m_previous = nullptr;
}
