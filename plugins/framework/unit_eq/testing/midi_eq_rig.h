// A MIDI equalizer's device object with a recording host whose MIDI leads
// to a simulated unit: what the unit answers is handed to the device when
// the test delivers or runs the timer, on the manual clock; EQ program files
// go to a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <fake_eq_host.h>
#include <katesting/ui_driver.h>

#include <deque>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

template <class Device, class Unit>
class MidiEqRig : public ::testing::Test {
protected:
  MidiEqRig() {
    host.onSend = [this](const uint8_t* bytes, size_t count) {
      for (auto& answer : unit.Handle(bytes, count)) answers.push_back(std::move(answer));
    };
    device = new Device;
    device->AddRef();
    device->Init(&host, 0x1234);
    folder = std::filesystem::temp_directory_path() / ("midi-eq-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  ~MidiEqRig() override {
    device->Close();
    device->Release();
    std::filesystem::remove_all(folder);
  }
  void Deliver() {
    while (!answers.empty()) {
      std::vector<uint8_t> answer = std::move(answers.front());
      answers.pop_front();
      Hand(answer);
    }
  }
  void Hand(std::vector<uint8_t> message) {
    MIDIHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(message.data());
    header.dwBufferLength = header.dwBytesRecorded = static_cast<DWORD>(message.size());
    device->ProcessExclusive(&header);
  }
  void Run(int ms) {
    for (int t = 0; t < ms; t += 50) {
      Deliver();
      W32ClockAdvance(50);
      device->OnTimer(50);
    }
    Deliver();
  }
  // Opened with port text on minor device, identified and read.
  void OpenAndRead(const char* port, DWORD minor) {
    ASSERT_EQ(device->Open(port, minor, nullptr), S_OK);
    ASSERT_EQ(device->RequestId(), S_OK);
    Run(200);
    ASSERT_EQ(device->IsDetected(), S_OK);
    ASSERT_EQ(device->IsProgramPending(), -1);
    unit.ClearReceived();
  }
  std::string Path(const char* name) { return (folder / name).string(); }

  katesting::ManualClock clock;
  FakeEqHost host;
  Unit unit;
  std::deque<std::vector<uint8_t>> answers;
  Device* device;
  std::filesystem::path folder;
};
