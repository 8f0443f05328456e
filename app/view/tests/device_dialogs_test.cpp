// The external-device dialogs in the running program: External Device
// Information with Add (through the plug-in's own configuration dialog),
// Remove and Remove All, and Assign To Device Bar from the device bar and from
// the device list, on the DMS 1 plug-in and its simulated unit.
#include "device_frame_fixture.h"

#include "AddDeviceDlg.h"
#include "AssignDeviceBarDlg.h"
#include "DeviceInfoDlg.h"
#include "KaAppPeers.h"
#include "MainFrameBarIds.h"

#include <CBarButton.h>
#include <win32/controls.h>

#include <cstring>

namespace {

constexpr UINT kConfigDialog = 356;  // the plug-in's configuration dialog
constexpr char kDmsType[] = "Rediri Zeviza Vizuv DMS 1";

int RowCount(HWND list) { return static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

std::string RowText(HWND list, int row, int column) {
  char text[256] = "";
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

int RowIcon(HWND list, int row) {
  LVITEMA item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  ::SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  return item.iImage;
}

// Selects one row alone, as a click on it does.
void SelectRow(HWND list, int row) {
  LVITEMA none{};
  none.stateMask = LVIS_SELECTED;
  ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

std::vector<std::string> ListBoxLines(HWND box) {
  std::vector<std::string> lines;
  const auto count = ::SendMessageA(box, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[256] = "";
    ::SendMessageA(box, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    lines.emplace_back(text);
  }
  return lines;
}

std::vector<std::string> ComboLines(HWND combo) {
  std::vector<std::string> lines;
  const auto count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[256] = "";
    ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    lines.emplace_back(text);
  }
  return lines;
}

bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

using Info = CDeviceInfoDlg;
using Assign = CAssignDeviceBarDlg;

class DeviceDialogsInFrame : public DeviceFrameFixture {
protected:
  std::string ButtonText(int index) {
    CBarButton* button = frame->Control(kDeviceBar, kFirstDeviceButton + static_cast<UINT>(index));
    if (!button) return "<none>";
    CString text;
    button->GetWindowText(text);
    return static_cast<const char*>(text);
  }
};

TEST_F(DeviceDialogsInFrame, DeviceListShowsTheDevicesAndAddsOneThroughThePlugInsConfiguration) {
  app.m_presets[2].eqDev = "Rack";
  app.m_presets[2].eqChannel = "Left Top";
  app.m_presets[6].eqDev = "Rack";
  app.m_presets[6].eqChannel = "Left Top";
  katesting::ModalHandlers modals;
  std::vector<std::string> rows, names, afterAdd;
  int currentIcon = -1, newDevices = 0;
  std::string chosenType, assignDevice;
  bool editEnabledBefore = true, channelListEnabled = false;
  modals.on(Info::IDD, [&](HWND dialog) {
    HWND list = ::GetDlgItem(dialog, Info::kListId);
    for (int r = 0; r < RowCount(list); ++r)
      rows.push_back(RowText(list, r, 0) + "|" + RowText(list, r, 1) + "|" + RowText(list, r, 2));
    currentIcon = RowIcon(list, 0);
    SelectRow(list, 0);
    names = ListBoxLines(::GetDlgItem(dialog, Info::kNamesId));
    editEnabledBefore = Enabled(dialog, Info::kEditId);
    // Assign To Device Bar starts on the selected device.
    katesting::PressButton(dialog, Info::kAssignId);
    // Add: the type of the current device is offered first; the plug-in's
    // configuration names the new device.
    katesting::PressButton(dialog, Info::kAddId);
    for (int r = 0; r < RowCount(list); ++r) afterAdd.push_back(RowText(list, r, 0));
    katesting::PressButton(dialog, IDOK);
  });
  modals.on(Assign::IDD, [&](HWND dialog) {
    assignDevice = katesting::ItemText(dialog, Assign::kDeviceId);
    channelListEnabled = Enabled(dialog, Assign::kChannelId);
    katesting::PressButton(dialog, IDCANCEL);
  });
  modals.on(CAddDeviceDlg::IDD, [&](HWND dialog) {
    chosenType = katesting::ItemText(dialog, 1472);
    katesting::PressButton(dialog, IDOK);
  });
  modals.on(kConfigDialog, [&](HWND dialog) {
    ++newDevices;
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdExternalDeviceInfo);

  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], std::string("Rack|") + kDmsType + "|MIDI 1, 3way");
  EXPECT_EQ(currentIcon, Info::kIconCurrent);
  EXPECT_TRUE(editEnabledBefore);
  EXPECT_EQ(names, (std::vector<std::string>{"Left Top ( 3, 7 )", "Right Top"}));
  EXPECT_EQ(assignDevice, "Rack");
  EXPECT_TRUE(channelListEnabled);
  EXPECT_EQ(chosenType, kDmsType);
  EXPECT_EQ(newDevices, 1);
  ASSERT_EQ(app.eqHost->m_devices.size(), 2u);
  ASSERT_EQ(afterAdd.size(), 2u);
  EXPECT_LT(afterAdd[0], afterAdd[1]);  // sorted by name
  EXPECT_FALSE(app.m_bBusy);
  // Cancel on the assignment changed no button.
  for (const DeviceBarButton& button : app.m_deviceButtons) EXPECT_TRUE(button.name.IsEmpty());
}

TEST_F(DeviceDialogsInFrame, RemoveIsRefusedInDeviceModeAndRemoveAllAsksFirst) {
  ASSERT_NE(EnterDeviceMode(), nullptr);
  app.m_deviceButtons[3] = DeviceBarButton{"Rack", "Left Top", "LT", 1};
  const BOOL barSetting = app.m_bShowDeviceBar;
  katesting::ModalHandlers modals;
  int rowsAfterRefusals = -1, rowsAtEnd = -1;
  modals.on(Info::IDD, [&](HWND dialog) {
    HWND list = ::GetDlgItem(dialog, Info::kListId);
    SelectRow(list, 0);
    app.shown.clear();
    katesting::PressButton(dialog, Info::kRemoveId);  // the current device in device mode
    app.answers = {IDNO};
    katesting::PressButton(dialog, Info::kRemoveAllId);
    app.answers = {IDYES};
    katesting::PressButton(dialog, Info::kRemoveAllId);  // still in device mode
    rowsAfterRefusals = RowCount(list);
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdExternalDeviceInfo);
  EXPECT_EQ(rowsAfterRefusals, 1);
  EXPECT_EQ(app.shown, (std::vector<std::string>{
                           "The device is in use.  Please switch to a different device or exit external device mode "
                           "before removing this device.",
                           "Remove all configured devices?", "Remove all configured devices?",
                           "You must exit external device mode before removing all external devices."}));
  EXPECT_EQ(std::string(app.m_deviceButtons[3].label), "LT");

  // Out of device mode Remove All empties the list and the device's buttons,
  // hides the device bar and keeps its setting.
  Command(CKaView::kCmdExternalDeviceMode);
  ASSERT_FALSE(app.m_bEqMode);
  modals.on(Info::IDD, [&](HWND dialog) {
    app.answers = {IDYES};
    katesting::PressButton(dialog, Info::kRemoveAllId);
    rowsAtEnd = RowCount(::GetDlgItem(dialog, Info::kListId));
    EXPECT_FALSE(Enabled(dialog, Info::kRemoveAllId));
    EXPECT_FALSE(Enabled(dialog, Info::kAssignId));
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdExternalDeviceInfo);
  EXPECT_EQ(rowsAtEnd, 0);
  EXPECT_TRUE(app.eqHost->m_devices.empty());
  EXPECT_EQ(app.eqHost->m_pCurrentDevice, nullptr);
  EXPECT_TRUE(app.m_deviceButtons[3].name.IsEmpty());
  EXPECT_FALSE(frame->Bar(kDeviceBar).IsVisible());
  EXPECT_EQ(app.m_bShowDeviceBar, barSetting);
  EXPECT_TRUE(frame->DeviceEntries().empty());
}

TEST_F(DeviceDialogsInFrame, RemovingTheCurrentDeviceOutOfModeMakesTheNextOneCurrent) {
  // A second configured device, added through the dialogs.
  katesting::ModalHandlers modals;
  modals.on(CAddDeviceDlg::IDD, [](HWND dialog) { katesting::PressButton(dialog, IDOK); });
  modals.on(kConfigDialog, [](HWND dialog) { katesting::PressButton(dialog, IDOK); });
  std::string secondName;
  modals.on(Info::IDD, [&](HWND dialog) {
    HWND list = ::GetDlgItem(dialog, Info::kListId);
    EXPECT_EQ(RowIcon(list, 0), Info::kIconCurrent);
    katesting::PressButton(dialog, Info::kAddId);
    // Remove the current "Rack": the other device becomes current.
    for (int r = 0; r < RowCount(list); ++r) {
      if (RowText(list, r, 0) == "Rack") SelectRow(list, r);
      else secondName = RowText(list, r, 0);
    }
    katesting::PressButton(dialog, Info::kRemoveId);
    EXPECT_EQ(RowCount(list), 1);
    EXPECT_EQ(RowIcon(list, 0), Info::kIconCurrent);
    katesting::PressButton(dialog, IDOK);
  });
  // No device is current: the list makes the first one current as it opens.
  ASSERT_EQ(app.eqHost->m_pCurrentDevice, nullptr);
  Command(CKaView::kCmdExternalDeviceInfo);
  CString device, channel;
  ASSERT_EQ(app.eqHost->m_devices.size(), 1u);
  app.eqHost->GetCurrentNames(device, channel);
  EXPECT_EQ(std::string(device), secondName);
  EXPECT_NE(app.eqHost->m_pCurrentDevice, nullptr);
}

TEST_F(DeviceDialogsInFrame, AssignToDeviceBarStoresEachButtonAsTheUserTurnsToTheNext) {
  katesting::ModalHandlers modals;
  std::vector<std::string> buttonsOffered, channels;
  std::string firstButton, firstDevice, labelAfterChannel;
  modals.on(Assign::IDD, [&](HWND dialog) {
    buttonsOffered = ComboLines(::GetDlgItem(dialog, Assign::kButtonId));
    firstButton = katesting::ItemText(dialog, Assign::kButtonId);
    firstDevice = katesting::ItemText(dialog, Assign::kDeviceId);
    EXPECT_EQ(ComboLines(::GetDlgItem(dialog, Assign::kDeviceId)),
              (std::vector<std::string>{"Rack", Assign::kNone}));
    // Button 1: the device's right channel with an empty label.
    katesting::ChooseComboItem(dialog, Assign::kDeviceId, "Rack");
    channels = ComboLines(::GetDlgItem(dialog, Assign::kChannelId));
    katesting::ChooseComboItem(dialog, Assign::kChannelId, "Right Top");
    labelAfterChannel = katesting::ItemText(dialog, Assign::kLabelId);
    katesting::SetItemText(dialog, Assign::kLabelId, "");
    // Button 2: the left channel labelled "Main", stored by OK.
    katesting::ChooseComboItem(dialog, Assign::kButtonId, "2");
    katesting::ChooseComboItem(dialog, Assign::kDeviceId, "Rack");
    katesting::SetItemText(dialog, Assign::kLabelId, "Main");
    katesting::PressButton(dialog, IDOK);
  });
  // A device-bar button without an assignment opens the dialog.
  Command(CKaView::kCmdFirstDeviceBarButton);
  ASSERT_EQ(modals.seen().size(), 1u);
  EXPECT_TRUE(app.m_bShowDeviceBar);
  ASSERT_FALSE(buttonsOffered.empty());
  EXPECT_EQ(buttonsOffered[0], "1");
  EXPECT_EQ(firstButton, "1");
  EXPECT_EQ(firstDevice, Assign::kNone);
  EXPECT_EQ(channels, (std::vector<std::string>{"Left Top", "Right Top"}));
  EXPECT_EQ(labelAfterChannel, "Right Top");
  const DeviceBarButton& one = app.m_deviceButtons[0];
  EXPECT_EQ(std::string(one.name), "Rack");
  EXPECT_EQ(std::string(one.channel), "Right Top");
  EXPECT_EQ(std::string(one.label), "Right Top");
  EXPECT_EQ(one.isExternalDevice, 1);
  const DeviceBarButton& two = app.m_deviceButtons[1];
  EXPECT_EQ(std::string(two.channel), "Left Top");
  EXPECT_EQ(std::string(two.label), "Main");
  EXPECT_EQ(ButtonText(1), "Main");
  EXPECT_FALSE(app.m_bBusy);

  // Editing button 1 again from the device bar's context menu: "< None >" clears it.
  modals.on(Assign::IDD, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, Assign::kButtonId), "1");
    EXPECT_EQ(katesting::ItemText(dialog, Assign::kDeviceId), "Rack");
    katesting::ChooseComboItem(dialog, Assign::kDeviceId, Assign::kNone);
    EXPECT_FALSE(Enabled(dialog, Assign::kChannelId));
    katesting::PressButton(dialog, IDOK);
  });
  frame->m_contextButton = 0;
  Command(33076);  // "Edit Button..."
  ASSERT_EQ(modals.seen().size(), 2u);
  EXPECT_TRUE(app.m_deviceButtons[0].name.IsEmpty());
  EXPECT_EQ(ButtonText(0), "");
  EXPECT_EQ(std::string(app.m_deviceButtons[1].label), "Main");
}

// An empty device-bar button opens the assignment dialog on itself, whatever
// empty buttons come before it.
TEST_F(DeviceDialogsInFrame, EmptyButtonOpensTheDialogOnItself) {
  for (int index : {0, 4}) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(app.m_deviceButtons[0].name.IsEmpty());
    ASSERT_TRUE(app.m_deviceButtons[index].name.IsEmpty());
    std::string chosen;
    katesting::ModalHandlers modals;
    modals.on(Assign::IDD, [&](HWND dialog) {
      chosen = katesting::ItemText(dialog, Assign::kButtonId);
      katesting::PressButton(dialog, IDCANCEL);
    });
    Command(CKaView::kCmdFirstDeviceBarButton + static_cast<UINT>(index));
    EXPECT_EQ(chosen, std::to_string(index + 1));
  }
}

TEST_F(DeviceDialogsInFrame, ModeWithoutDevicesAddsOneAndSwitchesTheModeOn) {
  app.eqHost->RemoveAllDevices();
  app.eqHost->RebuildDeviceMenu();
  app.answers = {IDYES};
  katesting::ModalHandlers modals;
  modals.on(CAddDeviceDlg::IDD, [](HWND dialog) { katesting::PressButton(dialog, IDOK); });
  modals.on(kConfigDialog, [](HWND dialog) { katesting::PressButton(dialog, IDOK); });
  int rows = -1;
  modals.on(Info::IDD, [&](HWND dialog) {
    katesting::PumpPending();  // Add runs as the dialog opens
    rows = RowCount(::GetDlgItem(dialog, Info::kListId));
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdExternalDeviceMode);
  EXPECT_EQ(modals.seen(), (std::vector<UINT>{Info::IDD, CAddDeviceDlg::IDD, kConfigDialog}));
  EXPECT_EQ(rows, 1);
  EXPECT_NE(app.eqHost->m_pCurrentDevice, nullptr);
  EXPECT_TRUE(app.m_bEqMode);
  EXPECT_FALSE(app.m_bBusy);
}

// Special is reached from the Ext. Device button's device popup (its last
// item) and from Ctrl+Alt+Shift+S; every fourth choice opens Special Options.
TEST_F(DeviceDialogsInFrame, SpecialFromTheDevicePopupAndItsKey) {
  ASSERT_FALSE(frame->DeviceEntries().empty());
  katesting::ModalHandlers modals;
  int popups = 0, opened = 0;
  modals.otherwise([&](HWND) {  // the device popup: up from no item is its last one
    ++popups;
    for (UINT key : {VK_UP, VK_RETURN}) {  // left to the menu's own loop
      W32InjectKey(key, TRUE);
      W32InjectKey(key, FALSE);
    }
  });
  modals.on(450, [&](HWND dialog) {
    ++opened;
    katesting::PressButton(dialog, IDCANCEL);
  });
  for (int i = 0; i < 3; ++i) Command(CKaView::kCmdExtDeviceButton);
  EXPECT_EQ(popups, 3);
  EXPECT_EQ(opened, 0);
  // The fourth choice, from the key, as the frame's accelerators take it.
  BYTE keys[256] = {};
  ASSERT_TRUE(GetKeyboardState(keys));
  BYTE held[256];
  std::memcpy(held, keys, sizeof held);
  held[VK_CONTROL] = held[VK_SHIFT] = held[VK_MENU] = 0x80;
  SetKeyboardState(held);
  MSG msg{frame->m_hWnd, WM_SYSKEYDOWN, 'S', 1 << 29, 0, {}};
  EXPECT_TRUE(frame->PreTranslateMessage(&msg));
  SetKeyboardState(keys);
  katesting::PumpPending();
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(app.m_bBusy);
  Command(CKaView::kCmdExtDeviceButton);
  EXPECT_EQ(popups, 4);
  EXPECT_EQ(opened, 1);  // the count started again
}

}  // namespace
