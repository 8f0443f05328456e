// Enters a terminal as serial port COM<port> in the registry the program
// reads its serial ports from.
#pragma once

#include <string>

namespace kaunits {

bool RegisterSerialPort(int port, const std::string& path);

}  // namespace kaunits
