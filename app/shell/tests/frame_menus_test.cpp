// The frame's menu and the run-time menus built into it.
#include "frame_fixture.h"

#include <CWizards.h>
#include <ExternalDevice.h>
#include <SwitcherDevice.h>
#include <afx/CMenu.h>

#include <cstring>

namespace {

class FrameMenus : public FrameFixture {
protected:
  CMenu* Bar() { return frame->GetMenu(); }
  CMenu* Popup(CMenu* menu, const char* text) {
    int i = CMainFrame::FindMenuItem(menu, text);
    return i < 0 ? nullptr : menu->GetSubMenu(i);
  }
  std::string ItemText(CMenu* menu, int position) {
    CString text;
    menu->GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
    return static_cast<LPCTSTR>(text);
  }
};

TEST_F(FrameMenus, TheMenuBarCarriesItsCaptions) {
  MakeFrame();
  const char* captions[] = {"文件(&F)", "控制(&C)",       "视图(&W)",         "频谱设置(&S)", "转换功能设置(&T)",
                            "脉冲(&M)", "选项(&O)", "&External Device", "&Help"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(CMainFrame::FindMenuItem(Bar(), captions[i]), i) << captions[i];
  // Exact and case-sensitive, ampersand included.
  EXPECT_EQ(CMainFrame::FindMenuItem(Bar(), "External Device"), -1);
  EXPECT_EQ(CMainFrame::FindMenuItem(Bar(), "&external device"), -1);
  CMenu* reference = Popup(Popup(Bar(), "控制(&C)"), "参考设置(&f)");
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->GetMenuItemID(0), 32814u);
  EXPECT_EQ(ItemText(reference, 0), "捕捉(&C)\tSpace");
}

TEST_F(FrameMenus, DevicesPopupWithoutDevicesOffersOnlyConfigure) {
  MakeFrame();
  frame->BuildDevicesMenu(nullptr);
  CMenu* external = Popup(Bar(), "&External Device");
  ASSERT_TRUE(external);
  EXPECT_EQ(CMainFrame::FindMenuItem(external, "&Devices"), 0);
  CMenu* devices = external->GetSubMenu(0);
  ASSERT_EQ(devices->GetMenuItemCount(), 1u);
  EXPECT_EQ(ItemText(devices, 0), "Configure...");
  EXPECT_EQ(devices->GetMenuItemID(0), 32957u);
  // A rebuild replaces the popup rather than adding a second one.
  frame->BuildDevicesMenu(nullptr);
  int count = 0;
  for (UINT i = 0; i < external->GetMenuItemCount(); ++i) count += ItemText(external, static_cast<int>(i)) == "&Devices";
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(frame->DeviceEntries().empty());
}

TEST_F(FrameMenus, SwitchersAreAppendedWithTheirIds) {
  std::list<SwitcherDevice> list(2);
  std::strcpy(list.front().name, "Stage");
  std::strcpy(list.back().name, "Booth");
  hosts.switchers = &list;
  hosts.switcherTypes = TRUE;
  MakeFrame();
  frame->BuildSwitchersMenu();
  CMenu* external = Popup(Bar(), "&External Device");
  ASSERT_TRUE(external);
  int at = CMainFrame::FindMenuItem(external, "&Switchers");
  EXPECT_EQ(at, static_cast<int>(external->GetMenuItemCount()) - 1);
  CMenu* switchers = external->GetSubMenu(at);
  ASSERT_EQ(switchers->GetMenuItemCount(), 4u);  // two switchers, separator, Configure...
  EXPECT_EQ(ItemText(switchers, 0), "Stage");
  EXPECT_EQ(switchers->GetMenuItemID(0), 36101u);
  EXPECT_EQ(switchers->GetMenuItemID(1), 36102u);
  EXPECT_EQ(switchers->GetMenuItemID(3), 33139u);

  hosts.calls.clear();
  frame->SendMessage(WM_COMMAND, 36102, 0);
  EXPECT_EQ(hosts.Count("switcher panel"), 1);
  frame->SendMessage(WM_COMMAND, 36105, 0);  // no switcher there: nothing
  EXPECT_EQ(hosts.Count("switcher panel"), 1);
  frame->SendMessage(WM_COMMAND, 33139, 0);  // "Configure..."
  EXPECT_EQ(hosts.Count("configure switchers"), 1);
  hosts.switchers = nullptr;
}

TEST_F(FrameMenus, WizardsGoToHelpPositionFour) {
  WizardFolder root;
  WizardFolder& tools = root.children.emplace_back();
  tools.name = "Tools";
  WizardNode& deep = tools.wizards.emplace_back();
  deep.name = "Deep";
  deep.number = 7;
  WizardNode& setup = root.wizards.emplace_back();
  setup.name = "Setup";
  setup.number = 0;
  WizardNode& check = root.wizards.emplace_back();
  check.name = "Check";
  check.number = 3;
  MakeFrame();
  frame->BuildWizardsMenu(&root);
  CMenu* help = Popup(Bar(), "&Help");
  ASSERT_TRUE(help);
  EXPECT_EQ(CMainFrame::FindMenuItem(help, "&Wizards"), 4);
  CMenu* wizards = help->GetSubMenu(4);
  ASSERT_EQ(wizards->GetMenuItemCount(), 3u);
  EXPECT_EQ(ItemText(wizards, 0), "Tools");  // folders first
  EXPECT_EQ(wizards->GetSubMenu(0)->GetMenuItemID(0), 33807u);
  EXPECT_EQ(wizards->GetMenuItemID(1), 33800u);
  EXPECT_EQ(wizards->GetMenuItemID(2), 33803u);
  hosts.calls.clear();
  frame->SendMessage(WM_COMMAND, 33803, 0);
  EXPECT_EQ(hosts.Count("wizard 3"), 1);
}

TEST_F(FrameMenus, PresetPopupShowsLabels) {
  MakeFrame();
  // Item "3" stands for the third preset (index 2).
  std::strcpy(app.m_presets[2].label, "Main PA");
  app.m_presets[3].label[0] = '\0';
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  EXPECT_EQ(frame->FillPresetMenu(&popup), 1);
  ASSERT_EQ(popup.GetMenuItemCount(), 10u);
  EXPECT_EQ(ItemText(&popup, 2), "3 - Main PA");
  EXPECT_EQ(ItemText(&popup, 3), "4");
  EXPECT_EQ(popup.GetMenuItemID(0), 33023u);
  EXPECT_EQ(popup.GetMenuItemID(8), 33031u);
  EXPECT_EQ(ItemText(&popup, 9), "Any...");
  EXPECT_EQ(popup.GetMenuItemID(9), 33022u);
  popup.DestroyMenu();
}

TEST_F(FrameMenus, DevicesAsItemsAndChannelSubmenus) {
  // A device offered as a whole (its own entry active), and a device with
  // channels of which two are active.
  std::list<ExternalDevice> list;
  ExternalDevice& rack = list.emplace_back();
  ExternalDevice& amp = list.emplace_back();
  MinorDevice rackEntries[] = {{255, 1, "Rack"}, {1, 1, "Ignored"}};
  MinorDevice ampEntries[] = {{255, 0, "Amp"}, {1, 1, "Left"}, {2, 0, "Right"}, {3, 1, "Sub"}};
  rack.SetMinorDevices(2, rackEntries);
  amp.SetMinorDevices(4, ampEntries);
  hosts.devices = &list;
  hosts.deviceTypes = TRUE;
  MakeFrame();
  frame->BuildDevicesMenu(hosts.devices);
  CMenu* devices = Popup(Popup(Bar(), "&External Device"), "&Devices");
  ASSERT_TRUE(devices);
  ASSERT_EQ(devices->GetMenuItemCount(), 4u);  // Rack, Amp >, separator, Configure...
  EXPECT_EQ(ItemText(devices, 0), "Rack");
  EXPECT_EQ(devices->GetMenuItemID(0), 36000u);
  EXPECT_EQ(ItemText(devices, 1), "Amp");
  CMenu* channels = devices->GetSubMenu(1);
  ASSERT_TRUE(channels);
  ASSERT_EQ(channels->GetMenuItemCount(), 2u);
  EXPECT_EQ(ItemText(channels, 0), "Left");
  EXPECT_EQ(channels->GetMenuItemID(0), 36001u);
  EXPECT_EQ(ItemText(channels, 1), "Sub");
  EXPECT_EQ(channels->GetMenuItemID(1), 36002u);
  EXPECT_EQ(devices->GetMenuItemID(3), 32957u);
  // Three entries were offered: the lists hold exactly those.
  ASSERT_EQ(frame->DeviceEntries().size(), 3u);

  hosts.calls.clear();
  app.m_bEqMode = FALSE;
  frame->SendMessage(WM_COMMAND, 36002, 0);
  ASSERT_EQ(hosts.calls.size(), 1u);
  EXPECT_EQ(hosts.calls[0], "select Amp/Sub");
  MSG msg;
  ASSERT_TRUE(::PeekMessageA(&msg, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(msg.wParam), 32906);  // external-device mode goes on
  // An id past the offered entries selects nothing.
  frame->SendMessage(WM_COMMAND, 36003, 0);
  EXPECT_EQ(hosts.calls.size(), 1u);
  hosts.devices = nullptr;
}

TEST_F(FrameMenus, DeviceCommandBeyondTheEntriesDoesNothing) {
  MakeFrame();
  frame->BuildDevicesMenu(nullptr);
  hosts.calls.clear();
  frame->SendMessage(WM_COMMAND, 36000, 0);
  EXPECT_TRUE(hosts.calls.empty());
}

}  // namespace
