/*
 * Routes a panel's commands, notifications and enable queries to callbacks kept in one list,
 * m_actions. The registering methods fill the list, and RouteCommand looks up each id and code in
 * it before falling back to CCmdTarget. Edit fields pass through BeginEdit and EndEdit, which set
 * m_editing and switch the host's accelerator table, and a field's change is applied only when the
 * table was restored.
 */
#include "panel_commands.h"

#include <device_object.h>
#include <typed_number.h>

#include "control_state.h"
#include "panel_slot.h"

#include <afx/CCmdUI.h>
#include <afx/MessageMap.h>
#include <win32/controls.h>

#include <algorithm>
#include <strings.h>

namespace plugin {

PanelCommands::PanelCommands(DeviceObject& device, bool bar, int logoId, const char* logoName)
    : m_bar(bar), m_deviceObject(device), m_logoId(logoId), m_logoName(logoName) {}

BOOL PanelCommands::RouteCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // With handlerInfo set, the framework only asks whether a handler exists, so nothing may be held
  // back or run on that path.
  if (!handlerInfo && m_choices.Hold(m_window, id, code)) return TRUE;
  const UINT lookup = static_cast<UINT>(code);
  // Control notifications come with the message in the high word: WM_COMMAND's are 0.
  if (lookup == static_cast<UINT>(CN_UPDATE_COMMAND_UI) || HIWORD(lookup) == 0 || HIWORD(lookup) == WM_NOTIFY) {
    if (const Action* action = Find(id, lookup)) {
      if (handlerInfo) {
        handlerInfo->pTarget = this;
        handlerInfo->pmf = nullptr;
        return TRUE;
      }
      if (action->notified) {
        const auto* notice = static_cast<const AFX_NOTIFY*>(extra);
        // Zero lets an up-down control go ahead with its own position change. It is set before the
        // callback, which sees only the header and cannot veto.
        if (notice && notice->pResult) *notice->pResult = 0;
        if (notice && notice->pNMHDR) action->notified(notice->pNMHDR);
      } else if (action->enabled) {
        if (extra) static_cast<CCmdUI*>(extra)->Enable(action->enabled());
      } else {
        // The callback gets the offset in its range: for a range starting at 100, a click on 102
        // passes 2.
        action->run(static_cast<int>(id - action->first));
      }
      return TRUE;
    }
  }
  return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}

void PanelCommands::Add(UINT first, UINT last, UINT code, std::function<void(int)> run) {
  m_actions.push_back({first, last, code, std::move(run), {}, {}});
}

const PanelCommands::Action* PanelCommands::Find(UINT id, UINT code) const {
  // The first match wins, so a second registration of the same id and code never runs.
  for (const Action& action : m_actions)
    if (id >= action.first && id <= action.last && code == action.code) return &action;
  return nullptr;
}

void PanelCommands::OnClick(int id, std::function<void()> action) {
  Add(id, id, BN_CLICKED, [action = std::move(action)](int) { action(); });
}

void PanelCommands::OnClickRange(int first, int count, std::function<void(int)> action) {
  // The last id is inclusive: first 200 with count 4 covers 200 to 203.
  Add(first, first + count - 1, BN_CLICKED, std::move(action));
}

void PanelCommands::EnableWhen(int id, std::function<bool()> enabled) {
  m_actions.push_back({static_cast<UINT>(id), static_cast<UINT>(id), static_cast<UINT>(CN_UPDATE_COMMAND_UI), {},
                       std::move(enabled), {}});
}

void PanelCommands::OnChoice(int id, std::function<void(int)> action) {
  Add(id, id, CBN_SELCHANGE, [this, id, action = std::move(action)](int) {
    const LRESULT position = m_window ? ::SendDlgItemMessageA(m_window, id, CB_GETCURSEL, 0, 0) : CB_ERR;
    // CB_ERR is negative, so a missing window or an empty selection runs nothing.
    if (position >= 0) action(static_cast<int>(position));
  });
}

void PanelCommands::OnDeviceList(int id) {
  Add(id, id, CBN_SELCHANGE, [this, id](int) { SelectChosenDevice(id); });
}

void PanelCommands::OnField(int id, DWORD table, std::function<void()> apply) {
  Add(id, id, EN_SETFOCUS, [this, table](int) { BeginEdit(table); });
  // EndEdit comes first, so the accelerator table is back before apply runs. Without a host, or
  // when the restore fails, the typed text is not applied.
  Add(id, id, EN_KILLFOCUS, [this, apply = std::move(apply)](int) {
    if (EndEdit()) apply();
  });
}

void PanelCommands::OnNumberField(int id, DWORD table, std::function<void()> apply, std::vector<std::string> words) {
  OnField(id, table, [this, id, apply = std::move(apply), words = std::move(words)] {
    const std::string text = Text(id);
    // Blank text gives npos, which the minimum turns into the text's length, so the comparison
    // below starts at the terminator instead of far outside the string.
    const size_t start = std::min(text.find_first_not_of(" \t"), text.size());
    const bool word = std::any_of(words.begin(), words.end(), [&](const std::string& w) {
      // Only the word's own length is compared, ignoring case: for the word "off", both " OFF" and
      // "offset" match.
      return strncasecmp(text.c_str() + start, w.c_str(), w.size()) == 0;
    });
    if (word || ReadTypedNumber(text)) apply();
    else RefillPanel();
  });
}

void PanelCommands::OnSpin(std::initializer_list<int> ids, std::function<void(int id, bool up)> action) {
  // The notification sits in the low word and WM_NOTIFY in the high word, the form RouteCommand
  // tests for and Find compares whole.
  const UINT code = MAKELONG(static_cast<WORD>(UDN_DELTAPOS), WM_NOTIFY);
  for (int id : ids) {
    m_actions.push_back({static_cast<UINT>(id), static_cast<UINT>(id), code, {}, {},
                         [id, action](const NMHDR* header) {
                           // A negative delta counts as up: -1 passes true, 1 passes false.
                           action(id, reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0);
                         }});
  }
}

// EndEdit's result is ignored because there is no typed text to apply here.
void PanelCommands::HoldsEditBetween(int id, UINT from, UINT to) {
  Add(id, id, from, [this](int) { BeginEdit(0); });
  Add(id, id, to, [this](int) { EndEdit(); });
}

void PanelCommands::LoadLogo() {
  if (!m_window || m_logo.m_hWnd) return;
  ::SetDlgItemTextA(m_window, m_logoId, m_logoName);
  // AutoLoad builds the bitmap resource names from the button's caption, so the logo's name has to
  // be set as its text first.
  m_logo.AutoLoad(m_logoId, CWnd::FromHandle(m_window));
}

void PanelCommands::ShowEnabled() {
  if (!m_window) return;
  // Updating the first id is enough, since EnableWhen registers a single id for each condition.
  for (const Action& action : m_actions)
    if (action.enabled) EnableIfChanged(::GetDlgItem(m_window, static_cast<int>(action.first)), action.enabled());
}

std::string PanelCommands::Text(int id) const {
  HWND control = m_window && ::IsWindow(m_window) ? ::GetDlgItem(m_window, id) : nullptr;
  // A missing window or control reads as "0", not as empty text.
  return control ? ControlText(control) : "0";
}

void PanelCommands::BeginEdit(DWORD table) {
  m_editing = true;
  if (IEqHost* host = m_deviceObject.EqHost()) host->UseAccelTable(table);
}

// Puts back the state it found instead of clearing it, so calls can nest: an inner call that finds
// 1 restores 1, and the outer one then restores 0.
void PanelCommands::WhileBusy(const std::function<void()>& action) {
  IEqHost* host = m_deviceObject.EqHost();
  short previous = 0;
  if (host) host->SetBusy(1, &previous);
  action();
  if (host) host->SetBusy(previous, &previous);
}

void PanelCommands::RefillPanel() {
  if (m_bar) m_deviceObject.SetDialogBar(m_window);
  else m_deviceObject.UpdatePanel();
}

// The selection is cleared to -1 in both the device and the host, so the two agree before any
// notification goes out.
void PanelCommands::FlattenAllFilters(bool notify) {
  m_deviceObject.FlattenAll();
  m_deviceObject.SelectFilter(-1);
  if (IEqHost* host = m_deviceObject.EqHost()) host->SetSelectedFilter(static_cast<DWORD>(-1));
  if (notify) m_deviceObject.NotifyHostIfEnabled(0);
}

void PanelCommands::ToggleCurveMode() { ToggleHostCurveMode(m_deviceObject.EqHost()); }

void PanelCommands::OpenSystemControlWindow() {
  WhileBusy([this] { m_deviceObject.OpenSystemControl(); });
}

bool PanelCommands::EndEdit() {
  // Cleared before the host is asked, so editing ends even when there is no host or the restore
  // fails.
  m_editing = false;
  IEqHost* host = m_deviceObject.EqHost();
  return host && host->RestoreAccelTable() >= 0;
}

void PanelCommands::SelectChosenDevice(int listId) {
  HWND list = m_window ? ::GetDlgItem(m_window, listId) : nullptr;
  const LRESULT index = list ? ::SendMessageA(list, CB_GETCURSEL, 0, 0) : CB_ERR;
  if (index < 0) return;
  const std::string name = ComboItem(list, static_cast<int>(index));
  if (IEqHost* host = m_deviceObject.EqHost()) host->SelectDevice(name.c_str());
}

}  // namespace plugin
