// A serial port on a terminal device: the settings of a DCB, the read and write
// time-outs of COMMTIMEOUTS, queues and modem lines, on termios.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include <win32/comm.h>
#include <win32/kernel.h>

namespace w32comm {

// The line log of pseudo-terminals (W32CommLineLog).
void LogLine(const std::string &path, DWORD what, DWORD count);
DWORD CopyLineLog(const std::string &path, W32COMMLINEEVENT *events, DWORD max);
void ClearLineLog(const std::string &path);

class SerialPort {
 public:
  // Opens the terminal device at `path` for exclusive use: within this process, and against the ports
  // of other programs (the superuser's too).
  // On failure returns nullptr and sets `error`: ERROR_FILE_NOT_FOUND when there is
  // no such device or it is not a terminal, ERROR_ACCESS_DENIED when it is in use
  // (here or by another program's port) or may not be opened.
  static std::unique_ptr<SerialPort> Open(const std::string &path, DWORD &error);
  ~SerialPort();
  SerialPort(const SerialPort &) = delete;
  SerialPort &operator=(const SerialPort &) = delete;

  const std::string &Path() const { return path_; }
  // Whether path (followed through its links) names the device this port holds: the same file
  // system, inode and device number. False when path leads nowhere.
  bool Holds(const std::string &path) const;

  // The kernel keeps its own tty buffers; the sizes are recommendations only.
  DWORD SetupQueues(DWORD inQueue, DWORD outQueue);

  DWORD SetState(const DCB &dcb);
  void GetState(DCB &dcb) const;

  DWORD SetTimeouts(const COMMTIMEOUTS &timeouts);
  COMMTIMEOUTS GetTimeouts() const;

  // Reads up to `n` bytes as the read time-outs say; a time-out is a success
  // with fewer bytes. Fails with ERROR_IO_DEVICE when the line is gone.
  DWORD Read(void *buffer, DWORD n, DWORD &got);
  // Writes `n` bytes, waiting no longer than the write time-outs allow.
  DWORD Write(const void *buffer, DWORD n, DWORD &put);

  DWORD Purge(DWORD flags);
  // Line errors since the last call (CE_*) and the queue fill; the input count holds every byte
  // that has arrived, also what the system has not yet moved into the queue.
  DWORD ClearError(DWORD &errors, COMSTAT &status);
  DWORD Escape(DWORD function);
  DWORD SetEventMask(DWORD mask);
  DWORD EventMask() const;
  // Blocks until a masked event happens; `events` tells which.
  DWORD WaitEvent(DWORD &events);

 private:
  SerialPort(int fd, std::string path);
  DWORD SetModemLine(int line, bool on, bool required);
  // Whether the device has modem lines (false for a pseudo-terminal).
  bool HasModemLines() const;
  void Log(DWORD what, DWORD count);

  int fd_;
  std::string path_;
  DCB dcb_{};
  COMMTIMEOUTS timeouts_{};
  // Line error counters at the last ClearError, when the device counts them.
  int lastFrame_ = 0, lastOverrun_ = 0, lastParity_ = 0, lastBreak_ = 0, lastBufferOverrun_ = 0;
  DWORD eventMask_ = 0;
  mutable std::mutex lock_;
};

}  // namespace w32comm
