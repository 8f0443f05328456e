#include <kaunits/pty_peer.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

PtyPeer::PtyPeer() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  path_ = ptsname(master_);
  termios tio{};
  tcgetattr(master_, &tio);
  cfmakeraw(&tio);
  tcsetattr(master_, TCSANOW, &tio);
}

PtyPeer::~PtyPeer() { Close(); }

void PtyPeer::Close() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

void PtyPeer::Send(const std::vector<uint8_t> &bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t r = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (r <= 0) throw std::runtime_error("peer write failed");
    done += size_t(r);
  }
}

std::vector<uint8_t> PtyPeer::Receive(size_t n, int timeoutMs) {
  std::vector<uint8_t> out;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (out.size() < n) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, int(left)) <= 0) break;
    uint8_t buf[256];
    ssize_t r = ::read(master_, buf, std::min(sizeof buf, n - out.size()));
    if (r <= 0) break;
    out.insert(out.end(), buf, buf + r);
  }
  return out;
}

std::vector<uint8_t> PtyPeer::ReceiveAvailable(int timeoutMs) {
  std::vector<uint8_t> out;
  pollfd p{master_, POLLIN, 0};
  if (master_ < 0 || poll(&p, 1, timeoutMs) <= 0) return out;
  uint8_t buf[4096];
  ssize_t r = ::read(master_, buf, sizeof buf);
  if (r > 0) out.assign(buf, buf + r);
  return out;
}

bool PtyPeer::LinkAt(const std::string &link) {
  ::unlink(link.c_str());
  return ::symlink(path_.c_str(), link.c_str()) == 0;
}
