// The run-time menus: "&Devices" and "&Switchers" of "&External Device",
// "&Wizards" of "&Help", the device and preset popups and the context menus.
#include "MainFrame.h"

#include "KaApp.h"
#include "MainFrameHosts.h"
#include "frame_ids.h"

#include <CBarButton.h>
#include <CWizards.h>
#include <DeviceBarButton.h>
#include <ExternalDevice.h>
#include <SwitcherDevice.h>
#include <afx/CCmdUI.h>
#include <afx/CView.h>
#include <afx/CMenu.h>

#include <cstring>

namespace {
// Builds the menus that depend on the configured devices, switchers, wizards and presets, and
// turns their commands back into calls on the hosts. The Fill methods append items to a popup they
// are given; the Build methods use them to replace the copy in the menu bar, and the Track methods
// and OnContextMenu show popups at a point. A command id is a base plus an index or number. Each
// filling of a devices menu renews m_deviceEntries, so a device command is looked up in the list
// filled last. A finished submenu is detached from its CMenu object and then belongs to the menu
// it was put into.
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }

// These texts are compared exactly, ampersand included, with the items of the menu bar. If one
// side changes alone, the popup is no longer found and the run-time menu is not built.
constexpr char kExternalDeviceMenu[] = "&External Device";
constexpr char kDevicesMenu[] = "&Devices";
constexpr char kSwitchersMenu[] = "&Switchers";
constexpr char kHelpMenu[] = "&Help";
constexpr char kWizardsMenu[] = "&Wizards";
constexpr UINT kConfigureDevices = 32957;
constexpr UINT kSpecial = 33082;  // the view's Special command
constexpr UINT kConfigureSwitchers = 33139;
constexpr UINT kExternalDeviceMode = 32906;
// The nine preset items take consecutive ids from here, 33023 to 33031.
constexpr UINT kFirstPresetItem = 33023;
constexpr UINT kAnyPreset = 33022;
constexpr int kWizardsPosition = 4;

// The popup of a menu-bar item, by its text (null when none).
CMenu* FindPopup(CMenu* menu, const char* text) {
  int position = menu ? CMainFrame::FindMenuItem(menu, text) : -1;
  // The result is also null when the item exists but opens no submenu.
  return position < 0 ? nullptr : menu->GetSubMenu(position);
}

// The name a device is known by: its entry with id 255, else its first entry.
const char* DeviceName(const ExternalDevice* device) {
  // A device without entries yields an empty string, never null.
  for (int i = 0; i < device->count; ++i)
    if (device->entries[i].id == kMinorDeviceWhole) return device->entries[i].name;
  return device->count > 0 ? device->entries[0].name : "";
}

// Calls itself for each child folder, so the menu nests as deep as the folders do. On each level
// the folders come before the wizards.
void AppendWizardFolder(WizardFolder* folder, CMenu* menu) {
  for (WizardFolder& child : folder->children) {
    CMenu sub;
    // If a submenu cannot be created, that folder is left out and the others are still added.
    if (!sub.CreatePopupMenu()) continue;
    AppendWizardFolder(&child, &sub);
    // Detach hands the submenu to the parent menu. Otherwise the destructor of sub would destroy
    // it at the end of this pass.
    menu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), child.name);
  }
  // The id comes from the wizard's own number and not from its place in the menu, so
  // OnWizardCommand can subtract the base and needs no table.
  for (const WizardNode& wizard : folder->wizards)
    menu->AppendMenu(MF_STRING, kFirstWizardCommand + wizard.number, wizard.name);
}

bool HasAny(const auto* list) { return list && !list->empty(); }
}  // namespace

// Returns the position of the first item whose text is identical, or -1 when there is none or an
// argument is null.
int CMainFrame::FindMenuItem(CMenu* menu, LPCTSTR text) {
  if (!menu || !text) return -1;
  int count = static_cast<int>(menu->GetMenuItemCount());
  for (int i = 0; i < count; ++i) {
    CString item;
    menu->GetMenuString(static_cast<UINT>(i), item, MF_BYPOSITION);
    if (std::strcmp(item, text) == 0) return i;
  }
  return -1;
}

// A device whose whole-device entry is active becomes one plain item. Otherwise its active
// channels go into a submenu captioned with the name of the whole-device entry. The configure item
// is added even without devices.
int CMainFrame::FillDevicesMenu(const std::list<ExternalDevice>* devices, CMenu* menu) {
  // The ids below are indexes into this vector, so entries of an earlier menu must be gone before
  // the first item is added.
  m_deviceEntries.clear();
  static const std::list<ExternalDevice> kNoDevices;
  const std::list<ExternalDevice>& list = devices ? *devices : kNoDevices;
  // Whole-device entries count even when inactive, so this is an upper bound: one inactive whole
  // entry with two active channels gives 3 but two items. It serves to reserve space and to decide
  // on the separator.
  int count = 0;
  for (const ExternalDevice& device : list)
    for (int i = 0; i < device.count; ++i)
      if ((device.entries[i].flags & kMinorDeviceActive) || device.entries[i].id == kMinorDeviceWhole) ++count;

  if (count != 0) {
    m_deviceEntries.reserve(static_cast<size_t>(count));
    for (const ExternalDevice& record : list) {
      const ExternalDevice* device = &record;
      CMenu sub;
      CString caption;
      bool whole = false;
      for (int i = 0; i < device->count && !whole; ++i) {
        const MinorDevice& entry = device->entries[i];
        if (entry.id == kMinorDeviceWhole && (entry.flags & kMinorDeviceActive)) {
          // The id is taken from the size before the entry is added, so item and entry share an
          // index: the second item gets the base plus 1 and entry 1.
          menu->AppendMenu(MF_STRING, kFirstDeviceCommand + m_deviceEntries.size(), entry.name);
          m_deviceEntries.push_back({DeviceName(device), entry.name});
          whole = true;
        } else if (entry.id == kMinorDeviceWhole) {
          // The caption may turn up after some channels, which is why the submenu is attached only
          // after the loop.
          caption = entry.name;
        } else if (entry.flags & kMinorDeviceActive) {
          // Created at the first active channel, so a device without active channels leaves no
          // empty submenu.
          if (!sub.m_hMenu && !sub.CreatePopupMenu()) continue;
          sub.AppendMenu(MF_STRING, kFirstDeviceCommand + m_deviceEntries.size(), entry.name);
          m_deviceEntries.push_back({DeviceName(device), entry.name});
        }
      }
      if (sub.m_hMenu) {
        // An active whole-device entry found after some channels replaces their submenu. The
        // channels' entries stay in m_deviceEntries, because removing them would shift the index
        // the whole-device item already uses: two channels take 0 and 1, the whole device 2.
        if (whole)
          sub.DestroyMenu();
        else
          menu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), caption);
      }
    }
    menu->AppendMenu(MF_SEPARATOR);
  }
  menu->AppendMenu(MF_STRING, kConfigureDevices, "Configure...");
  return 1;
}

void CMainFrame::BuildDevicesMenu(const std::list<ExternalDevice>* devices) {
  CMenu* external = FindPopup(GetMenu(), kExternalDeviceMenu);
  if (!external) return;
  CMenu popup;
  // The new popup is created before the old one is removed, so a failure here leaves the existing
  // menu in place.
  if (!popup.CreatePopupMenu()) return;
  int old = FindMenuItem(external, kDevicesMenu);
  // Looked up by text each time, so the first call simply finds nothing to delete. DeleteMenu also
  // destroys the old submenu.
  if (old >= 0) external->DeleteMenu(static_cast<UINT>(old), MF_BYPOSITION);
  FillDevicesMenu(devices, &popup);
  external->InsertMenu(0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), kDevicesMenu);
  DrawMenuBar();
}

// Returns 0 and adds nothing when the menu has no handle, otherwise 1.
int CMainFrame::FillSwitchersMenu(CMenu* menu) {
  if (!menu || !menu->m_hMenu) return 0;
  m_switcherNames.clear();
  std::list<SwitcherDevice>* switchers = m_pHosts ? m_pHosts->Switchers() : nullptr;
  if (switchers)
    for (const SwitcherDevice& s : *switchers) {
      // Ids follow the order of the hosts' list, and OnSwitcherCommand counts through that same
      // list to find the switcher again.
      menu->AppendMenu(MF_STRING, kFirstSwitcherCommand + m_switcherNames.size(), s.name);
      m_switcherNames.emplace_back(s.name);
    }
  if (!m_switcherNames.empty()) menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING, kConfigureSwitchers, "Configure...");
  return 1;
}

void CMainFrame::BuildSwitchersMenu() {
  CMenu* external = FindPopup(GetMenu(), kExternalDeviceMenu);
  if (!external) return;
  CMenu popup;
  if (!popup.CreatePopupMenu()) return;
  int old = FindMenuItem(external, kSwitchersMenu);
  if (old >= 0) external->DeleteMenu(static_cast<UINT>(old), MF_BYPOSITION);
  FillSwitchersMenu(&popup);
  // Appended at the end, whereas the devices popup is inserted at the top.
  external->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), kSwitchersMenu);
  DrawMenuBar();
}

void CMainFrame::BuildWizardsMenu(WizardFolder* root) {
  CMenu* help = FindPopup(GetMenu(), kHelpMenu);
  if (!help || !root) return;
  CMenu popup;
  if (!popup.CreatePopupMenu()) return;
  int old = FindMenuItem(help, kWizardsMenu);
  if (old >= 0) help->DeleteMenu(static_cast<UINT>(old), MF_BYPOSITION);
  AppendWizardFolder(root, &popup);
  // The position is counted after the old popup has been deleted, so rebuilding puts the menu back
  // in the same place.
  help->InsertMenu(kWizardsPosition, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()),
                   kWizardsMenu);
  DrawMenuBar();
}

int CMainFrame::FillPresetMenu(CMenu* menu) {
  CKaApp* app = App();
  const int base = app ? app->m_presetButtonBase : 0;
  for (int n = 1; n <= 9; ++n) {
    CString text;
    // Shows the nine presets from the current base on: with base 9, item 1 stands for preset index
    // 9. An index outside the table gets an empty label and so shows just its number.
    const int index = base + n - 1;
    const char* label = app && index >= 0 && index < kPresetCount ? app->m_presets[index].label : "";
    if (label[0])
      text.Format("%d - %s", n, label);
    else
      text.Format("%d", n);
    menu->AppendMenu(MF_STRING, kFirstPresetItem + n - 1, text);
  }
  menu->AppendMenu(MF_STRING, kAnyPreset, "Any...");
  return 1;
}

// A popup with nothing to offer (the logo button's programs when none of them is installed) is not shown:
// it would stand as an empty box that only Escape takes away.
void CMainFrame::TrackPopup(CMenu& popup, int x, int y, UINT flags) {
  // TrackPopupMenu returns once the menu has closed, so the popup can be destroyed next; this also
  // happens when it was empty. Callers must not use it afterwards.
  if (popup.GetMenuItemCount() > 0) popup.TrackPopupMenu(flags, x, y, this);
  popup.DestroyMenu();
}

void CMainFrame::TrackDevicesPopup(int x, int y, UINT flags) {
  ActivateFrame();
  CMenu popup;
  if (!popup.CreatePopupMenu()) return;
  FillDevicesMenu(m_pHosts ? m_pHosts->Devices() : nullptr, &popup);
  popup.AppendMenu(MF_STRING, kSpecial, "特殊");
  TrackPopup(popup, x, y, flags);
}

void CMainFrame::TrackPresetPopup(int x, int y, UINT flags) {
  ActivateFrame();
  CMenu popup;
  if (!popup.CreatePopupMenu()) return;
  FillPresetMenu(&popup);
  TrackPopup(popup, x, y, flags);
}

// Expects screen coordinates. Buttons hidden for lack of room cannot be hit; -1 means that the
// point lies on no visible button.
int CMainFrame::DeviceButtonAt(POINT screen) const {
  for (int i = 0; i < kDeviceButtons; ++i) {
    CBarButton* button = Control(kDeviceBar, kFirstDeviceButton + i);
    if (!button || !button->IsWindowVisible()) continue;
    RECT r;
    ::GetWindowRect(button->m_hWnd, &r);
    if (::PtInRect(&r, screen)) return i;
  }
  return -1;
}

void CMainFrame::OnContextMenu(CWnd*, CPoint point) {
  ActivateFrame();
  // Asked from the keyboard (Shift+F10): the mode's menu at the top left corner of the graphs.
  if (point.x == -1 && point.y == -1) {
    // Without an active view the rectangle stays zero and the menu opens at the top left corner of
    // the screen.
    RECT graphs{};
    if (HWND view = GetActiveView() ? GetActiveView()->GetSafeHwnd() : nullptr) ::GetWindowRect(view, &graphs);
    point = CPoint(graphs.left, graphs.top);
  }
  CKaApp* app = App();
  CTextureDialogBar& deviceBar = m_bars[kDeviceBar];
  RECT barRect{};
  if (deviceBar.m_hWnd && deviceBar.IsVisible()) ::GetWindowRect(deviceBar.m_hWnd, &barRect);
  if (deviceBar.m_hWnd && deviceBar.IsVisible() && ::PtInRect(&barRect, point)) {
    // Kept in a member because a menu command carries just its id and not the button that was
    // clicked.
    m_contextButton = DeviceButtonAt(point);
    CMenu popup;
    if (!popup.CreatePopupMenu()) return;
    bool anyConfigured = m_pHosts && (HasAny(m_pHosts->Devices()) || HasAny(m_pHosts->Switchers()));
    if (anyConfigured) {
      // anyConfigured is true only with hosts, so m_pHosts needs no further test here.
      DeviceBarButton* buttons = m_pHosts->DeviceButtons();
      const DeviceBarButton* button =
          m_contextButton >= 0 && buttons ? &buttons[m_contextButton] : nullptr;
      // An empty name marks a button without a device, which is offered the assign item instead of
      // edit, remove and configure.
      if (button && !button->name.IsEmpty()) {
        CString configure;
        configure.Format("&Configure %s...", static_cast<LPCTSTR>(button->name));
        popup.AppendMenu(MF_STRING, 33076, "&Edit Button...");
        popup.AppendMenu(MF_STRING, 33080, "&Remove Device From Button");
        popup.AppendMenu(MF_STRING, 33075, configure);
      } else {
        popup.AppendMenu(MF_STRING, 33076, "&Assign Device To Button...");
      }
      popup.AppendMenu(MF_SEPARATOR);
    }
    popup.AppendMenu(MF_STRING, 33081, "Clear &All Device Buttons");
    popup.AppendMenu(MF_STRING, kConfigureDevices, "Configure &External Devices...");
    popup.AppendMenu(MF_STRING, kConfigureSwitchers, "Configure &Switchers...");
    TrackPopup(popup, point.x, point.y, TPM_RIGHTBUTTON);
    return;
  }

  // The mode is chosen in the same order as in ShowModeBars, impulse before transfer and spectrum
  // as the default.
  UINT id = IDM_CONTEXT_SPECTRUM;
  if (app && app->m_bImpulse)
    id = IDM_CONTEXT_IMPULSE;
  else if (app && app->IsTransferMode())
    id = IDM_CONTEXT_TRANSFER;
  CMenu resource;
  if (!resource.LoadMenu(id)) return;
  CMenu* first = resource.GetSubMenu(0);
  CMenu devices;
  if (first && devices.CreatePopupMenu()) {
    FillDevicesMenu(m_pHosts ? m_pHosts->Devices() : nullptr, &devices);
    // The devices popup now belongs to the loaded menu and is destroyed with it below.
    first->InsertMenu(0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(devices.Detach()), kDevicesMenu);
    first->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
  }
  resource.DestroyMenu();
}

void CMainFrame::OnDeviceCommand(UINT id) {
  // The subtraction is unsigned, so an id below the base becomes a very large index and fails the
  // range check too.
  size_t k = id - kFirstDeviceCommand;
  if (k >= m_deviceEntries.size() || !m_pHosts) return;
  m_pHosts->SelectDevice(m_deviceEntries[k].device, m_deviceEntries[k].channel);
  CKaApp* app = App();
  // Posted and not sent, so the mode change is handled after this command has finished. It is left
  // out when external-device mode is already on.
  if (app && !app->m_bEqMode) PostMessage(WM_COMMAND, kExternalDeviceMode, 0);
}

void CMainFrame::OnUpdateDeviceCommand(CCmdUI* ui) { ui->Enable(m_pHosts && m_pHosts->HasDeviceTypes()); }

void CMainFrame::OnSwitcherCommand(UINT id) {
  if (!m_pHosts) return;
  UINT k = id - kFirstSwitcherCommand;
  std::list<SwitcherDevice>* switchers = m_pHosts->Switchers();
  // The list may have become shorter since the menu was built; without this check std::next could
  // run past its end.
  if (!switchers || k >= switchers->size()) return;
  m_pHosts->ShowSwitcherPanel(&*std::next(switchers->begin(), k), m_hWnd);
}

void CMainFrame::OnUpdateSwitcherCommand(CCmdUI* ui) { ui->Enable(m_pHosts && m_pHosts->HasSwitcherTypes()); }

// Configure Switchers is offered only with a switcher plug-in type, and not
// while the automatic delay measurement's window is open.
void CMainFrame::OnUpdateConfigureSwitchers(CCmdUI* ui) {
  CKaApp* app = App();
  ui->Enable(m_pHosts && m_pHosts->HasSwitcherTypes() && !(app && app->m_pAutoDelayDlg));
}

void CMainFrame::OnConfigureSwitchers() {
  if (m_pHosts) m_pHosts->ConfigureSwitchers(m_hWnd);
}

void CMainFrame::OnWizardCommand(UINT id) {
  if (m_pHosts) m_pHosts->RunWizard(static_cast<int>(id - kFirstWizardCommand));
}
