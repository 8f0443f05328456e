// Parsing of device-control strings into a DCB ("19200,n,8,1" and
// "baud=19200 parity=N data=8 stop=1").
#pragma once

#include <win32/comm.h>

namespace w32comm {

// Sets the members of `dcb` the string names (and the flow-control members the
// older form implies). Returns false, leaving `dcb` unchanged, when the string
// is not a valid definition.
bool ParseCommDefinition(const char *definition, DCB &dcb);

}  // namespace w32comm
