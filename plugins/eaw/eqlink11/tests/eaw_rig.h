// An EAW device object talking through a recording host's MIDI output to a
// simulated processor, whose answers come back as the host's MIDI input.
#pragma once

#include <fake_eq_host.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <kaunits/eaw_unit.h>

#include <string>
#include <vector>

#include "CMyeq.h"

class EawRig {
public:
  EawRig();
  ~EawRig();

  // Hands the processor's answers to the device and ticks its timer in steps of stepMs for ms.
  void Run(int ms, int stepMs = 50);
  // Opens with config on channel and runs until the program has been read and nothing is queued (10 s at most).
  bool OpenAndRead(const char* config = "MIDI, ID 1", DWORD channel = 2);
  // Runs until nothing is queued or in flight (10 s at most).
  bool Settle();
  // The types of the messages the processor received since the last ClearReceived.
  std::vector<int> Types() const;

  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  FakeEqHost host;
  kaunits::EawUnit unit;
  std::vector<std::vector<uint8_t>> answers;
  CMyeq* device;
};
