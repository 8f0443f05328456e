/*
 * Makes an unshown window for driver messages and takes chosen ranges of messages off its queue,
 * in order; the window class is registered on the first call and reused afterwards.
 */
#include "message_window.h"

namespace mmtest {

HWND MakeMessageWindow() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "MmTestWindow";
    RegisterClassA(&wc);
    registered = true;
  }
  return CreateWindowExA(0, "MmTestWindow", "mm", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                         nullptr);
}

std::vector<MSG> TakeMessages(HWND hwnd, UINT first, UINT last) {
  std::vector<MSG> out;
  MSG m;
  while (PeekMessageA(&m, hwnd, first, last, PM_REMOVE)) out.push_back(m);
  return out;
}

}  // namespace mmtest
