// A MIDI buffer a plug-in hands to the host: a MIDIHDR followed by its
// message in movable, shareable, zeroed global memory, locked while it lives.
// The header's data pointer points at the message; its flags hold MHDR_DONE.
#pragma once

#include <win32/kernel.h>
#include <win32/mm.h>

#include <cstddef>

namespace plugin {

class MidiBlock {
public:
  // capacity: the message bytes the block can hold.
  MidiBlock() = default;
  ~MidiBlock() { Free(); }
  MidiBlock(const MidiBlock&) = delete;
  MidiBlock& operator=(const MidiBlock&) = delete;

  // False when the memory cannot be had (the block stays empty).
  bool Allocate(size_t capacity);
  void Free();
  bool IsAllocated() const { return m_header != nullptr; }

  MIDIHDR* Header() const { return m_header; }
  BYTE* Message() const { return m_message; }
  size_t Capacity() const { return m_capacity; }
  // The message's length as the host will send it.
  void SetLength(size_t length);

private:
  HGLOBAL m_memory = nullptr;
  MIDIHDR* m_header = nullptr;
  BYTE* m_message = nullptr;
  size_t m_capacity = 0;
};

}  // namespace plugin
