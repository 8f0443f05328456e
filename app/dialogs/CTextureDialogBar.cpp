#include "CTextureDialogBar.h"

#include <afx/CDC.h>
#include <tqlog.h>

#include "bar_drawing.h"

IMPLEMENT_DYNAMIC(CTextureDialogBar, CDialogBar)

BEGIN_MESSAGE_MAP(CTextureDialogBar, CDialogBar)
  ON_WM_MOUSEMOVE()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CTextureDialogBar::CTextureDialogBar() { _log(128, "CTextureDialogBar::constructor\n"); }

CTextureDialogBar::~CTextureDialogBar() { m_texture.Detach(); }

void CTextureDialogBar::SetTexture(HBITMAP texture) {
  m_texture.Detach();
  m_textureWidth = m_textureHeight = 0;
  if (!texture) return;
  m_texture.Attach(texture);  // the palette result does not matter here
  if (m_texture.Handle()) {
    m_textureWidth = m_texture.Header().bmWidth;
    m_textureHeight = m_texture.Header().bmHeight;
  }
}

void CTextureDialogBar::SetTextureOffset(int x, int y) {
  m_offsetX = x;
  m_offsetY = y;
}

void CTextureDialogBar::OnMeterEvent(short value) {
  if (m_view && ::IsWindow(m_view))
    ::PostMessageA(m_view, WM_COMMAND, (value & 0xFFFF) ? kLeftChannelCommand : kRightChannelCommand, 0);
}

void CTextureDialogBar::OnMouseMove(UINT, CPoint) { Default(); }

BOOL CTextureDialogBar::OnEraseBkgnd(CDC* dc) {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  HDC target = dc->GetSafeHdc();
  if (!m_texture.Handle() || m_textureWidth <= 0 || m_textureHeight <= 0) {
    HBRUSH solid = CreateSolidBrush(m_solidColor);
    RECT all{0, 0, client.right - client.left, client.bottom - client.top};
    FillRect(target, &all, solid);
    DeleteObject(solid);
  } else {
    HDC memory = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(memory, m_texture.Handle());
    TileTexture(target, client, memory, m_textureWidth, m_textureHeight, m_offsetX, m_offsetY);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  if (m_bevelWidth > 0) DrawBevel(target, client, m_bevelWidth, m_bevelColor1, m_bevelColor2, m_bevelStyle);
  return TRUE;
}

HBRUSH CTextureDialogBar::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  CDialogBar::OnCtlColor(dc, wnd, kind);
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}
