// The thread's queue: order of retrieval, filters, posting and sending across threads, re-entrancy.
#include "test_windows.h"

#include <katesting/ui_driver.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

using namespace usertest;

namespace {

class MessageQueue : public WindowTest<5000> {};

TEST_F(MessageQueue, RetrievesPostedThenInputThenQuitThenPaintThenTimer) {
  HWND w = MakeTop();
  katesting::PumpPending();  // creation and first paint
  SetTimer(w, 7, 100, nullptr);
  W32ClockAdvance(150);
  InvalidateRect(w, nullptr, FALSE);
  POINT p{10, 10};
  ClientToScreen(w, &p);
  W32InjectMouseMove(p.x, p.y);
  PostMessageA(w, WM_USER + 1, 0, 0);
  PostMessageA(w, WM_USER + 2, 0, 0);
  PostQuitMessage(3);

  std::vector<UINT> got;
  MSG m;
  for (int i = 0; i < 6 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
    got.push_back(m.message);
    if (m.message == WM_PAINT) ValidateRect(w, nullptr);
    if (m.message == WM_QUIT) {
      EXPECT_EQ(m.wParam, 3u);
    }
  }
  EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_MOUSEMOVE, WM_QUIT, WM_PAINT, WM_TIMER}));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, PeekFiltersByWindowRangeAndRemoval) {
  HWND a = MakeTop("a");
  HWND child = MakeChild(a, 1, 0, 0, 10, 10);
  HWND b = MakeTop("b");
  katesting::PumpPending();
  ValidateRect(a, nullptr);
  ValidateRect(b, nullptr);
  PostMessageA(b, WM_USER + 1, 0, 0);
  PostMessageA(child, WM_USER + 2, 0, 0);
  PostMessageA(nullptr, WM_USER + 3, 0, 0);  // a thread message
  PostMessageA(a, WM_TIMER, 9, 0);
  PostQuitMessage(0);

  MSG m;
  // A window filter takes the window's children too, and never the quit request.
  ASSERT_TRUE(PeekMessageA(&m, a, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.hwnd, child);
  EXPECT_EQ(m.message, WM_USER + 2u);
  ASSERT_TRUE(PeekMessageA(&m, a, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(m.wParam, 9u);
  EXPECT_FALSE(PeekMessageA(&m, a, WM_TIMER, WM_TIMER, PM_REMOVE));
  // hwnd -1: thread messages only.
  ASSERT_TRUE(PeekMessageA(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 3u);
  EXPECT_EQ(m.hwnd, nullptr);
  // A range filter skips earlier messages and leaves them in order.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(m.hwnd, child);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 1u);
  EXPECT_EQ(m.hwnd, b);
  // The quit request ignores the range of an unfiltered peek.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, PostedFromOtherThreadsArriveInOrderAndWakeGetMessage) {
  HWND w = MakeTop();
  katesting::PumpPending();
  ValidateRect(w, nullptr);
  TheRecorder().only = {WM_USER + 5};
  TheRecorder().clear();
  constexpr int kEach = 200;
  std::thread t1([w] {
    for (int i = 0; i < kEach; ++i) PostMessageA(w, WM_USER + 5, 1, i);
  });
  std::thread t2([w] {
    for (int i = 0; i < kEach; ++i) PostMessageA(w, WM_USER + 5, 2, i);
  });
  MSG m;
  int got = 0;
  while (got < 2 * kEach && GetMessageA(&m, nullptr, 0, 0) > 0) {
    DispatchMessageA(&m);
    ++got;
  }
  t1.join();
  t2.join();
  ASSERT_EQ(TheRecorder().log.size(), 2u * kEach);
  LPARAM next[3] = {0, 0, 0};
  for (const Received &r : TheRecorder().log) {
    EXPECT_EQ(r.lParam, next[r.wParam]) << "sender " << r.wParam;
    next[r.wParam] = r.lParam + 1;
  }
}

TEST_F(MessageQueue, SendFromAnotherThreadRunsOnTheOwnerAndReturnsItsResult) {
  HWND w = MakeTop();
  katesting::PumpPending();
  DWORD owner = 0;
  TheRecorder().handlers[WM_USER + 7] = [&owner](HWND, WPARAM wp, LPARAM, bool *) {
    owner = static_cast<DWORD>(syscall(SYS_gettid));
    return static_cast<LRESULT>(wp * 2);
  };
  std::atomic<LRESULT> result{0};
  std::thread sender([&] {
    result = SendMessageA(w, WM_USER + 7, 21, 0);
    PostMessageA(w, WM_USER + 8, 0, 0);
  });
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0 && m.message != WM_USER + 8) DispatchMessageA(&m);
  sender.join();
  EXPECT_EQ(result.load(), 42);
  EXPECT_EQ(owner, static_cast<DWORD>(syscall(SYS_gettid)));
}

TEST_F(MessageQueue, SendReentersAndAnswersSendsBackFromTheWaitingThread) {
  // Same thread: a handler that sends to another window runs the nested message before returning.
  HWND a = MakeTop("a");
  HWND b = MakeTop("b");
  katesting::PumpPending();
  std::vector<std::string> trace;
  TheRecorder().handlers[WM_USER + 1] = [&](HWND h, WPARAM depth, LPARAM, bool *) -> LRESULT {
    trace.push_back("enter " + std::to_string(depth));
    LRESULT inner = depth < 3 ? SendMessageA(h == a ? b : a, WM_USER + 1, depth + 1, 0) : 100;
    trace.push_back("leave " + std::to_string(depth));
    return inner + 1;
  };
  EXPECT_EQ(SendMessageA(a, WM_USER + 1, 0, 0), 104);
  EXPECT_EQ(trace, (std::vector<std::string>{"enter 0", "enter 1", "enter 2", "enter 3", "leave 3", "leave 2",
                                             "leave 1", "leave 0"}));

  // Across threads: the other thread's window sends back to ours while our send waits for it.
  // The handlers are in place before the other thread dispatches anything.
  std::atomic<HWND> remote{nullptr};
  TheRecorder().handlers[WM_USER + 2] = [&](HWND h, WPARAM, LPARAM, bool *) -> LRESULT {
    if (h == remote.load()) return SendMessageA(a, WM_USER + 3, 0, 0) + 1;  // runs on the other thread
    return 0;
  };
  TheRecorder().handlers[WM_USER + 3] = [](HWND, WPARAM, LPARAM, bool *) -> LRESULT { return 40; };
  std::thread other([&] {
    HWND r = MakeTop("remote");
    remote = r;
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0 && m.message != WM_USER + 9) DispatchMessageA(&m);
    DestroyWindow(r);
  });
  while (!remote) std::this_thread::yield();
  EXPECT_EQ(SendMessageA(remote.load(), WM_USER + 2, 0, 0), 41);
  PostMessageA(remote.load(), WM_USER + 9, 0, 0);
  other.join();
}

TEST_F(MessageQueue, QueueStatusReportsWhatWaits) {
  HWND w = MakeTop();
  katesting::PumpPending();
  ValidateRect(w, nullptr);
  GetQueueStatus(QS_ALLINPUT);  // forget what was new
  EXPECT_EQ(GetQueueStatus(QS_ALLINPUT) & 0xFFFF, 0u);
  POINT p{5, 5};
  ClientToScreen(w, &p);
  W32InjectMouseButton(0, TRUE, p.x, p.y);
  PostMessageA(w, WM_USER, 0, 0);
  DWORD s = GetQueueStatus(QS_KEY | QS_MOUSEBUTTON | QS_POSTMESSAGE);
  EXPECT_EQ(s & 0xFFFF, static_cast<DWORD>(QS_MOUSEBUTTON | QS_POSTMESSAGE));
  EXPECT_EQ(s >> 16, static_cast<DWORD>(QS_MOUSEBUTTON | QS_POSTMESSAGE));
  EXPECT_EQ(GetQueueStatus(QS_MOUSEBUTTON) >> 16, 0u);  // no longer new
  katesting::PumpPending();
  W32InjectMouseButton(0, FALSE, p.x, p.y);
  katesting::PumpPending();
}

TEST_F(MessageQueue, MessageWaitWithoutHandlesEndsByTimeOrByAMessageOfItsMask) {
  HWND w = MakeTop();
  katesting::PumpPending();
  // No wake mask: only the time ends it, and on the manual clock it passes at once.
  const uint64_t start = W32ClockMillis();
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, 0), WAIT_TIMEOUT);
  EXPECT_EQ(W32ClockMillis() - start, 10u);
  PostMessageA(w, WM_USER + 5, 0, 0);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 7, 0), WAIT_TIMEOUT);  // a message does not end it
  EXPECT_EQ(W32ClockMillis() - start, 17u);
  // A posted message ends a wait for posted messages at once; input does not.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_POSTMESSAGE), WAIT_OBJECT_0);
  EXPECT_EQ(W32ClockMillis() - start, 17u);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  // Nothing comes: the thread sleeps through the wait, which the manual clock lets pass in one step.
  int moves = 0;
  const int listener = W32ClockAddListener([](void* count) { ++*static_cast<int*>(count); }, &moves);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_POSTMESSAGE), WAIT_TIMEOUT);
  W32ClockRemoveListener(listener);
  EXPECT_EQ(W32ClockMillis() - start, 47u);
  EXPECT_EQ(moves, 1);
  HANDLE none = nullptr;
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &none, FALSE, 5, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
