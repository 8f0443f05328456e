#include "serial_port.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>

#include <deque>
#include <map>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <set>
#include <thread>

namespace w32comm {
namespace {

// Paths of the ports open in this process: a port is opened for exclusive use.
std::mutex openPortsLock;
std::set<std::string> openPorts;

std::string CanonicalPath(const std::string &path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved)) return resolved;
  return path;
}

struct BaudName {
  DWORD rate;
  speed_t speed;
};
constexpr BaudName kBauds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}};

bool SpeedOf(DWORD rate, speed_t &speed) {
  for (const BaudName &b : kBauds)
    if (b.rate == rate) return speed = b.speed, true;
  return false;
}

DWORD RateOf(speed_t speed) {
  for (const BaudName &b : kBauds)
    if (b.speed == speed) return b.rate;
  return 0;
}

using Clock = std::chrono::steady_clock;

int64_t MillisSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Waits until the descriptor is ready for `events` or `timeoutMs` passes (-1: no limit).
// Returns the poll revents, 0 on time-out.
short WaitFor(int fd, short events, int64_t timeoutMs) {
  pollfd p{fd, events, 0};
  const int wait = timeoutMs < 0 ? -1 : int(timeoutMs > 0x7fffffff ? 0x7fffffff : timeoutMs);
  for (;;) {
    int r = poll(&p, 1, wait);
    if (r > 0) return p.revents;
    if (r == 0) return 0;
    if (errno != EINTR) return POLLERR;
  }
}

}  // namespace

std::unique_ptr<SerialPort> SerialPort::Open(const std::string &path, DWORD &error) {
  const std::string key = CanonicalPath(path);
  std::lock_guard<std::mutex> hold(openPortsLock);
  if (openPorts.count(key)) return error = ERROR_ACCESS_DENIED, nullptr;
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = (errno == EACCES || errno == EPERM || errno == EBUSY) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    return nullptr;
  }
  termios tio{};
  if (!isatty(fd) || tcgetattr(fd, &tio) != 0) {
    ::close(fd);
    return error = ERROR_FILE_NOT_FOUND, nullptr;
  }
  // Another program's port on the device keeps it, whoever runs this one: the superuser passes the
  // terminal's own exclusive mode, and a port of another program that reopens its name once that leads
  // here (its unit gone, the number given to a new terminal) must not take this one's bytes or settings.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return error = ERROR_ACCESS_DENIED, nullptr;
  }
  ioctl(fd, TIOCEXCL);  // other processes (not the superuser) are kept out too
  // Raw bytes in both directions; reads never wait inside the driver.
  cfmakeraw(&tio);
  tio.c_iflag &= ~INPCK;  // no parity check left over from the terminal's last user
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &tio);

  std::unique_ptr<SerialPort> port(new SerialPort(fd, key));
  openPorts.insert(key);
  error = ERROR_SUCCESS;
  return port;
}

SerialPort::SerialPort(int fd, std::string path) : fd_(fd), path_(std::move(path)) {
  termios tio{};
  tcgetattr(fd_, &tio);
  dcb_.DCBlength = sizeof(DCB);
  dcb_.BaudRate = RateOf(cfgetospeed(&tio));
  dcb_.fBinary = 1;
  dcb_.fDtrControl = DTR_CONTROL_ENABLE;
  dcb_.fRtsControl = (tio.c_cflag & CRTSCTS) ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
  dcb_.fOutxCtsFlow = (tio.c_cflag & CRTSCTS) ? 1 : 0;
  switch (tio.c_cflag & CSIZE) {
    case CS5: dcb_.ByteSize = 5; break;
    case CS6: dcb_.ByteSize = 6; break;
    case CS7: dcb_.ByteSize = 7; break;
    default: dcb_.ByteSize = 8; break;
  }
  dcb_.Parity = !(tio.c_cflag & PARENB) ? NOPARITY : (tio.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
  dcb_.StopBits = (tio.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
  dcb_.XonChar = 0x11;
  dcb_.XoffChar = 0x13;
  dcb_.XonLim = 2048;
  dcb_.XoffLim = 512;
}

SerialPort::~SerialPort() {
  ::close(fd_);
  std::lock_guard<std::mutex> hold(openPortsLock);
  openPorts.erase(path_);
}

DWORD SerialPort::SetupQueues(DWORD inQueue, DWORD outQueue) {
  // The tty layer sizes its buffers itself; the request is only a recommendation.
  (void)inQueue;
  (void)outQueue;
  return ERROR_SUCCESS;
}

DWORD SerialPort::SetModemLine(int line, bool on, bool required) {
  if (ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) == 0) return ERROR_SUCCESS;
  if (errno != ENOTTY && errno != EINVAL) return ERROR_IO_DEVICE;
  // A pseudo-terminal has no modem lines: an explicit change is kept in its line log.
  if (required) Log(line == TIOCM_RTS ? (on ? SETRTS : CLRRTS) : (on ? SETDTR : CLRDTR), 0);
  return ERROR_SUCCESS;
}

bool SerialPort::HasModemLines() const {
  int lines = 0;
  return ioctl(fd_, TIOCMGET, &lines) == 0;
}

void SerialPort::Log(DWORD what, DWORD count) {
  if (!HasModemLines()) LogLine(path_, what, count);
}

namespace {
struct LineLogs {
  std::mutex lock;
  std::map<std::string, std::deque<W32COMMLINEEVENT>> logs;
};
LineLogs &Logs() {
  static LineLogs *logs = new LineLogs;
  return *logs;
}
constexpr size_t kLineLogMax = 4096;
}  // namespace

void LogLine(const std::string &path, DWORD what, DWORD count) {
  LineLogs &l = Logs();
  std::lock_guard<std::mutex> hold(l.lock);
  auto &log = l.logs[path];
  log.push_back({what, count});
  if (log.size() > kLineLogMax) log.pop_front();
}

DWORD CopyLineLog(const std::string &path, W32COMMLINEEVENT *events, DWORD max) {
  LineLogs &l = Logs();
  std::lock_guard<std::mutex> hold(l.lock);
  auto it = l.logs.find(path);
  if (it == l.logs.end()) return 0;
  for (DWORD i = 0; events && i < max && i < it->second.size(); ++i) events[i] = it->second[i];
  return DWORD(it->second.size());
}

void ClearLineLog(const std::string &path) {
  LineLogs &l = Logs();
  std::lock_guard<std::mutex> hold(l.lock);
  l.logs.erase(path);
}

DWORD SerialPort::SetEventMask(DWORD mask) {
  if (mask & ~DWORD(EV_RXCHAR | EV_TXEMPTY)) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> hold(lock_);
  eventMask_ = mask;
  return ERROR_SUCCESS;
}

DWORD SerialPort::EventMask() const {
  std::lock_guard<std::mutex> hold(lock_);
  return eventMask_;
}

DWORD SerialPort::WaitEvent(DWORD &events) {
  events = 0;
  const DWORD mask = EventMask();
  if (mask == 0) return ERROR_INVALID_PARAMETER;
  if (mask & EV_TXEMPTY) {
    // The driver returns once the transmitter has sent its last bit.
    if (tcdrain(fd_) != 0) return ERROR_IO_DEVICE;
    events = EV_TXEMPTY;
    Log(EV_TXEMPTY, 0);
    return ERROR_SUCCESS;
  }
  const short ready = WaitFor(fd_, POLLIN, -1);
  if (!(ready & POLLIN)) return ERROR_IO_DEVICE;
  events = EV_RXCHAR;
  return ERROR_SUCCESS;
}

DWORD SerialPort::SetState(const DCB &dcb) {
  speed_t speed;
  if (!SpeedOf(dcb.BaudRate, speed)) return ERROR_INVALID_PARAMETER;
  if (dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > SPACEPARITY || dcb.StopBits > TWOSTOPBITS)
    return ERROR_INVALID_PARAMETER;
  // 1.5 stop bits go with 5 data bits only, 2 stop bits never with 5.
  if ((dcb.ByteSize == 5 && dcb.StopBits == TWOSTOPBITS) ||
      (dcb.ByteSize != 5 && dcb.StopBits == ONE5STOPBITS))
    return ERROR_INVALID_PARAMETER;
  // The line cannot drop RTS by itself around each transmission here.
  if (dcb.fRtsControl == RTS_CONTROL_TOGGLE) return ERROR_NOT_SUPPORTED;

  std::lock_guard<std::mutex> hold(lock_);
  termios tio{};
  if (tcgetattr(fd_, &tio) != 0) return ERROR_IO_DEVICE;
  cfmakeraw(&tio);
  tio.c_iflag &= ~INPCK;
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  tio.c_cflag |= CLOCAL | CREAD;
  static const tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  tio.c_cflag |= kSizes[dcb.ByteSize - 5];
  switch (dcb.Parity) {
    case ODDPARITY: tio.c_cflag |= PARENB | PARODD; break;
    case EVENPARITY: tio.c_cflag |= PARENB; break;
    case MARKPARITY: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SPACEPARITY: tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (dcb.fParity && dcb.Parity != NOPARITY) tio.c_iflag |= INPCK;
  if (dcb.StopBits != ONESTOPBIT) tio.c_cflag |= CSTOPB;  // with 5 data bits: 1.5
  if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) tio.c_cflag |= CRTSCTS;
  if (dcb.fOutX) tio.c_iflag |= IXON;
  if (dcb.fInX) tio.c_iflag |= IXOFF;
  tio.c_cc[VSTART] = cc_t(dcb.XonChar);
  tio.c_cc[VSTOP] = cc_t(dcb.XoffChar);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);
  if (tcsetattr(fd_, TCSANOW, &tio) != 0) return ERROR_INVALID_PARAMETER;

  // DTR follows its control mode (the handshake mode keeps it raised);
  // RTS too unless the hardware handshake drives it.
  DWORD r = SetModemLine(TIOCM_DTR, dcb.fDtrControl != DTR_CONTROL_DISABLE, false);
  if (r == ERROR_SUCCESS && dcb.fRtsControl != RTS_CONTROL_HANDSHAKE)
    r = SetModemLine(TIOCM_RTS, dcb.fRtsControl == RTS_CONTROL_ENABLE, false);
  if (r != ERROR_SUCCESS) return r;
  dcb_ = dcb;
  dcb_.DCBlength = sizeof(DCB);
  return ERROR_SUCCESS;
}

void SerialPort::GetState(DCB &dcb) const {
  std::lock_guard<std::mutex> hold(lock_);
  dcb = dcb_;
}

DWORD SerialPort::SetTimeouts(const COMMTIMEOUTS &timeouts) {
  // An interval of MAXDWORD with both total values MAXDWORD has no meaning.
  if (timeouts.ReadIntervalTimeout == MAXDWORD && timeouts.ReadTotalTimeoutMultiplier == MAXDWORD &&
      timeouts.ReadTotalTimeoutConstant == MAXDWORD)
    return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> hold(lock_);
  timeouts_ = timeouts;
  return ERROR_SUCCESS;
}

COMMTIMEOUTS SerialPort::GetTimeouts() const {
  std::lock_guard<std::mutex> hold(lock_);
  return timeouts_;
}

DWORD SerialPort::Read(void *buffer, DWORD n, DWORD &got) {
  got = 0;
  if (n == 0) return ERROR_SUCCESS;
  const COMMTIMEOUTS t = GetTimeouts();
  auto *out = static_cast<unsigned char *>(buffer);

  // MAXDWORD interval with zero totals: only what has already arrived.
  const bool immediate = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
                         t.ReadTotalTimeoutConstant == 0;
  // MAXDWORD interval and multiplier: return as soon as anything is there,
  // waiting at most the constant for the first byte.
  const bool firstByte = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD;
  int64_t totalMs = -1;  // no total time-out
  if (firstByte) {
    totalMs = t.ReadTotalTimeoutConstant;
  } else if (t.ReadTotalTimeoutMultiplier || t.ReadTotalTimeoutConstant) {
    totalMs = int64_t(t.ReadTotalTimeoutMultiplier) * n + t.ReadTotalTimeoutConstant;
  }
  const int64_t intervalMs =
      (t.ReadIntervalTimeout == 0 || t.ReadIntervalTimeout == MAXDWORD) ? -1 : t.ReadIntervalTimeout;

  const Clock::time_point start = Clock::now();
  Clock::time_point lastByte{};
  for (;;) {
    ssize_t r = ::read(fd_, out + got, n - got);
    if (r > 0) {
      got += DWORD(r);
      lastByte = Clock::now();
      if (got == n || firstByte) return ERROR_SUCCESS;
      continue;
    }
    if (r < 0 && errno != EAGAIN && errno != EINTR) return got ? ERROR_SUCCESS : ERROR_IO_DEVICE;
    if (immediate) return ERROR_SUCCESS;

    // The nearer of the total and the interval limits; none when neither applies.
    int64_t wait = -1;
    if (totalMs >= 0) wait = std::max<int64_t>(0, totalMs - MillisSince(start));
    if (intervalMs >= 0 && got > 0) {
      const int64_t left = std::max<int64_t>(0, intervalMs - MillisSince(lastByte));
      wait = wait < 0 ? left : std::min(wait, left);
    }
    if (wait == 0) return ERROR_SUCCESS;
    const short events = WaitFor(fd_, POLLIN, wait);
    if (events & (POLLERR | POLLNVAL)) return got ? ERROR_SUCCESS : ERROR_IO_DEVICE;
    if ((events & POLLHUP) && !(events & POLLIN)) return got ? ERROR_SUCCESS : ERROR_IO_DEVICE;
  }
}

DWORD SerialPort::Write(const void *buffer, DWORD n, DWORD &put) {
  put = 0;
  const COMMTIMEOUTS t = GetTimeouts();
  int64_t totalMs = -1;
  if (t.WriteTotalTimeoutMultiplier || t.WriteTotalTimeoutConstant)
    totalMs = int64_t(t.WriteTotalTimeoutMultiplier) * n + t.WriteTotalTimeoutConstant;
  const auto *in = static_cast<const unsigned char *>(buffer);
  const Clock::time_point start = Clock::now();
  struct LogWrite {
    SerialPort *port;
    DWORD &put;
    ~LogWrite() { port->Log(0, put); }
  } logWrite{this, put};
  while (put < n) {
    ssize_t r = ::write(fd_, in + put, n - put);
    if (r > 0) {
      put += DWORD(r);
      continue;
    }
    if (r < 0 && errno != EAGAIN && errno != EINTR) return ERROR_IO_DEVICE;
    int64_t wait = -1;
    if (totalMs >= 0) {
      wait = totalMs - MillisSince(start);
      if (wait <= 0) return ERROR_SUCCESS;  // time-out: the bytes written so far
    }
    if (r == 0) {
      // Output is held (flow control): the device takes nothing although it
      // reports room. Look again shortly rather than spin.
      std::this_thread::sleep_for(std::chrono::milliseconds(wait < 0 ? 5 : std::min<int64_t>(wait, 5)));
      continue;
    }
    const short events = WaitFor(fd_, POLLOUT, wait);
    if (events & (POLLERR | POLLNVAL | POLLHUP)) return ERROR_IO_DEVICE;
  }
  return ERROR_SUCCESS;
}

DWORD SerialPort::Purge(DWORD flags) {
  if (flags & ~DWORD(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR))
    return ERROR_INVALID_PARAMETER;
  // Reads and writes are synchronous, so no operation is pending to abort.
  if ((flags & PURGE_RXCLEAR) && tcflush(fd_, TCIFLUSH) != 0) return ERROR_IO_DEVICE;
  if ((flags & PURGE_TXCLEAR) && tcflush(fd_, TCOFLUSH) != 0) return ERROR_IO_DEVICE;
  return ERROR_SUCCESS;
}

bool SerialPort::Holds(const std::string &path) const {
  struct stat named {}, held {};
  if (::stat(path.c_str(), &named) != 0 || ::fstat(fd_, &held) != 0) return false;
  return named.st_dev == held.st_dev && named.st_ino == held.st_ino && named.st_rdev == held.st_rdev;
}

DWORD SerialPort::ClearError(DWORD &errors, COMSTAT &status) {
  status = COMSTAT{};
  errors = 0;
  // The terminal moves what the line received into the queue in its own time (on a busy machine
  // that can lag well behind the line); a look at the line first takes in everything that has
  // arrived, so the count includes it, as a read would.
  pollfd look{fd_, POLLIN, 0};
  (void)poll(&look, 1, 0);
  int in = 0, out = 0;
  if (ioctl(fd_, FIONREAD, &in) != 0 || ioctl(fd_, TIOCOUTQ, &out) != 0) return ERROR_IO_DEVICE;
  status.cbInQue = DWORD(in);
  status.cbOutQue = DWORD(out);
  // Devices with a UART count line errors; a pseudo-terminal has none.
  serial_icounter_struct counts{};
  if (ioctl(fd_, TIOCGICOUNT, &counts) == 0) {
    std::lock_guard<std::mutex> hold(lock_);
    if (counts.frame != lastFrame_) errors |= CE_FRAME;
    if (counts.overrun != lastOverrun_) errors |= CE_OVERRUN;
    if (counts.parity != lastParity_) errors |= CE_RXPARITY;
    if (counts.brk != lastBreak_) errors |= CE_BREAK;
    if (counts.buf_overrun != lastBufferOverrun_) errors |= CE_RXOVER;
    lastFrame_ = counts.frame;
    lastOverrun_ = counts.overrun;
    lastParity_ = counts.parity;
    lastBreak_ = counts.brk;
    lastBufferOverrun_ = counts.buf_overrun;
  }
  return ERROR_SUCCESS;
}

DWORD SerialPort::Escape(DWORD function) {
  switch (function) {
    case SETXOFF: return tcflow(fd_, TCOOFF) == 0 ? ERROR_SUCCESS : ERROR_IO_DEVICE;
    case SETXON: return tcflow(fd_, TCOON) == 0 ? ERROR_SUCCESS : ERROR_IO_DEVICE;
    case SETRTS: return SetModemLine(TIOCM_RTS, true, true);
    case CLRRTS: return SetModemLine(TIOCM_RTS, false, true);
    case SETDTR: return SetModemLine(TIOCM_DTR, true, true);
    case CLRDTR: return SetModemLine(TIOCM_DTR, false, true);
    case SETBREAK: return ioctl(fd_, TIOCSBRK) == 0 ? ERROR_SUCCESS : ERROR_NOT_SUPPORTED;
    case CLRBREAK: return ioctl(fd_, TIOCCBRK) == 0 ? ERROR_SUCCESS : ERROR_NOT_SUPPORTED;
    default: return ERROR_INVALID_PARAMETER;
  }
}

}  // namespace w32comm
