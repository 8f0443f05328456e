#include <kaunits/pty_peer.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Steps of PumpLineInRealTime running in this thread.
thread_local int handingOver = 0;

// The most a terminal side holds for its reader; the rest waits in the line until it reads.
constexpr int kTerminalHolds = 4095;

// Bytes the terminal side can read now, counted as a serial port counts them (what has arrived
// taken in first).
int Readable(int fd) {
  pollfd look{fd, POLLIN, 0};
  (void)poll(&look, 1, 0);
  int n = 0;
  return ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

}  // namespace

namespace kaunits {

int PumpLineInRealTime(const std::function<int()> &pump) {
  struct Step {
    Step() { ++handingOver; }
    ~Step() { --handingOver; }
  } step;
  return pump();
}

}  // namespace kaunits

PtyPeer::PtyPeer() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  path_ = ptsname(master_);
  termios tio{};
  tcgetattr(master_, &tio);
  cfmakeraw(&tio);
  tcsetattr(master_, TCSANOW, &tio);
  // Reads never block: one that finds nothing first waits for what the other
  // side wrote and the terminal has not handed over yet.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // The terminal side, held open (before any port takes it exclusively) only
  // to see how much it can read; raw as a serial port is.
  slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave_ >= 0 && tcgetattr(slave_, &tio) == 0) {
    cfmakeraw(&tio);
    tcsetattr(slave_, TCSANOW, &tio);
  }
}

PtyPeer::~PtyPeer() { Close(); }

void PtyPeer::Close() {
  StopRepeating();
  if (slave_ >= 0) ::close(slave_);
  slave_ = -1;
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

void PtyPeer::Send(const std::vector<uint8_t> &bytes) {
  const int before = handingOver > 0 && slave_ >= 0 ? Readable(slave_) : -1;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t r = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (r > 0) {
      done += size_t(r);
      continue;
    }
    pollfd p{master_, POLLOUT, 0};
    if (r == 0 || (errno != EAGAIN && errno != EINTR) || poll(&p, 1, 1000) <= 0)
      throw std::runtime_error("peer write failed");
  }
  // A port read in this thread finds the bytes on its next look once the terminal
  // counts them; it counts no more than it holds.
  if (before < 0) return;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kaunits::kLineAnswerWaitMs);
  const int wanted = int(std::min<size_t>(kTerminalHolds, size_t(before) + bytes.size()));
  while (Readable(slave_) >= 0 && Readable(slave_) < wanted && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// What the other side wrote, read without waiting.
std::vector<uint8_t> PtyPeer::ReadNow(size_t n) {
  std::vector<uint8_t> out;
  if (master_ < 0) return out;
  uint8_t buf[4096];
  const ssize_t r = ::read(master_, buf, std::min(sizeof buf, n));
  if (r > 0) out.assign(buf, buf + r);
  return out;
}

std::vector<uint8_t> PtyPeer::Receive(size_t n, int timeoutMs) {
  std::vector<uint8_t> out;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (out.size() < n) {
    std::vector<uint8_t> got = ReadNow(n - out.size());
    if (!got.empty()) {
      out.insert(out.end(), got.begin(), got.end());
      continue;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, int(left)) <= 0) break;
    if (!(p.revents & POLLIN)) break;
  }
  return out;
}

std::vector<uint8_t> PtyPeer::ReceiveAvailable(int timeoutMs) {
  std::vector<uint8_t> out = ReadNow(4096);
  if (!out.empty() || master_ < 0) return out;
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return out;
  return ReadNow(4096);
}
void PtyPeer::StartRepeating(const std::vector<uint8_t> &bytes, int limitMs) {
  std::lock_guard<std::mutex> hold(repeaterLock_);
  StopRepeatingHeld();
  if (bytes.empty() || master_ < 0 || slave_ < 0) return;
  repeating_ = true;
  repeater_ = std::thread([this, bytes, limitMs] {
    std::vector<uint8_t> block;
    while (block.size() < 256) block.insert(block.end(), bytes.begin(), bytes.end());
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // Whole blocks only, so that the reader always finds whole copies after the first.
    size_t done = 0;
    while (repeating_ && std::chrono::steady_clock::now() < end) {
      if (done == 0 && Readable(slave_) >= 1024) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        continue;
      }
      const ssize_t r = ::write(master_, block.data() + done, block.size() - done);
      if (r > 0) {
        done = (done + size_t(r)) % block.size();
        continue;
      }
      pollfd p{master_, POLLOUT, 0};
      if (r == 0 || (errno != EAGAIN && errno != EINTR) || poll(&p, 1, 100) < 0) break;
    }
    repeating_ = false;
  });
  // Returns once the port can read the first copies, as Send does for a reader in this thread.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (repeating_ && Readable(slave_) <= 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void PtyPeer::StopRepeating() {
  std::lock_guard<std::mutex> hold(repeaterLock_);
  StopRepeatingHeld();
}

void PtyPeer::StopRepeatingHeld() {
  repeating_ = false;
  if (repeater_.joinable()) repeater_.join();
}

bool PtyPeer::LinkAt(const std::string &link) {
  ::unlink(link.c_str());
  return ::symlink(path_.c_str(), link.c_str()) == 0;
}
