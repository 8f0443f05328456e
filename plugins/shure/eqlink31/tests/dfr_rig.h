// A DFR11EQ device object talking over a pseudo-terminal to a simulated
// unit, on the manual clock, with a recording host. The unit answers while
// the plug-in waits for it inside a drain (its sleeps move the clock).
#pragma once

#include <fake_eq_host.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <kaunits/dfr_unit.h>

#include "CMyeq.h"

class DfrRig {
public:
  static constexpr int kPort = 3;
  explicit DfrRig(int model = 7, int unitId = 1);
  ~DfrRig();

  // Ticks the device's timer in steps of stepMs for ms, letting the unit answer in between.
  void Run(int ms, int stepMs = 50);
  // Opens with config and runs until the unit has been read (or 10 s passed).
  bool OpenAndRead(const char* config = "COM 3, ID 1");

  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  FakeEqHost host;
  kaunits::DfrUnit unit;
  kaunits::DfrSerialUnit serial{unit};
  CMyeq* device;

private:
  int m_listener = -1;
};
