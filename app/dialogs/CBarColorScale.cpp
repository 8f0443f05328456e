/*
 * Paints a row of colour strips inside a sunken bevel, asking the source for count and colours at
 * each draw; without a source only the bevel appears.
 */
#include "CBarColorScale.h"

#include <optional>

#include "ColorBoxSelection.h"
#include "bar_drawing.h"

void CBarColorScale::DrawFace(HDC dc, const RECT& face) {
  ColorBox* box = m_source ? m_source->SpectrographColors() : nullptr;
  bool fromBox = box && box->Table().GetCount() > 0 && m_source->ShowsSpectrograph();
  std::optional<ColorBoxSelection> selection;
  if (fromBox) selection.emplace(box, dc, 0);

  int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawBevel(dc, face, 3, m_bevelDark, m_bevelLight, 1);
  RECT inner = face;
  InflateRect(&inner, -3, -3);
  int width = inner.right - inner.left;
  int n = m_source ? m_source->SpectrographColorCount() : 0;
  COLORREF flat = m_source ? m_source->DisabledTextColor() : 0;
  int start = inner.left;
  for (int i = 0; i < n; ++i) {
    // Each end comes from the full width, so rounding does not add up: width 10 with 4 colours
    // ends at 2, 5, 7 and 10.
    int end = inner.left + static_cast<int>(static_cast<long long>(width) * (i + 1) / n);
    if (end <= start) continue;
    COLORREF colour = flat;
    // Testing the position instead of i keeps the first visible strip white: width 2 with 4
    // colours skips strip 0, so strip 1 is white.
    if (fromBox) colour = start == inner.left ? 0xFFFFFF : box->GetColor(n - 1 - i);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT strip{start, inner.top, end, inner.bottom};
    FillRect(dc, &strip, brush);
    DeleteObject(brush);
    start = end;
  }
  SetBkMode(dc, oldMode);
}
