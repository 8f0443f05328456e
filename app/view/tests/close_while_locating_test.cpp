// The program closed while continuous impulse recordings run: between two recordings the locator serves
// the waiting messages from inside the sound card's buffer handling, and whatever closes the program
// meanwhile (the close box, Alt+F4, File > Exit, the window menu or the window manager, a signal) closes it
// once that handling has returned, never under it (the sanitizers watch that nothing reads the document
// after it is gone). The keys and the mouse wait for the main loop; the closes that come otherwise end the
// series at once.
#include "locator_in_program.h"

#include <KaDoc.h>
#include <afx/afxres_ids.h>
#include <katesting/ui_driver.h>
#include <win32/user.h>

#include <functional>
#include <string>

#include "ViewState.h"

namespace {

// A close box click as the display delivers it, at the middle of the caption's close box.
void ClickCloseBox(HWND main) {
  const RECT box = katesting::NonClientPart(main, HTCLOSE);
  RECT window{};
  ::GetWindowRect(main, &window);
  const int x = window.left + (box.left + box.right) / 2, y = window.top + (box.top + box.bottom) / 2;
  W32InjectMouseButton(0, TRUE, x, y);
  W32InjectMouseButton(0, FALSE, x, y);
}

void AltF4(HWND) {
  W32InjectKey(VK_MENU, TRUE);
  W32InjectKey(VK_F4, TRUE);
  W32InjectKey(VK_F4, FALSE);
  W32InjectKey(VK_MENU, FALSE);
}

struct CloseRoute {
  const char* name;
  std::function<void(HWND main)> deliver;
  bool input = false;  // the mouse or the keys
};

const CloseRoute kRoutes[] = {
    {"CloseBox", ClickCloseBox, true},
    {"AltF4", AltF4, true},
    {"FileExit", [](HWND main) { ::PostMessageA(main, WM_COMMAND, ID_APP_EXIT, 0); }},
    // The window menu's Close and the window manager's delete both come as this system command.
    {"WindowMenuClose", [](HWND main) { ::PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"Signal", [](HWND main) { ::PostMessageA(main, WM_CLOSE, 0, 0); }},
};

class CloseWhileLocating : public LocatorInProgram, public ::testing::WithParamInterface<CloseRoute> {};

TEST_P(CloseWhileLocating, ClosesOnceTheRecordingsHandlingHasReturned) {
  RecordImpulse();
  Command(CKaView::kCmdContinuousImpulse);
  ASSERT_TRUE(ViewState().impulseContinuous);
  Command(CKaView::kCmdRecordImpulse);
  ASSERT_TRUE(ViewState().continuousActive);

  const HWND main = frame->m_hWnd;
  bool served = false;
  app.nextPump.before = [&] {
    EXPECT_TRUE(ViewState().continuousActive) << "not the locator's pump";
    GetParam().deliver(main);
  };
  app.nextPump.after = [&](int result) {
    served = true;
    EXPECT_TRUE(::IsWindow(main)) << "closed under the locator";
    EXPECT_NE(app.m_pDoc, nullptr);
    if (GetParam().input) EXPECT_EQ(result, 1) << "the input was not left for the main loop";
    else EXPECT_EQ(result, 0) << "the locator is not told to end its series";
  };
  ASSERT_TRUE(katesting::PumpForUntil([&] { return !::IsWindow(main); }));
  EXPECT_TRUE(served);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  // Closed once: nothing of a second close is left waiting.
  int closes = 0;
  for (MSG left; ::PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE);)
    closes += left.message == WM_CLOSE || left.message == WM_SYSCOMMAND;
  EXPECT_EQ(closes, 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, CloseWhileLocating, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<CloseRoute>& info) { return std::string(info.param.name); });

}  // namespace
