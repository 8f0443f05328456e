// What a device does when its unit answers or is lost, and when the unit's program has been read.
#pragma once

#include "program_device.h"

namespace plugin {

// The unit found (now true) or lost (false): true when that changed, which the host is told.
inline bool SetDetected(bool& detected, bool now) {
  const bool was = detected;
  detected = now;
  return was != now;
}

// The unit's program has been taken in: when a snapshot is needed (after opening, a change of
// channel or a recall) it counts as stored and needed is cleared; otherwise it is compared with the
// snapshot.
inline void TakeUnitProgram(ProgramDevice& device, bool& snapshotNeeded) {
  if (snapshotNeeded) {
    device.TakeSnapshot();
    snapshotNeeded = false;
  } else {
    device.UpdateModified();
  }
}

}  // namespace plugin
