// The processor time a running child process has used, for tests and
// benchmarks that watch the program's load.
#pragma once

#include <sys/types.h>

namespace katesting {

// User and system time of a running process in seconds; -1 when it cannot be read.
double ProcessCpuSeconds(pid_t pid);

}  // namespace katesting
