/*
 * Puts a device object and a simulated unit on one serial line and moves time by hand. The
 * constructor registers the unit's path as port kPort, so opening COM 3 reaches it. OpenAndRead
 * and Settle then loop over Run, and the two lists are built from the frames the unit received.
 */
#include "symetrix_rig.h"

#include <kaunits/serial_registry.h>

SymetrixRig::SymetrixRig(int unitId) : unit(unitId) {
  kaunits::RegisterSerialPort(kPort, serial.DevicePath());
  device = new CMyeq;
  device->AddRef();
  device->Init(&host, 0x5157);
}

SymetrixRig::~SymetrixRig() {
  device->Close();
  device->Release();
}

void SymetrixRig::Run(int ms, int stepMs) {
  for (int t = 0; t < ms; t += stepMs) {
    kaunits::PumpLineInRealTime(serial);
    W32ClockAdvance(static_cast<uint64_t>(stepMs));
    device->OnTimer(static_cast<DWORD>(stepMs));
  }
}

// An already empty queue returns at once, without moving the clock.
bool SymetrixRig::Settle() {
  // A drained queue keeps the response timer running for a while; nothing is in flight then.
  for (int t = 0; t < 10000 && !device->Queue().empty(); t += 50) Run(50);
  return device->Queue().empty();
}

bool SymetrixRig::OpenAndRead(const char* config, DWORD channel) {
  if (device->Open(config, channel, nullptr) != S_OK) return false;
  for (int t = 0; t < 10000 && device->IsProgramPending() == S_OK; t += 50) Run(50);
  return device->IsProgramPending() != S_OK;
}

std::vector<int> SymetrixRig::Commands() const {
  std::vector<int> codes;
  for (const auto& frame : unit.Received()) codes.push_back(frame[4]);
  return codes;
}

std::vector<int> SymetrixRig::WrittenParameters() const {
  std::vector<int> parameters;
  // A frame of 4 + 198 bytes is listed as 255, the whole image.
  for (const auto& frame : unit.Received())
    if (frame[4] == symetrix::kParameterWrite) parameters.push_back(frame.size() == 4 + 198 ? 255 : frame[6]);
  return parameters;
}
