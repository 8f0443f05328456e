// A dbx device object of one build talking over a pseudo-terminal to a
// simulated unit, on the manual clock: the unit is pumped between ticks and
// whenever the device object lets the host dispatch messages.
#pragma once

#include <fake_eq_host.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <kaunits/dbx_unit.h>

#include "CMyeq.h"

class DbxRig {
public:
  explicit DbxRig(int unitId, int port = 3);
  ~DbxRig();

  // Ticks the device's timer in steps of stepMs for ms.
  void Run(int ms, int stepMs = 50);
  // Opens with the rig's port description, lets the unit announce itself and
  // runs until the program has been read (or 10 s passed).
  bool OpenAndRead(BYTE minorDevice = 0);
  std::string Config() const;
  // What reached the unit as writes: {148, block, word}, {145, block}, {184, mute bits}, {146, block}.
  std::vector<std::vector<int>> Writes() const;

  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  FakeEqHost host;
  kaunits::DbxUnit unit;
  CMyeq* device;

private:
  int m_port;
  int m_unitId;
};
