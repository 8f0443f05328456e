// The sample application's main window on a private Xvfb server: mapped, with
// its title, and the view's colour on the screen.
#include <gtest/gtest.h>  // before the X11 headers, whose macros clash with its names

#include <katesting/ui_driver.h>
#include <katesting/xvfb.h>

#include "SampleApp.h"
#include "SampleFrame.h"
#include "SampleView.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

namespace {

using katesting::RootPixel;

// A viewable top-level window with this title, searched through the whole tree.
bool FindViewable(Display* d, Window w, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    bool same = title == name;
    XFree(name);
    XWindowAttributes a;
    if (same && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return true;
  }
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned int i = 0; i < count && !found; ++i) found = FindViewable(d, children[i], title);
  if (children) XFree(children);
  return found;
}

TEST(SampleOnX11, MainWindowIsShownWithItsViewPainted) {
  katesting::XvfbServer server;
  if (!katesting::XvfbServer::Path()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(server.start());
  server.useAsDisplay();
  ASSERT_TRUE(SampleApp().InitInstance());
  auto* frame = dynamic_cast<CSampleFrame*>(SampleApp().m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(20, 20, 400, 300);
  frame->UpdateWindow();

  Display* d = XOpenDisplay(server.name().c_str());
  ASSERT_NE(d, nullptr);
  CRect view;
  frame->GetActiveView()->GetWindowRect(&view);
  bool shown = false;
  unsigned long pixel = 0;
  katesting::PumpUntil([&] {
    shown = FindViewable(d, DefaultRootWindow(d), "Sample - Measurement");
    pixel = RootPixel(d, view.CenterPoint().x, view.CenterPoint().y);
    return shown && pixel == 0x2060A0;
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(pixel, 0x2060A0u);
  XCloseDisplay(d);
  frame->DestroyWindow();
  katesting::PumpPending();
}

}  // namespace
