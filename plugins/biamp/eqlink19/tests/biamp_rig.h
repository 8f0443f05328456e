// A Biamp device object talking over a pseudo-terminal to a simulated unit,
// on the manual clock, with a recording host.
#pragma once

#include <fake_eq_host.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <kaunits/biamp_unit.h>

#include <string>

#include "CMyeq.h"

class BiampRig {
public:
  static constexpr int kPort = 3;
  explicit BiampRig(int unitType = 2, int unitId = 1);
  ~BiampRig();

  // Ticks the device's timer in steps of stepMs for ms, letting the unit answer in between.
  void Run(int ms, int stepMs = 50);
  // Runs until the queue is empty (20 s at most); true when it drained.
  bool Settle();
  // Opens with config on channel and runs until the unit has been read (or 20 s passed).
  bool OpenAndRead(const std::string& config = "COM 3, SPEED 38400, TYPE 2, ID 1", DWORD channel = 0);

  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  FakeEqHost host;
  kaunits::BiampUnit unit;
  kaunits::BiampSerialUnit serial{unit};
  CMyeq* device;
};
