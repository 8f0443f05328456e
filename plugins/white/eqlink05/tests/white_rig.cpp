/*
 * Runs the plug-in's device against a simulated unit on a simulated serial line, moving time by
 * hand: Run pumps the line, clock and device timer together, and Settle and OpenAndRead wait by
 * repeating it.
 */
#include "white_rig.h"

#include <kaunits/serial_registry.h>

#include <tqlog.h>
#include <cstdlib>

WhiteRig::WhiteRig(int unitId, int outputs) : unit(unitId, outputs) {
  if (getenv("WHITE_LOG")) _initLogging("/tmp/white.log", 0, 0xFFFF, 0);
  kaunits::RegisterSerialPort(kPort, serial.DevicePath());
  device = new CMyeq;
  device->AddRef();
  device->Init(&host, 0x5157);
  device->SetNoLoadTimeNote(true);
}

WhiteRig::~WhiteRig() {
  // The listener holds a bare pointer to this rig, so it must not outlive it.
  if (m_listener >= 0) W32ClockRemoveListener(m_listener);
  device->Close();
  device->Release();
}

void WhiteRig::Run(int ms, int stepMs) {
  // Whole steps only: 50 ms in steps of 20 runs three, 60 ms in all.
  for (int t = 0; t < ms; t += stepMs) {
    kaunits::PumpLineInRealTime(serial);
    W32ClockAdvance(static_cast<uint64_t>(stepMs));
    device->OnTimer(static_cast<DWORD>(stepMs));
  }
}

bool WhiteRig::Settle() {
  // Gives up after 120000 simulated ms; the result then tells whether requests are still queued.
  for (int t = 0; t < 120000 && (!device->Queue().empty() || device->ResponseTimer() > 0); t += 20) Run(20);
  return device->Queue().empty();
}

bool WhiteRig::OpenAndRead(const char* config, DWORD channel) {
  if (device->Open(config, channel, nullptr) != S_OK || device->RequestId() != S_OK) return false;
  return Settle() && device->IsProgramPending() != S_OK;
}

void WhiteRig::AnswerWhileSleeping() {
  m_listener = W32ClockAddListener(
      [](void* rig) {
        // The plug-in sleeps while it searches the line: the unit answers meanwhile.
        kaunits::PumpLineInRealTime(static_cast<WhiteRig*>(rig)->serial);
      },
      this);
}

std::vector<std::vector<uint8_t>> WhiteRig::FramesOf(int command) const {
  std::vector<std::vector<uint8_t>> frames;
  // Byte 4 of a request is its command, so reads and writes both match.
  for (const std::vector<uint8_t>& f : unit.Received())
    if (f[4] == command) frames.push_back(f);
  return frames;
}
