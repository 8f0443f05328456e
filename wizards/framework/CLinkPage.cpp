/*
 * Sends a pressed button to the page of its first matching link, ignoring ids without one, and
 * attaches the cartoon and positions the window for pages that ask.
 */
#include "CLinkPage.h"

#include "CWizardApp.h"

#include <window_placement.h>

void CLinkPage::OnButton(UINT id) {
  for (const PageLink& link : m_links)
    if (link.button == id) {
      GoTo(link.page);
      return;
    }
}

void CCartoonPage::ShowCartoon(UINT control) {
  // A repeated call stops here, because the control is already attached.
  if (m_cartoon.GetSafeHwnd() || !GetDlgItem(static_cast<int>(control))) return;
  if (!m_cartoon.SubclassDlgItem(control, this)) return;
  m_cartoon.m_background = 0x0000FF;
  m_cartoon.m_transparent = 1;
  m_cartoon.LoadBitmaps("CARTOON", nullptr);
}

void CCartoonPage::PlaceAtDelayControl() {
  constexpr UINT kDelayControl = 1534;
  if (HWND delay = FrameControl(kDelayControl)) AlignWindowToControl(m_hWnd, 5, delay, 5);
  SavePosition();
}
