/*
 * Creates plain windows for tests and works with the calling thread's message queue: messages can
 * be taken out for inspection, or an action queued to run when the thread dispatches it. The
 * windows share one creation helper and differ in class, style and window procedure.
 */
#include <katesting/message_window.h>

namespace katesting {

namespace {
// A top-level window of a class of this file's, registered with its first window.
HWND MakeWindowOf(const char *className, WNDPROC procedure, DWORD style, const char *title, int size,
                  HWND owner = nullptr, int x = 0) {
  WNDCLASSA wc{};
  // A class can be registered only once under its name, so later windows reuse it.
  if (!GetClassInfoA(nullptr, className, &wc)) {
    wc.lpfnWndProc = procedure;
    wc.lpszClassName = className;
    RegisterClassA(&wc);
  }
  return CreateWindowExA(0, className, title, style, x, 0, size, size, owner, nullptr, nullptr, nullptr);
}

LRESULT CALLBACK RunOnDispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_APP) return DefWindowProcA(hwnd, message, wParam, lParam);
  // The message carries ownership of the action: it is deleted after its single run, and its
  // window goes with it.
  auto *action = reinterpret_cast<std::function<void()> *>(lParam);
  (*action)();
  delete action;
  DestroyWindow(hwnd);
  return 0;
}
}  // namespace

HWND MakeMessageWindow() { return MakeWindowOf("KaTestMessageWindow", DefWindowProcA, WS_OVERLAPPEDWINDOW, "mm", 100); }

HWND MakeShownWindow(HWND owner, int x) {
  const DWORD style = (owner ? WS_POPUP | WS_CAPTION : WS_OVERLAPPEDWINDOW) | WS_VISIBLE;
  return MakeWindowOf("KaTestShownWindow", DefWindowProcA, style, "shown", 200, owner, x);
}

// Removes the messages without dispatching them, so no window procedure sees the posted ones
// returned here.
std::vector<MSG> TakeMessages(HWND hwnd, UINT first, UINT last) {
  std::vector<MSG> out;
  MSG m;
  while (PeekMessageA(&m, hwnd, first, last, PM_REMOVE)) out.push_back(m);
  return out;
}

void RunWhenDispatched(std::function<void()> action) {
  HWND probe = MakeWindowOf("KaTestDispatchProbe", RunOnDispatch, 0, "", 1);
  // The action lives on the heap because posting returns before it runs; the calling thread must
  // pump messages for that to happen.
  PostMessageA(probe, WM_APP, 0, reinterpret_cast<LPARAM>(new std::function<void()>(std::move(action))));
}

}  // namespace katesting
