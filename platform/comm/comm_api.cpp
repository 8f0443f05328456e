// The serial-port calls of the system interface, on SerialPort objects that
// live in the kernel's handle table.
#include <win32/comm.h>
#include <win32/comm_name.h>
#include <win32/handles.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include <sys/stat.h>

#include <cctype>
#include <string>

#include "comm_definition.h"
#include "serial_port.h"

namespace w32comm {
namespace {

// A port as a kernel object: ReadFile, WriteFile and CloseHandle reach it
// through the handle table.
struct CommObject : W32Object {
  CommObject(std::unique_ptr<SerialPort> p, unsigned n) : port(std::move(p)), number(n) {}

  // got may be null. It receives the port's count on failure as well as on success, before the
  // last error is set.
  BOOL Read(void *buf, DWORD n, DWORD *got) override {
    DWORD count = 0;
    const DWORD error = port->Read(buf, n, count);
    if (got) *got = count;
    if (error != ERROR_SUCCESS) return SetLastError(error), FALSE;
    return TRUE;
  }

  BOOL Write(const void *buf, DWORD n, DWORD *put) override {
    DWORD count = 0;
    const DWORD error = port->Write(buf, n, count);
    if (put) *put = count;
    if (error != ERROR_SUCCESS) return SetLastError(error), FALSE;
    return TRUE;
  }

  std::unique_ptr<SerialPort> port;
  // The port number it was opened by ("COMn").
  unsigned number;
};

// Finds the port behind a handle. The cast turns away handles of other kinds of object as well as
// unknown ones. On null the last error is already set, so callers return FALSE and leave it alone;
// the pointer stays owned by the object in the handle table.
SerialPort *PortOf(HANDLE h) {
  auto *object = dynamic_cast<CommObject *>(W32LookupObject(h));
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return object->port.get();
}

// Turns a port's error code into the BOOL of the system interface; the last error is left
// untouched on success.
BOOL Result(DWORD error) {
  if (error == ERROR_SUCCESS) return TRUE;
  SetLastError(error);
  return FALSE;
}

// The port number of "COMn" or "\\.\COMn" (any case), 0 for other names.
unsigned PortNumber(const char *name) {
  std::string s = name ? name : "";
  if (s.rfind("\\\\.\\", 0) == 0) s = s.substr(4);
  // With the prefix gone, four to six characters leave room for one to three digits: "\\.\COM12"
  // gives 12, COM1234 is refused, and COM0 comes out as 0, the answer for names that are not
  // ports.
  if (s.size() < 4 || s.size() > 6) return 0;
  if (std::toupper(static_cast<unsigned char>(s[0])) != 'C' ||
      std::toupper(static_cast<unsigned char>(s[1])) != 'O' ||
      std::toupper(static_cast<unsigned char>(s[2])) != 'M')
    return 0;
  unsigned n = 0;
  for (size_t i = 3; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return 0;
    n = n * 10 + unsigned(s[i] - '0');
  }
  return n;
}

// The device of port n: the value "COMn" under SERIALCOMM, else /dev/ttyS<n-1>.
std::string DevicePath(unsigned n) {
  const std::string valueName = "COM" + std::to_string(n);
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) ==
      ERROR_SUCCESS) {
    char path[1024];
    // One byte is held back, because a registry string may be stored without its terminator;
    // path[size] below is then in range even for a full buffer.
    DWORD type = 0, size = sizeof path - 1;
    LONG r = RegQueryValueEx(key, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(path), &size);
    RegCloseKey(key);
    if (r == ERROR_SUCCESS && type == REG_SZ && size > 0) {
      path[size] = 0;
      // An empty value counts as absent and falls to the default, where COM3 means /dev/ttyS2.
      if (path[0]) return path;
    }
  }
  return "/dev/ttyS" + std::to_string(n - 1);
}

// Null says the name is not a port's, so no error is set; INVALID_HANDLE_VALUE says it is one but
// could not be opened.
HANDLE OpenCommDevice(const char *name, DWORD, DWORD, DWORD) {
  const unsigned n = PortNumber(name);
  if (n == 0) return nullptr;  // not a port name
  DWORD error = ERROR_SUCCESS;
  std::unique_ptr<SerialPort> port = SerialPort::Open(DevicePath(n), error);
  if (!port) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE h = W32InsertObject(new CommObject(std::move(port), n));
  return h ? h : INVALID_HANDLE_VALUE;
}

// Port names reach this library through CreateFile from the moment it is loaded.
[[maybe_unused]] const bool registered = (W32RegisterDeviceOpener(OpenCommDevice), true);

}  // namespace
}  // namespace w32comm

using namespace w32comm;

BOOL SetupComm(HANDLE file, DWORD inQueue, DWORD outQueue) {
  SerialPort *port = PortOf(file);
  // The short circuit keeps the ERROR_INVALID_HANDLE that PortOf set.
  return port && Result(port->SetupQueues(inQueue, outQueue));
}

BOOL BuildCommDCB(LPCSTR definition, LPDCB dcb) {
  // dcb is tested first because the parser takes it by reference.
  if (!dcb || !ParseCommDefinition(definition, *dcb)) return Result(ERROR_INVALID_PARAMETER);
  return TRUE;
}

BOOL GetCommState(HANDLE file, LPDCB dcb) {
  SerialPort *port = PortOf(file);
  if (!port) return FALSE;
  if (!dcb) return Result(ERROR_INVALID_PARAMETER);
  port->GetState(*dcb);
  return TRUE;
}

BOOL SetCommState(HANDLE file, LPDCB dcb) {
  SerialPort *port = PortOf(file);
  if (!port) return FALSE;
  if (!dcb) return Result(ERROR_INVALID_PARAMETER);
  return Result(port->SetState(*dcb));
}

BOOL GetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts) {
  SerialPort *port = PortOf(file);
  if (!port) return FALSE;
  if (!timeouts) return Result(ERROR_INVALID_PARAMETER);
  *timeouts = port->GetTimeouts();
  return TRUE;
}

BOOL SetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts) {
  SerialPort *port = PortOf(file);
  if (!port) return FALSE;
  if (!timeouts) return Result(ERROR_INVALID_PARAMETER);
  return Result(port->SetTimeouts(*timeouts));
}

BOOL PurgeComm(HANDLE file, DWORD flags) {
  SerialPort *port = PortOf(file);
  return port && Result(port->Purge(flags));
}

BOOL ClearCommError(HANDLE file, LPDWORD errors, LPCOMSTAT status) {
  SerialPort *port = PortOf(file);
  if (!port) return FALSE;
  DWORD e = 0;
  // Filled locally so that either pointer may be null and a failing call leaves the caller's
  // variables as they were.
  COMSTAT s{};
  const DWORD r = port->ClearError(e, s);
  if (r != ERROR_SUCCESS) return Result(r);
  if (errors) *errors = e;
  if (status) *status = s;
  return TRUE;
}

BOOL EscapeCommFunction(HANDLE file, DWORD function) {
  SerialPort *port = PortOf(file);
  return port && Result(port->Escape(function));
}

BOOL SetCommMask(HANDLE file, DWORD mask) {
  SerialPort *port = PortOf(file);
  return port && Result(port->SetEventMask(mask));
}

BOOL GetCommMask(HANDLE file, LPDWORD mask) {
  SerialPort *port = PortOf(file);
  if (!port) return FALSE;
  if (!mask) return Result(ERROR_INVALID_PARAMETER);
  *mask = port->EventMask();
  return TRUE;
}

BOOL WaitCommEvent(HANDLE file, LPDWORD events, void *overlapped) {
  SerialPort *port = PortOf(file);
  if (!port) return FALSE;
  // An overlapped request is refused outright, not treated as a plain wait.
  if (overlapped) return Result(ERROR_INVALID_PARAMETER);
  DWORD happened = 0;
  const DWORD r = port->WaitEvent(happened);
  // Stored before the result is looked at, so after an error events holds whatever WaitEvent left,
  // 0 if it left nothing.
  if (events) *events = happened;
  return Result(r);
}

DWORD W32CommLineLog(LPCSTR devicePath, W32COMMLINEEVENT *events, DWORD max) {
  return devicePath ? CopyLineLog(devicePath, events, max) : 0;
}

BOOL W32CommNameMoved(HANDLE file) {
  auto *object = dynamic_cast<CommObject *>(W32LookupObject(file));
  if (!object) return Result(ERROR_INVALID_HANDLE);
  // The name is resolved afresh, so a changed SERIALCOMM entry is seen. The answer is TRUE only
  // when that path exists and is not what the open port holds; a path that cannot be found gives
  // FALSE, the same as an unmoved name.
  const std::string path = DevicePath(object->number);
  struct stat named {};
  return ::stat(path.c_str(), &named) == 0 && !object->port->Holds(path);
}

void W32CommClearLineLog(LPCSTR devicePath) {
  if (devicePath) ClearLineLog(devicePath);
}
