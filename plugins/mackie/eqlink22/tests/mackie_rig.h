// A DX8 device object talking over a pseudo-terminal to a simulated mixer,
// on the manual clock, with a recording host.
#pragma once

#include <fake_eq_host.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <kaunits/mackie_unit.h>

#include <vector>

#include "CMyeq.h"

class MackieRig {
public:
  static constexpr int kPort = 4;
  explicit MackieRig(int unitId = 0);
  ~MackieRig();

  // Ticks the device's timer in steps of stepMs for ms, letting the mixer answer in between.
  void Run(int ms, int stepMs = 50);
  // Runs until nothing is queued (20 s at most); true when the queue drained.
  bool Settle();
  // Opens on channel and runs until the first values came back (or 10 s passed), then settles.
  bool OpenAndRead(DWORD channel = 8);
  // The message ids the mixer received since the last clear.
  std::vector<int> Ids() const;

  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  FakeEqHost host;
  kaunits::MackieUnit unit;
  kaunits::MackieSerialUnit serial{unit};
  CMyeq* device;
  int unitId;
};
