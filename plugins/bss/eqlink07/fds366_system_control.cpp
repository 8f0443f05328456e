/*
 * Runs the frame window around the four pages and puts it in place of the one-page window through
 * a factory set at start-up. Device-wide values pass from the model through FromModel into
 * m_values and on to the frame's controls, while each page looks after its own. ApplyPages writes
 * the pages first and the frame's settings after them, with BeginWrites and EndWrites holding the
 * host notices meanwhile. The link button, the configuration button and the sum type list act at
 * once instead of waiting for Apply.
 */
#include "fds366_system_control.h"

#include <CSystemControlDlg.h>
#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <control_state.h>
#include <plugins/minor_device.h>
#include <win32/controls.h>

#include <algorithm>

#include "CMyeq.h"
#include "fds366_layout.h"

namespace fds366 {
namespace {

// The position is the value of the image byte, so "A+B Pre" is 2. ApplyPages accepts 0 to 3 and
// has to change along with this list.
const char* const kSumTypes[] = {"A+B Post", "A+B+C Post", "A+B Pre", "A+B+C Pre"};

CTabbedControlDlg* Make(CMyeq& device) { return new CSystemControlDlg(device); }
// The build's window in place of the one-page window.
const bool kRegistered = [] {
  // Runs while the module's statics are set up; the bool exists so that there is something to
  // initialize.
  dms::TabbedSystemControl() = &Make;
  return true;
}();

}  // namespace

CSystemControlDlg::CSystemControlDlg(CMyeq& device)
    : CTabbedControlDlg(kTemplate, device.ScPlace(), kTabs),
      m_device(device),
      m_inputs(device),
      m_outputs(device),
      m_limiter(device),
      m_xover(device) {
  // The order fixes the tab indexes, which the page enum and the saved tab number rely on, and
  // also the order of writing in ApplyPages. The pages are members, so they live as long as the
  // window.
  AddPage("Inputs", &m_inputs);
  AddPage("Outputs", &m_outputs);
  AddPage("Limiter", &m_limiter);
  AddPage("XOver", &m_xover);
}

CSystemControlDlg::Values CSystemControlDlg::FromModel() const {
  Values v;
  // The leading colons matter: without them the name means the class of this namespace.
  std::map<int, std::string> names = ::CSystemControlDlg::HostNames(m_device);
  v.caption.Format("%s System Control Options - %s", m_device.ScShortName(), names[kMinorDeviceWhole].c_str());
  std::string configuration, pairs;
  m_device.ScConfigurationTexts(m_device.ScConfiguration(), &configuration, &pairs);
  v.configuration = configuration.c_str();
  v.pairs = pairs.c_str();
  v.link = m_device.ScLinked() ? 1 : 0;
  v.sumType = m_device.Model().image[kSumType];
  return v;
}

BOOL CSystemControlDlg::OnInitDialog() {
  ::SendDlgItemMessageA(m_hWnd, kSumType, CB_RESETCONTENT, 0, 0);
  for (const char* type : kSumTypes)
    ::SendDlgItemMessageA(m_hWnd, kSumType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
  // Values and list entries must be ready before the base runs, as its data exchange shows them.
  m_values = FromModel();
  CTabbedControlDlg::OnInitDialog();
  SetWindowText(m_values.caption);
  return TRUE;
}

void CSystemControlDlg::DoDataExchange(CDataExchange* dx) {
  CTabbedControlDlg::DoDataExchange(dx);
  DDX_Text(dx, kConfiguration, m_values.configuration);
  DDX_Text(dx, kPairs, m_values.pairs);
  DDX_Check(dx, kLink, m_values.link);
  DDX_CBIndex(dx, kSumType, m_values.sumType);
}

void CSystemControlDlg::ApplyPages() {
  for (int i = 0; i < PageCount(); ++i) Page(i)->ApplyToModel();
  // The link changes after the pages are written, so they move partners by the link state under
  // which their values were typed.
  if ((m_values.link != 0) != m_device.ScLinked()) m_device.ScSetLinked(m_values.link != 0);
  uint8_t& sumType = m_device.EditModel().image[kSumType];
  // The range check also drops the -1 of a list without a selection. The reference points into the
  // image, so the assignment stores the byte before it is sent.
  if (m_values.sumType >= 0 && m_values.sumType < 4 && m_values.sumType != sumType) {
    sumType = static_cast<uint8_t>(m_values.sumType);
    m_device.SendParam(kSumTypeParameter, 1, sumType);
  }
}

void CSystemControlDlg::BeginWrites() { m_device.ScHoldNotices(true); }

void CSystemControlDlg::EndWrites() {
  // Must follow every BeginWrites, which set the hold. It is lifted before the one notice that
  // stands for the whole apply.
  m_device.ScHoldNotices(false);
  m_device.ScNotifyHost();
}

void CSystemControlDlg::RefreshFromModel() {
  // Stays in force until the function returns, so MFC finds this module's windows and resources
  // even when the call comes from another module.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!m_hWnd || ListDropped()) return;  // a list the user holds stays as the user moved it
  const Values now = FromModel();
  if (!(now == m_values)) {
    m_values = now;
    SetWindowText(m_values.caption);
    SafeUpdateData(FALSE);
  }
  // A page with typed values keeps them until they are applied.
  bool editing = false;
  for (int i = 0; i < PageCount(); ++i) {
    FdsPage(i)->RefreshFromModel();
    if (FdsPage(i)->Editing()) editing = true;
    else FieldsShown(FdsPage(i)->m_hWnd);
  }
  // Apply stays available while at least one page still has typed text waiting.
  if (!editing) ::EnableWindow(::GetDlgItem(m_hWnd, kApply), FALSE);
  // Runs even if no value changed, since new locks or another pairing alter the enables alone.
  UpdatePageEnables();
}

void CSystemControlDlg::ShowModel() {
  CTabbedControlDlg::ShowModel();
  m_values = FromModel();
  SafeUpdateData(FALSE);
}

// A saved tab number outside the pages falls back to the nearest one: 7 gives 3, -1 gives 0.
int CSystemControlDlg::FirstPage() const { return std::clamp(m_device.MoreTab(), 0, PageCount() - 1); }

void CSystemControlDlg::UpdatePageEnables() {
  // Configuration 0 has no pairs to link.
  plugin::EnableIfChanged(::GetDlgItem(m_hWnd, kLink), m_device.ScConfiguration() != 0);
  CTabbedControlDlg::UpdatePageEnables();
}

IEqHost2* CSystemControlDlg::PopupHost() const { return m_device.ScHost2(); }

IEqHost* CSystemControlDlg::ActivationHost() const { return m_device.ScHost(); }

void CSystemControlDlg::Closed() { m_device.TabbedControlClosed(); }

void CSystemControlDlg::OnStereoLink() {
  // Toggles the device's state, not the check box, and then shows what the device reports. Setting
  // just the check box leaves text typed elsewhere alone, and the enables follow because the link
  // decides which outputs are followers.
  m_device.ScSetLinked(!m_device.ScLinked());
  m_device.ScNotifyHost();
  m_values.link = m_device.ScLinked() ? 1 : 0;
  ::CheckDlgButton(m_hWnd, kLink, m_values.link ? BST_CHECKED : BST_UNCHECKED);
  UpdatePageEnables();
}

BOOL CSystemControlDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_choices.Hold(wParam, lParam)) return TRUE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kLink && code == BN_CLICKED) {
    OnStereoLink();
    return TRUE;
  }
  if (id == kConfig && code == BN_CLICKED) {
    m_device.ScConfigure();
    // Shows the configuration and pairs as they stand once ScConfigure returns.
    RefreshFromModel();
    return TRUE;
  }
  if (id == kSumType && code == CBN_SELCHANGE) {
    ApplyChanges();
    return TRUE;
  }
  return CTabbedControlDlg::OnCommand(wParam, lParam);
}

BOOL CSystemControlDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The base goes first so that ShownPage already names the newly chosen tab when it is saved.
  const BOOL handled = CTabbedControlDlg::OnNotify(wParam, lParam, result);
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && static_cast<int>(header->idFrom) == kTabs && header->code == TCN_SELCHANGE)
    m_device.SetMoreTab(ShownPage());
  return handled;
}


}  // namespace fds366
