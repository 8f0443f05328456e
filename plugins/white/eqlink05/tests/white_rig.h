// A White device object talking over a pseudo-terminal to a simulated unit,
// on the manual clock, with a recording host.
#pragma once

#include <fake_eq_host.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <kaunits/white_unit.h>

#include "CMyeq.h"

class WhiteRig {
public:
  static constexpr int kPort = 3;
  explicit WhiteRig(int unitId = 5, int outputs = 4);
  ~WhiteRig();

  // Ticks the device's timer in steps of stepMs for ms, letting the unit answer in between (each
  // answer taken by the device before the clock moves on).
  void Run(int ms, int stepMs = 20);
  // Runs until nothing is queued or in flight (120 s of device time at most).
  bool Settle();
  // Opens with config on channel, asks for the unit's identity and runs until all was read.
  bool OpenAndRead(const char* config = "COM 3, CHANNELS 4, ID 5", DWORD channel = 3);
  // The unit answers while the device object sleeps (discovery).
  void AnswerWhileSleeping();
  // The frames the unit received of command.
  std::vector<std::vector<uint8_t>> FramesOf(int command) const;

  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  FakeEqHost host;
  kaunits::WhiteUnit unit;
  kaunits::WhiteSerialUnit serial{unit};
  CMyeq* device;

private:
  int m_listener = -1;
};
