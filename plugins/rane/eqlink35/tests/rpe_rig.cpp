/*
 * Connects a device object to the simulated unit and drives both from the manual clock, whose
 * listener pumps the serial line at each advance.
 */
#include "rpe_rig.h"

#include <kaunits/serial_registry.h>

#include <string>

RpeRig::RpeRig(int address) : address(address), unit(address) {
  kaunits::RegisterSerialPort(kPort, serial.DevicePath());
  device = new CMyeq;
  device->AddRef();
  device->Init(&host, 0x5135);
  m_listener =
      W32ClockAddListener([](void* rig) { kaunits::PumpLineInRealTime(static_cast<RpeRig*>(rig)->serial); }, this);
}

RpeRig::~RpeRig() {
  // The listener goes first because it holds a pointer to this rig; the device closes while host
  // and line still exist.
  W32ClockRemoveListener(m_listener);
  device->Close();
  device->Release();
}

void RpeRig::Run(int ms, int stepMs) {
  // Part steps round up: 120 ms in steps of 50 ticks three times.
  for (int t = 0; t < ms; t += stepMs) {
    W32ClockAdvance(static_cast<uint64_t>(stepMs));
    device->OnTimer(static_cast<DWORD>(stepMs));
  }
}

bool RpeRig::OpenAndRead(BYTE channel) {
  const std::string config = "COM " + std::to_string(kPort) + ", Addr " + std::to_string(address);
  if (device->Open(config.c_str(), channel, nullptr) != S_OK) return false;
  return device->IsProgramPending() != S_OK && device->IsDetected() == S_OK;
}

int RpeRig::Requests(uint8_t type) const {
  int count = 0;
  for (const std::vector<uint8_t>& request : unit.Received())
    if (request.size() > 2 && request[2] == type) ++count;
  return count;
}
