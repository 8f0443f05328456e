// The eqlink27 device object with a recording host whose MIDI leads to a
// simulated unit: answers are delivered when the timer ticks, on the manual
// clock.
#pragma once

#include <gtest/gtest.h>

#include <fake_eq_host.h>
#include <katesting/ui_driver.h>
#include <kaunits/ashly_unit.h>

#include <deque>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "CMyeq.h"

// Closes the loop between device and simulated unit: what the device sends goes to the unit at
// once, while the answers wait in a queue until Deliver hands them to ProcessExclusive. Tests move
// time with Run.
class AshlyDevice : public ::testing::Test {
protected:
  explicit AshlyDevice(int model = ashly::kModelGraphic) : unit(model) {
    host.onSend = [this](const uint8_t* bytes, size_t count) {
      // Queued, not delivered here, so the device is not entered again in the middle of its own
      // send.
      for (auto& answer : unit.Handle(bytes, count)) answers.push_back(std::move(answer));
    };
    host.onPump = [this] { Deliver(); };
    host.minorDevices = {Record(255, "Rack"), Record(0, "Ch 1"), Record(1, "Ch 2")};
    device = new CMyeq;
    device->AddRef();
    device->Init(&host, 0x2727);
    // The process id keeps test processes running side by side out of each other's files.
    folder = std::filesystem::temp_directory_path() / ("ashly-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  ~AshlyDevice() override {
    // Done while host and unit still exist, as members are destroyed only after this body.
    device->Close();
    device->Release();
    std::filesystem::remove_all(folder);
  }
  static MinorDevice Record(BYTE id, const char* name) {
    MinorDevice record{};
    record.id = id;
    record.flags = 1;
    std::snprintf(record.name, sizeof record.name, "%s", name);
    return record;
  }
  void Deliver() {
    while (!answers.empty()) {
      std::vector<uint8_t> answer = std::move(answers.front());
      // Removed before the call, because processing an answer may send again and append to the
      // queue.
      answers.pop_front();
      MIDIHDR header{};
      header.lpData = reinterpret_cast<LPSTR>(answer.data());
      header.dwBufferLength = header.dwBytesRecorded = static_cast<DWORD>(answer.size());
      device->ProcessExclusive(&header);
    }
  }
  void Run(int ms) {
    // Time passes in whole ticks of 50 ms: Run(120) makes three, 150 ms.
    for (int t = 0; t < ms; t += 50) {
      Deliver();
      W32ClockAdvance(50);
      device->OnTimer(50);
    }
    // Hands over the answers to whatever the last tick sent.
    Deliver();
  }
  // Opens channel 1 and reads it (the parametric model is asked for on the second request).
  void OpenAndRead(const char* config = "MIDI 1,2,3,4") {
    ASSERT_EQ(device->Open(config, 0, nullptr), S_OK);
    Run(unit.Model() == ashly::kModelGraphic ? 200 : 4200);
    ASSERT_EQ(device->IsProgramPending(), -1);
  }

  katesting::ManualClock clock;
  FakeEqHost host;
  kaunits::AshlyUnit unit;
  std::deque<std::vector<uint8_t>> answers;
  CMyeq* device;
  std::filesystem::path folder;
};

class AshlyParametric : public AshlyDevice {
protected:
  AshlyParametric() : AshlyDevice(ashly::kModelParametric) {}
};
