// Whether a child process has set its own handler of a signal yet. A process
// that is sent SIGINT or SIGTERM before it handles them ends by the signal's
// default action, without its own end; a test or benchmark that stops a
// child with a signal waits for its handler first.
#pragma once

#include <sys/types.h>

namespace katesting {

// Whether the process catches sig now (false when it cannot be told: it ended).
bool CatchesSignal(pid_t pid, int sig);
// Waits until the process catches sig, at most timeoutMs; false when it did not
// (at once when it has ended).
bool WaitUntilItCatches(pid_t pid, int sig, int timeoutMs);

}  // namespace katesting
