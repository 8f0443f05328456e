/*
 * Loads a bitmap, from the splash DLL while m_skin is set and otherwise by its plain name, and
 * paints it whole or with one colour left out. LoadBitmaps builds the image and mask DCs that
 * DrawFace reads, and they last until Release.
 */
#include "CBarBitmap.h"

CBarBitmap::~CBarBitmap() { Release(); }

void CBarBitmap::Release() {
  // The DCs go first, since a bitmap still selected into one cannot be deleted.
  m_imageDC.reset();
  m_maskDC.reset();
  if (m_mask) DeleteObject(m_mask);
  delete m_bitmap;
  m_bitmap = nullptr;
  m_mask = nullptr;
  m_width = m_height = 0;
}

int CBarBitmap::LoadBitmaps(LPCSTR name, LPCSTR skinName) {
  Release();
  m_bitmap = new CBitmap;
  if (m_skin) {
    if (m_splash && m_splash->LoadSplashDll()) {
      // Clearing m_skin sends this load, and later ones, to the plain name.
      if (!m_bitmap->LoadBitmap(skinName)) m_skin = 0;
      m_splash->FreeSplashDll();
    } else {
      m_skin = 0;
    }
  }
  if (!m_skin && !m_bitmap->LoadBitmap(name)) {
    delete m_bitmap;
    m_bitmap = nullptr;
    return 0;
  }
  BITMAP bm{};
  m_bitmap->GetBitmap(&bm);
  m_width = bm.bmWidth;
  m_height = bm.bmHeight;

  HDC windowDC = m_hWnd ? ::GetDC(m_hWnd) : CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  m_mask = CreateBitmap(m_width, m_height, 1, 1, nullptr);
  m_imageDC.emplace(windowDC, static_cast<HBITMAP>(*m_bitmap));
  m_maskDC.emplace(windowDC, m_mask);
  if (m_hWnd)
    ::ReleaseDC(m_hWnd, windowDC);
  else
    DeleteDC(windowDC);
  // Mask bits are 1 where the image has the transparent colour.
  COLORREF oldBack = SetBkColor(*m_imageDC, m_background);
  BitBlt(*m_maskDC, 0, 0, m_width, m_height, *m_imageDC, 0, 0, SRCCOPY);
  SetBkColor(*m_imageDC, oldBack);
  if (m_hWnd) Invalidate(TRUE);
  return 1;
}

void CBarBitmap::DrawFace(HDC dc, const RECT&) {
  if (!m_imageDC || !*m_imageDC) return;  // nothing loaded: the bar shows through
  if (!m_transparent) {
    BitBlt(dc, 0, 0, m_width, m_height, *m_imageDC, 0, 0, SRCCOPY);
    return;
  }
  COLORREF oldBack = SetBkColor(dc, 0xFFFFFF);
  COLORREF oldText = SetTextColor(dc, 0x000000);
  // XOR, AND, XOR: with 0x0F on the screen and 0x3C in the image, the first gives 0x33. A white
  // mask pixel keeps it and the last XOR restores 0x0F; a black one clears it, leaving 0x3C.
  BitBlt(dc, 0, 0, m_width, m_height, *m_imageDC, 0, 0, SRCINVERT);
  BitBlt(dc, 0, 0, m_width, m_height, *m_maskDC, 0, 0, SRCAND);
  BitBlt(dc, 0, 0, m_width, m_height, *m_imageDC, 0, 0, SRCINVERT);
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
}
