/*
 * Runs a CMyeq device against a simulated mixer in hand-stepped time: each step of Run moves the
 * serial line, advances the clock, then ticks the device's timer. Settle and OpenAndRead repeat
 * Run until a condition holds or a time limit ends the wait. The port is registered before the
 * device exists, and the device is closed before its reference is released.
 */
#include "mackie_rig.h"

#include <kaunits/serial_registry.h>

#include <cstdio>

MackieRig::MackieRig(int id) : unit(id), unitId(id) {
  kaunits::RegisterSerialPort(kPort, serial.DevicePath());
  device = new CMyeq;
  device->AddRef();
  device->Init(&host, 0x22);
}

MackieRig::~MackieRig() {
  device->Close();
  device->Release();
}

void MackieRig::Run(int ms, int stepMs) {
  for (int t = 0; t < ms; t += stepMs) {
    kaunits::PumpLineInRealTime(serial);
    W32ClockAdvance(static_cast<uint64_t>(stepMs));
    device->OnTimer(static_cast<DWORD>(stepMs));
  }
}

bool MackieRig::Settle() {
  for (int t = 0; t < 20000 && !device->Queue().empty(); t += 50) Run(50);
  return device->Queue().empty();
}

bool MackieRig::OpenAndRead(DWORD channel) {
  char config[32];
  std::snprintf(config, sizeof config, "COM %d, ID %d", kPort, unitId);
  if (device->Open(config, channel, nullptr) != S_OK) return false;
  for (int t = 0; t < 10000 && device->IsProgramPending() == S_OK; t += 50) Run(50);
  return device->IsProgramPending() != S_OK && Settle();
}

std::vector<int> MackieRig::Ids() const {
  std::vector<int> ids;
  for (const auto& frame : unit.Received()) {
    size_t length = 0;
    mackie::DecodeUnitId(frame.data() + 1, frame.size() - 1, &length);
    // Byte 0 is the sync byte and the unit ID takes length bytes, so for unit 0 the message id is
    // frame[2].
    ids.push_back(frame[1 + length]);
  }
  return ids;
}
