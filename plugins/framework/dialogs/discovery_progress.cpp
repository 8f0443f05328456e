/*
 * Shows a running discovery in its dialog and keeps the thread's messages moving. The constructor
 * reveals the controls and the destructor hides them, so the object's lifetime spans the
 * discovery. In between the discovery calls Show repeatedly and stops when it returns false.
 */
#include "discovery_progress.h"

#include <win32/controls.h>
#include <win32/modal_close.h>

#include <cstdio>

namespace plugin {

DiscoveryProgress::DiscoveryProgress(HWND bar, HWND text, int port)
    : m_bar(bar), m_text(text), m_dialog(bar ? ::GetParent(bar) : text ? ::GetParent(text) : nullptr) {
  if (m_bar) ::ShowWindow(m_bar, SW_SHOW);
  if (m_text) {
    char caption[64];
    std::snprintf(caption, sizeof caption, "Discovering devices on COM %d", port);
    ::SetWindowTextA(m_text, caption);
    ::ShowWindow(m_text, SW_SHOW);
  }
  Show(0);
}

DiscoveryProgress::~DiscoveryProgress() {
  // The dialog may have been destroyed by a message dispatched in Show, so the handle is tested
  // first.
  if (m_bar && ::IsWindow(m_bar)) ::ShowWindow(m_bar, SW_HIDE);
  if (m_text && ::IsWindow(m_text)) ::ShowWindow(m_text, SW_HIDE);
}

bool DiscoveryProgress::Show(DWORD elapsedMs) {
  if (Ended()) return false;
  // 1000 ms give position 20. m_position starts at -1, so the constructor's Show(0) already sets
  // the bar to 0.
  const int position = static_cast<int>(elapsedMs / 50);
  if (m_bar && ::IsWindow(m_bar) && position != m_position) ::SendMessageA(m_bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  m_position = position;
  MSG message;
  while (!Ended() && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {  // for the loop that ends with it
      ::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
  return !Ended();
}

// The program closing (its main window waits for the modal loops to end) ends the discovery too.
bool DiscoveryProgress::Ended() const { return DialogClosed() || ::W32ModalLoopsEnding(); }

bool DiscoveryDialogClosed(HWND dialog) { return dialog && (!::IsWindow(dialog) || !::IsWindowVisible(dialog)); }

}  // namespace plugin
