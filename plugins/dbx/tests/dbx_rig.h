// A dbx device object of one build talking over a pseudo-terminal to a
// simulated unit, on the manual clock: the unit is pumped between ticks and
// whenever the device object lets the host dispatch messages.
#pragma once

#include <fake_eq_host.h>
#include <katesting/run_until.h>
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
  // runs until the program and the names have been read (or 20 s passed).
  bool OpenAndRead(BYTE minorDevice = 0);
  // Runs until every queued command was acknowledged by the unit (so it has
  // them all), at most limitMs; whether the queue drained.
  bool Settle(int limitMs = 20000);
  // Runs until a program read asked for has been taken whole: the names are
  // asked for only once the program and their count came in, so the read is
  // done when the unit was asked for names again and the queue drained.
  bool SettleRead(int limitMs = 20000);
  // Runs until done() holds, at most limitMs; whether it held.
  template <class Done>
  bool RunUntil(Done&& done, int limitMs = 20000) {
    return katesting::RunRigUntil(*this, done, limitMs);
  }
  // Lets the unit take what is still on its way over the terminal, the
  // manual clock standing still, until done() holds (a few seconds of real
  // time at most); whether it held.
  template <class Done>
  bool Drain(Done&& done) {
    for (int i = 0; i < 1000 && !done(); ++i) Pump(0, 5);
    return done();
  }
  // The unit takes what reached it (waiting up to waitMs for the first
  // bytes) and answers, elapsedMs of the clock having passed for its polls;
  // the device can read every answer once this returns.
  int Pump(int elapsedMs, int waitMs);
  // Something the unit sends by itself (unit.Announce(), say), handed over
  // so that the device can read it once this returns.
  template <class Send>
  void Hand(Send&& send) {
    kaunits::PumpLineInRealTime([&] {
      send();
      return 1;
    });
  }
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
