// A store on the unit that waits for the unit's answer; refused aloud when the unit stops answering first.
#pragma once

#include <win32/controls.h>

#include "unanswered_memory.h"

#include <string>

namespace plugin {

// The name a store gives the program counts once the unit answered it; when the unit stops answering
// first, the store is refused and the program's name before it comes back.
class PendingStore {
public:
  void Sent(int memory, const std::string& nameBefore) {
    m_memory = memory;
    m_nameBefore = nameBefore;
  }
  void Answered() { m_memory = 0; }
  // The unit stopped answering: the memory whose store it never answered (0: none), its name
  // before the store put back into *name.
  int Unanswered(std::string* name) {
    const int memory = m_memory;
    if (memory > 0) *name = m_nameBefore;
    m_memory = 0;
    return memory;
  }
  // The unit stopped answering: a store it never answered is refused aloud through device (kind: the
  // word of its dialogs for a memory), and the program's name before it comes back into *name.
  template <class Device>
  void Refuse(Device& device, std::string* name, const std::string& kind, const std::string& model) {
    const int memory = Unanswered(name);
    if (memory <= 0) return;
    device.UpdateModified(true);
    device.Tell(UnansweredMemoryText(kind, memory, "stored", model), MB_ICONEXCLAMATION);
  }

private:
  int m_memory = 0;
  std::string m_nameBefore;
};

}  // namespace plugin
