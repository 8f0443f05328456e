// A device object of the build linked in talking to a simulated unit of its processor, through a recording
// host's MIDI (answers delivered as the host's MIDI input would deliver
// them: after the send returns) or over a pseudo-terminal, on the manual
// clock.
#pragma once

#include <fake_eq_host.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <kaunits/bss_unit.h>

#include <deque>
#include <memory>
#include <vector>

#include "CMyeq.h"

class DeviceRig {
public:
  DeviceRig();
  ~DeviceRig();

  // Ticks the device's timer in steps of stepMs for ms, handing over every
  // answer of the unit in between.
  void Run(int ms, int stepMs = 50);
  // Opens with config and runs until the program has been read (or 10 s passed).
  bool OpenAndRead(const char* config = "MIDI 1, Mono");
  // The parameter messages the unit received since the last ClearReceived, as
  // (number, channel code, value).
  struct Parameter {
    int number;
    int code;
    uint32_t value;
    bool operator==(const Parameter&) const = default;
  };
  std::vector<Parameter> Parameters() const;
  // A message handed to the device as the host's MIDI input hands it over.
  void Hand(std::vector<uint8_t> message);
  // A dump as a processor without a running offset sends it: function,
  // blocks x 16 image bytes as nibbles from byte 8, checksum, F7.
  static std::vector<uint8_t> PlainDump(uint8_t function, const uint8_t* image, int blocks);

  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  FakeEqHost host;
  kaunits::BssUnit unit;
  std::unique_ptr<kaunits::BssSerialUnit> serial;  // made by UseSerial
  CMyeq* device;

  // Puts the unit on a pseudo-terminal reached as COM port.
  void UseSerial(int port);

private:
  void Deliver();
  std::deque<std::vector<uint8_t>> m_answers;
};
