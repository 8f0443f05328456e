// The frame's menu and the run-time menus built into it.
#include "frame_fixture.h"

#include <CWizards.h>
#include <ExternalDevice.h>
#include <SwitcherDevice.h>
#include <afx/CMenu.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks the main frame's menu bar, its shortcut menus and the popups the frame fills at run time,
// by caption, position and command id. Each test calls MakeFrame, finds its popup by caption and
// reads the items back by position. The device, switcher and wizard tests pass small local lists
// to a Build call, then send WM_COMMAND to the frame and look at which calls the hosts object
// recorded. Captions are matched whole, mnemonics included, so a renamed popup fails the lookup
// before any of its items are read.
class FrameMenus : public FrameFixture {
protected:
  CMenu* Bar() { return frame->GetMenu(); }
  // Gives nullptr both when no item has the caption and when the item found is a plain command
  // without a submenu. The menu passed in is not checked here, which is why the row loop below
  // asserts it before each step down.
  CMenu* Popup(CMenu* menu, const char* text) {
    int i = CMainFrame::FindMenuItem(menu, text);
    return i < 0 ? nullptr : menu->GetSubMenu(i);
  }
  // Reads by position, because popup items have no command id of their own to be found by. The
  // text comes back raw, with its ampersand and with the key name after the tab.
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
  // The index doubles as the expected position, so this checks the order of the bar as well as the
  // captions: "控制(&C)" must be at 1 and "&Help" at 8.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(CMainFrame::FindMenuItem(Bar(), captions[i]), i) << captions[i];
  // Exact and case-sensitive, ampersand included.
  EXPECT_EQ(CMainFrame::FindMenuItem(Bar(), "External Device"), -1);
  EXPECT_EQ(CMainFrame::FindMenuItem(Bar(), "&external device"), -1);
  CMenu* reference = Popup(Popup(Bar(), "控制(&C)"), "参考设置(&f)");
  ASSERT_TRUE(reference);
  // Position 0 is the first line of the popup. The u suffix keeps the comparison between unsigned
  // values, as GetMenuItemID returns a UINT.
  EXPECT_EQ(reference->GetMenuItemID(0), 32814u);
  EXPECT_EQ(ItemText(reference, 0), "捕捉(&C)\tSpace");
}

// Each command stands in the menus that carry it with its text, mnemonic and key: the menu bar and the view's
// shortcut menus by mode (397 spectrum, 398 transfer, 400 impulse; their one popup). The menu bar is read after
// the update rules have run over it, as a user opens it.
TEST_F(FrameMenus, EveryCommandStandsInItsMenusWithItsTextMnemonicAndKey) {
  MakeFrame();
  // Set before UpdateAllControls runs, so that the update rules see a started application when
  // they write the item texts that the rows compare.
  app.m_bStarted = TRUE;
  ASSERT_EQ(frame->UpdateAllControls(), 1);
  // One expected item: where it stands, its command id and its full text. An empty path means that
  // the item stands directly in the starting menu. For example, the row with 398, "转换功能设置(&T)" and
  // 32809 loads menu 398, enters its first popup, then the named popup, and looks for 32809 there.
  struct Row {
    UINT menu;  // 0: the menu bar
    std::vector<const char*> path;
    UINT id;
    const char* text;
  };
  // An id may have several rows, since its text depends on the menu: 32991 reads "信号发生器(&G)\tG" in
  // the bar but "发生信号(&G)..." in 397, 398 and 400. A changed text therefore has to be changed in
  // each row for that id and menu.
  const Row rows[] = {
      {0, {"频谱设置(&S)"}, 33017, "频谱模式(&S)\tS"},
      {0, {"转换功能设置(&T)"}, 32805, "转换功能模式(&T)\tT"},
      {0, {"脉冲(&M)"}, 32804, "脉冲模式(&I)\tI"},
      {0, {"转换功能设置(&T)"}, 32809, "转换功能输入交换(&w)\tW"},
      {0, {"转换功能设置(&T)", "显示(轨迹)"}, 306, "转换功能\tAlt+2"},
      {0, {"转换功能设置(&T)"}, 32866, "相位(&P)\tF"},
      {0, {"频谱设置(&S)"}, 33130, "显示实时分析(&R)"},
      {0, {"频谱设置(&S)"}, 33132, "声频仪(&G)"},
      {0, {"频谱设置(&S)"}, 33131, "声压级历史(&H)"},
      {0, {"频谱设置(&S)"}, 33133, "装置控制"},
      {0, {"控制(&C)"}, 32771, "打开分析器(&O)\tO"},
      {0, {"控制(&C)"}, 32791, "暂停(&P)\tP"},
      {0, {"控制(&C)"}, 301, "重设平均值(&v)\tV"},
      {0, {"转换功能设置(&T)", "平均值"}, 33097, "有效值"},
      {0, {"转换功能设置(&T)", "平均值"}, 33098, "Vector"},
      {0, {"控制(&C)"}, 33064, "瞬间(&n)\tCtrl+I"},
      {0, {"频谱设置(&S)", "显示输入(&I)"}, 304, "左声道(0)\tAlt+0"},
      {0, {"频谱设置(&S)", "显示输入(&I)"}, 305, "右声道(1)\tAlt+1"},
      {0, {"控制(&C)", "当前活动输入(&A)"}, 302, "左声道(0)\tShift+0"},
      {0, {"控制(&C)", "当前活动输入(&A)"}, 303, "右声道(1)\tShift+1"},
      {0, {"视图(&W)"}, 32799, "输入状态条(&u)"},
      {0, {"选项(&O)"}, 32797, "输入(&I)...\tAlt+I"},
      {0, {"视图(&W)", "频率刻度(&q)"}, 32783, "频程(&O)\t0"},
      {0, {"视图(&W)"}, 32803, "快速缩放(&Z)\tCtrl+Q"},
      {0, {"选项(&O)"}, 32826, "缩放(&Z)...\tAlt+Z"},
      {0, {"转换功能设置(&T)"}, 32807, "相干性(&h)\tH"},
      {0, {"转换功能设置(&T)", "相位属性"}, 32881, "展开(&U)"},
      {0, {"转换功能设置(&T)", "相位属性"}, 33138, "延时组显示相位"},
      {0, {"转换功能设置(&T)", "相位属性"}, 33077, "设置范围从 -180 到 180\tAlt + Home"},
      {0, {"转换功能设置(&T)", "相位属性"}, 33078, "设置范围从 0 到 360\tAlt + End"},
      {0, {"转换功能设置(&T)", "振幅刻度"}, 33104, "对数"},
      {0, {"转换功能设置(&T)", "振幅刻度"}, 33105, "线性"},
      {0, {"转换功能设置(&T)", "振幅刻度"}, 33106, "Z 校准..."},
      {0, {"转换功能设置(&T)", "显示(轨迹)"}, 32823, "时间窗口\tAlt+3"},
      {0, {"频谱设置(&S)"}, 33011, "噪声标准值模式(&N)\tCtrl+N"},
      {0, {"频谱设置(&S)", "功率比较模式(&C)"}, 33099, "允许"},
      {0, {"频谱设置(&S)", "功率比较模式(&C)"}, 33100, "配置"},
      {0, {"文件(&F)"}, 32949, "保存成ASCII码(&A)..."},
      {0, {"文件(&F)"}, 57609, "打印预览(&v)"},
      {0, {"文件(&F)"}, 32864, "打印窗口(&W)..."},
      {0, {"选项(&O)"}, 33005, "打印(&n)..."},
      {0, {"&External Device"}, 32906, "外部设备模式(&x)\tX"},
      {0, {"选项(&O)"}, 32957, "外部设备(&x)...\tAlt+X"},
      {0, {"&Help"}, 33016, "关于外部设备(&E)..."},
      {0, {"视图(&W)"}, 33042, "设备状态条(&v)\tCtrl+V"},
      {0, {"转换功能设置(&T)", "显示(轨迹)"}, 32890, "Calculated EQ Curve\tAlt+4"},
      {0, {"控制(&C)"}, 32960, "改变MIDI程序 (&e)...\tCtrl+M"},
      {0, {"&Help"}, 32850, "系统信息(&y)..."},
      {0, {"控制(&C)"}, 32991, "信号发生器(&G)\tG"},
      {0, {"选项(&O)"}, 32992, "信号发生器(&e)"},
      {0, {"选项(&O)"}, 32918, "系统预设(&P)...\tAlt+P"},
      {0, {"控制(&C)", "系统预设", "装入"}, 32914, "预设 &1\tCtrl+1"},
      {0, {"视图(&W)", "频率刻度(&q)"}, 32784, "1/3 频程\t9"},
      {0, {"视图(&W)", "频率刻度(&q)"}, 32785, "1/6 频程\t8"},
      {0, {"视图(&W)", "频率刻度(&q)"}, 32786, "1/12 频程\t7"},
      {0, {"视图(&W)", "频率刻度(&q)"}, 32776, "1/24 频程\t6"},
      {0, {"视图(&W)", "频率刻度(&q)"}, 32781, "线性窄带"},
      {0, {"视图(&W)", "频率刻度(&q)"}, 32782, "对数窄带\t5"},
      {0, {"视图(&W)", "频率范围预设(缩放)(&R)"}, 32787, "频率缩放 &1\t1"},
      {0, {"视图(&W)", "频率范围预设(缩放)(&R)"}, 32790, "频率缩放 &4\t4"},
      {0, {"视图(&W)", "频率范围(&F)"}, 32902, "缩小(&O)\tDown Arrow"},
      {0, {"视图(&W)", "频率范围(&F)"}, 32899, "右移动 主(&R)\tRight Arrow"},
      {0, {"视图(&W)", "频率范围(&F)"}, 33137, "缩小 次\tAlt+Down Arrow"},
      {0, {"视图(&W)", "频率范围(&F)"}, 33134, "右移动 次\tAlt+Right Arrow"},
      {0, {"视图(&W)", "振幅范围(&A)"}, 32812, "放大 主(&n)\t+"},
      {0, {"视图(&W)", "振幅范围(&A)"}, 32849, "下移 主(&D)\tPageDn"},
      {0, {"视图(&W)", "振幅范围(&A)"}, 32891, "缩小 次\tAlt+ -"},
      {0, {"视图(&W)", "振幅范围(&A)"}, 33040, "上移 次\tAlt + PageUp"},
      {0, {"选项(&O)"}, 32937, "颜色(&C)..."},
      {0, {"选项(&O)"}, 32860, "延时(&D)...\tAlt+D"},
      {0, {"选项(&O)"}, 32939, "设备(&v)...\tAlt+A"},
      {0, {"选项(&O)"}, 32770, "图表(&G)...\tAlt+G"},
      {0, {"选项(&O)"}, 32834, "脉冲取样设置(&L)...\tAlt+L"},
      {0, {"选项(&O)"}, 33006, "声频仪(&r)"},
      {0, {"选项(&O)"}, 33101, "声压级历史(&H)"},
      {0, {"选项(&O)"}, 32982, "全部(&A)...\tAlt+O"},
      {0, {"控制(&C)", "参考设置(&f)"}, 32873, "削波参考轨迹(&F)"},
      {0, {"控制(&C)", "参考设置(&f)"}, 32843, "显示参考信息(&I)...\tAlt+R"},  // the key its accelerator has
      {0, {"控制(&C)", "参考设置(&f)"}, 32793, "保存活动参考轨迹(&R)...\tCtrl+S"},
      {397, {}, 32771, "分析器开(&S)"},
      {397, {}, 32791, "暂停(&P)"},
      {397, {}, 301, "重设平均值(&v)"},
      {397, {}, 32803, "快速缩放(&Q)"},
      {397, {}, 32814, "捕捉参考点(&C)"},
      {397, {}, 32856, "清除延时(&D)"},
      {397, {}, 32991, "发生信号(&G)..."},
      {397, {}, 32982, "属性(&o)..."},
      {398, {}, 32991, "发生信号(&G)..."},
      {398, {}, 32982, "属性(&o)..."},
      {398, {}, 32814, "捕捉参考点(&C)"},
      {400, {}, 32834, "属性(&o)..."},
      {400, {}, 32991, "发生信号(&G)..."},
      {400, {}, 32856, "清除延时(&D)"},
      {398, {"转换功能设置(&T)"}, 32809, "交换转换功能输入(&w)"},
      {398, {"转换功能设置(&T)"}, 32879, "参考轨迹相减(&b)"},
      {400, {"Peak"}, 32819, "查找峰值(&P)\tShift+P"},
      {400, {"Delay Presets"}, 32882, "延时预设 F6\tCtrl+F6"},
      {400, {"Delay Presets"}, 32883, "延时预设 F7\tCtrl+F7"},
      {400, {"Delay Presets"}, 32884, "延时预设 F8\tCtrl+F8"},
      {400, {"Delay Presets"}, 32885, "延时预设 F9\tCtrl+F9"},
      {400, {"Delay Presets"}, 32886, "延时预设 F10\tCtrl+F10"},
  };
  for (const Row& row : rows) {
    // Adds the menu, id and text of the row to each failure below, as the assertions themselves
    // show only positions or pointers.
    SCOPED_TRACE(std::to_string(row.menu) + " " + std::to_string(row.id) + " " + row.text);
    // Declared at row level because menu may point into it until the last check of the row.
    CMenu loaded;
    CMenu* menu = Bar();
    if (row.menu) {
      ASSERT_TRUE(loaded.LoadMenu(row.menu));
      // A loaded shortcut menu is only a holder. Its commands stand in the popup at position 0, so
      // the search starts there and not in the loaded menu.
      menu = loaded.GetSubMenu(0);
    }
    // Goes down one popup for each caption. A failed ASSERT leaves the whole test, so the rows
    // after it are not checked, whereas a wrong text further down is only an EXPECT and lets the
    // loop go on.
    for (const char* popup : row.path) {
      ASSERT_TRUE(menu);
      menu = Popup(menu, popup);
      ASSERT_TRUE(menu) << popup;
    }
    // Stays -1 when no item has the id. The loop stops at the first match, so a second item with
    // the same id in the same popup would go unnoticed. Submenus report an id of -1 as a UINT,
    // which no row uses.
    int at = -1;
    for (UINT i = 0; i < menu->GetMenuItemCount() && at < 0; ++i)
      if (menu->GetMenuItemID(static_cast<int>(i)) == row.id) at = static_cast<int>(i);
    // Lists the ids and texts of the popup for the failure message, so that a moved or renumbered
    // item can be recognised. It is built for each row, whether or not the row fails.
    std::string items;
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i)
      items += std::to_string(menu->GetMenuItemID(static_cast<int>(i))) + " " + ItemText(menu, static_cast<int>(i)) + "; ";
    ASSERT_GE(at, 0) << "no item among " << items;
    EXPECT_EQ(ItemText(menu, at), row.text);
  }
}

// Covers a null device list: the popup is still built, with the configure command as its only item
// and without a separator.
TEST_F(FrameMenus, DevicesPopupWithoutDevicesOffersOnlyConfigure) {
  MakeFrame();
  frame->BuildDevicesMenu(nullptr);
  CMenu* external = Popup(Bar(), "&External Device");
  ASSERT_TRUE(external);
  EXPECT_EQ(CMainFrame::FindMenuItem(external, "&Devices"), 0);
  CMenu* devices = external->GetSubMenu(0);
  ASSERT_EQ(devices->GetMenuItemCount(), 1u);
  EXPECT_EQ(ItemText(devices, 0), "Configure...");
  // The same command as the "外部设备(&x)..." item of the options menu in the table above, so both
  // open through one handler id.
  EXPECT_EQ(devices->GetMenuItemID(0), 32957u);
  // A rebuild replaces the popup rather than adding a second one.
  frame->BuildDevicesMenu(nullptr);
  int count = 0;
  // Each comparison adds 1 or 0. FindMenuItem gives a single position and could not show a
  // duplicate, hence the count over the whole popup.
  for (UINT i = 0; i < external->GetMenuItemCount(); ++i) count += ItemText(external, static_cast<int>(i)) == "&Devices";
  EXPECT_EQ(count, 1);
  // The configure command is not an entry: DeviceEntries holds only what can be selected as a
  // device or channel.
  EXPECT_TRUE(frame->DeviceEntries().empty());
}

TEST_F(FrameMenus, SwitchersAreAppendedWithTheirIds) {
  // Two default-made switchers, named in place. Their order in the list sets both the menu order
  // and the ids.
  std::list<SwitcherDevice> list(2);
  std::strcpy(list.front().name, "Stage");
  std::strcpy(list.back().name, "Booth");
  // hosts gets only the address of the local list, so the list has to stay alive while the frame
  // handles the commands below.
  hosts.switchers = &list;
  hosts.switcherTypes = TRUE;
  MakeFrame();
  frame->BuildSwitchersMenu();
  CMenu* external = Popup(Bar(), "&External Device");
  ASSERT_TRUE(external);
  int at = CMainFrame::FindMenuItem(external, "&Switchers");
  // The popup must be the last item of its parent, so its position is compared with the item count
  // less one rather than with a fixed number.
  EXPECT_EQ(at, static_cast<int>(external->GetMenuItemCount()) - 1);
  CMenu* switchers = external->GetSubMenu(at);
  ASSERT_EQ(switchers->GetMenuItemCount(), 4u);  // two switchers, separator, Configure...
  EXPECT_EQ(ItemText(switchers, 0), "Stage");
  // Switcher ids start at 36101 and follow the list position: "Stage" at 0 gets 36101 and "Booth"
  // at 1 gets 36102. The separator takes position 2, which puts the configure command at 3.
  EXPECT_EQ(switchers->GetMenuItemID(0), 36101u);
  EXPECT_EQ(switchers->GetMenuItemID(1), 36102u);
  EXPECT_EQ(switchers->GetMenuItemID(3), 33139u);

  // Drops whatever was recorded while the frame and menu were made, so the counts below come from
  // the commands alone. SendMessage returns after the handler has run, so each count can be
  // checked at once.
  hosts.calls.clear();
  frame->SendMessage(WM_COMMAND, 36102, 0);
  EXPECT_EQ(hosts.Count("switcher panel"), 1);
  frame->SendMessage(WM_COMMAND, 36105, 0);  // no switcher there: nothing
  EXPECT_EQ(hosts.Count("switcher panel"), 1);
  frame->SendMessage(WM_COMMAND, 33139, 0);  // "Configure..."
  EXPECT_EQ(hosts.Count("configure switchers"), 1);
  // The list dies with this test body while hosts lives on in the fixture, so the pointer is
  // cleared first.
  hosts.switchers = nullptr;
}

TEST_F(FrameMenus, WizardsGoToHelpPositionFour) {
  // Builds a root with one folder holding wizard 7 and two wizards of its own, 0 and 3. The
  // numbers have gaps so that an id taken from the menu position instead of the wizard number
  // would show.
  WizardFolder root;
  WizardFolder& tools = root.children.emplace_back();
  tools.name = "Tools";
  WizardNode& deep = tools.wizards.emplace_back();
  deep.name = "Deep";
  deep.number = 7;
  // Filled in completely before the next emplace_back on root.wizards, so this reference is not
  // used after that container has grown.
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
  // Positions count from zero, so this is the fifth item of the help menu.
  EXPECT_EQ(CMainFrame::FindMenuItem(help, "&Wizards"), 4);
  CMenu* wizards = help->GetSubMenu(4);
  ASSERT_EQ(wizards->GetMenuItemCount(), 3u);
  EXPECT_EQ(ItemText(wizards, 0), "Tools");  // folders first
  // A wizard's id is 33800 plus its number, wherever it stands: 7 inside the folder gives 33807, 0
  // gives 33800 and 3 gives 33803.
  EXPECT_EQ(wizards->GetSubMenu(0)->GetMenuItemID(0), 33807u);
  EXPECT_EQ(wizards->GetMenuItemID(1), 33800u);
  EXPECT_EQ(wizards->GetMenuItemID(2), 33803u);
  hosts.calls.clear();
  frame->SendMessage(WM_COMMAND, 33803, 0);
  // The handler takes the number back out of the id: 33803 less 33800 is wizard 3, although that
  // wizard is at position 2.
  EXPECT_EQ(hosts.Count("wizard 3"), 1);
}

TEST_F(FrameMenus, PresetPopupShowsLabels) {
  MakeFrame();
  // Item "3" stands for the third preset (index 2).
  std::strcpy(app.m_presets[2].label, "Main PA");
  // An empty label leaves only the number as the item's text, without the " - " that joins number
  // and label.
  app.m_presets[3].label[0] = '\0';
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  EXPECT_EQ(frame->FillPresetMenu(&popup), 1);
  // Nine presets and the closing "Any..." item.
  ASSERT_EQ(popup.GetMenuItemCount(), 10u);
  EXPECT_EQ(ItemText(&popup, 2), "3 - Main PA");
  EXPECT_EQ(ItemText(&popup, 3), "4");
  // Preset ids run from 33023 for index 0 to 33031 for index 8. "Any..." has 33022, just below
  // that range, although it stands last.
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
  // References into a std::list stay valid when more elements are added, so rack can still be used
  // after amp is appended.
  ExternalDevice& rack = list.emplace_back();
  ExternalDevice& amp = list.emplace_back();
  // The entry numbered 255 stands for the device itself. Its middle value is 1 here, so the rack
  // is offered as one plain item and its other entry is left out, active or not.
  MinorDevice rackEntries[] = {{255, 1, "Rack"}, {1, 1, "Ignored"}};
  // With 0 in the 255 entry the device becomes a submenu of its active channels: "Left" and "Sub"
  // are listed and "Right" is dropped.
  MinorDevice ampEntries[] = {{255, 0, "Amp"}, {1, 1, "Left"}, {2, 0, "Right"}, {3, 1, "Sub"}};
  // The count is passed apart from the array and has to match its length.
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
  // Ids run from 36000 over the offered entries, across devices: "Rack" is 36000, "Left" 36001 and
  // "Sub" 36002. "Amp" only opens a submenu and uses up no id.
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
  // Starts outside external-device mode, so that choosing a channel has to ask for the mode as
  // well.
  app.m_bEqMode = FALSE;
  frame->SendMessage(WM_COMMAND, 36002, 0);
  // Exactly one call: the selection runs inside SendMessage, while the switch of mode is posted
  // and still waits in the queue.
  ASSERT_EQ(hosts.calls.size(), 1u);
  EXPECT_EQ(hosts.calls[0], "select Amp/Sub");
  MSG msg;
  // Takes the posted command out of the queue by hand. PM_REMOVE keeps it from being dispatched
  // later, and the low word of wParam is the command id.
  ASSERT_TRUE(::PeekMessageA(&msg, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(msg.wParam), 32906);  // external-device mode goes on
  // An id past the offered entries selects nothing.
  frame->SendMessage(WM_COMMAND, 36003, 0);
  EXPECT_EQ(hosts.calls.size(), 1u);
  hosts.devices = nullptr;
}

// 36000 is the first device id, but with a null list there is no entry behind it, so the command
// must reach the frame without any call to the hosts.
TEST_F(FrameMenus, DeviceCommandBeyondTheEntriesDoesNothing) {
  MakeFrame();
  frame->BuildDevicesMenu(nullptr);
  hosts.calls.clear();
  frame->SendMessage(WM_COMMAND, 36000, 0);
  EXPECT_TRUE(hosts.calls.empty());
}

}  // namespace
