/*
 * Sets up a device object and a simulated unit joined by a serial line, and moves time by hand so
 * that a test decides when the device acts. The port is registered before the device is created,
 * and the one reference taken here is released after Close.
 */
#include "sony_rig.h"

#include <kaunits/serial_registry.h>

SonyRig::SonyRig(int unitId) : unit(unitId) {
  kaunits::RegisterSerialPort(kPort, serial.DevicePath());
  device = new CMyeq;
  device->AddRef();
  device->Init(&host, 0x5157);
}

SonyRig::~SonyRig() {
  device->Close();
  device->Release();
}

void SonyRig::Run(int ms, int stepMs) {
  for (int t = 0; t < ms; t += stepMs) {
    kaunits::PumpLineInRealTime(serial);
    W32ClockAdvance(static_cast<uint64_t>(stepMs));
    device->OnTimer(static_cast<DWORD>(stepMs));
  }
}

bool SonyRig::Settle() {
  Run(600);
  for (int t = 0; t < 5000 && (!device->Queue().empty() || device->ResponseTimer() > 0); t += 50) Run(50);
  return device->Queue().empty();
}

bool SonyRig::OpenAndRead(const char* config, DWORD channel) {
  if (device->Open(config, channel, nullptr) != S_OK) return false;
  // S_OK here means that the setup is still being read, so the loop runs while it is returned.
  for (int t = 0; t < 10000 && device->IsProgramPending() == S_OK; t += 50) Run(50);
  return device->IsProgramPending() != S_OK;
}
