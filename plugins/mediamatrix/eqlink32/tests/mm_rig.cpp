/*
 * Builds the rig in dependency order, with block types first, then the simulated system and its
 * port, then the device, and drives it by moving the manual clock and the device's timer together.
 */
#include "mm_rig.h"

#include <kaunits/serial_registry.h>

MmRig::MmRig() {
  types = mm::LoadBlockTypes(MM_TYPES_FILE, nullptr, nullptr);
  unit.AddBlock(Type('a'), '3');
  unit.AddBlock(Type('g'), '4');
  kaunits::RegisterSerialPort(kPort, serial.DevicePath());
  serial.Start();
  device = new CMyeq;
  device->AddRef();
  device->UseTypeFile(MM_TYPES_FILE);
  device->Init(&host, 0x5157);
  device->SetHost2(&host2);
}

MmRig::~MmRig() {
  device->Close();
  device->Release();
  serial.Stop();
}

void MmRig::Run(int ms, int stepMs) {
  for (int t = 0; t < ms; t += stepMs) {
    W32ClockAdvance(static_cast<uint64_t>(stepMs));
    device->OnTimer(static_cast<DWORD>(stepMs));
  }
}

bool MmRig::OpenAndRead(DWORD minor) {
  if (device->Open(kConfig, minor, nullptr) != S_OK) return false;
  // Open counts as the first read, so at most four repeats follow.
  for (int read = 1; read < 5 && device->IsDetected() != S_OK; ++read) device->RequestProgram();
  return device->IsDetected() == S_OK;
}

std::vector<std::string> MmRig::TakeReceived() {
  std::vector<std::string> received = unit.Received();
  unit.ClearReceived();
  return received;
}
