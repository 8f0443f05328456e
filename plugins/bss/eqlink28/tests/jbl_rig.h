// The eqlink28 device object with a recording host whose MIDI leads to a
// simulated unit: answers are delivered when the host pumps or the timer
// ticks, on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <fake_eq_host.h>
#include <katesting/ui_driver.h>
#include <kaunits/jbl_unit.h>

#include <deque>
#include <filesystem>
#include <unistd.h>

#include "CMyeq.h"

class JblDevice : public ::testing::Test {
protected:
  JblDevice() {
    // Answers are queued rather than handed over here, so the device is not re-entered from inside
    // its own send.
    host.onSend = [this](const uint8_t* bytes, size_t count) {
      for (auto& answer : unit.Handle(bytes, count)) answers.push_back(std::move(answer));
    };
    host.onPump = [this] { Deliver(); };
    device = new CMyeq;
    device->AddRef();
    device->Init(&host, 0x1234);
    unit.Edit() = kaunits::JblUnit::MakeProgram("MAIN", 120);
    unit.Memory(7) = kaunits::JblUnit::MakeProgram("MAIN-1", 100);
    folder = std::filesystem::temp_directory_path() / ("jbl-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  ~JblDevice() override {
    // The device goes while the host, the unit and the queue its callbacks use still exist;
    // members are destroyed only after this body.
    device->Close();
    device->Release();
    std::filesystem::remove_all(folder);
  }
  void Deliver() {
    while (!answers.empty()) {
      // Taken off the queue before the call, because ProcessExclusive may send or pump and so come
      // back to this queue. The header borrows the local buffer for the call.
      std::vector<uint8_t> answer = std::move(answers.front());
      answers.pop_front();
      MIDIHDR header{};
      header.lpData = reinterpret_cast<LPSTR>(answer.data());
      header.dwBufferLength = header.dwBytesRecorded = static_cast<DWORD>(answer.size());
      device->ProcessExclusive(&header);
    }
  }
  void Run(int ms) {
    // Time moves in whole 50 ms ticks, so Run(120) makes three and advances 150 ms. The last
    // Deliver hands over what the final tick brought in.
    for (int t = 0; t < ms; t += 50) {
      Deliver();
      W32ClockAdvance(50);
      device->OnTimer(50);
    }
    Deliver();
  }
  void OpenAndRead() {
    ASSERT_EQ(device->Open("MIDI 1", 0, nullptr), S_OK);
    Run(200);
    ASSERT_EQ(device->IsProgramPending(), -1);
  }

  katesting::ManualClock clock;
  FakeEqHost host;
  kaunits::JblUnit unit;
  std::deque<std::vector<uint8_t>> answers;
  CMyeq* device;
  std::filesystem::path folder;
};
