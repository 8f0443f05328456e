// The eqlink06 device object with a recording host whose MIDI leads to a
// simulated unit: each reply comes back through the thread's queue as the
// host's MIDI input does, and reaches the device's ProcessExclusive when the
// device pumps it.
#pragma once

#include <gtest/gtest.h>

#include <fake_eq_host.h>
#include <katesting/ui_driver.h>
#include <kaunits/dp2xx_unit.h>

#include <deque>
#include <filesystem>
#include <list>
#include <string>
#include <unistd.h>

#include "CMyeq.h"

// Sets the device up against the fake hosts and takes it down again. A request leaves through
// host.onSend, the unit answers it on the spot, and the answer waits as a posted message until the
// thread's message loop hands it to MidiInProc, which passes it to the device in current. Run
// moves the manual clock and the device's timer together.
class Dp2xxDevice : public ::testing::Test {
protected:
  explicit Dp2xxDevice(int type = dp2xx::kTypeDP226) : unit(type, 1, 1) {
    // The static initialiser registers the window class once per process, however many fixtures
    // are built.
    static const char* const kClass = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = &MidiInProc;
      wc.lpszClassName = "Dp2xxTestMidiIn";
      RegisterClassA(&wc);
      return "Dp2xxTestMidiIn";
    }();
    midiIn = CreateWindowA(kClass, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    host.onSend = [this](const uint8_t* bytes, size_t count) {
      std::vector<uint8_t> answer = unit.Handle(dp2xx::kMidi, bytes, count);
      if (answer.empty()) return;
      Pending& pending = replies.emplace_back();
      pending.bytes = std::move(answer);
      pending.header.lpData = reinterpret_cast<LPSTR>(pending.bytes.data());
      pending.header.dwBufferLength = pending.header.dwBytesRecorded = static_cast<DWORD>(pending.bytes.size());
      // Posted, not sent, so ProcessExclusive does not run inside the device's own send call. The
      // message carries only the header's address, so the entry must stay in place until it is
      // dispatched.
      PostMessageA(midiIn, MM_MIM_LONGDATA, 0, reinterpret_cast<LPARAM>(&pending.header));
    };
    host.minorDevices = {Record(255, "Rack"), Record(0, "In 1"), Record(2, "Out 1"), Record(3, "Out 2")};
    device = new CMyeq;
    device->AddRef();
    device->Init(&host, 0x0606);
    device->SetHost2(&host2);
    current = device;
    folder = std::filesystem::temp_directory_path() / ("dp2xx-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  ~Dp2xxDevice() override {
    // Close comes while current is still set, so replies pumped during it reach the device;
    // current is cleared before Release so that none can reach a released one.
    device->Close();
    current = nullptr;
    device->Release();
    DestroyWindow(midiIn);
    std::filesystem::remove_all(folder);
  }
  static MinorDevice Record(BYTE id, const char* name) {
    MinorDevice record{};
    record.id = id;
    record.flags = 1;
    std::snprintf(record.name, sizeof record.name, "%s", name);
    return record;
  }
  static LRESULT CALLBACK MidiInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MM_MIM_LONGDATA && current) {
      current->ProcessExclusive(reinterpret_cast<MIDIHDR*>(lParam));
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // Opens channel (2: output 1) over MIDI and reads it.
  void OpenAndRead(BYTE channel = 2, const char* config = "MIDI, ID 1, TYPE DP226") {
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_EQ(device->Open(config, channel, nullptr), S_OK);
    ASSERT_EQ(device->IsDetected(), S_OK);
  }
  void Run(int ms) {
    // Whole 50 ms steps, rounded up: Run(120) advances 150 ms.
    for (int t = 0; t < ms; t += 50) {
      W32ClockAdvance(50);
      device->OnTimer(50);
    }
  }
  std::string File(const char* name) const { return (folder / name).string(); }

  // header.lpData points into bytes, so a copied entry would still point at the original's data.
  struct Pending {
    std::vector<uint8_t> bytes;
    MIDIHDR header{};
  };
  katesting::ManualClock clock;
  FakeEqHost host;
  FakeEqHost2 host2;
  kaunits::Dp2xxUnit unit;
  // A list, because adding a reply does not move earlier ones whose addresses are in queued
  // messages.
  std::list<Pending> replies;
  HWND midiIn = nullptr;
  CMyeq* device;
  static inline CMyeq* current = nullptr;
  std::filesystem::path folder;
};
