// A Sabine device object talking over a pseudo-terminal to simulated units,
// on the manual clock, with a recording host.
#pragma once

#include <fake_eq_host.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <kaunits/sabine_unit.h>

#include "CMyeq.h"

class SabineRig {
public:
  static constexpr int kPort = 3;
  // The configured unit 5 with two channels, and unit 9 on the same line.
  SabineRig();
  ~SabineRig();

  // Ticks the device's timer in steps of stepMs for ms, letting the units answer in between (each
  // answer taken by the device before the clock moves on).
  void Run(int ms, int stepMs = 50);
  // Runs until nothing is queued or in flight (10 s at most); true when settled.
  bool Settle();
  // Opens with config on channel and runs until the state has been read (or 10 s passed).
  bool OpenAndRead(const char* config = "COM 3, CHANNELS 2, ID 5", DWORD channel = 0);
  // Lets the units answer whenever the manual clock moves (discovery sleeps on it).
  void AnswerWhileSleeping();

  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  FakeEqHost host;
  kaunits::SabineUnit unit{5, 2};
  kaunits::SabineUnit other{9, 1};
  kaunits::SabineSerialUnit serial{{&unit, &other}};
  CMyeq* device;

private:
  int m_listener = -1;
};
