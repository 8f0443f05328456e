/*
 * Lets the user choose which outputs of up to two secondary switchers feed which inputs of the
 * primary. A change in a combo box or spin control is tried on a copy of both rows; Validate
 * checks the copy, and only an accepted one replaces m_rows. Fill then redraws all controls from
 * m_rows and empties a row it cannot show. The primary and the rows must be set before the dialog
 * opens, since OnInitDialog fills from them. Controls are addressed as row A's id plus the row
 * number, so the ids of A and B must be consecutive.
 */
#include "CSwitcherRoutingDlg.h"

#include "CSwitchHost.h"
#include "host_lists.h"
#include "switcher_dialog_ids.h"

#include <afx/MessageMap.h>

namespace {
constexpr char kNone[] = "<NONE>";

ISwitcher* PluginOf(const SwitcherDevice* device) {
  return device && device->type ? device->type->switcher.get() : nullptr;
}

// Steps over either end: with 8 entries, -1 becomes 7 and 8 becomes 0. It is not a modulo, so 12
// becomes 0 as well.
int Wrap(int index, int count) {
  if (index < 0) return count - 1;
  if (index > count - 1) return 0;
  return index;
}
}  // namespace

BEGIN_MESSAGE_MAP(CSwitcherRoutingDlg, CDialog)
  ON_CBN_SELCHANGE(IDC_ROUTING_SWITCHER_A, OnSwitcherA)
  ON_CBN_SELCHANGE(IDC_ROUTING_SWITCHER_B, OnSwitcherB)
  ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_ROUTING_OUTPUT_SPIN_A, IDC_ROUTING_INPUT_SPIN_B, OnSpin)
END_MESSAGE_MAP()

CSwitcherRoutingDlg::CSwitcherRoutingDlg(CSwitchHost& host, CWnd* parent)
    : WithSettledChoices(IDD_SWITCHER_ROUTING, parent), m_host(host) {}

BOOL CSwitcherRoutingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  Fill();
  return TRUE;
}

void CSwitcherRoutingDlg::Fill() {
  ISwitcher* primary = PluginOf(m_pPrimary);
  for (int r = 0; r < 2; ++r) {
    Row& row = m_rows[r];
    HWND combo = ::GetDlgItem(m_hWnd, IDC_ROUTING_SWITCHER_A + r);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNone));
    // Index 0 is the "<NONE>" entry. It stays selected when the row's switcher is not among the
    // entries, and the row is then emptied below.
    int selected = 0;
    for (SwitcherDevice* device : Addresses(m_host.m_switchers)) {
      // The primary cannot feed itself.
      if (device == m_pPrimary) continue;
      auto item = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(device->name));
      ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(device));
      if (device == row.switcher) selected = static_cast<int>(item);
    }
    char output[32] = "";
    char input[32] = "";
    LONG available = 0;
    ISwitcher* secondary = PluginOf(row.switcher);
    if (!secondary || !primary || selected == 0 ||
        secondary->GetOutputName(row.output, output, sizeof output, &available) != 0 ||
        primary->GetInputName(row.input, input, sizeof input, &available) != 0) {
      // If either name cannot be read, the whole row is reset, so the rows the caller reads back
      // agree with what is displayed.
      row = Row{};
      selected = 0;
      output[0] = input[0] = '\0';
    }
    output[sizeof output - 1] = input[sizeof input - 1] = '\0';
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    ::SetDlgItemTextA(m_hWnd, IDC_ROUTING_OUTPUT_A + r, output);
    ::SetDlgItemTextA(m_hWnd, IDC_ROUTING_INPUT_A + r, input);
    for (int id : {IDC_ROUTING_OUTPUT_A, IDC_ROUTING_OUTPUT_SPIN_A, IDC_ROUTING_INPUT_A, IDC_ROUTING_INPUT_SPIN_A})
      ::EnableWindow(::GetDlgItem(m_hWnd, id + r), row.switcher != nullptr);
  }
}

// Works on the caller's rows in place: wrapped indexes and cleared rows are part of the result,
// which is why callers pass a copy and adopt it only on success.
bool CSwitcherRoutingDlg::Validate(Row rows[2]) const {
  ISwitcher* primary = PluginOf(m_pPrimary);
  for (int r = 0; r < 2; ++r) {
    Row& row = rows[r];
    ISwitcher* secondary = PluginOf(row.switcher);
    if (!row.switcher) continue;
    LONG outputs = 0;
    LONG inputs = 0;
    if (!secondary || !primary || secondary->GetNumOutputs(&outputs) != 0 || primary->GetNumInputs(&inputs) != 0 ||
        outputs < 1 || inputs < 1) {
      // A cleared row feeds nothing and does not make the setting invalid.
      row = Row{};
      continue;
    }
    row.output = Wrap(row.output, outputs);
    row.input = Wrap(row.input, inputs);
    char name[256];
    LONG available = 0;
    if (primary->GetInputName(row.input, name, sizeof name, &available) != 0 || !available) return false;
    // Reset so that the answer for the input cannot pass for the output's.
    available = 0;
    if (secondary->GetOutputName(row.output, name, sizeof name, &available) != 0 || !available) return false;
  }
  if (rows[0].switcher && rows[1].switcher) {
    // Two rows into the same primary input clash even from different switchers: A into input 3 and
    // B into input 3 is refused.
    if (rows[0].input == rows[1].input) return false;
    if (rows[0].switcher == rows[1].switcher && rows[0].output == rows[1].output) return false;
  }
  return true;
}

void CSwitcherRoutingDlg::OnSwitcherChanged(int r) {
  HWND combo = ::GetDlgItem(m_hWnd, IDC_ROUTING_SWITCHER_A + r);
  auto item = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
  // Neither "<NONE>" at 0 nor the -1 of an empty selection carries a record.
  auto* chosen = item <= 0 ? nullptr
                           : reinterpret_cast<SwitcherDevice*>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
  if (!PluginOf(chosen)) {
    m_rows[r] = Row{};
    Fill();
    return;
  }
  if (chosen != m_rows[r].switcher) {
    LONG outputs = 0;
    LONG inputs = 0;
    ISwitcher* primary = PluginOf(m_pPrimary);
    if (primary && PluginOf(chosen)->GetNumOutputs(&outputs) == 0 && primary->GetNumInputs(&inputs) == 0) {
      // Takes the first valid pair, trying every input for output 0 before going on to output 1.
      // If the other row already occupies input 0, the pair (0, 0) fails and (0, 1) is tried next.
      for (int output = 0; output < outputs; ++output)
        for (int input = 0; input < inputs; ++input) {
          Row candidate[2] = {m_rows[0], m_rows[1]};
          candidate[r] = Row{chosen, output, input};
          if (Validate(candidate)) {
            m_rows[0] = candidate[0];
            m_rows[1] = candidate[1];
            Fill();
            return;
          }
        }
    }
  }
  Fill();  // no valid pair: the row keeps its former switcher
}

void CSwitcherRoutingDlg::OnSpin(UINT id, NMHDR* header, LRESULT* result) {
  *result = 1;  // the host moves the index itself
  // The four spin ids run output A, output B, input A, input B. Offsets 0 to 3 thus give rows 0,
  // 1, 0, 1, and the first two are the outputs.
  int r = static_cast<int>((id - IDC_ROUTING_OUTPUT_SPIN_A) % 2);
  bool isOutput = id <= IDC_ROUTING_OUTPUT_SPIN_B;
  Row& row = m_rows[r];
  ISwitcher* secondary = PluginOf(row.switcher);
  ISwitcher* primary = PluginOf(m_pPrimary);
  if (!secondary || !primary) return;
  LONG count = 0;
  if ((isOutput ? secondary->GetNumOutputs(&count) : primary->GetNumInputs(&count)) != 0 || count < 2) return;
  // A positive delta lowers the index, a negative one raises it.
  int step = reinterpret_cast<NMUPDOWN*>(header)->iDelta > 0 ? -1 : 1;
  int index = isOutput ? row.output : row.input;
  // Visits each other index at most once, skipping those that are not valid. With 4 entries, index
  // 2 and step 1 it tries 3, 0 and 1; if none fits, the row stays as it was.
  for (LONG tries = 0; tries < count - 1; ++tries) {
    index = Wrap(index + step, count);
    Row candidate[2] = {m_rows[0], m_rows[1]};
    (isOutput ? candidate[r].output : candidate[r].input) = index;
    if (Validate(candidate)) {
      m_rows[0] = candidate[0];
      m_rows[1] = candidate[1];
      Fill();
      return;
    }
  }
}
