// A memory recalled on the unit is the stored program once the unit's settings read after the
// recall was answered have come back: the snapshot is taken then, so that read-back does not mark
// the program changed. A read answered before the recall was leaves the mark as it is, and so
// does every read once the user has changed something after the recall: the edit is no part
// of the memory, and the program stays marked as it differs from the program before.
#pragma once

#include "program_device.h"

namespace plugin {

class RecallReadBack {
public:
  // The recall has gone into the queue.
  void Sent() { m_state = State::kSent; }
  // The unit answered the recall: the settings read next are the memory's.
  void Answered() {
    if (m_state == State::kSent) m_state = State::kReading;
  }
  // The user changed a setting: no read to come is the memory's alone.
  void Edited() { m_state = State::kNone; }
  // The unit's settings have come back: after a recall's answer they count as stored (once).
  void SettingsRead(ProgramDevice& device) {
    if (m_state != State::kReading) return;
    m_state = State::kNone;
    device.TakeSnapshot();
  }

private:
  enum class State { kNone, kSent, kReading };
  State m_state = State::kNone;
};

}  // namespace plugin
