// A RAMSA device object talking over a pseudo-terminal to a simulated unit,
// on the manual clock, with a recording host.
#pragma once

#include <fake_eq_host.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <kaunits/ramsa_unit.h>

#include "CMyeq.h"

class RamsaRig {
public:
  static constexpr int kPort = 3;
  explicit RamsaRig(int unitId = 1);
  ~RamsaRig();

  // Ticks the device's timer in steps of stepMs for ms, letting the unit answer in between (each
  // answer taken by the device before the clock moves on).
  void Run(int ms, int stepMs = 20);
  // Runs until nothing is queued or in flight (10 s at most), and the unit has taken the last exchange.
  bool Settle();
  // Opens with config on channel and runs until the program has been read (or 10 s passed).
  bool OpenAndRead(const char* config = "COM 3, SPEED 38400, ID 1", DWORD channel = 2);

  // The blocks the unit took, reads left out.
  std::vector<std::string> Writes() const;

  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  FakeEqHost host;
  kaunits::RamsaUnit unit;
  kaunits::RamsaSerialUnit serial{unit};
  CMyeq* device;
};
