/*
 * Owns a bitmap handle together with a palette made from its colours. Load hands its handle to
 * Attach, which reads the header and ends in BuildPalette; that copies the colour table or, when
 * there is none, takes the screen's halftone palette. After Detach the caller owns the handle,
 * otherwise the destructor deletes it.
 */
#include "CDib.h"

#include <win32/gdi_select.h>

#include <vector>

#include "bmp_header_check.h"

IMPLEMENT_DYNAMIC(CDib, CGdiObject)

CDib::CDib() = default;

CDib::~CDib() {
  m_palette.DeleteObject();
  DeleteObject();
  m_header = BITMAP{};
}

BOOL CDib::Load(const char* path) {
  if (!BmpFileHeadersSound(path)) return FALSE;
  // A DIB section keeps its colour table readable, which GetColorTable depends on.
  auto handle = static_cast<HBITMAP>(
      LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
  if (!handle) return FALSE;
  if (m_hObject) {  // one is attached already: do not leak the new one
    ::DeleteObject(handle);
    return FALSE;
  }
  return Attach(handle);
}

BOOL CDib::Attach(HBITMAP bitmap) {
  if (!bitmap || !CGdiObject::Attach(bitmap)) return FALSE;
  if (!GetObject(sizeof m_header, &m_header)) {
    m_header = BITMAP{};
    return FALSE;
  }
  m_palette.DeleteObject();
  return BuildPalette();
}

HBITMAP CDib::Detach() {
  m_palette.DeleteObject();
  m_header = BITMAP{};
  return static_cast<HBITMAP>(CGdiObject::Detach());
}

BOOL CDib::BuildPalette() {
  RGBQUAD table[256];
  int n = GetColorTable(table, 256);
  if (n > 0) {
    // LOGPALETTE already declares one entry, so the size is counted from palPalEntry: 256 colours
    // take 4 + 4 * 256 = 1028 bytes.
    std::vector<BYTE> buffer(offsetof(LOGPALETTE, palPalEntry) + sizeof(PALETTEENTRY) * n);
    auto* pal = reinterpret_cast<LOGPALETTE*>(buffer.data());
    pal->palVersion = 0x300;
    pal->palNumEntries = static_cast<WORD>(n);
    for (int i = 0; i < n; ++i) pal->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    return m_palette.CreatePalette(pal);
  }
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  BOOL ok = m_palette.Attach(CreateHalftonePalette(screen));
  DeleteDC(screen);
  return ok;
}

int CDib::GetColorTable(RGBQUAD* out, int max) const {
  if (!m_hObject || !out || max <= 0) return 0;
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  // The table is read through a DC, so the bitmap must not be selected into another one at this
  // time.
  MemoryDC memory(screen, m_hObject);
  DeleteDC(screen);
  UINT n = GetDIBColorTable(memory, 0, static_cast<UINT>(max), out);
  return static_cast<int>(n);
}
