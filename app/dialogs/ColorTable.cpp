/*
 * Owns a heap array of colours whose reads accept any index, while writes outside the array are
 * refused with 0.
 */
#include "ColorTable.h"

#include <new>

ColorTable::~ColorTable() { Free(); }

bool ColorTable::Setup(int n) {
  Free();
  if (n > 0) {
    m_entries = new (std::nothrow) COLORREF[n];
    // The count is raised only after the allocation succeeded, so a positive m_count guarantees
    // that m_entries can be read.
    if (m_entries) m_count = n;
  }
  return m_entries != nullptr;
}

COLORREF ColorTable::GetColor(int i) const {
  if (m_count <= 0) return 0;  // an empty table has no colours to give
  if (i < 0) return m_entries[m_count - 1];
  if (i >= m_count) return m_entries[0];
  return m_entries[i];
}

int ColorTable::SetColor(int i, COLORREF colour) {
  if (i < 0 || i >= m_count) return 0;
  m_entries[i] = colour;
  return 1;
}

void ColorTable::Free() {
  delete[] m_entries;
  m_entries = nullptr;
  m_count = 0;
}
