// A Symetrix device object talking over a pseudo-terminal to a simulated
// unit, on the manual clock, with a recording host.
#pragma once

#include <fake_eq_host.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <kaunits/symetrix_unit.h>

#include <vector>

#include "CMyeq.h"

class SymetrixRig {
public:
  static constexpr int kPort = 3;
  explicit SymetrixRig(int unitId = 1);
  ~SymetrixRig();

  // Ticks the device's timer in steps of stepMs for ms, letting the unit answer in between (each
  // answer taken by the device before the clock moves on).
  void Run(int ms, int stepMs = 50);
  // Runs until nothing is in flight or queued (10 s at most); true when the queue drained.
  bool Settle();
  // Opens with config on channel and runs until the settings have been read (or 10 s passed).
  bool OpenAndRead(const char* config = "COM 3, SPEED 38400, ID 1", DWORD channel = 0);
  // The commands and, for writes, the parameters the unit received since the last clear.
  std::vector<int> Commands() const;
  std::vector<int> WrittenParameters() const;

  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  FakeEqHost host;
  kaunits::SymetrixUnit unit;
  kaunits::SymetrixSerialUnit serial{unit};
  CMyeq* device;
};
