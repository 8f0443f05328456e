/*
 * Checks a MIDI header and logs the message it carries. The result points into the header's own
 * buffer, so it lasts no longer than that buffer.
 */
#include "received_exclusive.h"

#include <tqlog.h>

#include <algorithm>

namespace plugin {

// With 300 bytes recorded in a 256-byte buffer, the size is 256.
const uint8_t* ReceivedExclusive(const MIDIHDR* header, size_t* size) {
  *size = 0;
  if (!header || !header->lpData) return nullptr;
  const auto* message = reinterpret_cast<const uint8_t*>(header->lpData);
  *size = std::min<size_t>(header->dwBytesRecorded, header->dwBufferLength);
  _log(128, "CMyeq::ProcessExclusive buf=%x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(message)));
  _log(128, "CMyeq::ProcessExclusive data:\n");
  _hexLog(128, message, static_cast<int>(*size));
  return message;
}

}  // namespace plugin
