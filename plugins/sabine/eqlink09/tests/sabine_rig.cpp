/*
 * Drives the device object against the simulated units in small steps of the manual clock. Each
 * step passes the line's bytes, moves the clock, then ticks the device's timer; settling and
 * opening repeat such steps until the device is done or 10 s of clock time have gone.
 */
#include "sabine_rig.h"

#include <kaunits/serial_registry.h>

SabineRig::SabineRig() {
  kaunits::RegisterSerialPort(kPort, serial.DevicePath());
  device = new CMyeq;
  device->AddRef();
  device->Init(&host, 0x5157);
}

SabineRig::~SabineRig() {
  // The listener holds a pointer to this rig, so it must be gone before the rig's members are.
  if (m_listener >= 0) W32ClockRemoveListener(m_listener);
  device->Close();
  device->Release();
}

void SabineRig::Run(int ms, int stepMs) {
  for (int t = 0; t < ms; t += stepMs) {
    kaunits::PumpLineInRealTime(serial);
    W32ClockAdvance(static_cast<uint64_t>(stepMs));
    device->OnTimer(static_cast<DWORD>(stepMs));
  }
}

bool SabineRig::Settle() {
  for (int t = 0; t < 10000 && (!device->Queue().empty() || device->ResponseTimer() > 0); t += 50) Run(50);
  Run(100);
  return device->Queue().empty();
}

bool SabineRig::OpenAndRead(const char* config, DWORD channel) {
  if (device->Open(config, channel, nullptr) != S_OK) return false;
  for (int t = 0; t < 10000 && device->IsProgramPending() == S_OK; t += 50) Run(50);
  return device->IsProgramPending() != S_OK && Settle();
}

void SabineRig::AnswerWhileSleeping() {
  m_listener = W32ClockAddListener(
      [](void* rig) {
        kaunits::PumpLineInRealTime(static_cast<SabineRig*>(rig)->serial);
      },
      this);
}
