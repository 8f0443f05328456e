/*
 * Closes the loop between a device object and a simulated matrix: what the device sends is
 * answered into a list, and each step delivers that list before it advances the manual clock and
 * ticks the device.
 */
#include "richmond_rig.h"

RichmondRig::RichmondRig() {
  host.onSend = [this](const uint8_t* bytes, size_t count) {
    for (auto& answer : unit.Handle(bytes, count)) answers.push_back(std::move(answer));
  };
  modals.on(136, [](HWND note) { katesting::PressButton(note, 1); });
  device = new CMyeq;
  device->AddRef();
  device->Init(&host, 0x5157);
}

RichmondRig::~RichmondRig() {
  device->Close();
  device->Release();
}

HRESULT RichmondRig::Deliver(std::vector<uint8_t> bytes) {
  MIDIHDR header{};
  header.lpData = reinterpret_cast<LPSTR>(bytes.data());
  header.dwBufferLength = header.dwBytesRecorded = static_cast<DWORD>(bytes.size());
  return device->ProcessExclusive(&header);
}

void RichmondRig::Run(int ms) {
  // Rounds up to whole steps: 120 ms runs three, so the clock moves 150 ms.
  for (int t = 0; t < ms; t += 50) {
    // Answers to what the device sends meanwhile wait for the next step, as on a cable.
    std::vector<std::vector<uint8_t>> arrived;
    arrived.swap(answers);
    for (std::vector<uint8_t>& answer : arrived) Deliver(answer);
    W32ClockAdvance(50);
    device->OnTimer(50);
  }
}

bool RichmondRig::OpenAndRead(DWORD channel) {
  if (device->Open("ID 1", channel, nullptr) != S_OK) return false;
  return Settle() && device->IsDetected() == S_OK;
}

bool RichmondRig::Settle() {
  // Gives up after 20 s of clock time; undelivered answers keep it running even with an empty
  // queue.
  for (int t = 0; t < 20000 && (!device->Queue().Empty() || !answers.empty()); t += 50) Run(50);
  return device->Queue().Empty();
}
