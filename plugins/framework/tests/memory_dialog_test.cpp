// The table-driven memory dialog, run headless from the framework's Recall
// and Store templates against a recording device: how the number follows
// typing and the spinner in each form the table offers, what the buttons
// refuse and what they call.
#include <gtest/gtest.h>

#include <dialog_ids.h>
#include <katesting/dialog_driver.h>
#include <memory_dialog.h>
#include <win32/controls.h>

#include <string>
#include <vector>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

using plugin::MemoryDialogTable;
using plugin::MemoryNumberReading;

// What the dialog called, as lines.
struct Device {
  int last = 3;
  std::vector<std::string> calls;
  bool unitDone = true;

  plugin::MemoryDialogCalls Calls() {
    plugin::MemoryDialogCalls c;
    c.lastNumber = [this] { return last; };
    c.keepNumber = [this](int n) {
      last = n;
      calls.push_back("keep " + std::to_string(n));
    };
    c.showEntry = [](plugin::CMemoryTableDlg& d) {
      d.ShowName("M" + std::to_string(d.Number()));
      d.ShowStatus(d.Number() % 2 ? "odd" : "even");
    };
    c.onUnit = [this](plugin::CMemoryTableDlg& d) {
      calls.push_back("unit " + std::to_string(d.Number()) + " " + d.Name());
      return unitDone;
    };
    c.onFile = [this](int argument) { calls.push_back("file " + std::to_string(argument)); };
    c.tell = [this](const std::string& text, UINT flags) {
      calls.push_back("tell " + text + " " + std::to_string(flags));
      return IDOK;
    };
    return c;
  }
};

MemoryDialogTable RecallTable() {
  MemoryDialogTable t;
  t.templateId = IDD_RECALL_MEMORY;
  t.numberEdit = IDC_MEM_NUMBER;
  t.spin = IDC_MEM_SPIN;
  t.first = 1;
  t.last = 9;
  t.followTyping = true;
  t.nameEdit = IDC_MEM_NAME;
  t.statusEdit = IDC_MEM_STATUS;
  t.rangeText = "Memory number must be {first} to {last}.";
  t.rangeFlags = MB_ICONEXCLAMATION;
  t.unitButton = IDC_MEM_RECALL_DEVICE;
  t.fileButtons = {{IDC_MEM_RECALL_DISK, 7}};
  return t;
}

std::string Fields(HWND dialog) {
  return katesting::ItemText(dialog, IDC_MEM_NUMBER) + "|" + katesting::ItemText(dialog, IDC_MEM_NAME) + "|" +
         katesting::ItemText(dialog, IDC_MEM_STATUS);
}

class MemoryTableDialog : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(kHeadless); }
  // Runs the dialog with the handler; the fields seen at each look.
  INT_PTR Run(const MemoryDialogTable& table, const std::function<void(HWND, std::function<void()>)>& handler) {
    katesting::ModalHandlers modals;
    modals.on(table.templateId, [&](HWND dialog) { handler(dialog, [&] { seen.push_back(Fields(dialog)); }); });
    return plugin::RunMemoryDialog(table, device.Calls(), nullptr);
  }
  Device device;
  std::vector<std::string> seen;
};

// The edit keeps what was typed; the entry follows the last number in range, which the device keeps.
TEST_F(MemoryTableDialog, TypedNumbersInRangeAreTakenAndKept) {
  MemoryDialogTable table = RecallTable();
  table.keepEveryNumber = true;
  const INT_PTR result = Run(table, [](HWND dialog, std::function<void()> look) {
    look();
    katesting::SetItemText(dialog, IDC_MEM_NUMBER, "12");  // out of range: memory 3 stays
    look();
    katesting::SetItemText(dialog, IDC_MEM_NUMBER, "8");
    katesting::StepUpDown(dialog, IDC_MEM_SPIN, -1);
    katesting::StepUpDown(dialog, IDC_MEM_SPIN, -1);  // stays at 9
    look();
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);  // Enter closes nothing
    EXPECT_TRUE(IsWindow(dialog));
    katesting::PressButton(dialog, IDC_MEM_RECALL_DEVICE);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(seen, (std::vector<std::string>{"3|M3|odd", "12|M3|odd", "9|M9|odd"}));
  EXPECT_EQ(device.calls.back(), "unit 9 M9");
  EXPECT_EQ(device.last, 9);
}

// The range message names the range; a number typed out of it is refused by the unit button only.
TEST_F(MemoryTableDialog, TheUnitButtonRefusesNumbersOutOfRangeAndTheSkippedOne) {
  MemoryDialogTable table = RecallTable();
  table.first = 0;
  table.skipped = 1;
  table.rangeText = "Memory number must be {first} to {last}, excluding 1.";
  Run(table, [this](HWND dialog, std::function<void()> look) {
    katesting::SetItemText(dialog, IDC_MEM_NUMBER, "2");
    katesting::StepUpDown(dialog, IDC_MEM_SPIN, 1);  // 1 is passed over
    look();
    katesting::StepUpDown(dialog, IDC_MEM_SPIN, -1);
    look();
    katesting::SetItemText(dialog, IDC_MEM_NUMBER, "1");
    katesting::PressButton(dialog, IDC_MEM_RECALL_DEVICE);
    katesting::SetItemText(dialog, IDC_MEM_NUMBER, "10");
    katesting::PressButton(dialog, IDC_MEM_RECALL_DEVICE);
    EXPECT_TRUE(IsWindow(dialog));
    device.unitDone = false;  // the unit refused: the dialog stays
    katesting::SetItemText(dialog, IDC_MEM_NUMBER, "4");
    katesting::PressButton(dialog, IDC_MEM_RECALL_DEVICE);
    EXPECT_TRUE(IsWindow(dialog));
    katesting::PressButton(dialog, IDC_MEM_RECALL_DISK);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"0|M0|even", "2|M2|even"}));
  EXPECT_EQ(device.calls,
            (std::vector<std::string>{"tell Memory number must be 0 to 9, excluding 1. 48",
                                      "tell Memory number must be 0 to 9, excluding 1. 48", "unit 4 M4", "file 7"}));
}

// The edit shows the number again at once; the fields go blank out of range where the table says so.
TEST_F(MemoryTableDialog, EchoedNumbersAndBlankFieldsOutOfRange) {
  MemoryDialogTable echoed = RecallTable();
  echoed.echoNumber = true;
  echoed.keepEveryNumber = true;
  Run(echoed, [](HWND dialog, std::function<void()> look) {
    katesting::SetItemText(dialog, IDC_MEM_NUMBER, "12");
    look();
    katesting::SetItemText(dialog, IDC_MEM_NUMBER, "x");
    look();
    katesting::PressButton(dialog, IDCANCEL);
  });
  EXPECT_EQ(device.calls, (std::vector<std::string>{"keep 3", "keep 3", "keep 3"}));
  device.calls.clear();
  MemoryDialogTable blank = RecallTable();
  blank.blankOutOfRange = true;
  blank.reading = MemoryNumberReading::kLimited;
  blank.enterCloses = true;
  device.last = 4;
  const INT_PTR result = Run(blank, [](HWND dialog, std::function<void()> look) {
    katesting::SetItemText(dialog, IDC_MEM_NUMBER, "12");
    look();
    katesting::MessageBoxes boxes;
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);  // the exchange's own range message
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_TRUE(IsWindow(dialog));
    katesting::SetItemText(dialog, IDC_MEM_NUMBER, "5");
    look();
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(seen, (std::vector<std::string>{"3|M3|odd", "3|M3|odd", "12||", "5|M5|odd"}));
  // Enter calls nothing: only a button acts on the unit.
  EXPECT_TRUE(device.calls.empty());
}

// A number read only by the buttons: as a byte through the exchange, or as typed; disabled and file buttons.
TEST_F(MemoryTableDialog, NumbersReadByTheButtonsAlone) {
  MemoryDialogTable table = RecallTable();
  table.spin = 0;
  table.followTyping = false;
  table.nameEdit = table.statusEdit = 0;
  table.reading = MemoryNumberReading::kByte;
  table.rangeText = "Please enter a number from 1 to {last}.";
  table.rangeFlags = 0;
  Run(table, [](HWND dialog, std::function<void()> look) {
    look();
    katesting::MessageBoxes boxes;
    katesting::SetItemText(dialog, IDC_MEM_NUMBER, "300");  // not a byte: the exchange's message
    katesting::PressButton(dialog, IDC_MEM_RECALL_DEVICE);
    EXPECT_EQ(boxes.count(), 1);
    katesting::SetItemText(dialog, IDC_MEM_NUMBER, "0");
    katesting::PressButton(dialog, IDC_MEM_RECALL_DEVICE);
    katesting::SetItemText(dialog, IDC_MEM_NUMBER, "6");
    katesting::PressButton(dialog, IDC_MEM_RECALL_DEVICE);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"3||"}));
  EXPECT_EQ(device.calls,
            (std::vector<std::string>{"tell Please enter a number from 1 to 9. 0", "unit 6 ", "keep 6"}));

  table.reading = MemoryNumberReading::kTyped;
  table.disabled = {IDC_MEM_RECALL_DISK};
  table.fileButtons = {{IDC_MEM_RECALL_DISK, 1}, {IDCANCEL, 2}};
  device.calls.clear();
  Run(table, [](HWND dialog, std::function<void()> look) {
    look();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_MEM_RECALL_DISK)));
    katesting::SetItemText(dialog, IDC_MEM_NUMBER, "abc");
    katesting::PressButton(dialog, IDC_MEM_RECALL_DEVICE);
    katesting::PressButton(dialog, IDCANCEL);
  });
  EXPECT_EQ(seen.back(), "6||");
  EXPECT_EQ(device.calls, (std::vector<std::string>{"tell Please enter a number from 1 to 9. 0", "file 2"}));
}

// A label in place of the number: the spinner moves it, nothing typed is read.
TEST_F(MemoryTableDialog, LabelsInPlaceOfNumbers) {
  MemoryDialogTable table = RecallTable();
  table.first = 0;
  table.last = 2;
  table.followTyping = false;
  table.reading = MemoryNumberReading::kNone;
  plugin::MemoryDialogCalls calls = device.Calls();
  calls.lastNumber = [] { return 1; };
  calls.numberText = [](int index) { return (index < 2 ? "U" : "F") + std::to_string(index + 1); };
  katesting::ModalHandlers modals;
  modals.on(IDD_RECALL_MEMORY, [&](HWND dialog) {
    seen.push_back(Fields(dialog));
    katesting::StepUpDown(dialog, IDC_MEM_SPIN, -1);
    katesting::StepUpDown(dialog, IDC_MEM_SPIN, -1);
    seen.push_back(Fields(dialog));
    katesting::PressButton(dialog, IDC_MEM_RECALL_DEVICE);
  });
  plugin::RunMemoryDialog(table, calls, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"U2|M1|odd", "F3|M2|even"}));
  EXPECT_EQ(device.calls.front(), "unit 2 M2");
}

// A plug-in's own control (a bank) narrows the range: the number typed is taken again against it.
TEST_F(MemoryTableDialog, APlugInsControlChangesTheRange) {
  MemoryDialogTable table = RecallTable();
  table.blankOutOfRange = true;
  plugin::MemoryDialogCalls calls = device.Calls();
  calls.command = [](plugin::CMemoryTableDlg& d, int id, int code) {
    if (id != IDC_MEM_LOCK_AFTER_STORE || code != BN_CLICKED) return false;
    d.SetRange(1, 4);
    d.Refresh();
    return true;
  };
  katesting::ModalHandlers modals;
  modals.on(IDD_RECALL_MEMORY, [&](HWND dialog) {
    katesting::SetItemText(dialog, IDC_MEM_NUMBER, "6");
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_MEM_LOCK_AFTER_STORE, BN_CLICKED), 0);
    seen.push_back(Fields(dialog));
    katesting::StepUpDown(dialog, IDC_MEM_SPIN, 1);
    seen.push_back(Fields(dialog));
    katesting::PressButton(dialog, IDCANCEL);
  });
  plugin::RunMemoryDialog(table, calls, nullptr);
  // The spinner steps from the number last taken, as the unit button would act on it.
  EXPECT_EQ(seen, (std::vector<std::string>{"6||", "5||"}));
}

}  // namespace
