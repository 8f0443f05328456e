// A device object of the matrix talking through a recording host's MIDI
// output to a simulated matrix, whose answers come back as the host's MIDI
// input; the firmware note is answered as it comes up.
#pragma once

#include <fake_eq_host.h>
#include <katesting/dialog_driver.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <kaunits/richmond_unit.h>

#include <vector>

#include "CMyeq.h"

class RichmondRig {
public:
  RichmondRig();
  ~RichmondRig();

  // Hands the unit's answers to the device and ticks its timer in 50 ms steps for ms.
  void Run(int ms);
  // Opens on channel (minor device) and runs until nothing is queued or in flight.
  bool OpenAndRead(DWORD channel);
  bool Settle();
  // Bytes as the host's MIDI input hands them over in one buffer.
  HRESULT Deliver(std::vector<uint8_t> bytes);

  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  katesting::ModalHandlers modals;
  FakeEqHost host;
  kaunits::RichmondUnit unit{1};
  std::vector<std::vector<uint8_t>> answers;
  CMyeq* device;
};
