// The clock in microseconds, for the performance counter.
#pragma once

#include <cstdint>

uint64_t W32ClockMicros();
