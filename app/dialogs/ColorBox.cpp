/*
 * Builds a set of n colours and keeps it in two forms: an RGB table copied from a PalVEL and,
 * where the DC supports it, a GDI palette created from that same PalVEL. SetNumColors settles
 * through m_usingPalette which form GetColor answers from. Painting with palette indices needs
 * Select on the DC first and Deselect afterwards, with the handle Select returned passed back.
 */
#include "ColorBox.h"

#include <tqlog.h>

#include <new>

#include "device_caps.h"

ColorBox::~ColorBox() { Release(); }

void ColorBox::Release() {
  m_table.Free();
  m_palette.reset();
  m_usingPalette = 0;
  m_colorCount = 0;
}

int ColorBox::SetNumColors(int n, int grey, HDC dc) {
  Release();
  m_colorCount = n;
  m_grey = grey;
  _log(128, "ColorBox/SetNumColors: num =%d gray = %d \n", n, grey);
  LogDeviceCaps(dc);
  m_palette.reset(new (std::nothrow) PalVEL);
  if (!m_palette) {
    _log(1, "? ColorBox/SetNumColors: new palette failed\n");
    Release();
    return 0;
  }
  if (!m_palette->Setup(n, grey, IsLowColorDevice(dc), m_ramp)) {
    _log(1, "? ColorBox/SetNumColors: pal->Setup failed\n");
    Release();
    return 0;
  }
  if (!m_table.Setup(n)) {
    _log(1, "? ColorBox/SetNumColors: table.Setup failed\n");
    Release();
    return 0;
  }
  // The table takes the palette's colours except for the last entry, which is white: with n = 8,
  // entries 0 to 6 are copied and entry 7 is 0xFFFFFF.
  for (int i = 0; i < n - 1; ++i) m_table.SetColor(i, m_palette->GetColor(i));
  m_table.SetColor(n - 1, 0xFFFFFF);
  // Doing without a GDI palette is not a failure: the method still returns 1 and GetColor then
  // gives RGB values.
  if (dc && SetPalette(dc, n, grey)) {
    _log(128, "ColorBox/SetNumColors: using palette\n");
    m_usingPalette = 1;
  } else {
    _log(1, "ColorBox/SetNumColors: not using palette \n");
  }
  return 1;
}

COLORREF ColorBox::GetColor(int i) const {
  if (!m_usingPalette) return m_table.GetColor(i);
  // Clamped to the entries of the logical palette: with 8 colours, -1 gives index 0 and 9 gives
  // index 7.
  int index = i < 0 ? 0 : (i >= m_colorCount ? m_colorCount - 1 : i);
  return PALETTEINDEX(index);
}

int ColorBox::SetPalette(HDC dc, int n, int grey) {
  _log(128, "ClrBox/SetPal: %d gray=%c\n", n, grey ? 'y' : 'n');
  if (!dc || !m_palette) {
    _log(1, "? ClrBox/SetPal: bad parameter\n");
    return 0;
  }
  if (!(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) {
    _log(1, "? ColorBox/SetPalette: not a palette device\n");
    return 0;
  }
  if (m_palette->Create()) {
    // The newly created palette is not selected into any DC yet, so the count starts over.
    m_selectCount = 0;
    return 1;
  }
  _log(1, "? ClrBox/SetPal: palette create failed, len = %d\n", n);
  return 0;
}

HPALETTE ColorBox::Select(HDC dc, BOOL background) {
  _log(128, "ClrBox/select: count %d\n", m_selectCount);
  if (!m_palette) {
    _log(1, "? ClrBox/select: no palette\n");
    return nullptr;
  }
  HPALETTE previous = SelectPalette(dc, *m_palette, background);
  if (!previous) {
    _log(1, "? ClrBox/select: can't select\n");
    return nullptr;
  }
  UINT realized = RealizePalette(dc);
  _log(128, "ClrBox/select: realized %u of %d\n", realized, m_palette->GetNumEntries());
  ++m_selectCount;
  return previous;
}

int ColorBox::Deselect(HDC dc, HPALETTE previous, BOOL background, BOOL realize) {
  _log(128, "ClrBox/deselect: count %d\n", m_selectCount);
  if (!m_palette) {
    _log(1, "? clrbox/deselect: no palette\n");
    return 0;
  }
  // GDI cannot properly delete a palette that is still selected, so this has to happen before
  // Release or SetNumColors drops m_palette.
  if (!SelectPalette(dc, previous, background)) {
    _log(1, "? clrbox/deselect: can't deselect\n");
    return 0;
  }
  if (realize) {
    UINT realized = RealizePalette(dc);
    _log(1, "ClrBox/deselect: realized %u: %d\n", realized, m_palette->GetNumEntries());
  }
  --m_selectCount;
  return 1;
}
