/*
 * Couples the device object to a simulated processor on a clock that the tests advance. The unit
 * handles what the device sends at once, but its answers wait in a list until the next step of
 * Run, which delivers them before it moves the clock and the timer. Opening and settling repeat
 * such steps and give up after about ten simulated seconds.
 */
#include "eaw_rig.h"

EawRig::EawRig() {
  host.onSend = [this](const uint8_t* bytes, size_t count) {
    for (auto& answer : unit.Handle(bytes, count)) answers.push_back(std::move(answer));
  };
  device = new CMyeq;
  device->AddRef();
  device->Init(&host, 0x5157);
}

EawRig::~EawRig() {
  device->Close();
  device->Release();
}

void EawRig::Run(int ms, int stepMs) {
  for (int t = 0; t < ms; t += stepMs) {
    std::vector<std::vector<uint8_t>> arrived;
    // Emptying the list first leaves answers provoked by ProcessExclusive for the next step, and
    // out of the vector being walked.
    arrived.swap(answers);
    for (std::vector<uint8_t>& answer : arrived) {
      MIDIHDR header{};
      header.lpData = reinterpret_cast<LPSTR>(answer.data());
      header.dwBufferLength = header.dwBytesRecorded = static_cast<DWORD>(answer.size());
      device->ProcessExclusive(&header);
    }
    W32ClockAdvance(static_cast<uint64_t>(stepMs));
    device->OnTimer(static_cast<DWORD>(stepMs));
  }
}

bool EawRig::OpenAndRead(const char* config, DWORD channel) {
  if (device->Open(config, channel, nullptr) != S_OK) return false;
  for (int t = 0; t < 10000 && device->IsProgramPending() == S_OK; t += 50) Run(50);
  return device->IsProgramPending() != S_OK && Settle();
}

bool EawRig::Settle() {
  for (int t = 0; t < 10000 && (!device->Queue().Empty() || device->ResponseTimer() > 0); t += 50) Run(50);
  return device->Queue().Empty();
}

std::vector<int> EawRig::Types() const {
  std::vector<int> types;
  for (const auto& m : unit.Received()) types.push_back(m.size() > 6 ? m[6] : -1);
  return types;
}
