/*
 * Carries messages and input between threads and lets a thread sleep until something arrives.
 * Producers append to a queue under its mutex, record status bits, then signal an eventfd; the
 * owner blocks in waitForWake and afterwards looks through the queues itself, since a wake carries
 * no reason. A sent message travels as a shared record: the receiver takes it, reply stores the
 * result under a lock common to all queues, and the sender is woken to see it. A registry maps
 * thread ids to queues, and a thread-local holder removes the entry when the thread ends.
 */
#include "thread_queue.h"

#include "window.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <map>

namespace w32u {

namespace {
// The mutex and the map are allocated once and never freed, so a thread ending late in process
// exit can still use them in its holder's destructor.
std::mutex &RegistryLock() {
  static std::mutex *m = new std::mutex;
  return *m;
}
std::map<DWORD, std::shared_ptr<ThreadQueue>> &Registry() {
  static auto *r = new std::map<DWORD, std::shared_ptr<ThreadQueue>>;
  return *r;
}

// Removes the thread's queue when the thread ends.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  // The registry entry goes first, so no new lookup finds the queue; shutDown then runs without
  // the registry lock. Threads that already hold a pointer keep the object alive, but their posts
  // and sends are refused.
  ~QueueHolder() {
    if (!queue) return;
    {
      std::lock_guard<std::mutex> lock(RegistryLock());
      Registry().erase(queue->threadId());
    }
    queue->shutDown();
  }
};
thread_local QueueHolder t_holder;

// Sender and receiver own different queues, so the replied flag and the result are guarded by this
// one lock rather than by either queue's mutex_.
std::mutex &ReplyLock() {
  static std::mutex *m = new std::mutex;
  return *m;
}
}  // namespace

bool SentMessageReplied(const SentMessage &s) {
  std::lock_guard<std::mutex> lock(ReplyLock());
  return s.replied;
}

// Reading and clearing happen under one lock, so a bit set by another thread in between can't be
// lost.
DWORD ThreadQueue::takeStatusChanged() {
  std::lock_guard<std::mutex> lock(mutex_);
  DWORD bits = statusChanged;
  statusChanged = 0;
  return bits;
}

ThreadQueue::ThreadQueue(DWORD threadId) : threadId_(threadId) { wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

ThreadQueue::~ThreadQueue() {
  if (wakeFd_ >= 0) close(wakeFd_);
}

bool ThreadQueue::alive() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return alive_;
}

void ThreadQueue::shutDown() {
  std::deque<std::shared_ptr<SentMessage>> pending;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    alive_ = false;
    // Once alive_ is false sendIncoming accepts nothing more, so this swap catches the last
    // pending sends. They are answered after mutex_ is released.
    pending.swap(incoming_);
    posted_.clear();
  }
  for (auto &s : pending) reply(s, 0);
}

// An eventfd adds up what is written: three wakes before a read leave the value 3, and one read
// takes it back to 0. Several wakes may thus end a single wait.
void ThreadQueue::wake() {
  uint64_t one = 1;
  if (wakeFd_ >= 0) {
    ssize_t n = write(wakeFd_, &one, sizeof one);
    (void)n;
  }
}

bool ThreadQueue::post(const MSG &m) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!alive_) return false;
    posted_.push_back(m);
    statusChanged |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  }
  wake();
  return true;
}

bool ThreadQueue::postFront(const MSG &m) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!alive_) return false;
    posted_.push_front(m);
    statusChanged |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  }
  wake();
  return true;
}

// Quit is a flag beside the posted messages, not an entry among them; a second call before it is
// taken replaces the exit code.
void ThreadQueue::postQuit(int code) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    quitCode_ = code;
    statusChanged |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  }
  wake();
}

bool ThreadQueue::sendIncoming(const std::shared_ptr<SentMessage> &s) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!alive_) return false;
    incoming_.push_back(s);
    statusChanged |= QS_SENDMESSAGE;
  }
  wake();
  return true;
}

void ThreadQueue::reply(const std::shared_ptr<SentMessage> &s, LRESULT result) {
  std::shared_ptr<ThreadQueue> sender;
  {
    std::lock_guard<std::mutex> lock(ReplyLock());
    // The first answer wins. A later one, such as the 0 from shutDown, leaves the stored result
    // alone.
    if (s->replied) return;
    s->result = result;
    s->replied = true;
    sender = s->sender;
  }
  if (sender) sender->wake();
}

void ThreadQueue::pushRaw(const RawInput &in) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    raw_.push_back(in);
    statusChanged |= in.kind == RawInput::Key ? QS_KEY : in.kind == RawInput::MouseButton ? QS_MOUSEBUTTON : QS_MOUSEMOVE;
  }
  wake();
}

std::shared_ptr<SentMessage> ThreadQueue::takeIncoming() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (incoming_.empty()) return nullptr;
  auto s = incoming_.front();
  incoming_.pop_front();
  return s;
}

bool ThreadQueue::hasIncoming() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !incoming_.empty();
}

// A min and max of 0 accept any message, a null filter any window, and a filter of -1 only
// messages without a window. The callback matches runs with mutex_ held, so it must not call back
// into this queue's locking methods.
bool ThreadQueue::takePosted(HWND filter, UINT min, UINT max, bool remove, MSG *out,
                             const std::function<bool(HWND)> &matches) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    bool inRange = (min == 0 && max == 0) || (it->message >= min && it->message <= max);
    if (!inRange) continue;
    if (filter == reinterpret_cast<HWND>(-1)) {
      if (it->hwnd) continue;
    } else if (filter && !matches(it->hwnd)) {
      continue;
    }
    *out = *it;
    if (remove) posted_.erase(it);
    return true;
  }
  return false;
}

bool ThreadQueue::hasPosted() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !posted_.empty();
}

bool ThreadQueue::takeRaw(RawInput *next) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (raw_.empty()) return false;
  *next = raw_.front();
  raw_.pop_front();
  return true;
}

DWORD ThreadQueue::rawStatus() {
  std::lock_guard<std::mutex> lock(mutex_);
  DWORD bits = 0;
  for (const RawInput &in : raw_)
    bits |= in.kind == RawInput::Key ? QS_KEY : in.kind == RawInput::MouseButton ? QS_MOUSEBUTTON : QS_MOUSEMOVE;
  return bits;
}

bool ThreadQueue::hasRaw() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !raw_.empty();
}

bool ThreadQueue::quitPending(int *code, bool remove) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!quit_) return false;
  *code = quitCode_;
  if (remove) quit_ = false;
  return true;
}

bool ThreadQueue::waitForWake(int timeoutMs, int extraFd) {
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {extraFd, POLLIN, 0}};
  // A negative extraFd is left out of the poll.
  int n = extraFd >= 0 ? 2 : 1;
  int r = poll(fds, n, timeoutMs);
  if (r > 0 && (fds[0].revents & POLLIN)) {
    uint64_t v;
    // Reading resets the counter; otherwise the next poll would return at once.
    ssize_t got = read(wakeFd_, &v, sizeof v);
    (void)got;
  }
  return r > 0 && n == 2 && fds[1].revents != 0;
}

std::shared_ptr<ThreadQueue> CurrentQueue() {
  if (!t_holder.queue) {
    auto q = std::make_shared<ThreadQueue>(CurrentThreadId());
    {
      std::lock_guard<std::mutex> lock(RegistryLock());
      Registry()[q->threadId()] = q;
    }
    t_holder.queue = q;
  }
  return t_holder.queue;
}

std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId) {
  std::lock_guard<std::mutex> lock(RegistryLock());
  auto it = Registry().find(threadId);
  return it == Registry().end() ? nullptr : it->second;
}

// Returns a copy, so callers can work on the queues without holding the registry lock.
std::vector<std::shared_ptr<ThreadQueue>> AllQueues() {
  std::lock_guard<std::mutex> lock(RegistryLock());
  std::vector<std::shared_ptr<ThreadQueue>> all;
  for (auto &kv : Registry()) all.push_back(kv.second);
  return all;
}

}  // namespace w32u
