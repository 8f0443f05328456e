#include <katesting/message_window.h>

namespace katesting {

HWND MakeMessageWindow() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "KaTestMessageWindow";
    RegisterClassA(&wc);
    registered = true;
  }
  return CreateWindowExA(0, "KaTestMessageWindow", "mm", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                         nullptr);
}

std::vector<MSG> TakeMessages(HWND hwnd, UINT first, UINT last) {
  std::vector<MSG> out;
  MSG m;
  while (PeekMessageA(&m, hwnd, first, last, PM_REMOVE)) out.push_back(m);
  return out;
}

}  // namespace katesting
