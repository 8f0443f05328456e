/*
 * Checks how errors are stored and described: the last error is kept per thread, errno values map
 * to Win32 codes, and FormatMessage turns codes into text. FormatMessage returns the length
 * without the NUL, or 0 with the reason in the last error, so the tests build their strings from
 * that length.
 */
#include <win32/kernel.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

namespace {

TEST(Errors, LastErrorBelongsToTheThread) {
  SetLastError(ERROR_BADKEY);
  DWORD other = 0;
  // The join makes the other thread's write to the captured variable visible before it is checked,
  // and proves that its error did not replace this thread's.
  std::thread([&] {
    SetLastError(ERROR_MORE_DATA);
    other = GetLastError();
  }).join();
  EXPECT_EQ(other, static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BADKEY));
}

TEST(Errors, ErrnoMapping) {
  struct Case {
    int err;
    DWORD code;
  } cases[] = {{ENOENT, ERROR_FILE_NOT_FOUND}, {EACCES, ERROR_ACCESS_DENIED}, {EEXIST, ERROR_ALREADY_EXISTS},
               {ENOMEM, ERROR_NOT_ENOUGH_MEMORY}, {EBADF, ERROR_INVALID_HANDLE}, {ENOSPC, ERROR_DISK_FULL},
               {ENOTEMPTY, ERROR_DIR_NOT_EMPTY}, {EINVAL, ERROR_INVALID_PARAMETER}};
  for (const Case& c : cases) EXPECT_EQ(W32ErrorFromErrno(c.err), c.code) << c.err;
}

TEST(Errors, FormatMessageFromTheSystem) {
  char text[256];
  DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_FILE_NOT_FOUND,
                          0, text, sizeof text, nullptr);
  EXPECT_EQ(std::string(text, n), "The system cannot find the file specified.\r\n");
  // With the width mask the text comes back without the closing line break that the first call
  // returned.
  n = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_MAX_WIDTH_MASK, nullptr, ERROR_MOD_NOT_FOUND, 0, text,
                    sizeof text, nullptr);
  EXPECT_EQ(std::string(text, n), "The specified module could not be found.");
  // Ten bytes cannot hold the message; the call fails and does not return a shortened text.
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, text, 10, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x7654321, 0, text, sizeof text, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
}

}  // namespace
