// The EQ window, configuration with its device list and discovery, and About,
// driven headless through their controls against the simulated system.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <cstring>

#include "mm_rig.h"

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

void TypeAndLeave(HWND w, int id, const std::string& text) {
  katesting::SetItemText(w, id, text);
  SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(w, id)));
}
void Click(HWND w, int id) {
  SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(w, id)));
}
bool Enabled(HWND w, int id) { return IsWindowEnabled(GetDlgItem(w, id)) != FALSE; }
int ListCount(HWND w) { return static_cast<int>(SendDlgItemMessageA(w, IDC_MM_DEVICES, LVM_GETITEMCOUNT, 0, 0)); }

class MmDialogs : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(kHeadless); }
  HWND OpenWindow(int minor) {
    EXPECT_EQ(device.Open(MmRig::kConfig, static_cast<DWORD>(minor), nullptr), S_OK);
    EXPECT_EQ(device.CreatePanel(nullptr), S_OK);
    EXPECT_EQ(device.ShowPanel(1), S_OK);
    rig.TakeReceived();
    return device.EqWindow().m_hWnd;
  }
  // Configure on text with the host's records "Matrix" (the device) and "Stage".
  HRESULT Configure(char* text, WORD length, WORD* count, MinorDevice** entries) {
    records = {MakeMinorDevice(kMinorDeviceWhole, 0, "Matrix"), MakeMinorDevice(1, 1, "Stage")};
    *count = static_cast<WORD>(records.size());
    *entries = records.data();
    return device.Configure(text, length, count, entries, 1, 0, nullptr);
  }

  MmRig rig;
  CMyeq& device = *rig.device;
  std::vector<MinorDevice> records;
};

TEST_F(MmDialogs, EqWindowShowsWhatTheBlockTypeHas) {
  HWND w = OpenWindow(2);  // the graphic block: levels only, no delay
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(katesting::ItemText(w, IDC_MM_FILTER_LABEL), "No Filter Selected");
  EXPECT_EQ(katesting::ItemText(w, IDC_MM_FREQ), " ");
  for (int id : {IDC_MM_FREQ, IDC_MM_WIDTH, IDC_MM_LEVEL, IDC_MM_LEVEL_SPIN, IDC_MM_OUT, IDC_MM_SLOPE})
    EXPECT_FALSE(Enabled(w, id)) << id;
  EXPECT_EQ(katesting::ItemText(w, IDC_MM_DELAY), "");
  EXPECT_FALSE(Enabled(w, IDC_MM_DELAY));
  EXPECT_FALSE(Enabled(w, IDC_MM_INVERT));
  EXPECT_TRUE(Enabled(w, IDC_MM_SYMMETRIC));
  EXPECT_EQ(katesting::ItemText(w, IDC_MM_GAIN), "0.0");
  EXPECT_FALSE(Enabled(w, IDC_MM_FLAT));  // "Flat" only for a selected filter
  device.SelectFilter(4);
  EXPECT_TRUE(Enabled(w, IDC_MM_FLAT));
  EXPECT_EQ(katesting::ItemText(w, IDC_MM_FILTER_LABEL), "Filter 5");
  EXPECT_EQ(katesting::ItemText(w, IDC_MM_FREQ), "40.0");
  EXPECT_FALSE(Enabled(w, IDC_MM_FREQ));
  EXPECT_FALSE(Enabled(w, IDC_MM_WIDTH));
  EXPECT_TRUE(Enabled(w, IDC_MM_LEVEL));
  EXPECT_TRUE(Enabled(w, IDC_MM_LEVEL_SPIN));
  TypeAndLeave(w, IDC_MM_LEVEL, "n");  // the lowest level: -12 dB on a graphic type
  EXPECT_EQ(rig.unit.Value('h', '4', '4'), 0);
  device.UpdatePanel();  // as the host does when told of the change
  EXPECT_EQ(katesting::ItemText(w, IDC_MM_LEVEL), "-12.0");

  // The parametric block: frequencies shown with their precision, Out locks the filter.
  ASSERT_EQ(device.SetMinorDevice(1), S_OK);
  device.SelectFilter(0);
  ASSERT_EQ(device.SetFreq(0, 1234.4f), S_OK);
  device.UpdatePanel();
  EXPECT_EQ(katesting::ItemText(w, IDC_MM_FREQ), "1234");
  ASSERT_EQ(device.SetFreq(0, 63.24f), S_OK);
  device.UpdatePanel();
  EXPECT_EQ(katesting::ItemText(w, IDC_MM_FREQ), "63.2");
  EXPECT_TRUE(Enabled(w, IDC_MM_WIDTH));
  EXPECT_EQ(katesting::ItemText(w, IDC_MM_DELAY), "0.0");
  Click(w, IDC_MM_OUT);
  device.UpdatePanel();
  EXPECT_EQ(rig.unit.Value('c', '3', '1'), 32767);
  EXPECT_EQ(IsDlgButtonChecked(w, IDC_MM_OUT), BST_CHECKED);
  for (int id : {IDC_MM_FREQ, IDC_MM_WIDTH, IDC_MM_LEVEL}) EXPECT_FALSE(Enabled(w, id)) << id;

  // The gain edit: -inf is the bottom of the range, 30 dB the top (12 dB).
  TypeAndLeave(w, IDC_MM_GAIN, "-inf");
  EXPECT_EQ(rig.unit.Value('a', '3', '0'), 0);
  EXPECT_EQ(katesting::ItemText(w, IDC_MM_GAIN), "-100.0");
  TypeAndLeave(w, IDC_MM_GAIN, "30");
  EXPECT_EQ(rig.unit.Value('a', '3', '0'), 32767);
  Click(w, IDC_MM_MUTE);
  EXPECT_EQ(rig.unit.Value('a', '3', '1'), 32767);
  EXPECT_GT(rig.host.titleUpdates, 0);
  Click(w, IDC_MM_ALL_FLAT);
  EXPECT_EQ(device.SelectedFilter(), -1);
  EXPECT_EQ(rig.unit.Value('b', '3', 'k'), 16383);
}

// What the C library would read as infinity, not-a-number or hexadecimal, an
// empty field and plain text typed as the delay are no number: the delay stays,
// never the top of the block's delay; "0x10" reads as 0. The gain edit takes
// "inf" as its lowest gain and keeps its value for the rest of them.
TEST_F(MmDialogs, DelayAndGainEditsKeepTheirValuesForTextThatIsNoNumber) {
  HWND w = OpenWindow(1);  // the parametric block: up to 1000 ms of delay
  ASSERT_NE(w, nullptr);
  TypeAndLeave(w, IDC_MM_GAIN, "0");
  const int zero = rig.unit.Value('a', '3', '0');
  device.SetOutputGain(-20.0f);
  const int kept = rig.unit.Value('a', '3', '0');
  ASSERT_NE(kept, zero);
  device.SetDelayMs(100.0);
  const int delay = rig.unit.Value('a', '3', '3');
  ASSERT_NE(delay, 0);
  const struct {
    const char* text;
    int gain, delay;  // the gain and delay codes after the text
  } cases[] = {{"inf", 0, delay}, {"nan", kept, delay}, {"0x10", zero, 0}, {"", kept, delay}, {"abc", kept, delay}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    device.SetDelayMs(100.0);
    device.SetOutputGain(-20.0f);
    device.UpdatePanel();
    TypeAndLeave(w, IDC_MM_DELAY, c.text);
    EXPECT_EQ(rig.unit.Value('a', '3', '3'), c.delay);
    TypeAndLeave(w, IDC_MM_GAIN, c.text);
    EXPECT_EQ(rig.unit.Value('a', '3', '0'), c.gain);
  }
}

TEST_F(MmDialogs, ConfigurationEditsTheDeviceList) {
  char text[128] = "COM 3,BAUD 38400,1,Stage,a,3";
  WORD count = 0;
  MinorDevice* entries = nullptr;
  katesting::ModalHandlers modals;
  std::vector<std::string> refusals;
  modals.on(IDD_MM_EDIT_DEVICE, [&](HWND d) {
    EXPECT_EQ(katesting::WindowText(d), "Edit MediaMatrix Device");
    EXPECT_FALSE(Enabled(d, IDOK));  // no name yet
    katesting::SetItemText(d, IDC_MM_ENTRY_NAME, "Balcony");
    EXPECT_TRUE(Enabled(d, IDOK));
    EXPECT_EQ(SendDlgItemMessageA(d, IDC_MM_ENTRY_TYPE, CB_GETCOUNT, 0, 0), 2);
    katesting::SetItemText(d, IDC_MM_ENTRY_ID, "x");
    katesting::PressButton(d, IDOK);
    ASSERT_TRUE(katesting::ChooseComboItem(d, IDC_MM_ENTRY_TYPE, "four band parametric eq"));
    katesting::SetItemText(d, IDC_MM_ENTRY_ID, "3");
    katesting::PressButton(d, IDOK);
    ASSERT_TRUE(katesting::ChooseComboItem(d, IDC_MM_ENTRY_TYPE, "31 band graphic eq"));
    katesting::PressButton(d, IDOK);  // the same ID with another type is accepted
  });
  modals.on(IDD_MM_CONFIG, [&](HWND d) {
    EXPECT_EQ(katesting::WindowText(d), "MediaMatrix Configuration");
    EXPECT_EQ(katesting::ItemText(d, IDC_MM_DEVICE_NAME), "Matrix");
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_MM_COM1 + 2), BST_CHECKED);
    EXPECT_EQ(katesting::ItemText(d, IDC_MM_BAUD), "38400");
    EXPECT_EQ(ListCount(d), 1);
    EXPECT_TRUE(Enabled(d, IDC_MM_ADD));
    EXPECT_TRUE(Enabled(d, IDC_MM_DISCOVER));
    katesting::PressButton(d, IDC_MM_ADD);
    EXPECT_EQ(ListCount(d), 2);
    katesting::ChooseComboItem(d, IDC_MM_BAUD, "9600");
    katesting::PressButton(d, IDOK);
  });
  ASSERT_EQ(Configure(text, sizeof text, &count, &entries), S_OK);
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"Please specify an ID in the range 0-9 or A-Z.",
                                                         "That ID is being used by \"Stage\"."}));
  EXPECT_STREQ(text, "COM 3,BAUD 9600,2,Stage,a,3,Balcony,g,3");
  ASSERT_EQ(count, 3);
  EXPECT_EQ(entries[0].id, 255);
  EXPECT_EQ(entries[0].flags, 0);
  EXPECT_STREQ(entries[0].name, "Matrix");
  EXPECT_EQ(entries[2].id, 2);
  EXPECT_EQ(entries[2].flags, 1);
  EXPECT_STREQ(entries[2].name, "Balcony");
  EXPECT_TRUE(device.Devices().empty());  // the object keeps what it had; the host opens it again with the text

  // A text the host cannot take is refused with a message, not reported as done.
  modals.on(IDD_MM_CONFIG, [](HWND d) { katesting::PressButton(d, IDOK); });
  char small[32] = "COM 3,BAUD 38400,1,Stage,a,3";
  rig.host.messages.clear();
  EXPECT_EQ(Configure(small, 20, &count, &entries), -1);
  EXPECT_EQ(rig.host.messages, std::vector<std::string>{"The configuration could not be passed to the program."});
  EXPECT_EQ(Configure(const_cast<char*>("MIDI 1"), 7, &count, &entries), -1);
}

// Each column of the device list, the "ID" heading the last, lies in the list as the dialog opens, empty or
// not, without waiting for a later filling to size them.
TEST_F(MmDialogs, ConfigurationListShowsEveryColumnAsItOpens) {
  WORD count = 0;
  MinorDevice* entries = nullptr;
  katesting::ModalHandlers modals;
  int opened = 0;
  modals.on(IDD_MM_CONFIG, [&](HWND d) {
    ++opened;
    HWND list = GetDlgItem(d, IDC_MM_DEVICES);
    RECT client{};
    GetClientRect(list, &client);
    LRESULT right = 0;
    for (int c = 0; c < 3; ++c) right += SendMessageA(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0);
    EXPECT_LE(right, client.right) << ListCount(d) << " entries";
    katesting::PressButton(d, IDCANCEL);
  });
  for (const char* configured : {"COM 3,BAUD 38400,1,Stage,a,3", "COM 3,BAUD 38400,0"}) {
    char text[128];
    std::strcpy(text, configured);
    EXPECT_EQ(Configure(text, sizeof text, &count, &entries), -1) << configured;
  }
  EXPECT_EQ(opened, 2);
}

TEST_F(MmDialogs, DiscoveryOffersEachNewBlockAndStops) {
  ASSERT_EQ(device.Open(MmRig::kConfig, 1, nullptr), S_OK);
  ASSERT_TRUE(device.PortOpen());
  char text[128] = "COM 3,BAUD 38400,1,Stage,a,3";
  WORD count = 0;
  MinorDevice* entries = nullptr;
  katesting::ModalHandlers modals;
  bool add = false;
  int offers = 0;
  modals.on(IDD_MM_DISCOVERED, [&](HWND d) {
    ++offers;
    EXPECT_EQ(katesting::ItemText(d, IDC_MM_FOUND_TYPE), "31 band graphic eq");
    EXPECT_EQ(katesting::ItemText(d, IDC_MM_FOUND_ID), "4");
    EXPECT_EQ(katesting::ItemText(d, IDC_MM_ENTRY_NAME), "GEQ31 #4");
    katesting::PressButton(d, add ? IDOK : IDC_MM_STOP_DISCOVERY);
  });
  modals.on(IDD_MM_CONFIG, [&](HWND d) {
    katesting::PressButton(d, IDC_MM_DISCOVER);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_MM_PROGRESS)));
    EXPECT_EQ(katesting::ItemText(d, IDC_MM_DISCOVER), "Start Discovery");
    EXPECT_EQ(ListCount(d), 1);
    add = true;
    katesting::PressButton(d, IDC_MM_DISCOVER);
    EXPECT_EQ(ListCount(d), 2);
    katesting::PressButton(d, IDOK);
  });
  ASSERT_EQ(Configure(text, sizeof text, &count, &entries), S_OK);
  EXPECT_EQ(offers, 2);  // Stage (a, 3) is listed already: only the graphic block is offered
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"0 devices added.", "1 device added."}));
  EXPECT_STREQ(text, "COM 3,BAUD 38400,2,Stage,a,3,GEQ31 #4,g,4");
  // The port is open again as before, and the block answers under its own ID.
  EXPECT_TRUE(device.PortOpen());
  EXPECT_EQ(device.Model().unitId, '3');
  // The system answers from a thread of its own, which a loaded machine may
  // keep off the processor past a reply's time-out: a read is asked again.
  bool answered = false;
  for (int read = 0; read < 5 && !answered; ++read) answered = device.RequestProgram() == S_OK;
  EXPECT_TRUE(answered);
  EXPECT_EQ(device.IsDetected(), S_OK);
}

TEST_F(MmDialogs, WithoutATypeFileNothingCanBeAdded) {
  FakeEqHost host;
  CMyeq* bare = new CMyeq;
  bare->AddRef();
  bare->UseTypeFile("/nonexistent/mmtypes.txt");
  bare->Init(&host, 1);
  char text[64] = "COM 1,BAUD 38400,0";
  WORD count = 0;
  MinorDevice* entries = nullptr;
  katesting::ModalHandlers modals;
  modals.on(IDD_MM_CONFIG, [&](HWND d) {
    EXPECT_FALSE(Enabled(d, IDC_MM_ADD));
    EXPECT_FALSE(Enabled(d, IDC_MM_DISCOVER));
    EXPECT_EQ(katesting::ItemText(d, IDC_MM_DEVICE_NAME), "eqlink321");
    katesting::PressButton(d, IDCANCEL);
  });
  EXPECT_EQ(bare->Configure(text, sizeof text, &count, &entries, 1, 0, nullptr), -1);
  // "No Device" has no controls to ask, yet without its port nothing counts as found.
  ASSERT_EQ(bare->Open("COM 7,BAUD 38400,0", 0, nullptr), S_OK);
  EXPECT_NE(bare->IsDetected(), S_OK);
  EXPECT_EQ(bare->IsProgramPending(), S_OK);
  bare->Close();
  EXPECT_EQ(bare->Release(), 0u);
}

TEST_F(MmDialogs, AboutShowsTheVersion) {
  katesting::ModalHandlers modals;
  std::string caption, version;
  modals.on(IDD_MM_ABOUT, [&](HWND about) {
    caption = katesting::WindowText(about);
    version = katesting::ItemText(about, IDC_MM_VERSION);
    katesting::PressButton(about, IDOK);
  });
  EXPECT_EQ(device.About(), S_OK);
  EXPECT_EQ(caption, "About VEL Tessra DLL For MediaMatrix");
  EXPECT_EQ(version, "DLL Version 4.0.6");
}

}  // namespace
