// The message queue of one thread: posted messages, input, messages sent from other threads, the quit
// flag and the thread's timers. Posting and sending from other threads is safe; the rest is used by the
// owning thread only.
#pragma once

#include <win32/user.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace w32u {

// A message sent from another thread, or a call to run on the owning thread.
struct SentMessage {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::function<LRESULT()> call;       // when set, run instead of a window procedure
  LRESULT result = 0;
  bool replied = false;                // set under the receiver's lock, read by the sender
  bool wantsReply = true;
  std::shared_ptr<class ThreadQueue> sender;
};

// Input as the display or a test delivers it, before it is turned into messages.
struct RawInput {
  // KeysHeld: the keys down as the keyboard came back to the program (`held`, a bit per virtual key).
  enum Kind { MouseMove, MouseButton, MouseWheel, Key, KeysHeld } kind = MouseMove;
  int x = 0, y = 0;                    // screen coordinates
  int button = 0;                      // 0 left, 1 right, 2 middle
  bool down = false;
  int wheel = 0;
  UINT vk = 0;
  char32_t ch = 0;                     // Key of VK_PACKET: the character; other keys: the one the desktop types
  int locks = -1;                      // Key, KeysHeld: the lock keys on after it (TranslateKeyState)
  DWORD time = 0;
  unsigned char held[32] = {};
};

// A cooked input message, and for a key what the desktop said of it.
struct InputMessage {
  MSG msg{};
  char32_t typed = 0;  // a key press: the character it types, 0 to leave it to the key state
  int locks = -1;      // the lock keys on after it (TranslateKeyState)
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT period = 0;
  uint64_t due = 0;
  TIMERPROC proc = nullptr;
  uint64_t serial = 0;                 // creation order breaks ties
};

class ThreadQueue : public std::enable_shared_from_this<ThreadQueue> {
 public:
  explicit ThreadQueue(DWORD threadId);
  ~ThreadQueue();

  DWORD threadId() const { return threadId_; }
  bool alive() const;
  void shutDown();                     // the thread ends: pending sends are answered with 0

  // Any thread.
  bool post(const MSG &m);
  bool postFront(const MSG &m);        // ahead of the other posted messages (characters from TranslateMessage)
  void postQuit(int code);
  bool sendIncoming(const std::shared_ptr<SentMessage> &s);
  void pushRaw(const RawInput &in);
  void wake();
  void reply(const std::shared_ptr<SentMessage> &s, LRESULT result);

  // Owning thread.
  std::shared_ptr<SentMessage> takeIncoming();
  bool hasIncoming();
  bool takePosted(HWND filter, UINT min, UINT max, bool remove, MSG *out,
                  const std::function<bool(HWND)> &matches);
  bool hasPosted();
  bool takeRaw(RawInput *next);        // the oldest raw input, when there is one
  bool hasRaw();
  DWORD rawStatus();                   // the QS_* bits of the raw input waiting
  bool quitPending(int *code, bool remove);
  // Returns when woken, on timeout or when extraFd is readable; true in the last case.
  bool waitForWake(int timeoutMs, int extraFd);
  DWORD takeStatusChanged();           // QS_* bits new since the last call

  // Owning-thread state.
  std::deque<InputMessage> input;      // cooked input messages
  InputMessage typedKey;               // the last key press retrieved, for TranslateMessage
  std::vector<Timer> timers;
  uint64_t timerSerial = 0;
  std::vector<std::shared_ptr<SentMessage>> handling;  // sent messages being handled, innermost last
  MSG last{};                          // the last retrieved message (GetMessageTime, GetMessagePos)
  int sendDepth = 0;
  // The thread's keyboard focus, active window and mouse capture (read by the input routing of any thread).
  std::atomic<HWND> focus{nullptr};
  std::atomic<HWND> active{nullptr};
  std::atomic<HWND> capture{nullptr};

 private:
  DWORD threadId_;
  mutable std::mutex mutex_;
  std::deque<MSG> posted_;
  std::deque<RawInput> raw_;
  std::deque<std::shared_ptr<SentMessage>> incoming_;
  bool quit_ = false;
  int quitCode_ = 0;
  bool alive_ = true;
  int wakeFd_ = -1;
  DWORD statusChanged = 0;
};

// Whether the receiver has answered a sent message (any thread).
bool SentMessageReplied(const SentMessage &s);

// The calling thread's queue, created on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();
// The queue of a thread, or nullptr when the thread has none.
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId);
std::vector<std::shared_ptr<ThreadQueue>> AllQueues();

}  // namespace w32u
