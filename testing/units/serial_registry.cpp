/*
 * Enters a terminal's path in the registry as a value named COM plus the port number, under the
 * key where Windows lists its serial ports.
 */
#include <kaunits/serial_registry.h>
#include <win32/registry.h>

namespace kaunits {

bool RegisterSerialPort(int port, const std::string& path) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                     &key, nullptr) != ERROR_SUCCESS)
    return false;
  const std::string name = "COM" + std::to_string(port);
  // The size includes the terminating zero, as REG_SZ data should.
  const bool ok = RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                                static_cast<DWORD>(path.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

}  // namespace kaunits
