/*
 * Paints the bar's background and turns events of its controls into program actions. Erasing tiles
 * the lent texture or fills with the solid colour, then draws the bevel on top; controls get a
 * hollow brush, so bar buttons that copy the screen pick up this background. Meter events are
 * posted to a view as commands, while clicks on the lights change the current register through
 * m_refSlotOwner.
 */
#include "CTextureDialogBar.h"

#include <afx/CDC.h>
#include <afx/CFrameWnd.h>
#include <afx/CView.h>
#include <afx/COleControlSite.h>
#include <afx/DispatchMap.h>
#include <tqlog.h>
#include <win32/gdi_select.h>

#include "CBarCmdUI.h"
#include "bar_drawing.h"

IMPLEMENT_DYNAMIC(CTextureDialogBar, CDialogBar)

BEGIN_MESSAGE_MAP(CTextureDialogBar, CDialogBar)
  ON_WM_MOUSEMOVE()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// Click is the stock event of the lights (DISPID -600); event 1 of the meter
// carries the channel clicked.
#define ON_LIGHT_CLICK(n) ON_EVENT(CTextureDialogBar, 1236 + n, -600, OnLightClick<1236 + n>, VTS_NONE)
BEGIN_EVENTSINK_MAP(CTextureDialogBar, CDialogBar)
  ON_EVENT(CTextureDialogBar, 1094, 1, OnMeterEvent, VTS_I2)
  ON_LIGHT_CLICK(0) ON_LIGHT_CLICK(1) ON_LIGHT_CLICK(2) ON_LIGHT_CLICK(3) ON_LIGHT_CLICK(4)
  ON_LIGHT_CLICK(5) ON_LIGHT_CLICK(6) ON_LIGHT_CLICK(7) ON_LIGHT_CLICK(8) ON_LIGHT_CLICK(9)
  ON_LIGHT_CLICK(10) ON_LIGHT_CLICK(11) ON_LIGHT_CLICK(12) ON_LIGHT_CLICK(13) ON_LIGHT_CLICK(14)
  ON_LIGHT_CLICK(15) ON_LIGHT_CLICK(16) ON_LIGHT_CLICK(17) ON_LIGHT_CLICK(18) ON_LIGHT_CLICK(19)
END_EVENTSINK_MAP()
#undef ON_LIGHT_CLICK

CTextureDialogBar::CTextureDialogBar() { _log(128, "CTextureDialogBar::constructor\n"); }

CTextureDialogBar::~CTextureDialogBar() = default;

void CTextureDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  // CBarCmdUI overrides SetCheck, so checks set during this pass reach the lamps and push buttons.
  CBarCmdUI item;
  UpdateDialogControls(target, disableIfNoHandler, item);
}

// The old texture is dropped first, so a null or invalid handle leaves the bar with its solid
// colour.
void CTextureDialogBar::SetTexture(HBITMAP texture) {
  m_texture = nullptr;
  m_textureWidth = m_textureHeight = 0;
  BITMAP header{};
  if (!texture || !::GetObject(texture, sizeof header, &header)) return;
  m_texture = texture;
  m_textureWidth = header.bmWidth;
  m_textureHeight = header.bmHeight;
}

void CTextureDialogBar::SetTextureOffset(int x, int y) {
  m_offsetX = x;
  m_offsetY = y;
}

void CTextureDialogBar::OnMeterEvent(short value) {
  // The frame makes its bars before it has an active view: the view is looked up when the meter asks.
  HWND view = m_view;
  if (!view || !::IsWindow(view)) {
    CFrameWnd* frame = GetParentFrame();
    CView* active = frame ? frame->GetActiveView() : nullptr;
    view = active ? active->GetSafeHwnd() : nullptr;
  }
  // Posting lets the meter's event return before the view handles the command.
  if (view && ::IsWindow(view))
    ::PostMessageA(view, WM_COMMAND, (value & 0xFFFF) ? kLeftChannelCommand : kRightChannelCommand, 0);
}

// Four lights make a group: id 1243 is offset 7, so group 1, slot 3. An id outside the range, a
// disabled light or a missing slot array changes nothing.
BOOL CTextureDialogBar::SelectRefSlot(UINT id) {
  if (id < kFirstRefLightId || id > kLastRefLightId) return 1;
  const int group = static_cast<int>(id - kFirstRefLightId) / 4, slot = static_cast<int>(id - kFirstRefLightId) % 4;
  HWND light = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
  if (light && COleControlSite::FromWindow(light)) {
    // Starts as TRUE so that a control which fills in no value counts as enabled.
    BOOL enabled = TRUE;
    CWnd::FromHandle(light)->GetProperty(DISPID_ENABLED, VT_BOOL, &enabled);
    if (!enabled) return 1;
  }
  int* slots = m_refSlotOwner ? m_refSlotOwner->CurrentRefSlots() : nullptr;
  if (!slots) return 1;
  const int old = slots[group];
  // Stored before the calls below, so code that reads the slots there gets the new choice.
  slots[group] = slot;
  if (light) ::InvalidateRect(light, nullptr, FALSE);
  if (old != slot) {
    // The light losing the selection is redrawn too: with old slot 0 in group 1 that is id 1236 +
    // 4 + 0 = 1240.
    if (HWND previous = ::GetDlgItem(m_hWnd, static_cast<int>(kFirstRefLightId + 4 * group + old)))
      ::InvalidateRect(previous, nullptr, FALSE);
    m_refSlotOwner->RefreshControls();
  }
  // Called even when the slot is unchanged, so a repeated click shows the reference again.
  m_refSlotOwner->ShowRefSlot(group, slot);
  return 1;
}

void CTextureDialogBar::OnMouseMove(UINT, CPoint) { Default(); }

BOOL CTextureDialogBar::OnEraseBkgnd(CDC* dc) {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  HDC target = dc->GetSafeHdc();
  if (!m_texture || m_textureWidth <= 0 || m_textureHeight <= 0) {
    HBRUSH solid = CreateSolidBrush(m_solidColor);
    RECT all{0, 0, client.right - client.left, client.bottom - client.top};
    FillRect(target, &all, solid);
    DeleteObject(solid);
  } else {
    MemoryDC memory(target, m_texture);
    TileTexture(target, client, memory, m_textureWidth, m_textureHeight, m_offsetX, m_offsetY);
  }
  if (m_bevelWidth > 0) DrawBevel(target, client, m_bevelWidth, m_bevelColor1, m_bevelColor2, m_bevelStyle);
  // TRUE tells Windows that the background needs no further erasing.
  return TRUE;
}

HBRUSH CTextureDialogBar::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  // The base class still sees the message, but its brush is dropped. The stock brush returned
  // instead needs no deletion.
  CDialogBar::OnCtlColor(dc, wnd, kind);
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}
