// A system-exclusive message the host hands a device, read safely and logged.
#pragma once

#include <win32/mm.h>

#include <cstddef>
#include <cstdint>

namespace plugin {

// The message's bytes and their count (at most the buffer's length), written to the protocol log;
// nullptr (and a count of 0) without a header or data.
const uint8_t* ReceivedExclusive(const MIDIHDR* header, size_t* size);

}  // namespace plugin
