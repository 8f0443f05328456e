// A Sony device object talking over a pseudo-terminal to a simulated unit,
// on the manual clock, with a recording host.
#pragma once

#include <fake_eq_host.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <kaunits/sony_unit.h>

#include <string>

#include "CMyeq.h"

class SonyRig {
public:
  static constexpr int kPort = 3;
  explicit SonyRig(int unitId = 1);
  ~SonyRig();

  // Ticks the device's timer in steps of stepMs for ms, letting the unit answer in between (each
  // answer taken by the device before the clock moves on).
  void Run(int ms, int stepMs = 50);
  // Runs 600 ms (past the read that follows a write), then on until nothing is queued (5 s at most).
  bool Settle();
  // Opens with config on channel and runs until the setup has been read (or 10 s passed).
  bool OpenAndRead(const char* config = "COM 3, ID 1", DWORD channel = 2);
  // The frames the unit received since the last ClearReceived.
  const std::vector<std::string>& Frames() const { return unit.Received(); }

  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  FakeEqHost host;
  kaunits::SonyUnit unit;
  kaunits::SonySerialUnit serial{unit};
  CMyeq* device;
};
