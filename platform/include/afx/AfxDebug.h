// Diagnostics of the class library: ASSERT, VERIFY, TRACE.
//
// In a build without NDEBUG a failed ASSERT logs "Assertion failed: <file>(<line>)"
// with the error mask and ends the process (there is no debugger to break
// into); TRACE writes to the log with the trace mask. With NDEBUG, ASSERT and
// TRACE vanish and VERIFY still evaluates its expression.
#pragma once

#include <win32/types.h>

[[noreturn]] W32_API void AfxAssertFailedLine(LPCSTR file, int line);
W32_API void AfxTrace(LPCSTR format, ...) __attribute__((format(printf, 1, 2)));

#ifdef NDEBUG
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define TRACE(...) ((void)0)
#define ASSERT_VALID(p) ((void)0)
#else
#define ASSERT(f) ((f) ? (void)0 : AfxAssertFailedLine(__FILE__, __LINE__))
#define VERIFY(f) ASSERT(f)
#define TRACE(...) AfxTrace(__VA_ARGS__)
#define ASSERT_VALID(p) ((p) != nullptr ? (p)->AssertValid() : AfxAssertFailedLine(__FILE__, __LINE__))
#endif
#define TRACE0(s) TRACE("%s", s)
#define TRACE1(s, a) TRACE(s, a)
#define TRACE2(s, a, b) TRACE(s, a, b)
#define TRACE3(s, a, b, c) TRACE(s, a, b, c)
