// Function callbacks for the wave and MIDI tests: each has the documented
// signature of its device's procedure (waveInProc, waveOutProc, MidiInProc,
// MidiOutProc), its own handle type first, so that the sanitizers check the
// type the driver calls it through. Every call is recorded.
#pragma once

#include <win32/mm.h>

#include <gtest/gtest.h>

#include <vector>

namespace mmtest {

struct Call {
  HANDLE device;
  UINT message;
  DWORD_PTR instance, param1;
  bool operator==(const Call &) const = default;
};

inline std::vector<Call> &Calls() {
  static std::vector<Call> calls;
  return calls;
}

template <typename DeviceHandle>
void CALLBACK Record(DeviceHandle device, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR) {
  Calls().push_back({HANDLE(device), message, instance, param1});
}

inline void PrintTo(const Call &c, std::ostream *out) {
  *out << "{" << c.device << ", 0x" << std::hex << c.message << ", " << std::dec << c.instance << ", 0x" << std::hex
       << c.param1 << std::dec << "}";
}

}  // namespace mmtest
