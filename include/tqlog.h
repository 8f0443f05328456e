// The logging library: messages are written to one log file when their mask
// shares a bit with the mask given to _initLogging.
//
// _initLogging(path, flag, mask, maxSize):
//  - mask 0 switches logging off (the file is closed, nothing is touched);
//  - flag 0 starts a fresh log: an existing file at path is kept as path +
//    ".old" (replacing an older copy); flag 1 appends to the existing file;
//  - maxSize (bytes, 0 = no limit): before a message would take the file past
//    the limit, the file is renamed to path + ".old" and a new file started.
//    A single message larger than the limit still goes whole into a new file;
//  - path may be null: nothing is written to a file, only to the sink.
// When the file cannot be opened or renamed, the library says so on the
// standard error stream and writes the messages there instead.
// Returns 1 when logging is set up as asked, 0 otherwise.
// Every call is thread-safe; each message is written whole.
#pragma once

#include <cstddef>
#include <cstdint>

#define TQLOG_API __attribute__((visibility("default")))

TQLOG_API int _initLogging(const char* path, int flag, uint32_t mask, uint32_t maxSize);
// printf-style message; written when (mask & current mask) != 0.
TQLOG_API void _log(uint32_t mask, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Dumps len bytes, 16 to a line: offset, the bytes in hex, then the
// printable characters ('.' for the rest), e.g.
// "0000  f0 00 01 02 03 04 05 06  07 08 09 0a 0b 0c 0d 0e  ................\n".
TQLOG_API void _hexLog(uint32_t mask, const void* buffer, int len);

// The current mask (0 when logging is off).
TQLOG_API uint32_t tqlogMask();
// Every message written (after mask filtering) is also handed to the sink;
// tests capture the log this way. A null sink removes it.
typedef void (*TqLogSink)(void* context, uint32_t mask, const char* text, size_t length);
TQLOG_API void tqlogSetSink(TqLogSink sink, void* context);
