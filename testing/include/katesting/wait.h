// Waiting in real time for what a test needs to see.
//
// A wait for something that must happen ends as soon as it holds, so its limit costs nothing when the
// machine is quick: the limit only has to catch a hang, never a slow or busy machine. Only a wait that
// shows that something does NOT happen runs for a short fixed time, and its caller says so.
#pragma once

#include <functional>

namespace katesting {

// The limit of a wait for something that must happen: a minute, times KA_TEST_TIME_SCALE (as CTest's time
// limits; a positive number such as 2 or 1.5, else 1), in milliseconds.
int WaitLimitMs();

// Looks at `done` and calls `meanwhile` (when given: pumping messages, reading a display) between looks,
// `stepMs` of sleep apart, until `done` holds or `limitMs` of the real clock have passed. Whether it held.
bool WaitUntil(const std::function<bool()> &done, const std::function<void()> &meanwhile = {},
               int limitMs = WaitLimitMs(), int stepMs = 10);

}  // namespace katesting
