/*
 * Joins the device object to a simulated unit and drives both by hand. Each tick in Run lets the
 * unit answer, moves the manual clock and then fires the device's timer; the settle functions
 * repeat this until a condition holds, and Writes turns the received frames into short records
 * that tests can compare.
 */
#include "dbx_rig.h"

#include <kaunits/serial_registry.h>

#include <algorithm>

// The port must be registered before the device opens it by number.
DbxRig::DbxRig(int unitId, int port) : unit(dbx::kBuild.traits.is480, static_cast<uint8_t>(unitId)), m_port(port),
                                        m_unitId(unitId) {
  kaunits::RegisterSerialPort(port, unit.DevicePath());
  // The device waits for answers while it lets the host dispatch: give the
  // terminal real time to hand bytes over.
  host.onPump = [this] { Pump(0, 1); };
  device = new CMyeq;
  device->AddRef();
  device->Init(&host, 0x1234);
}

// Runs before the members are destroyed, so the host and unit still exist while the device closes.
DbxRig::~DbxRig() {
  device->Close();
  device->Release();
}

std::string DbxRig::Config() const {
  return "COM " + std::to_string(m_port) + ", ID " + std::to_string(m_unitId);
}

int DbxRig::Pump(int elapsedMs, int waitMs) {
  return kaunits::PumpLineInRealTime([&] { return unit.Pump(elapsedMs, waitMs); });
}

// Time goes in whole steps: Run(120, 50) makes three ticks, 150 ms.
void DbxRig::Run(int ms, int stepMs) {
  for (int t = 0; t < ms; t += stepMs) {
    Pump(stepMs, 2);
    W32ClockAdvance(static_cast<uint64_t>(stepMs));
    device->OnTimer(static_cast<DWORD>(stepMs));
  }
  Pump(0, 2);
}

bool DbxRig::OpenAndRead(BYTE minorDevice) {
  if (device->Open(Config().c_str(), minorDevice, nullptr) != S_OK) return false;
  Pump(0, 0);
  Hand([this] { unit.Announce(); });
  SettleRead();
  Run(500);  // late answers settle
  return device->IsProgramPending() != S_OK && device->Commands().empty();
}

bool DbxRig::Settle(int limitMs) {
  return RunUntil([this] { return device->Commands().empty(); }, limitMs);
}

bool DbxRig::SettleRead(int limitMs) {
  auto nameRequests = [this] {
    const std::vector<int> ids = unit.ReceivedIds();
    return std::count(ids.begin(), ids.end(), 86);
  };
  // Earlier requests stay in the received list, so only a rise in the count shows a new read.
  const auto before = nameRequests();
  return RunUntil([&] { return nameRequests() > before && device->Commands().empty(); }, limitMs);
}

std::vector<std::vector<int>> DbxRig::Writes() const {
  std::vector<std::vector<int>> writes;
  for (const auto& f : unit.Received()) {
    // The id is at bytes 4 and 5, low byte first, and the payload starts at byte 6.
    const int id = f[4] | (f[5] << 8);
    if (id == 148) writes.push_back({148, f[6], f[7]});
    else if (id == 145 || id == 146 || id == 184) writes.push_back({id, f[6]});
  }
  return writes;
}
