/*
 * Checks global memory blocks: movable ones, reached through a handle that must be locked, and
 * fixed ones, whose handle is the address itself. It also covers resizing, the read probe and the
 * buffers that FormatMessage allocates. Return values alone can mislead here, as GlobalUnlock
 * returns FALSE both on the last proper unlock and on an error, so the tests read the last error
 * as well.
 */
#include <win32/kernel.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GlobalMemory, MovableBlocksHaveHandlesAndLockCounts) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, 1088);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 1088u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_NE(static_cast<void*>(p), h);  // the handle is not the pointer
  for (int i = 0; i < 1088; ++i) ASSERT_EQ(p[i], 0) << i;
  EXPECT_EQ(GlobalLock(h), p);
  // The lock count sits in the low bits of the flags; two GlobalLock calls make it 2.
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  EXPECT_EQ(GlobalHandle(p), h);
  EXPECT_EQ(GlobalHandle(p + 100), h);  // any address inside the block
  EXPECT_TRUE(GlobalUnlock(h));         // still locked once
  // FALSE with NO_ERROR means that the count has just reached zero; the next call, with nothing
  // left to undo, gives ERROR_NOT_LOCKED.
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_EQ(GlobalFree(h), nullptr);
  // GlobalFree returns nullptr on success and the handle itself on failure.
  EXPECT_EQ(GlobalFree(h), h);  // a second free is refused
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
}

TEST(GlobalMemory, FixedBlocksAreTheirOwnAddress) {
  HGLOBAL h = GlobalAlloc(GPTR, 20);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalLock(h), h);
  EXPECT_EQ(GlobalHandle(h), h);
  EXPECT_EQ(static_cast<char*>(h)[19], 0);
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, ReAllocKeepsContentsAndObeysLocks) {
  HGLOBAL h = GlobalAlloc(GHND, 4);
  // The lock is left in place so that the resize below is refused; after the unlock the same call
  // succeeds.
  memcpy(GlobalLock(h), "abcd", 4);
  // Locked: may not move unless asked to.
  EXPECT_EQ(GlobalReAlloc(h, 4096, GMEM_ZEROINIT), nullptr);
  GlobalUnlock(h);
  HGLOBAL grown = GlobalReAlloc(h, 4096, GMEM_ZEROINIT);
  EXPECT_EQ(grown, h);  // a movable block keeps its handle
  auto* p = static_cast<char*>(GlobalLock(grown));
  EXPECT_EQ(std::string(p, 4), "abcd");
  // Bytes 4 to 4095 are new, and GMEM_ZEROINIT clears them.
  EXPECT_EQ(p[4095], 0);
  EXPECT_EQ(GlobalSize(grown), 4096u);
  GlobalUnlock(grown);
  GlobalFree(grown);

  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 8);
  memcpy(fixed, "12345678", 8);
  EXPECT_EQ(GlobalReAlloc(fixed, 64, 0), nullptr);  // a fixed block cannot grow in place
  // GMEM_MOVEABLE lets the block go to another address, so only the returned handle may be used
  // from here on.
  HGLOBAL moved = GlobalReAlloc(fixed, 64, GMEM_MOVEABLE);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(std::string(static_cast<char*>(GlobalLock(moved)), 8), "12345678");
  GlobalFree(moved);
}

TEST(GlobalMemory, ReadProbesOnBlocksAndAddresses) {
  HGLOBAL h = GlobalAlloc(GMEM_FIXED, 20);
  EXPECT_FALSE(IsBadReadPtr(h, 20));
  int local = 5;
  EXPECT_FALSE(IsBadReadPtr(&local, sizeof local));
  EXPECT_TRUE(IsBadReadPtr(nullptr, 4));
  EXPECT_TRUE(IsBadReadPtr(reinterpret_cast<void*>(16), 4));
  // A range of zero bytes touches no memory, so even a null address passes.
  EXPECT_FALSE(IsBadReadPtr(nullptr, 0));
  GlobalFree(h);
}

TEST(GlobalMemory, LocalAllocBacksFormatMessageBuffers) {
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is really the address of this pointer,
  // hence the cast; the call stores a new block in it, which the caller must release with
  // LocalFree.
  char* text = nullptr;
  DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, ERROR_ACCESS_DENIED, 0,
                          reinterpret_cast<LPSTR>(&text), 0, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text, n), "Access is denied.\r\n");
  EXPECT_EQ(LocalFree(text), nullptr);
}

}  // namespace
