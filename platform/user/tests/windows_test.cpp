// Classes, the window tree, window longs and subclassing, geometry and show states.
#include "test_windows.h"

#include <katesting/ui_driver.h>
#include <win32/window_placement.h>

#include <gtest/gtest.h>

using namespace usertest;

namespace {

class Windows : public WindowTest<1000> {};

// Leaves everything to the default handling, so windows with this procedure do not write to
// TheRecorder().
LRESULT CALLBACK Silent(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

TEST_F(Windows, ClassesRegisterOnceAndStayWhileWindowsUseThem) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = Silent;
  wc.cbClsExtra = 8;
  // Twenty bytes hold 8-byte values at 0 and 8 and one 4-byte value at 16, which makes the last
  // four bytes too short for a pointer-sized value.
  wc.cbWndExtra = 20;
  wc.lpszClassName = "UserTestExtra";
  ASSERT_NE(RegisterClassA(&wc), 0);
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  WNDCLASSA got{};
  ASSERT_TRUE(GetClassInfoA(nullptr, "usertestextra", &got));  // names ignore case
  EXPECT_EQ(got.cbWndExtra, 20);
  HWND w = CreateWindowExA(0, "UserTestExtra", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  // The class cannot go while `w` exists; the same call succeeds below once the window is
  // destroyed.
  EXPECT_FALSE(UnregisterClassA("UserTestExtra", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  // Extra bytes: in range they keep what was stored, beyond it the call fails.
  EXPECT_EQ(SetWindowLongPtrA(w, 8, 0x1234567890LL), 0);
  // The value needs more than 32 bits, so reading it back shows that all eight bytes were kept.
  EXPECT_EQ(GetWindowLongPtrA(w, 8), 0x1234567890LL);
  // Bytes 16 to 19 are the last that exist, so 16 is the highest index for a 32-bit value; from 17
  // it would reach byte 20.
  EXPECT_EQ(SetWindowLongA(w, 16, 77), 0);
  EXPECT_EQ(GetWindowLongA(w, 16), 77);
  // A stored value can be 0 too, so only the last error tells a failed read, and it has to be
  // cleared first.
  SetLastError(0);
  EXPECT_EQ(GetWindowLongA(w, 17), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  EXPECT_EQ(GetWindowLongPtrA(w, 16), 0);  // 8 bytes from 16 do not fit in 20
  SetClassLongPtrA(w, 0, 99);
  EXPECT_EQ(GetClassLongPtrA(w, 0), 99u);
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClassA("UserTestExtra", nullptr));
  EXPECT_EQ(CreateWindowExA(0, "UserTestExtra", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(Windows, CreationAndDestructionMessagesComeInTheDocumentedOrder) {
  // Set before the window is made, to catch its first messages. The list also holds messages that
  // are expected not to come: the window is created hidden, so WM_SHOWWINDOW must be absent.
  TheRecorder().only = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                        WM_PARENTNOTIFY, WM_DESTROY, WM_NCDESTROY};
  HWND top = MakeTop("t", WS_POPUP, 0, 0, 100, 100);
  EXPECT_EQ(TheRecorder().messages(top),
            (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  HWND child = MakeChild(top, 5, 0, 0, 10, 10);
  HWND grandchild = MakeChild(child, 6, 0, 0, 5, 5);
  ASSERT_TRUE(IsChild(top, grandchild));
  // Drops the creation messages of the three windows, leaving only the destruction to compare.
  TheRecorder().clear();
  ASSERT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> got;
  for (auto &r : TheRecorder().log) got.push_back({r.hwnd, r.msg});
  // WM_DESTROY goes from the top down, while the children still exist, and WM_NCDESTROY from the
  // innermost window up. WM_PARENTNOTIFY passes the filter, so one sent here would break the
  // comparison.
  std::vector<std::pair<HWND, UINT>> want{{top, WM_DESTROY}, {child, WM_DESTROY}, {grandchild, WM_DESTROY},
                                          {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
  EXPECT_EQ(got, want);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(grandchild));
  // A refusal in WM_CREATE fails the creation and leaves no window.
  TheRecorder().handlers[WM_CREATE] = [](HWND, WPARAM, LPARAM, bool *) -> LRESULT { return -1; };
  TheRecorder().clear();
  EXPECT_EQ(MakeTop("refused", WS_POPUP), nullptr);
  // Counted over all windows, because the refused creation hands back no handle to ask for. The
  // window had got its WM_NCCREATE and so still gets one WM_NCDESTROY.
  EXPECT_EQ(TheRecorder().count(WM_NCDESTROY), 1);
  // A child needs a parent.
  TheRecorder().handlers.clear();
  EXPECT_EQ(CreateWindowExA(0, "UserTestWindow", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(Windows, OwnedWindowsGoFirstAndTheTreeAnswersQuestions) {
  HWND owner = MakeTop("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // For a WS_POPUP window the parent argument names its owner. It is no child of that window,
  // though GetParent answers with the owner.
  HWND popup = CreateWindowExA(0, "UserTestWindow", "popup", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, owner, nullptr,
                               nullptr, nullptr);
  HWND c1 = MakeChild(owner, 1, 0, 0, 10, 10);
  HWND c2 = MakeChild(owner, 2, 0, 0, 10, 10);
  HWND c3 = MakeChild(c1, 3, 0, 0, 10, 10);
  EXPECT_EQ(GetParent(popup), owner);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  EXPECT_EQ(GetParent(owner), nullptr);
  EXPECT_EQ(GetWindow(owner, GW_CHILD), c1);  // children keep their creation order
  EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
  EXPECT_EQ(GetDlgItem(owner, 2), c2);
  EXPECT_EQ(GetDlgItem(owner, 3), nullptr);  // grandchildren are not items
  EXPECT_EQ(GetDlgCtrlID(c3), 3);
  EXPECT_EQ(GetAncestor(c3, GA_ROOT), owner);
  EXPECT_EQ(GetLastActivePopup(owner), popup);
  std::vector<HWND> all;
  EnumChildWindows(owner, [](HWND h, LPARAM p) {
    reinterpret_cast<std::vector<HWND> *>(p)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&all));
  // Each child is followed by its own children before the next sibling. The popup is owned, not a
  // child, and is missing from the list.
  EXPECT_EQ(all, (std::vector<HWND>{c1, c3, c2}));
  EXPECT_EQ(FindWindowA("usertestwindow", "popup"), popup);
  EXPECT_EQ(FindWindowA(nullptr, "owner"), owner);
  EXPECT_EQ(FindWindowA("NoSuchClassHere", nullptr), nullptr);
  TheRecorder().only = {WM_DESTROY};
  TheRecorder().clear();
  DestroyWindow(owner);
  // The first WM_DESTROY logged must be the popup's: what a window owns is destroyed before the
  // window itself gets the message.
  EXPECT_EQ(TheRecorder().messages()[0], static_cast<UINT>(WM_DESTROY));
  EXPECT_EQ(TheRecorder().log[0].hwnd, popup);
  EXPECT_FALSE(IsWindow(popup));
}

LRESULT CALLBACK Subclass(HWND h, UINT m, WPARAM w, LPARAM l);
// The procedure that Subclass replaced and passes messages on to. It has to be set before the next
// message reaches the window.
WNDPROC g_old = nullptr;
std::vector<std::string> g_trace;
// Adds one to the original's result, so a caller can tell from the number that both procedures
// ran. WM_USER + 2 ends here and does not reach the original.
LRESULT CALLBACK Subclass(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 1) {
    g_trace.push_back("subclass");
    return CallWindowProcA(g_old, h, m, w, l) + 1;
  }
  if (m == WM_USER + 2) return 500;  // swallowed
  return CallWindowProcA(g_old, h, m, w, l);
}

TEST_F(Windows, SubclassingPutsTheNewProcedureFirst) {
  HWND w = MakeTop("s", WS_POPUP);
  TheRecorder().handlers[WM_USER + 1] = [](HWND, WPARAM, LPARAM, bool *) -> LRESULT {
    g_trace.push_back("original");
    return 10;
  };
  g_trace.clear();
  // The call returns the procedure it replaces, here RecordingProc.
  g_old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
  ASSERT_NE(g_old, nullptr);
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(Subclass));
  // The handler returns 10 and Subclass adds 1.
  EXPECT_EQ(SendMessageA(w, WM_USER + 1, 0, 0), 11);
  // The 32-bit calls refuse to cut a procedure address down to 32 bits.
  SetLastError(0);
  EXPECT_EQ(SetWindowLongA(w, GWL_WNDPROC, 0x1234), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(Subclass));
  EXPECT_EQ(g_trace, (std::vector<std::string>{"subclass", "original"}));
  TheRecorder().only = {WM_USER + 2};
  TheRecorder().clear();
  EXPECT_EQ(SendMessageA(w, WM_USER + 2, 0, 0), 500);
  // The recorder sits in the original procedure, so a message swallowed by Subclass leaves no
  // entry.
  EXPECT_EQ(TheRecorder().count(WM_USER + 2), 0);
  // Posted messages go through the new procedure too.
  PostMessageA(w, WM_USER + 1, 0, 0);
  // Posting only queues the message, so clearing after it removes just the trace of the earlier
  // send; the pump then delivers the posted one.
  g_trace.clear();
  katesting::PumpPending();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"subclass", "original"}));
  // From here on messages go straight to RecordingProc again, those of CleanUp included.
  SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_old));
}

TEST_F(Windows, CoordinatesOfNestedChildren) {
  HWND top = MakeTop("t", WS_POPUP | WS_VISIBLE, 100, 50, 300, 200);
  // The border takes one pixel on each side: the child's client area starts one pixel in and
  // measures 98 of its 100 pixels.
  HWND child = MakeChild(top, 1, 10, 20, 100, 100, WS_CHILD | WS_VISIBLE | WS_BORDER);
  HWND inner = MakeChild(child, 2, 5, 5, 20, 20);
  RECT r;
  GetWindowRect(inner, &r);
  EXPECT_EQ(r.left, 100 + 10 + 1 + 5);  // the child's border moves its client area by one
  EXPECT_EQ(r.top, 50 + 20 + 1 + 5);
  GetClientRect(child, &r);
  EXPECT_EQ(r.right, 98);
  POINT p{0, 0};
  ClientToScreen(inner, &p);
  EXPECT_EQ(p.x, 116);
  // The origin of `inner` is (116, 76) on the screen; less the (100, 50) of `top` this gives (16,
  // 26).
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 16);
  EXPECT_EQ(p.y, 26);
  POINT q{1, 2};
  MapWindowPoints(inner, top, &q, 1);
  // The point is relative to `inner`, which lies at 16 in `top`, so 16 + 1 = 17.
  EXPECT_EQ(q.x, 17);
  // On the screen `inner` covers x 116 to 135 and y 76 to 95, while `child` already starts at
  // (110, 70). A point between the two starts belongs to `child`.
  EXPECT_EQ(WindowFromPoint(POINT{120, 80}), inner);
  EXPECT_EQ(WindowFromPoint(POINT{111, 71}), child);  // the border
  EXPECT_EQ(WindowFromPoint(POINT{390, 240}), top);
  // Takes the point in the client coordinates of `top`, unlike WindowFromPoint, which takes screen
  // coordinates.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{15, 25}), child);
  EnableWindow(child, FALSE);
  // `inner` is enabled itself, but is passed over along with its disabled parent.
  EXPECT_EQ(WindowFromPoint(POINT{120, 80}), top);  // disabled children are passed over
  RECT adj{0, 0, 100, 100};
  AdjustWindowRectEx(&adj, WS_OVERLAPPEDWINDOW, FALSE, 0);
  // The rectangle grows outward from a client area at (0, 0), so its left and top turn negative;
  // the caption adds to the top only.
  EXPECT_EQ(adj.left, -GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(adj.top, -GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION));
}

TEST_F(Windows, ShowStatesMinimizeMaximizeRestore) {
  HWND w = MakeTop("s", WS_OVERLAPPEDWINDOW, 30, 40, 300, 200);
  EXPECT_FALSE(IsWindowVisible(w));
  TheRecorder().only = {WM_SIZE, WM_SHOWWINDOW};
  TheRecorder().clear();
  // ShowWindow returns whether the window was visible before, not whether it succeeded; the two
  // hides at the end give true and then false for the same reason.
  EXPECT_FALSE(ShowWindow(w, SW_SHOWMAXIMIZED));
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_TRUE(IsZoomed(w));
  RECT work, r;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  GetClientRect(w, &r);
  EXPECT_EQ(r.right, work.right - work.left);
  // The last message recorded has to be the WM_SIZE, whose wParam tells the new state; a
  // WM_SHOWWINDOW after it would fail this check.
  EXPECT_EQ(TheRecorder().log.back().wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_FALSE(IsZoomed(w));
  EXPECT_EQ(TheRecorder().log.back().wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
  // Minimised, the placement tells what a restore brings back: here the maximised state, over the
  // normal rectangle it had before.
  const RECT normal{30, 40, 330, 240};
  WINDOWPLACEMENT wp{};
  ASSERT_TRUE(GetWindowPlacement(w, &wp));
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  EXPECT_EQ(wp.flags, static_cast<UINT>(WPF_RESTORETOMAXIMIZED));
  EXPECT_TRUE(EqualRect(&wp.rcNormalPosition, &normal));
  ShowWindow(w, SW_RESTORE);  // back to maximized, where it was minimized from
  EXPECT_TRUE(IsZoomed(w));
  // Unlike the restore before it, this leaves the maximised state and brings back the normal
  // rectangle, 30 to 30 + 300 = 330 across.
  ShowWindow(w, SW_SHOWNORMAL);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.right, 330);
  GetWindowPlacement(w, &wp);
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  EXPECT_EQ(wp.flags, 0u);
  // Minimised from the normal state it comes back normal, where it was.
  ShowWindow(w, SW_MINIMIZE);
  GetWindowPlacement(w, &wp);
  EXPECT_EQ(wp.flags, 0u);
  EXPECT_TRUE(EqualRect(&wp.rcNormalPosition, &normal));
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsIconic(w));
  EXPECT_TRUE(ShowWindow(w, SW_HIDE));
  EXPECT_FALSE(ShowWindow(w, SW_HIDE));
  // One for the first show and one for the first hide. Minimising, restoring and hiding a hidden
  // window must add none.
  EXPECT_EQ(TheRecorder().count(WM_SHOWWINDOW), 2);
  // A hidden parent hides its children, whatever their own style.
  HWND c = MakeChild(w, 1, 0, 0, 10, 10);
  EXPECT_TRUE(GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(IsWindowVisible(c));
}

TEST_F(Windows, ScrollWindowMovesChildrenAndInvalidates) {
  HWND top = MakeTop("s", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND c = MakeChild(top, 1, 10, 50, 20, 20);
  // Paints what is pending, so that the update rectangle read below comes from the scroll alone.
  UpdateWindow(top);
  ScrollWindow(top, 0, -30, nullptr, nullptr);
  RECT r;
  GetWindowRect(c, &r);
  // The child moves along with the content: 50 - 30 = 20.
  EXPECT_EQ(r.top, 20);
  RECT u;
  ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
  // Moving up by 30 uncovers the rows from 170 to 200, so the update rectangle must reach the
  // bottom edge.
  EXPECT_EQ(u.bottom, 200);
  // SetParent moves a window under another parent, keeping its place relative to the new client area.
  HWND other = MakeChild(top, 2, 100, 100, 50, 50);
  // The result is the former parent. The child keeps its place (10, 20), now counted from `other`
  // at 100, so its left edge is at 110.
  EXPECT_EQ(SetParent(c, other), top);
  EXPECT_EQ(GetParent(c), other);
  EXPECT_TRUE(IsChild(other, c));
  GetWindowRect(c, &r);
  EXPECT_EQ(r.left, 110);
  // `other` is now the parent of `c`, so putting it under `c` would close a loop; the call must
  // fail.
  EXPECT_EQ(SetParent(other, c), nullptr);  // no cycles
}

TEST_F(Windows, WindowTextAndZOrder) {
  HWND a = MakeTop("alpha", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  HWND b = MakeTop("beta", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  char buf[4];
  // A buffer of 4 holds three characters and the ending zero; the result does not count the zero.
  EXPECT_EQ(GetWindowTextA(a, buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "alp");
  EXPECT_EQ(GetWindowTextLengthA(a), 5);
  SetWindowTextA(a, "gamma");
  EXPECT_EQ(FindWindowA(nullptr, "gamma"), a);
  // A new top-level window goes in front of the older ones, so `b`, made last, is on top.
  EXPECT_EQ(GetTopWindow(nullptr), b);
  BringWindowToTop(a);
  EXPECT_EQ(GetTopWindow(nullptr), a);
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
}

// Stepping from sibling to sibling stays right while the list changes between
// the steps: a window moved in the z order, one destroyed, one added.
TEST_F(Windows, SiblingStepsFollowChangesOfTheList) {
  HWND top = MakeTop("siblings");
  HWND c[5];
  // New children join the end of the list, so c[0] is first and c[4] last; top-level windows come
  // the other way round, newest first.
  for (int i = 0; i < 5; ++i) c[i] = MakeChild(top, 10 + i, 0, 0, 10, 10);
  EXPECT_EQ(GetWindow(c[2], GW_HWNDNEXT), c[3]);
  EXPECT_EQ(GetWindow(c[2], GW_HWNDPREV), c[1]);
  // c[4] leaves the end for the front; the steps around c[2] must not notice.
  SetWindowPos(c[4], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // 4 0 1 2 3
  EXPECT_EQ(GetWindow(c[2], GW_HWNDNEXT), c[3]);
  EXPECT_EQ(GetWindow(c[2], GW_HWNDPREV), c[1]);
  EXPECT_EQ(GetWindow(c[4], GW_HWNDNEXT), c[0]);
  EXPECT_EQ(GetWindow(c[4], GW_HWNDPREV), nullptr);
  DestroyWindow(c[0]);  // 4 1 2 3
  // c[0] stood between these two, so both directions have to close the gap.
  EXPECT_EQ(GetWindow(c[4], GW_HWNDNEXT), c[1]);
  EXPECT_EQ(GetWindow(c[1], GW_HWNDPREV), c[4]);
  EXPECT_EQ(GetWindow(c[3], GW_HWNDNEXT), nullptr);
  HWND added = MakeChild(top, 20, 0, 0, 10, 10);  // 4 1 2 3 added
  EXPECT_EQ(GetWindow(c[3], GW_HWNDNEXT), added);
  EXPECT_EQ(GetWindow(added, GW_HWNDPREV), c[3]);
  std::vector<HWND> order;
  // GetTopWindow gives the first child, and the walk ends when GetWindow returns null after the
  // last one. This checks the whole list at once after the single steps.
  for (HWND h = GetTopWindow(top); h; h = GetWindow(h, GW_HWNDNEXT)) order.push_back(h);
  EXPECT_EQ(order, (std::vector<HWND>{c[4], c[1], c[2], c[3], added}));
}

// A window brought to the top or activated keeps what it owns (a tool window
// made early and shown later, and that window's own message box) in front of it.
TEST_F(Windows, OwnedWindowsStayAboveTheirOwner) {
  HWND owner = MakeTop("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
  // Created without WS_VISIBLE, so it is hidden until the loop shows it, although the box it owns
  // is visible from the start.
  HWND tool = CreateWindowExA(0, "UserTestPlain", "tool", WS_OVERLAPPED | WS_CAPTION, 150, 150, 40, 40, owner,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(tool, nullptr);
  HWND box = CreateWindowExA(0, "UserTestPlain", "box", WS_POPUP | WS_VISIBLE, 20, 20, 40, 40, tool, nullptr,
                             nullptr, nullptr);
  HWND other = MakeTop("other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  // The plus turns each lambda into a plain function pointer. Lambdas have a type of their own
  // each, and the list in the loop needs one common type.
  for (auto raise : {+[](HWND w) { BringWindowToTop(w); }, +[](HWND w) { SetActiveWindow(w); },
                     +[](HWND w) { SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }}) {
    // Puts `other` in front at the start of each pass, so that the order checked below has to come
    // from raising the owner again.
    BringWindowToTop(other);
    ShowWindow(tool, SW_SHOWNOACTIVATE);
    raise(owner);
    // From front to back the order must be box, tool, owner, other: raising the owner carries
    // along the tool and also what the tool owns.
    EXPECT_EQ(GetTopWindow(nullptr), box);
    EXPECT_EQ(GetWindow(box, GW_HWNDNEXT), tool);
    EXPECT_EQ(GetWindow(tool, GW_HWNDNEXT), owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
  }
}

}  // namespace
