/*
 * Checks the error handler with its box, abort flag and last error number, the setting up of a top
 * descriptor, and small helpers for colours, strings and memory. The fixture records each box in
 * boxes_ and replies with answer_, 6 for Yes or 7 for No. The abort flag stays set between calls,
 * so the order of ErrHdlr calls within a test matters.
 */
#include <cstring>

#include "chart_fixture.h"

namespace charttest {
namespace {

using FrameTest = ChartTest;

TEST_F(FrameTest, ErrorClassesPickCaptionButtonsAndAbort) {
  answer_ = 6;  // Yes: continue
  EXPECT_EQ(ErrHdlr(TQERR_BAD_ARGUMENT, 2, "WGSetLineStyle"), 0);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].style & 0xF, 4u);      // Yes and No
  EXPECT_EQ(boxes_[0].style & 0xF0, 0x20u);  // question icon
  EXPECT_NE(boxes_[0].text.find("WGSetLineStyle"), std::string::npos);
  EXPECT_EQ(g_top.bAbort, 0);

  EXPECT_EQ(ErrHdlr(5, 0, nullptr), 0);  // a note: OK only, nothing appended
  EXPECT_EQ(boxes_.back().style & 0xF, 0u);
  EXPECT_EQ(boxes_.back().style & 0xF0, 0x40u);

  answer_ = 7;  // No
  EXPECT_EQ(ErrHdlr(TQERR_NO_MEMORY, 0, nullptr), 1);
  EXPECT_EQ(g_top.bAbort, 1);
  size_t shown = boxes_.size();
  EXPECT_EQ(ErrHdlr(TQERR_BAD_ARGUMENT, 0, nullptr), 1);  // abort answers at once
  EXPECT_EQ(boxes_.size(), shown);
  EXPECT_EQ(WGGetLastError(), TQERR_BAD_ARGUMENT);
}

TEST_F(FrameTest, NumbersAbove99AreOnlyRecorded) {
  EXPECT_EQ(ErrHdlr(100, 0, nullptr), 0);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(WGGetLastError(), 100);
}

TEST_F(FrameTest, FatalErrorSetsAbortWithoutEndingTheProcess) {
  EXPECT_EQ(ErrHdlr(TQERR_EQUAL_BOUNDS, 0, nullptr), 1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].style & 0xF0, 0x30u);  // exclamation, OK
  EXPECT_EQ(g_top.bAbort, 1);                // the caller shuts down in order
}

// With no box to ask, the kind of error decides: a bad argument goes on as if answered Yes, lack
// of memory stops as if answered No.
TEST_F(FrameTest, WithMessagesOffWarningsPassAndErrorsAbort) {
  WGEnableErrorMessages(FALSE);
  EXPECT_EQ(ErrHdlr(TQERR_BAD_ARGUMENT, 0, nullptr), 0);
  EXPECT_EQ(g_top.bAbort, 0);
  EXPECT_EQ(ErrHdlr(TQERR_NO_MEMORY, 0, nullptr), 1);
  EXPECT_EQ(g_top.bAbort, 1);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(FrameTest, RealSizeOtherThanEightFailsInitTop) {
  TopDesc other = {};
  other.cLenReal = 4;
  other.bErrMsgs = 1;
  auto proc = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
  EXPECT_EQ(InitTop(&other, proc, proc, 139), 0);
  EXPECT_EQ(WGGetLastError(), TQERR_REAL_SIZE);
  EXPECT_EQ(InitTop(nullptr, proc, proc, 139), 0);
  // Names g_top to the library again, since the local descriptor ends with this test.
  InitDll(&g_top);
}

TEST_F(FrameTest, ShadesAndLighterColours) {
  // For 0x102030 each channel is halved or raised by half: 0x30 gives 0x18 and 0x48. Black and
  // 0xC0C0C0 depart from this; half of 0xC0 would be 0x60, not 0x80.
  struct { COLORREF in, shade, lighter; } cases[] = {
      {0x000000, 0x424242, 0x808080}, {0xC0C0C0, 0x808080, 0xFFFFFF}, {0x808080, 0x3F3F3F, 0xC0C0C0},
      {0x102030, 0x081018, 0x183048}, {0x00FF00, 0x007F00, 0x80FF80},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WGCreateShadeColor(c.in), c.shade) << std::hex << c.in;
    EXPECT_EQ(CreateLighterColor(c.in), c.lighter) << std::hex << c.in;
  }
}

TEST_F(FrameTest, SplitStringCutsRunsAtBlanks) {
  // The cuts are made in place, so the text must be a writable array; the pieces keep their
  // offsets 0, 3 and 6.
  char text[] = "ab cd ef";
  EXPECT_EQ(SplitString(text, 3), 1);
  EXPECT_STREQ(text, "ab");
  EXPECT_STREQ(text + 3, "cd");
  EXPECT_STREQ(text + 6, "ef");
  char empty[] = "";
  EXPECT_EQ(SplitString(empty, 3), 0);
  int minor = -1;
  EXPECT_EQ(WGGetVersion(&minor), 2);
  EXPECT_EQ(minor, 0);
}

TEST_F(FrameTest, CopyMemCopiesAFixedBlock) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 16);
  // The handle of a fixed block is its address, so no GlobalLock is needed.
  memcpy(block, "0123456789abcdef", 16);
  HGLOBAL copy = WGCopyMem(block);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(GlobalSize(copy), 16u);
  EXPECT_EQ(memcmp(copy, block, 16), 0);
  GlobalFree(copy);
  GlobalFree(block);
}

}  // namespace
}  // namespace charttest
