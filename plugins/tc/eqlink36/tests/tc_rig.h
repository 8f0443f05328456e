// The eqlink36 device object with a recording host whose MIDI leads to a
// simulated TC 1128: answers are delivered as the timer ticks, on the
// manual clock.
#pragma once

#include <gtest/gtest.h>

#include <fake_eq_host.h>
#include <katesting/ui_driver.h>
#include <kaunits/tc1128_unit.h>

#include <deque>
#include <filesystem>
#include <unistd.h>

#include "CMyeq.h"

class TcRig : public ::testing::Test {
protected:
  TcRig() {
    host.onSend = [this](const uint8_t* bytes, size_t count) {
      for (auto& answer : unit.Handle(bytes, count)) answers.push_back(std::move(answer));
    };
    host.onPump = [this] { Deliver(); };
    device = new CMyeq;
    device->AddRef();
    device->Init(&host, 0x1234);
    folder = std::filesystem::temp_directory_path() / ("tc1128-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  ~TcRig() override {
    device->Close();
    device->Release();
    std::filesystem::remove_all(folder);
  }
  // A message from the unit as the host hands it over.
  void Take(std::vector<uint8_t> message) {
    MIDIHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(message.data());
    header.dwBufferLength = header.dwBytesRecorded = static_cast<DWORD>(message.size());
    device->ProcessExclusive(&header);
  }
  void Deliver() {
    while (!answers.empty()) {
      std::vector<uint8_t> answer = std::move(answers.front());
      answers.pop_front();
      Take(std::move(answer));
    }
  }
  void Run(int ms) {
    for (int t = 0; t < ms; t += 50) {
      Deliver();
      W32ClockAdvance(50);
      device->OnTimer(50);
    }
    Deliver();
  }
  void OpenAndRead(const char* config = "MIDI 1") {
    ASSERT_EQ(device->Open(config, 255, nullptr), S_OK);
    Run(200);
    ASSERT_EQ(device->IsProgramPending(), -1);
  }
  // The program writes the unit took since it was last cleared.
  int ProgramWrites() const { return unit.Count(tc::kProgram); }

  katesting::ManualClock clock;
  FakeEqHost host;
  kaunits::Tc1128Unit unit;
  std::deque<std::vector<uint8_t>> answers;
  CMyeq* device;
  std::filesystem::path folder;
};
