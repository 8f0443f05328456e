/*
 * Registers the simulated unit's pseudo-terminal as port kPort, so a "COM 3" configuration reaches
 * it, then moves line, clock and device timer forward together.
 */
#include "biamp_rig.h"

#include <kaunits/serial_registry.h>

BiampRig::BiampRig(int unitType, int unitId) : unit(unitType, unitId) {
  kaunits::RegisterSerialPort(kPort, serial.DevicePath());
  device = new CMyeq;
  device->AddRef();
  device->Init(&host, 0x5158);
}

BiampRig::~BiampRig() {
  device->Close();
  device->Release();
}

// The line is pumped before the tick, so commands sent by the last tick wait for the next Run; 120
// ms in steps of 50 makes three ticks.
void BiampRig::Run(int ms, int stepMs) {
  for (int t = 0; t < ms; t += stepMs) {
    kaunits::PumpLineInRealTime(serial);
    W32ClockAdvance(static_cast<uint64_t>(stepMs));
    device->OnTimer(static_cast<DWORD>(stepMs));
  }
}

bool BiampRig::Settle() {
  for (int t = 0; t < 20000 && !device->Queue().empty(); t += 50) Run(50);
  return device->Queue().empty();
}

// S_OK from IsProgramPending means still reading; the queue need not be empty afterwards, which
// Settle waits for.
bool BiampRig::OpenAndRead(const std::string& config, DWORD channel) {
  if (device->Open(config.c_str(), channel, nullptr) != S_OK) return false;
  for (int t = 0; t < 20000 && device->IsProgramPending() == S_OK; t += 50) Run(50);
  return device->IsProgramPending() != S_OK;
}
