/*
 * Sets up the framework's memory dialog for recalling and storing dbx programs, and implements the
 * note before loading and the About box. MemoryDialogOf joins a table of control ids and number
 * limits with callbacks that ask the device for names and labels and start the transfers. Program
 * numbers are indices from 0 throughout; the labels add 1.
 */
#include "DbxMemoryDlgs.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>

#include <algorithm>
#include <string>

#include "CMyeq.h"
#include "dbx_dialog_ids.h"

namespace dbx {

namespace {

// The spinner steps through the user programs (on the 240 one more, a new
// one, for storing; the 480 stores from U2 up) and, for recall, the factory
// programs after them.
plugin::MemoryDialogTable MemoryTable(CMyeq& device, bool store) {
  plugin::MemoryDialogTable t;
  t.templateId = store ? IDD_DBX_STORE : IDD_DBX_RECALL;
  t.numberEdit = IDC_DBX_MEM_NUMBER;
  t.spin = IDC_DBX_MEM_SPIN;
  const bool is480 = device.Model().Traits().is480;
  t.first = store && is480 ? 1 : 0;
  // Storing may end one past the user programs, recall ends at the last further one: with 10 user
  // and 5 further programs the last index is 10 for storing and 10 + 5 - 1 = 14 for recall.
  t.last = store ? std::min(device.Overwritable(), is480 ? 98 : 49)
                 : device.Overwritable() + device.FurtherPrograms() - 1;
  t.reading = plugin::MemoryNumberReading::kNone;
  t.nameEdit = IDC_DBX_MEM_NAME;
  if (store) t.unitNameLength = static_cast<int>(CMyeq::kNameMax);
  t.unitButton = store ? IDC_DBX_STORE_DEVICE : IDC_DBX_RECALL_DEVICE;
  t.fileButtons = {{store ? IDC_DBX_STORE_DISK : IDC_DBX_RECALL_DISK, 0}};
  t.enterCloses = true;
  return t;
}

plugin::MemoryDialogCalls MemoryCalls(CMyeq& device, bool store) {
  plugin::MemoryDialogCalls c;
  c.lastNumber = [&device, store] {
    int index = device.LastMemory();
    // A last memory beyond the new slot cannot be a target for storing on the 240: index 12 with
    // 10 user programs becomes 10. A negative index becomes 0 below.
    if (store && !device.Model().Traits().is480 && index > device.Overwritable()) index = device.Overwritable();
    return index < 0 ? 0 : index;
  };
  // "U%d" below the number of user programs, else "F%d" (recall) or "U%d" (store).
  c.numberText = [&device, store](int index) {
    // The count runs on across both kinds: with 5 user programs, index 4 is "U5" and index 5 is
    // "F6" on recall.
    CString label;
    label.Format(!store && index >= device.Overwritable() ? "F%d" : "U%d", index + 1);
    return std::string(static_cast<const char*>(label));
  };
  // Storing, the slot after the last user program is a new one.
  c.showEntry = [&device, store](plugin::CMemoryTableDlg& dialog) {
    const int index = dialog.Number();
    // The bounds keep StoredName within the name slots, and the new slot shows an empty name.
    const bool named = index >= 0 && index < CMyeq::kNameSlots && !(store && index == device.Overwritable());
    dialog.ShowName(named ? device.StoredName(index) : "");
  };
  c.onUnit = [&device, store](plugin::CMemoryTableDlg& dialog) {
    if (!device.Model().Traits().is480) device.PollSerial();
    if (store) return device.StoreOnUnit(dialog.Number(), dialog.Name());
    return device.RecallOnUnit(dialog.Number());
  };
  if (store) {
    c.onFile = [&device](int) { device.StoreToDisk(); };
  } else {
    c.onFile = [&device](int) {
      if (device.Model().Traits().is480) {
        device.SetOffline();
        device.QueueCommand(31, 0, 0);
      }
      device.RecallFromDisk();
    };
  }
  return c;
}

}  // namespace

BEGIN_MESSAGE_MAP(CNoteDlg, CDialog)
  ON_BN_CLICKED(IDC_DBX_NOTE_YES, OnYes)
  ON_BN_CLICKED(IDC_DBX_NOTE_NO, OnNo)
END_MESSAGE_MAP()

CNoteDlg::CNoteDlg() : CDialog(IDD_DBX_NOTE, nullptr) {}

void CNoteDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Check(dx, IDC_DBX_NOTE_DONT_ASK, m_dontAsk);
}

// m_result tells Yes from No, since CDialog::OnOK ends the dialog with IDOK for both. OnOK also
// runs the data exchange that reads the check box. Cancel leaves m_result at its initial IDCANCEL.
void CNoteDlg::OnYes() {
  m_result = IDC_DBX_NOTE_YES;
  CDialog::OnOK();
}

void CNoteDlg::OnNo() {
  m_result = IDC_DBX_NOTE_NO;
  CDialog::OnOK();
}

CAboutDlg::CAboutDlg(CMyeq& device) : CDialog(IDD_DBX_ABOUT, nullptr), m_device(device) {}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetDlgItemTextA(m_hWnd, IDC_DBX_LOGO, CMyeq::kLogoName);
  // AutoLoad builds the bitmap names from the button's text, so the logo name has to be set before
  // it.
  m_logo.AutoLoad(IDC_DBX_LOGO, this);
  CString caption;
  caption.Format("About VEL Tessra DLL For %s", m_device.LongName());
  SetWindowText(caption);
  CString line;
  line.Format("DLL Version %s", m_device.Version());
  ::SetDlgItemTextA(m_hWnd, IDC_DBX_ABOUT_VERSION, line);
  ::SetDlgItemTextA(m_hWnd, IDC_DBX_ABOUT_DEVICE, m_device.LongName());
  return TRUE;
}

}  // namespace dbx

// The callbacks keep a reference to device, which must outlive the returned dialog description.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store) {
  return {dbx::MemoryTable(device, store), dbx::MemoryCalls(device, store)};
}
