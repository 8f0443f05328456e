/*
 * Draws each control off-screen: the pixels under it are copied into a cached bitmap, the subclass
 * paints its face over them, and the result is copied back. The bitmap and caption font are kept
 * between draws and made anew when a relayout is pending or the size differs from the stored face
 * rectangle. A font size or texture change therefore takes effect at the next draw, before
 * DrawFace runs.
 */
#include "CBarButton.h"

#include <afx/CBitmap.h>
#include <win32/gdi_select.h>

IMPLEMENT_DYNAMIC(CBarButton, CButton)

namespace {
constexpr char kMeasureText[] = "0123456789yhABGYH";
constexpr int kLargestFittedSize = 40;

SIZE Extent(HDC dc, HFONT font, const std::string& text) {
  ScopedSelect selected(dc, font);
  SIZE s{0, 0};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &s);
  return s;
}
}  // namespace

CBarButton::CBarButton() = default;

CBarButton::~CBarButton() {
  delete m_faceBitmap;
  if (m_font) DeleteObject(m_font);
}

std::string CBarButton::WindowText() const {
  if (!m_hWnd) return {};
  int n = GetWindowTextLength();
  std::string text(static_cast<size_t>(n) + 1, '\0');
  int got = GetWindowText(text.data(), n + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

// The old font is deleted first, so it must not be selected into a DC when this is called.
void CBarButton::MakeFont(int height) {
  if (m_font) DeleteObject(m_font);
  m_font = CreateFont(height, 0, 0, 0, 700, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
}

// The erase matters because each draw starts from the pixels on the screen: an old caption could
// otherwise show behind the new one.
void CBarButton::Relayout() {
  m_relayout = 1;
  if (m_hWnd) Invalidate(TRUE);
}

void CBarButton::SetLit(bool on) {
  const int state = on ? 1 : 0;
  if (m_on == state) return;
  m_on = state;
  if (m_hWnd) Invalidate(FALSE);
}

void CBarButton::SetFontSize(int size) {
  m_fontSize = size;
  Relayout();
}

void CBarButton::SetTexture(HBITMAP texture) {
  m_texture = texture;
  m_textureWidth = m_textureHeight = 0;
  BITMAP bm{};
  if (texture && GetObject(texture, sizeof bm, &bm)) {
    m_textureWidth = bm.bmWidth;
    m_textureHeight = bm.bmHeight;
  }
  // No real face has this rectangle, so the next draw finds a mismatch and rebuilds.
  m_faceRect = RECT{-1, -1, -1, -1};
}

void CBarButton::SetTextureOffset(short x, short y) {
  m_textureX = x;
  m_textureY = y;
  m_faceRect = RECT{-1, -1, -1, -1};
}

// Works down from m_fittedSize without changing it, so a shorter text can grow back: with 18
// fitted, a long caption may end at 14, and the next fit starts at 18 again. If nothing fits, size
// 1 stays.
void CBarButton::FitFontToWidth(HDC dc, const RECT& r, const std::string& text) {
  if (m_fontSize != -1) return;
  int width = r.right - r.left;
  for (int size = m_fittedSize; size >= 1; --size) {
    MakeFont(size);
    if (Extent(dc, m_font, text).cx <= width) break;
  }
}

void CBarButton::RebuildFace(HDC itemDC, const RECT& item, int w, int h) {
  delete m_faceBitmap;
  m_faceBitmap = new CBitmap;
  m_faceBitmap->Attach(CreateCompatibleBitmap(itemDC, w, h));
  m_faceRect = RECT{0, 0, w, h};
  RECT caption{item.left + m_margins.left, item.top + m_margins.top, item.right - m_margins.right,
               item.bottom - m_margins.bottom};
  if (m_fontSize == -1) {
    int available = caption.bottom - caption.top;
    for (m_fittedSize = kLargestFittedSize;; --m_fittedSize) {
      MakeFont(m_fittedSize);
      // With 26 pixels available and two lines, a font passes once its height is 13 or less; size
      // 1 ends the search in any case.
      if (Extent(itemDC, m_font, kMeasureText).cy * m_lines <= available || m_fittedSize <= 1) break;
    }
  } else {
    MakeFont(m_fontSize);
  }
  FitFontToWidth(itemDC, caption, WindowText());
  m_relayout = 0;
}

void CBarButton::DrawItem(LPDRAWITEMSTRUCT item) {
  HDC dc = item->hDC;
  POINT corners[2] = {{item->rcItem.left, item->rcItem.top}, {item->rcItem.right, item->rcItem.bottom}};
  LPtoDP(dc, corners, 2);
  int w = corners[1].x - corners[0].x, h = corners[1].y - corners[0].y;
  if (w <= 0 || h <= 0) return;
  RECT face{0, 0, w, h};

  if (m_relayout || !m_faceBitmap || !EqualRect(&face, &m_faceRect)) RebuildFace(dc, item->rcItem, w, h);
  MemoryDC memory(dc, static_cast<HBITMAP>(*m_faceBitmap));
  if (!memory) return;

  int saved = SaveDC(memory);
  BitBlt(memory, 0, 0, w, h, dc, corners[0].x, corners[0].y, SRCCOPY);
  DrawFace(memory, face);
  RestoreDC(memory, saved);

  // The corners are device pixels, so the mapping is reset before they serve as the destination.
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  BitBlt(dc, corners[0].x, corners[0].y, w, h, memory, 0, 0, SRCCOPY);
}
