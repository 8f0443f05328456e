// Whether a program the benchmark started has reached its running state, so
// that what is measured is the running program and not one that waits or
// went away.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace kabench {

// Waits until the program's start is complete, at most until `until`, and
// looks at it: "" when it runs, else why not. Its start is complete once its
// standard error (errorsFile, written with KA_DEBUG_OUTPUT on) says so, after
// the start-up's boxes and the frame's first paint. Every box it shows, or
// answers by itself for want of a screen, is named there too; on an X server (xServer, e.g. ":72"; "" headless) its
// frame must be shown and drawn with nothing beside it.
std::string WhyNotRunning(pid_t pid, const std::string& errorsFile, const std::string& xServer,
                          std::chrono::steady_clock::time_point until);

}  // namespace kabench
