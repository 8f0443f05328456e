// The program's message boxes, and those the plug-ins and wizards ask the
// host for, show the icon their flags give and no icon for flags that give
// none: a plain box for flags 0 and for Yes/No without an icon.
#include "KaApp.h"

#include <gtest/gtest.h>
#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <cstdlib>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

struct Box {
  const char* text;
  UINT flags;  // as the code asks for the box
  UINT icon;   // the icon shown (0: none)
  bool host;   // asked for by a plug-in or wizard through the host
};

const Box kBoxes[] = {
    {"Please enter a number from 1 to 99.", 0, 0, true},  // TC 1128 Recall and Store Program
    {"Memory number must be 1 to 15.", 0, 0, true},
    {"Memory number must be 0 to 66, excluding 1.", 0, 0, true},
    {"Program is empty.", 0, 0, true},
    {"Invalid character in program name.", 0, 0, true},
    {"Discovery failed because the serial port is busy.\n", 0, 0, true},
    {"Program is locked.  Override?", MB_YESNO | MB_ICONQUESTION, MB_ICONQUESTION, true},
    {"That device name is being used by another device.", MB_ICONEXCLAMATION, MB_ICONEXCLAMATION, true},
    {"Unable to get all EQ filters from unit.", MB_OK | MB_ICONEXCLAMATION, MB_ICONEXCLAMATION, true},
    {"No external devices are configured.", MB_OK, 0, false},
    {"Load Preset 1?\r\n\r\nLabel = \"Stage\"", MB_YESNO, 0, false},
    {"No external devices are configured.  Would you like to add an external device?", MB_YESNO | MB_ICONQUESTION,
     MB_ICONQUESTION, false},
    {"This zoom cannot be used with the current sample rate because the maximum (Nyquist) is less than the minimum.",
     MB_OK | MB_ICONEXCLAMATION, MB_ICONEXCLAMATION, false},
};

TEST(MessageBoxIcons, EachBoxShowsTheIconOfItsFlags) {
  ASSERT_TRUE(kHeadless);
  CKaApp app;
  katesting::MessageBoxes boxes;
  int index = 0;
  for (const Box& box : kBoxes) {
    SCOPED_TRACE(box.text);
    if (box.host)
      app.HostMessageBox(box.text, box.flags);
    else
      app.AppMessageBox(box.text, box.flags);
    ASSERT_EQ(boxes.count(), index + 1);
    const W32MessageBoxRecord shown = boxes.at(index++);
    EXPECT_EQ(shown.text, box.text);
    EXPECT_EQ(shown.type & MB_ICONMASK, box.icon);
    EXPECT_EQ(shown.type & MB_TYPEMASK, box.flags & MB_TYPEMASK);
  }
}

}  // namespace
