// One step of a rig whose simulated unit sits on a pseudo-terminal.
//
// The bytes on a pseudo-terminal travel in real time while the device under
// test runs on the manual clock: on a loaded machine a request or an answer
// may still be on its way when the rig moves the clock on, and the device's
// response timer runs out for an exchange that was never lost. A rig's step
// therefore gives the line real time before the clock moves: while the device
// awaits an answer the unit waits longer for the request, and once the unit
// answered, the device reads its line (a tick of no time) until it has taken
// the answer. Without load this costs nothing; a silent unit costs nothing.
#pragma once

#include <chrono>
#include <thread>

namespace katesting {

// How long (real time) a step waits for a request the device awaits the answer to.
constexpr int kLineRequestWaitMs = 20;
// How long (real time) at most an answer may take to reach the device.
constexpr int kLineAnswerWaitMs = 3000;

// pump(waitMs): the unit takes what reached it, waiting up to waitMs for the
// first bytes; the number of answers it sent. awaited: the device awaits an
// answer from a unit that answers. read(): the device reads its line without
// time passing. progress(): a value of the device's exchange state that
// changes once it took an answer (compared with !=). The answers sent.
template <class Pump, class Read, class Progress>
int PumpLineInRealTime(Pump&& pump, bool awaited, Read&& read, Progress&& progress) {
  const auto before = progress();
  const int answers = pump(awaited ? kLineRequestWaitMs : 1);
  if (answers <= 0) return answers;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLineAnswerWaitMs);
  for (;;) {
    read();
    if (progress() != before || std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return answers;
}

}  // namespace katesting
