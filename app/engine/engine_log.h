// Trace output of the engine through the program's logging library.
#pragma once

#include <tqlog.h>

#define KA_LOG(mask, ...) _log(mask, __VA_ARGS__)

constexpr uint32_t kLogError = 1;
constexpr uint32_t kLogTrace = 128;
