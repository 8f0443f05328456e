// What every device's EQ panel handlers share: the one window that holds the
// controls (the host's device bar or the plug-in's EQ window), the edit in
// progress with the host's accelerator table that goes with it, and the
// maker's logo button. A plug-in's panel derives from it, states in its
// constructor what each of its buttons, lists and fields does (a table of
// control ids and actions, below), adds a message map for the rest (its
// spin buttons) and keeps no value of its own.
#pragma once

#include <afx/CBitmapButton.h>
#include <afx/CCmdTarget.h>
#include <afx/SettledChoices.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace plugin {

class DeviceObject;

class PanelCommands : public CCmdTarget {
public:
  // logoId: the logo button's control; logoName: its caption, which names its bitmaps.
  PanelCommands(DeviceObject& device, bool bar, int logoId, const char* logoName);

  void SetPanelWindow(HWND window) { m_window = window; }
  HWND PanelWindow() const { return m_window; }
  // A field being typed in or a list held dropped: a refresh leaves the panel as the user holds it.
  bool EditInProgress() const { return m_editing || m_choices.Dropped(); }
  // The command offered to this panel's table of controls, then to its message map.
  BOOL RouteCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
  // The logo button takes its name and bitmap, once per window.
  void LoadLogo();
  // The window's controls enabled as the table's enable tests say: the EQ window has no idle
  // update of its commands, which the host gives its dialog bar.
  void ShowEnabled();

protected:
  // The table of controls, filled by the plug-in's constructor.
  // A button (or the accelerator's command of the same id).
  void OnClick(int id, std::function<void()> action);
  // count buttons from first; the action takes the clicked one's index.
  void OnClickRange(int first, int count, std::function<void(int)> action);
  // The command's menu item or button is enabled while enabled() holds.
  void EnableWhen(int id, std::function<bool()> enabled);
  // A drop list: the action takes the chosen position (nothing chosen: not called).
  void OnChoice(int id, std::function<void(int)> action);
  // The panel's device list: the chosen name becomes the host's current device.
  void OnDeviceList(int id);
  // An edit field: while it has the focus the host uses the accelerator table
  // (0 or 1); when it loses the focus apply() takes its text, unless the host
  // refused to give the normal table back.
  void OnField(int id, DWORD table, std::function<void()> apply);
  // A field that takes a number, or one of words (its text begins with it, letter case aside): any
  // other text (a slip) applies nothing, and the panel shows the value again.
  void OnNumberField(int id, DWORD table, std::function<void()> apply, std::vector<std::string> words = {});
  // Up-down buttons: action(id, up) when one of ids is clicked (up: towards the higher
  // value, the notification's negative delta); the notification's result is 0.
  void OnSpin(std::initializer_list<int> ids, std::function<void(int id, bool up)> action);
  // A drop list that holds the edit state (the host's accelerator table 0) from
  // its notification from to its notification to: CBN_SETFOCUS to
  // CBN_KILLFOCUS, or CBN_DROPDOWN to CBN_CLOSEUP.
  void HoldsEditBetween(int id, UINT from, UINT to);

  // A control's text; "0" when there is no window or no such control.
  std::string Text(int id) const;
  // An edit took the focus: the host's reduced accelerator table (0 or 1).
  void BeginEdit(DWORD table);
  // The edit left: the normal table again; false when the host refused it,
  // and then the typed value is not applied.
  bool EndEdit();
  // Runs a modal action (a program file dialog) with the host's busy flag set, then restores the flag.
  void WhileBusy(const std::function<void()>& action);
  // The name chosen in the panel's device list (listId) becomes the host's current device.
  void SelectChosenDevice(int listId);
  // The bar (through the device's SetDialogBar) or the EQ window (UpdatePanel) shows the model again.
  void RefillPanel();
  // What the usual buttons do. "All Flat": every filter of the device flat and none selected,
  // in the device and the host; then, with notify, the host hears of it (while the device lets it).
  void FlattenAllFilters(bool notify = true);
  // "Show Inverted": the host's EQ curve switches between normal and inverted.
  void ToggleCurveMode();
  // "System Control": the device's window opened with the host's busy flag set meanwhile.
  void OpenSystemControlWindow();
  // Runs refresh as if no edit were in progress: a stepped value shows even
  // in the field being typed.
  template <class Refresh>
  void RefreshOverEdit(Refresh refresh) {
    const bool editing = m_editing;
    m_editing = false;
    refresh();
    m_editing = editing;
  }

  const bool m_bar;
  HWND m_window = nullptr;

private:
  struct Action {
    UINT first, last;  // control ids
    UINT code;         // the notification (CN_UPDATE_COMMAND_UI: the enable test)
    std::function<void(int)> run;  // takes the index from first
    std::function<bool()> enabled;
    std::function<void(const NMHDR*)> notified;  // a common control's notification
  };
  void Add(UINT first, UINT last, UINT code, std::function<void(int)> run);
  const Action* Find(UINT id, UINT code) const;

  DeviceObject& m_deviceObject;
  std::vector<Action> m_actions;
  SettledChoices m_choices;  // a choice reaches the device once, the one its list settled on
  const int m_logoId;
  const char* const m_logoName;
  bool m_editing = false;
  CBitmapButton m_logo;
};

}  // namespace plugin
