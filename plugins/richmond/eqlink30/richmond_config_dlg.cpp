/*
 * Runs the configuration dialog: device name, unit id, and a name and a shown box for every
 * channel, eight to a tab page. The pages keep no channel data; they exchange their controls
 * directly with the owner's m_names and m_shown. All pages are created at the start and only shown
 * or hidden afterwards, so entries survive a change of tab. Accept collects the dialog and every
 * page, checks the names and closes the dialog only when all of it passes; both buttons go through
 * it.
 */
#include "richmond_config_dlg.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <config_names.h>
#include <tab_fit.h>
#include <win32/controls.h>

#include <cstdio>

#include "CMyeq.h"
#include "richmond_dialog_ids.h"

namespace richmond {

namespace {
constexpr int kMaxName = 19;
// In row order. These ids are not consecutive and need a table, while the shown boxes are counted
// up from IDC_RSD_SHOW_FIRST.
constexpr int kNameIds[CConfigDlg::kRows] = {1005, 1006, 1007, 1010, 1018, 1033, 1038, 1039};
constexpr const char* kTabs[CConfigDlg::kPages] = {"Inputs 1-8", "Inputs 9-16", "Outputs 1-8", "Outputs 9-16"};
}  // namespace

CConfigPage::CConfigPage(CConfigDlg& owner, int first) : CDialog(IDD_RSD_CONFIG_PAGE), m_owner(owner), m_first(first) {}

BOOL CConfigPage::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int r = 0; r < CConfigDlg::kRows; ++r) {
    const int channel = m_first + r;
    char label[16];
    // Channels count through the inputs and then the outputs: index 17, the second row of the
    // third page, becomes "Output 2".
    std::snprintf(label, sizeof label, channel < kSideChannels ? "Input %d" : "Output %d", channel % kSideChannels + 1);
    ::SetDlgItemTextA(m_hWnd, IDC_RSD_SHOW_FIRST + r, label);
  }
  UpdateData(FALSE);
  return TRUE;
}

void CConfigPage::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (int r = 0; r < CConfigDlg::kRows; ++r) {
    DDX_Check(dx, IDC_RSD_SHOW_FIRST + r, m_owner.m_shown[m_first + r]);
    DDX_Text(dx, kNameIds[r], m_owner.m_names[m_first + r]);
    DDV_MaxChars(dx, m_owner.m_names[m_first + r], kMaxName);
  }
}

BEGIN_MESSAGE_MAP(CConfigDlg, CDialog)
  ON_BN_CLICKED(IDC_RSD_CONFIG_SYSTEM_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CConfigDlg::CConfigDlg(CMyeq& device, CWnd* parent) : CDialog(IDD_RSD_CONFIG, parent), m_device(device) {}

// The tab control was made with the dialog and is only borrowed by m_tabs, so it is released
// before m_tabs is destroyed.
CConfigDlg::~CConfigDlg() { m_tabs.Detach(); }

bool CConfigDlg::NameInUse(const std::string& name) const {
  // Without this host interface no name can be checked, and none counts as in use.
  IEqHost2* host2 = m_device.DialogHost2();
  return host2 && host2->IsDeviceNameInUse(name.c_str(), m_deviceRecord) != 0;
}

BOOL CConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText((std::string(kIdentity.longName) + " Configuration").c_str());
  if (!m_device.ConfigFromPanel()) ::ShowWindow(::GetDlgItem(m_hWnd, IDC_RSD_CONFIG_SYSTEM_CONTROL), SW_HIDE);
  // An empty name marks a new device. The defaults must be in place before the pages are created
  // below, because each page fills its controls from them as it opens.
  if (m_deviceName.IsEmpty()) {
    // A device being added: the first two outputs shown, every channel under its own name.
    for (int c = 0; c < kChannels; ++c) {
      char name[16];
      std::snprintf(name, sizeof name, "%s %02d", c < kSideChannels ? "In" : "Out", c % kSideChannels + 1);
      m_names[c] = name;
      m_shown[c] = c == kSideChannels || c == kSideChannels + 1 ? 1 : 0;
    }
    m_deviceName = plugin::FirstFreeDeviceName(kIdentity.shortName, m_unitId,
                                               [this](const std::string& name) { return NameInUse(name); })
                       .c_str();
  }
  m_tabs.Attach(::GetDlgItem(m_hWnd, IDC_RSD_TABS));
  RECT area{};
  ::GetWindowRect(m_tabs.m_hWnd, &area);
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&area));
  for (int p = 0; p < kPages; ++p) {
    m_tabs.InsertItem(p, kTabs[p]);
    // The page's first channel is its index times kRows: the last page starts at 3 * 8 = 24, which
    // is output 9.
    m_pages[p] = std::make_unique<CConfigPage>(*this, p * kRows);
    m_pages[p]->Create(IDD_RSD_CONFIG_PAGE, this);
    ::SetWindowPos(m_pages[p]->m_hWnd, nullptr, area.left + 8, area.top + 24, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  std::vector<HWND> pages;
  for (const auto& page : m_pages) pages.push_back(page->m_hWnd);
  // Done once all pages exist, since their windows are what the tabs are fitted to.
  plugin::FitTabsToPages(m_hWnd, m_tabs.m_hWnd, pages);
  UpdateData(FALSE);
  ShowPage(0);
  return TRUE;
}

void CConfigDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_RSD_DEVICE_NAME, m_deviceName);
  DDV_MaxChars(dx, m_deviceName, kMaxName);
  DDX_Text(dx, IDC_RSD_UNIT_ID, m_unitId);
  DDV_MinMaxInt(dx, m_unitId, 0, kMaxUnitId);
}

void CConfigDlg::ShowPage(int index) {
  m_tabs.SetCurSel(index);
  for (int p = 0; p < kPages; ++p)
    if (m_pages[p] && m_pages[p]->m_hWnd) ::ShowWindow(m_pages[p]->m_hWnd, p == index ? SW_SHOW : SW_HIDE);
}

BOOL CConfigDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  // This notice comes after the tab has changed, so GetCurSel already gives the new page.
  if (header && header->idFrom == IDC_RSD_TABS && header->code == TCN_SELCHANGE) {
    ShowPage(m_tabs.GetCurSel());
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

bool CConfigDlg::Accept() {
  // UpdateData fails when an entry breaks a limit set in DoDataExchange; the dialog then stays
  // open. The hidden pages are read too, so an entry on any tab can hold back the closing.
  if (!UpdateData(TRUE)) return false;
  for (auto& page : m_pages)
    if (!page->UpdateData(TRUE)) return false;
  const std::string name = static_cast<const char*>(m_deviceName);
  if (!plugin::AcceptConfigNames(m_hWnd, IDC_RSD_DEVICE_NAME, name, plugin::ConfigChannels(m_names, m_shown, kChannels),
                                 !name.empty() && NameInUse(name),
                                 [this](const std::string& text) { m_device.Tell(text, MB_ICONEXCLAMATION); }))
    return false;
  EndDialog(IDOK);
  return true;
}

void CConfigDlg::OnOK() { Accept(); }

// Only notes the wish, and only if the entries were accepted; a refused Accept leaves the flag
// false and the dialog open.
void CConfigDlg::OnSystemControl() { m_openSystemControl = Accept(); }

}  // namespace richmond
