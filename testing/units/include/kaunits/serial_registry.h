// Serial ports of simulated units: the registry entry that makes the
// program open a unit's pseudo-terminal as COM<port>.
#pragma once

#include <string>

namespace kaunits {

// Enters path as serial port COM<port> (HKLM HARDWARE\DEVICEMAP\SERIALCOMM); false on failure.
bool RegisterSerialPort(int port, const std::string& path);

}  // namespace kaunits
