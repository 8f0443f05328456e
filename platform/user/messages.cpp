// Posting, sending, retrieving and dispatching messages.
#include "internal.h"

#include <win32/kernel.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

using namespace w32u;

namespace w32u {

// Moves window messages between threads and from each thread's queue to its window procedures.
// Every ThreadQueue holds posted messages, input and incoming sent messages. Posting adds to a
// queue and returns at once. A send within a thread calls the procedure directly, while one across
// threads queues a SentMessage and waits for the reply. GetMessageA and PeekMessageA draw on the
// queue through Fetch, which answers pending sends first, so a thread that neither fetches nor
// sends leaves the senders to it waiting. The message fetched last is kept in q.last for
// GetMessageTime and GetMessagePos.
DWORD MessageTime() { return static_cast<DWORD>(W32ClockMillis()); }

// A null filter takes everything, and -1 takes just messages without a window. Any other filter
// takes that window and its descendants. Both records are looked up and compared under one lock,
// so the window tree cannot change in between.
bool MatchesFilter(HWND filter, HWND hwnd) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return hwnd == nullptr;
  if (hwnd == filter) return true;
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  auto f = FindWindowRecord(filter);
  auto w = FindWindowRecord(hwnd);
  return f && w && IsDescendant(f.get(), w.get());
}

// The handling stack lets ReplyMessage and InSendMessage find the message being handled. It can be
// deeper than one: a handler that itself sends to another thread handles further incoming messages
// while it waits. A window gone by now gives 0, so its sender still gets an answer.
static LRESULT HandleSent(ThreadQueue &q, const std::shared_ptr<SentMessage> &s) {
  q.handling.push_back(s);
  LRESULT r = 0;
  if (s->call) {
    r = s->call();
  } else if (Window *w = GetWindowRecord(s->hwnd)) {
    r = CallWindowProcA(w->proc, s->hwnd, s->msg, s->wParam, s->lParam);
  }
  q.handling.pop_back();
  return r;
}

void ProcessIncomingSent(ThreadQueue &q) {
  while (auto s = q.takeIncoming()) {
    LRESULT r = HandleSent(q, s);
    q.reply(s, r);
  }
}

// Sends to a window of another thread and waits for the answer, handling messages sent to this thread
// meanwhile. timeoutMs < 0 waits as long as it takes.
static bool SendAcross(Window *w, const std::shared_ptr<SentMessage> &s, int timeoutMs) {
  auto me = CurrentQueue();
  // Set before the message is queued, since the target thread may start handling it at once.
  // ReplyMessage and InSendMessage go by this field.
  s->sender = me;
  std::shared_ptr<ThreadQueue> target = w->queue;
  if (!target || !target->sendIncoming(s)) return false;
  auto start = std::chrono::steady_clock::now();
  while (!SentMessageReplied(*s)) {
    // Keeps two threads from blocking each other: if A sends to B and B's handler sends back to A,
    // A must answer here before B can finish and reply.
    ProcessIncomingSent(*me);
    if (SentMessageReplied(*s)) break;
    if (!target->alive()) break;
    // The wait is at most 100 ms even without a timeout, so that a target thread that ends without
    // replying is noticed by the alive check. With a timeout of 250 ms and 180 spent, the wait is
    // 70.
    int wait = 100;
    if (timeoutMs >= 0) {
      auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
      if (spent >= timeoutMs) return false;
      wait = std::min<int>(wait, timeoutMs - static_cast<int>(spent));
    }
    me->waitForWake(wait, -1);
  }
  // Asked once more, because the reply may have come just before the target was found dead.
  return SentMessageReplied(*s);
}

// The desktop takes no sent messages and gives 0. On the window's own thread the procedure runs at
// once, past the queue; otherwise this blocks until the owner replies or its thread is gone.
LRESULT SendTo(Window *w, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!w || w->desktop) return 0;
  if (w->threadId == CurrentThreadId()) return CallWindowProcA(w->proc, w->handle, msg, wParam, lParam);
  auto s = std::make_shared<SentMessage>();
  s->hwnd = w->handle;
  s->msg = msg;
  s->wParam = wParam;
  s->lParam = lParam;
  SendAcross(w, s, -1);
  return s->result;
}

// Runs the call on the thread that owns the window, using the same path as a sent message, so it
// takes its turn among the sends waiting there. For the desktop it runs on the calling thread.
LRESULT RunOnOwner(Window *w, std::function<LRESULT()> call) {
  if (!w) return 0;
  if (w->threadId == CurrentThreadId() || w->desktop) return call();
  auto s = std::make_shared<SentMessage>();
  s->hwnd = w->handle;
  s->call = std::move(call);
  SendAcross(w, s, -1);
  return s->result;
}

}  // namespace w32u

namespace {

// Both bounds zero means no range at all; otherwise both ends are included.
bool InRange(UINT msg, UINT min, UINT max) { return (min == 0 && max == 0) || (msg >= min && msg <= max); }

// The filter -1 is refused here although MatchesFilter would accept input that has no window: that
// filter asks for posted thread messages, not input.
bool InputMatches(const MSG &m, HWND filter, UINT min, UINT max) {
  return InRange(m.message, min, max) && filter != reinterpret_cast<HWND>(-1) && MatchesFilter(filter, m.hwnd);
}

// Whether a caller's range takes any message that input becomes (the keys; the mouse in and outside the client
// area, its wheel and its leaving). Raw input is routed to its window only for such a caller: one that waits for
// other messages (a sound card's returned buffers) leaves it to be routed when it is taken, to the window that
// has the keyboard or the pointer then.
bool RangeTakesInput(HWND filter, UINT min, UINT max) {
  if (filter == reinterpret_cast<HWND>(-1)) return false;
  if (min == 0 && max == 0) return true;
  // Two ranges overlap when each starts no later than the other ends. A caller waiting for 0x3BB
  // to 0x3BD lies above all of these ranges, so its raw input stays unrouted.
  auto overlaps = [&](UINT first, UINT last) { return min <= last && max >= first; };
  return overlaps(WM_KEYFIRST, WM_KEYLAST) || overlaps(WM_MOUSEFIRST, WM_MOUSELAST) ||
         overlaps(WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK) || overlaps(WM_MOUSELEAVE, WM_MOUSELEAVE);
}

// One pass over the queue in the documented order: sent messages, posted messages, input, the quit
// request, WM_PAINT, WM_TIMER.
bool Fetch(ThreadQueue &q, MSG *out, HWND filter, UINT min, UINT max, UINT flags) {
  bool remove = (flags & PM_REMOVE) != 0;
  // The high word of the flags may limit the kinds looked for: PM_REMOVE with QS_PAINT shifted up
  // is 0x00200001, which gives the mask 0x20. Without one, all kinds count. Sent messages are
  // handled whatever the mask.
  UINT mask = flags >> 16;
  if (mask == 0) mask = QS_ALLINPUT;
  DisplayPumpEvents();
  ProcessIncomingSent(q);
  q.takeStatusChanged();

  if ((mask & QS_POSTMESSAGE) && q.takePosted(filter, min, max, remove, out, [filter](HWND h) { return MatchesFilter(filter, h); }))
    return true;

  if ((mask & QS_INPUT) && RangeTakesInput(filter, min, max)) {
    // The raw input is routed only as far as needed to find a message the caller takes.
    do {
      // Messages already routed are looked through before more raw input is. Those the caller does
      // not take stay in the list, in order, for a later call.
      for (auto it = q.input.begin(); it != q.input.end(); ++it) {
        if (!InputMatches(it->msg, filter, min, max)) continue;
        bool isKey = it->msg.message >= WM_KEYFIRST && it->msg.message <= WM_KEYLAST;
        if (!(mask & (isKey ? QS_KEY : QS_MOUSE))) continue;
        *out = it->msg;
        if (remove) {
          // The key and its lock state are copied before erase makes the iterator invalid. Just
          // looking, without PM_REMOVE, changes neither typedKey nor the key state.
          if (out->message == WM_KEYDOWN || out->message == WM_SYSKEYDOWN) q.typedKey = *it;
          const int locks = it->locks;
          q.input.erase(it);
          TranslateKeyState(*out, locks);
        }
        return true;
      }
    } while (CookNextRawInput(q));
  }

  int code = 0;
  // The message range is not consulted, so a caller with a narrow range still gets WM_QUIT. It
  // comes after posted messages and input, which lets the work queued before it finish.
  if ((mask & QS_POSTMESSAGE) && (filter == nullptr || filter == reinterpret_cast<HWND>(-1)) &&
      q.quitPending(&code, remove)) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(code), 0, MessageTime(), {}};
    GetCursorPos(&out->pt);
    return true;
  }

  if ((mask & QS_PAINT) && InRange(WM_PAINT, min, max) && filter != reinterpret_cast<HWND>(-1) &&
      FindPaintMessage(q, filter, remove, out))
    return true;

  if ((mask & QS_TIMER) && InRange(WM_TIMER, min, max) && TakeTimerMessage(q, filter, remove, out)) return true;
  return false;
}

bool FetchAndRecord(ThreadQueue &q, MSG *out, HWND filter, UINT min, UINT max, UINT flags) {
  if (!Fetch(q, out, filter, min, max, flags)) return false;
  q.last = *out;
  return true;
}

bool BadFilter(HWND hwnd) {
  if (!hwnd || hwnd == reinterpret_cast<HWND>(-1)) return false;
  return GetWindowRecord(hwnd) == nullptr;
}

// Waits until something may have arrived. Under the manual clock, waiting lets time pass: when nothing
// else is pending the clock jumps to the next timer that is due.
void WaitIdle(ThreadQueue &q, HWND filter) {
  // Zero means a timer is already due, so the caller fetches again without waiting; a negative
  // value means there is no timer to wait for.
  int ms = MillisToNextTimer(q, filter);
  if (W32ClockIsManual() && ms > 0) {
    W32ClockAdvance(static_cast<uint64_t>(ms));
    return;
  }
  if (ms == 0) return;
  int fd = DisplayWaitFd();
  // Events the display library has already read from its connection do not make the connection readable:
  // with a display connection the wait is cut short now and then, and the next pass pumps them.
  if (fd >= 0 && (ms < 0 || ms > 250)) ms = 250;
  const bool readable = q.waitForWake(ms, fd);
  if (fd >= 0) DisplayWaited(readable);
}

}  // namespace

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg || BadFilter(hwnd)) return -1;
  auto q = CurrentQueue();
  EnsureClockListener();
  while (!FetchAndRecord(*q, msg, hwnd, filterMin, filterMax, PM_REMOVE)) WaitIdle(*q, hwnd);
  return msg->message != WM_QUIT;
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  if (!msg || BadFilter(hwnd)) return FALSE;
  auto q = CurrentQueue();
  return FetchAndRecord(*q, msg, hwnd, filterMin, filterMax, remove) ? TRUE : FALSE;
}

// Fetches without removing, so the message that ended the wait is still there for the next
// GetMessageA.
BOOL WaitMessage() {
  auto q = CurrentQueue();
  EnsureClockListener();
  MSG m;
  while (!Fetch(*q, &m, nullptr, 0, 0, PM_NOREMOVE)) WaitIdle(*q, nullptr);
  return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE *handles, BOOL, DWORD ms, DWORD wakeMask) {
  // Only the queue can be waited for: a count or a handle array is refused.
  if (count != 0 || handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  if (wakeMask == 0) {
    Sleep(ms);
    return WAIT_TIMEOUT;
  }
  // The thread sleeps until its queue is woken or the time is up; under the manual clock the time
  // passes at once, as in GetMessageA.
  auto q = CurrentQueue();
  // Reckoned in 64 bits, so a long wait does not wrap round. For INFINITE the value is not used.
  const uint64_t end = W32ClockMillis() + ms;
  for (;;) {
    // Asked before the time is, so a wait of 0 ms still reports what is already there.
    if (GetQueueStatus(wakeMask) & wakeMask) return WAIT_OBJECT_0;
    const uint64_t now = W32ClockMillis();
    if (ms != INFINITE && now >= end) return WAIT_TIMEOUT;
    int wait = ms == INFINITE ? -1 : static_cast<int>(std::min<uint64_t>(end - now, 0x7FFFFFFF));
    const int timer = (wakeMask & QS_TIMER) ? MillisToNextTimer(*q) : -1;
    // The nearer of deadline and timer wins: with 500 ms left and a timer due in 120, it waits 120
    // and then looks again. Negative stands for no limit.
    if (timer >= 0 && (wait < 0 || timer < wait)) wait = timer;
    if (W32ClockIsManual()) {
      if (wait > 0) W32ClockAdvance(static_cast<uint64_t>(wait));
      else Sleep(1);  // nothing ends the wait in time: let time pass step by step
      continue;
    }
    const int fd = DisplayWaitFd();
    if (fd >= 0 && (wait < 0 || wait > 250)) wait = 250;  // events already read from the display
    const bool readable = q->waitForWake(wait, fd);
    if (fd >= 0) DisplayWaited(readable);
  }
}

LRESULT DispatchMessageA(const MSG *msg) {
  if (!msg) return 0;
  // A timer with a procedure calls it instead of the window's. This comes before the window check,
  // so it also works for timers without a window.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, MessageTime());
    return 0;
  }
  if (!msg->hwnd) return 0;
  Window *w = GetWindowRecord(msg->hwnd);
  if (!w) return 0;
  // A window procedure runs only on the thread that owns the window.
  if (w->threadId != CurrentThreadId()) {
    SetError(ERROR_ACCESS_DENIED);
    return 0;
  }
  return CallWindowProcA(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    // The handles are collected under the lock and posted to after it is released. A window
    // destroyed meanwhile just fails its own post, and the broadcast still returns TRUE.
    std::vector<HWND> tops;
    {
      std::lock_guard<std::recursive_mutex> lock(TableLock());
      for (Window *t : Desktop()->children) tops.push_back(t->handle);
    }
    for (HWND t : tops) PostMessageA(t, msg, wParam, lParam);
    return TRUE;
  }
  if (!hwnd) return PostThreadMessageA(CurrentThreadId(), msg, wParam, lParam);
  if (IsRemoteHandle(hwnd)) return RemotePostMessage(hwnd, msg, wParam, lParam);
  std::shared_ptr<ThreadQueue> q;
  {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    auto w = FindWindowRecord(hwnd);
    if (!w || w->desktop) {
      SetError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // The shared pointer keeps the queue alive after the lock is released, even if the window goes
    // away before the post.
    q = w->queue;
  }
  MSG m{hwnd, msg, wParam, lParam, MessageTime(), {}};
  GetCursorPos(&m.pt);
  return q && q->post(m) ? TRUE : FALSE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto q = threadId == CurrentThreadId() ? CurrentQueue() : QueueOfThread(threadId);
  if (!q) {
    SetError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  // With no window, DispatchMessageA drops such a message, so the thread's own loop has to look
  // for it.
  MSG m{nullptr, msg, wParam, lParam, MessageTime(), {}};
  GetCursorPos(&m.pt);
  return q->post(m) ? TRUE : FALSE;
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    // Holding the records keeps them alive while earlier windows handle the message. The lock is
    // released first, so no window procedure runs under it.
    std::vector<std::shared_ptr<Window>> tops;
    {
      std::lock_guard<std::recursive_mutex> lock(TableLock());
      for (Window *t : Desktop()->children) tops.push_back(FindWindowRecord(t->handle));
    }
    for (auto &t : tops) SendTo(t.get(), msg, wParam, lParam);
    return 0;
  }
  auto w = FindWindowRecord(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return SendTo(w.get(), msg, wParam, lParam);
}

LRESULT SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                            DWORD_PTR *result) {
  (void)flags;
  auto w = FindWindowRecord(hwnd);
  if (!w || w->desktop) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (w->threadId == CurrentThreadId()) {
    LRESULT r = CallWindowProcA(w->proc, hwnd, msg, wParam, lParam);
    if (result) *result = static_cast<DWORD_PTR>(r);
    return 1;
  }
  auto s = std::make_shared<SentMessage>();
  s->hwnd = hwnd;
  s->msg = msg;
  s->wParam = wParam;
  s->lParam = lParam;
  // Any failure to get an answer ends here, also a target whose thread has gone, and leaves
  // *result untouched. Giving up does not withdraw the message: the target may still handle it
  // later.
  if (!SendAcross(w.get(), s, static_cast<int>(timeout))) {
    SetError(ERROR_TIMEOUT);
    return 0;
  }
  if (result) *result = static_cast<DWORD_PTR>(s->result);
  return 1;
}

// On the window's own thread this is an ordinary call. Across threads TRUE says only that the
// message was queued; no sender is set, so ReplyMessage in its handler returns FALSE.
BOOL SendNotifyMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = FindWindowRecord(hwnd);
  if (!w || w->desktop) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->threadId == CurrentThreadId()) {
    CallWindowProcA(w->proc, hwnd, msg, wParam, lParam);
    return TRUE;
  }
  auto s = std::make_shared<SentMessage>();
  s->hwnd = hwnd;
  s->msg = msg;
  s->wParam = wParam;
  s->lParam = lParam;
  s->wantsReply = false;
  return w->queue && w->queue->sendIncoming(s) ? TRUE : FALSE;
}

// Answers the innermost message being handled, which lets the sender go on while the handler is
// still running.
BOOL ReplyMessage(LRESULT result) {
  auto q = CurrentQueue();
  if (q->handling.empty() || !q->handling.back()->sender) return FALSE;
  q->reply(q->handling.back(), result);
  return TRUE;
}

BOOL InSendMessage() {
  auto q = CurrentQueue();
  return !q->handling.empty() && q->handling.back()->sender != nullptr;
}

void PostQuitMessage(int exitCode) { CurrentQueue()->postQuit(exitCode); }

DWORD GetQueueStatus(UINT flags) {
  auto q = CurrentQueue();
  DisplayPumpEvents();
  DWORD now = 0;
  if (q->hasPosted()) now |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  if (q->hasIncoming()) now |= QS_SENDMESSAGE;
  for (const InputMessage &queued : q->input) {
    const MSG &m = queued.msg;
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) now |= QS_KEY;
    else if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) now |= QS_MOUSEMOVE;
    else now |= QS_MOUSEBUTTON;
  }
  DWORD changed = q->takeStatusChanged();
  now |= (changed | q->rawStatus()) & QS_INPUT;  // raw input not yet turned into messages
  MSG m;
  if (FindPaintMessage(*q, nullptr, false, &m)) now |= QS_PAINT;
  if (MillisToNextTimer(*q) == 0) now |= QS_TIMER;
  // The high word tells what changed, the low word what is there now, both limited to the flags
  // asked for. With QS_KEY and QS_TIMER asked for, a new key and a due timer give 0x00010011.
  return ((changed & flags) << 16) | (now & flags);
}

BOOL GetInputState() { return (GetQueueStatus(QS_INPUT) & QS_INPUT) != 0; }

LONG GetMessageTime() { return static_cast<LONG>(CurrentQueue()->last.time); }

DWORD GetMessagePos() {
  const MSG &m = CurrentQueue()->last;
  // x goes in the low word and y in the high one, each cut to 16 bits: (100, 50) gives 0x00320064.
  return static_cast<DWORD>(MAKELONG(m.pt.x, m.pt.y));
}

UINT RegisterWindowMessageA(LPCSTR name) {
  static std::mutex lock;
  static std::map<std::string, UINT> names;
  if (!name || !*name) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string key(name);
  // Lower case makes names that differ only in case share one number.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::lock_guard<std::mutex> g(lock);
  auto it = names.find(key);
  if (it != names.end()) return it->second;
  // Numbers run from 0xC000 in order of registration, so the third new name gets 0xC002. After
  // 0xFFFF new names fail with 0, while those already known are still found above.
  UINT id = 0xC000 + static_cast<UINT>(names.size());
  if (id > 0xFFFF) return 0;
  names[key] = id;
  return id;
}
