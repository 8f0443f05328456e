// Stepping a rig on the manual clock until what a test waits for shows.
//
// A unit on a pseudo-terminal answers in real time while the device under
// test runs on the manual clock: how many steps a round trip takes depends
// on the machine's load. A test therefore steps until the unit (or the
// device) shows the expected state, and fails only when a limit of manual
// time passes without it.
#pragma once

namespace katesting {

// step(ms) advances the rig ms on the manual clock (letting the unit answer);
// it is called with stepMs until done() holds or limitMs have passed.
// Whether done() held.
template <class Step, class Done>
bool RunUntil(Step&& step, Done&& done, int limitMs = 20000, int stepMs = 50) {
  for (int t = 0; t < limitMs; t += stepMs) {
    if (done()) return true;
    step(stepMs);
  }
  return done();
}

// The same for a rig with Run(ms).
template <class Rig, class Done>
bool RunRigUntil(Rig& rig, Done&& done, int limitMs = 20000, int stepMs = 50) {
  return RunUntil([&rig](int ms) { rig.Run(ms); }, done, limitMs, stepMs);
}

}  // namespace katesting
