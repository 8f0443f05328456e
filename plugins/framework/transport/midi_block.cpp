/*
 * Takes and releases one locked piece of global memory for a MIDI header and its message. Allocate
 * must have succeeded before SetLength, which writes through the header pointer. Free returns the
 * object to its empty state and does nothing when repeated.
 */
#include "midi_block.h"

#include <tqlog.h>

namespace plugin {

bool MidiBlock::Allocate(size_t capacity) {
  // Allocating again releases the earlier block, so pointers taken from it are no longer valid.
  Free();
  const size_t size = sizeof(MIDIHDR) + capacity;
  m_memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, size);
  if (!m_memory) return false;
  void* p = GlobalLock(m_memory);
  if (!p) {
    GlobalFree(m_memory);
    m_memory = nullptr;
    return false;
  }
  _log(128, "AllocLock: p=%p size=%lu\n", p, static_cast<unsigned long>(size));
  m_header = static_cast<MIDIHDR*>(p);
  m_message = static_cast<BYTE*>(p) + sizeof(MIDIHDR);
  m_capacity = capacity;
  m_header->lpData = reinterpret_cast<LPSTR>(m_message);
  // The length stays 0, whatever the capacity, until SetLength is called.
  m_header->dwBufferLength = 0;
  m_header->dwFlags = MHDR_DONE;
  return true;
}

void MidiBlock::Free() {
  if (!m_memory) return;
  _log(128, "FreeLock: p=%p\n", static_cast<void*>(m_header));
  GlobalUnlock(m_memory);
  GlobalFree(m_memory);
  m_memory = nullptr;
  m_header = nullptr;
  m_message = nullptr;
  m_capacity = 0;
}

void MidiBlock::SetLength(size_t length) {
  m_header->dwBufferLength = static_cast<DWORD>(length);
  m_header->dwBytesRecorded = static_cast<DWORD>(length);
  m_header->dwFlags = MHDR_DONE;
}

}  // namespace plugin
