// The configuration dialog: a new device's proposal, the records handed
// back to the host, and the refusals of the names the host cannot take.
#include <gtest/gtest.h>

#include <cstring>

#include "richmond_rig.h"

namespace {

// The tab pages of the configuration dialog, in tab order.
std::vector<HWND> Pages(HWND dialog) {
  // A direct child counts as a page if it holds control 1045. The tests index the result: pages 0
  // and 1 are inputs, 2 and 3 outputs.
  std::vector<HWND> pages;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetDlgItem(c, 1045)) pages.push_back(c);
  return pages;
}

// The result starts as a failure, and records stays empty unless the call returned S_OK.
struct Configured {
  HRESULT result = -1;
  std::string config;
  std::vector<MinorDevice> records;
};

// Count and entries go in and come back changed: an empty list goes in as a null pointer, and the
// device then supplies its own array. The text buffer is zeroed and one byte is held back, so it
// stays terminated.
Configured Configure(RichmondRig& rig, const char* config, std::vector<MinorDevice> given) {
  Configured out;
  char text[32] = {};
  std::strncpy(text, config, sizeof text - 1);
  WORD count = static_cast<WORD>(given.size());
  MinorDevice* entries = given.empty() ? nullptr : given.data();
  out.result = rig.device->Configure(text, sizeof text, &count, &entries, 0, 0, nullptr);
  out.config = text;
  // Copied while the array is at hand, so the caller does not depend on who owns it.
  if (out.result == S_OK) out.records.assign(entries, entries + count);
  return out;
}

}  // namespace

TEST(RichmondConfig, ANewDeviceShowsTheFirstTwoOutputs) {
  RichmondRig rig;
  std::vector<std::string> labels;
  std::string title, deviceName;
  // Starts true so that the later check for false also proves that the handler ran.
  bool systemControlShown = true;
  rig.modals.on(354, [&](HWND dialog) {
    title = katesting::WindowText(dialog);
    deviceName = katesting::ItemText(dialog, 1019);
    systemControlShown = IsWindowVisible(GetDlgItem(dialog, 1093)) != FALSE;
    const std::vector<HWND> pages = Pages(dialog);
    // Guards the indexing below; a failure leaves the handler, not the whole test.
    ASSERT_EQ(pages.size(), 4u);
    // The eight rows' check boxes run from 1045 to 1052, so 1052 on the first output page is
    // Output 8.
    labels = {katesting::ItemText(pages[0], 1045), katesting::ItemText(pages[2], 1052)};
    EXPECT_EQ(IsDlgButtonChecked(pages[0], 1045), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(pages[2], 1045), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(pages[2], 1046), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(pages[2], 1047), BST_UNCHECKED);
    EXPECT_EQ(katesting::ItemText(pages[3], 1039), "Out 16");
    katesting::SetItemText(dialog, 1003, "7");
    katesting::PressButton(dialog, IDOK);
  });
  const Configured c = Configure(rig, "ID 1", {});
  ASSERT_EQ(c.result, S_OK);
  EXPECT_EQ(title, "Richmond Sound Design eqlink30 Configuration");
  EXPECT_EQ(deviceName, "eqlink301");
  EXPECT_FALSE(systemControlShown);
  EXPECT_EQ(labels, (std::vector<std::string>{"Input 1", "Output 8"}));
  EXPECT_EQ(c.config, "ID 7");
  // One record for the whole device, id 255, then the 32 channels; channel 16, the first output,
  // is therefore at index 17.
  ASSERT_EQ(c.records.size(), 33u);
  EXPECT_EQ(c.records[0].id, 255);
  EXPECT_STREQ(c.records[0].name, "eqlink301");
  EXPECT_STREQ(c.records[1].name, "In 01");
  EXPECT_EQ(c.records[17].id, 16);
  EXPECT_STREQ(c.records[17].name, "Out 01");
  // Bit 0 of the flags follows the check boxes: set for Output 1, clear for Input 1.
  EXPECT_EQ(c.records[17].flags & 1, 1);
  EXPECT_EQ(c.records[1].flags & 1, 0);
  EXPECT_EQ(rig.device->UnitId(), 1);  // the host connects with the new text
}

TEST(RichmondConfig, RefusalsAndCancel) {
  RichmondRig rig;
  // A text that is not an ID is refused before any dialog opens.
  EXPECT_EQ(Configure(rig, "MIDI 1", {}).result, -1);
  EXPECT_TRUE(rig.modals.seen().empty());

  // Ids 0 and 17 are an input and an output, so the clash of names is across the two sides.
  const std::vector<MinorDevice> given = {MakeMinorDevice(255, 0, "Matrix"), MakeMinorDevice(0, 1, "Lead"),
                                          MakeMinorDevice(17, 1, "Lead")};
  int attempts = 0;
  rig.modals.on(354, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 1019), "Matrix");
    EXPECT_EQ(katesting::ItemText(Pages(dialog)[2], 1006), "Lead");
    katesting::PressButton(dialog, IDOK);  // two channels named alike
    // The duplicate names are still there at the second OK, so the message expected for it shows
    // that the device name is checked first.
    katesting::SetItemText(dialog, 1019, "");
    katesting::PressButton(dialog, IDOK);
    attempts = 2;
    katesting::PressButton(dialog, IDCANCEL);
  });
  EXPECT_EQ(Configure(rig, "ID 2", given).result, -1);
  EXPECT_EQ(attempts, 2);
  ASSERT_EQ(rig.host.messages.size(), 2u);
  EXPECT_EQ(rig.host.messages[0], "All channel names must be unique.");
  // Finding the text at position 0 makes this a test of the message's beginning only.
  EXPECT_EQ(rig.host.messages[1].rfind("Please specify a primary device name.", 0), 0u);
}
