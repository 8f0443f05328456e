// An RPE 228 device object talking over a pseudo-terminal to a simulated
// unit, on the manual clock, with a recording host. The unit answers while
// the plug-in waits for it inside an exchange (its sleeps move the clock).
#pragma once

#include <fake_eq_host.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <kaunits/rane_unit.h>

#include "CMyeq.h"

class RpeRig {
public:
  static constexpr int kPort = 3;
  explicit RpeRig(int address = 7);
  ~RpeRig();

  // Ticks the device's timer in steps of stepMs for ms.
  void Run(int ms, int stepMs = 50);
  // Opens channel (0 or 1) at the rig's port and address; true when the unit has been read.
  bool OpenAndRead(BYTE channel = 0);
  // The requests the unit received since the last clear, by type.
  int Requests(uint8_t type) const;

  const int address;
  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  FakeEqHost host;
  kaunits::RaneUnit unit;
  kaunits::RaneSerialUnit serial{unit};
  CMyeq* device;

private:
  int m_listener = -1;
};
