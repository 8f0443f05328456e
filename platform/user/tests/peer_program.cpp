// A second process for the tests of the per-user window channel and of unattended runs.
//   user_test_peer find <class>  a minimized window of that class; reports a restore and WM_USER+5, then ends
//   user_test_peer run           a red window that runs until something closes it (KA_QUIT_AFTER)
//   user_test_peer display       prints the display in use and the screen width
//   user_test_peer forward <class>  brings another process's window of that class forward as a second
//                                start does (restored when minimised, its last active popup in front)
//   user_test_peer keys <title> <x> <y> <width> <height>  a window there that tells the keys it gets
//                                ("key <vk>", then the toggles of Caps Lock and Num Lock: "locks <caps> <num>"),
//                                the characters they type ("char <code>") and its caption drawn active or not
//                                ("active 1", "active 0")
#include <win32/gdi.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool g_tellKeys = false;

LRESULT CALLBACK PeerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (g_tellKeys && (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_NCACTIVATE || m == WM_CHAR)) {
    if (m == WM_NCACTIVATE) {
      std::printf("active %d\n", w ? 1 : 0);
    } else if (m == WM_CHAR) {
      std::printf("char %u\n", static_cast<unsigned>(w));
    } else {
      std::printf("key %u\n", static_cast<unsigned>(w));
      std::printf("locks %d %d\n", GetKeyState(VK_CAPITAL) & 1, GetKeyState(VK_NUMLOCK) & 1);
    }
    std::fflush(stdout);
  }
  switch (m) {
    case WM_SIZE:
      if (w == SIZE_RESTORED && IsWindowVisible(h)) std::printf("restored\n");
      std::fflush(stdout);
      break;
    case WM_USER + 5:
      std::printf("got %lu\n", static_cast<unsigned long>(w));
      std::fflush(stdout);
      DestroyWindow(h);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
      FillRect(dc, &r, b);
      DeleteObject(b);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(h, m, w, l);
}
}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) return 2;
  if (std::strcmp(argv[1], "display") == 0) {
    std::printf("%s %d\n", W32DisplayName(), GetSystemMetrics(SM_CXSCREEN));
    return 0;
  }
  if (std::strcmp(argv[1], "forward") == 0 && argc > 2) {
    HWND first = FindWindowA(argv[2], nullptr);
    if (!first) return 4;
    HWND popup = GetLastActivePopup(first);
    if (IsIconic(first)) ShowWindow(first, SW_RESTORE);
    return SetForegroundWindow(popup ? popup : first) ? 0 : 5;
  }
  bool find = std::strcmp(argv[1], "find") == 0;
  g_tellKeys = std::strcmp(argv[1], "keys") == 0 && argc > 6;
  const char *cls = find && argc > 2 ? argv[2] : "UserTestPeer";
  const char *title = g_tellKeys ? argv[2] : "peer";
  int place[4] = {10, 10, 120, 80};
  for (int i = 0; g_tellKeys && i < 4; ++i) place[i] = std::atoi(argv[3 + i]);
  WNDCLASSA wc{};
  wc.lpfnWndProc = PeerProc;
  wc.lpszClassName = cls;
  RegisterClassA(&wc);
  DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE | (find ? WS_MINIMIZE : 0);
  HWND w = CreateWindowExA(0, cls, title, style, place[0], place[1], place[2], place[3], nullptr, nullptr, nullptr,
                           nullptr);
  if (!w) return 3;
  std::printf("ready\n");
  std::fflush(stdout);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  std::printf("closed\n");
  return 0;
}
