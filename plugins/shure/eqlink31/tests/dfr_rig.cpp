/*
 * Registers the simulated unit's line as a COM port, then moves bytes between it and the device at
 * two points: in each step of Run, before the device's timer ticks, and from a clock listener
 * whenever the device itself moves the clock.
 */
#include "dfr_rig.h"

#include <kaunits/serial_registry.h>

DfrRig::DfrRig(int model, int unitId) : unit(unitId, model) {
  kaunits::RegisterSerialPort(kPort, serial.DevicePath());
  device = new CMyeq;
  device->AddRef();
  device->Init(&host, 0x5157);
  m_listener = W32ClockAddListener(
      [](void* rig) {
        kaunits::PumpLineInRealTime(static_cast<DfrRig*>(rig)->serial);
      },
      this);
}

DfrRig::~DfrRig() {
  // Removed first, because the callback reaches serial through this rig.
  W32ClockRemoveListener(m_listener);
  device->Close();
  device->Release();
}

void DfrRig::Run(int ms, int stepMs) {
  for (int t = 0; t < ms; t += stepMs) {
    kaunits::PumpLineInRealTime(serial);
    W32ClockAdvance(static_cast<uint64_t>(stepMs));
    device->OnTimer(static_cast<DWORD>(stepMs));
  }
}

bool DfrRig::OpenAndRead(const char* config) {
  if (device->Open(config, kMinorDeviceWhole, nullptr) != S_OK) return false;
  for (int t = 0; t < 10000 && device->IsProgramPending() == S_OK; t += 50) Run(50);
  Run(200);
  return device->IsProgramPending() != S_OK && device->IsDetected() == S_OK;
}
