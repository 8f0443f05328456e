/*
 * Connects a device object to the simulated unit and drives both by hand: time passes only in Run,
 * which the waiting methods call in 20 ms steps. Opening comes first, then settling after each
 * change.
 */
#include "ramsa_rig.h"

#include <kaunits/serial_registry.h>

#include <tqlog.h>
#include <cstdlib>

RamsaRig::RamsaRig(int unitId) : unit(unitId) {
  if (getenv("RAMSA_LOG")) _initLogging("/tmp/ramsa.log", 0, 0xFFFF, 0);
  kaunits::RegisterSerialPort(kPort, serial.DevicePath());
  device = new CMyeq;
  // This reference is the rig's own; the destructor gives it back after closing.
  device->AddRef();
  device->Init(&host, 0x5157);
}

RamsaRig::~RamsaRig() {
  device->Close();
  device->Release();
}

void RamsaRig::Run(int ms, int stepMs) {
  for (int t = 0; t < ms; t += stepMs) {
    kaunits::PumpLineInRealTime(serial);
    W32ClockAdvance(static_cast<uint64_t>(stepMs));
    device->OnTimer(static_cast<DWORD>(stepMs));
  }
}

bool RamsaRig::Settle() {
  // Waits for the sender as well as the queue, since the last command may have left the queue
  // while still in flight.
  for (int t = 0; t < 10000 && (!device->Queue().empty() || device->SenderState() != CMyeq::kIdle); t += 20) Run(20);
  Run(100);  // the unit takes the closing EOT
  return device->Queue().empty();
}

bool RamsaRig::OpenAndRead(const char* config, DWORD channel) {
  if (device->Open(config, channel, nullptr) != S_OK) return false;
  for (int t = 0; t < 10000 && device->IsProgramPending() == S_OK; t += 20) Run(20);
  return device->IsProgramPending() != S_OK;
}

std::vector<std::string> RamsaRig::Writes() const {
  std::vector<std::string> writes;
  for (const std::string& block : unit.Received())
    if (block != "X") writes.push_back(block);
  return writes;
}
