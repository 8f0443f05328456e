// Trace output of the engine through the program's logging library.
#pragma once

#if __has_include(<tqlog.h>)
#include <tqlog.h>
#define KA_LOG(mask, ...) _log(mask, __VA_ARGS__)
#else
// Built before the logging library is part of the tree: trace lines are dropped.
#define KA_LOG(mask, ...) ((void)(mask))
#endif

constexpr int kLogError = 1;
constexpr int kLogTrace = 128;
