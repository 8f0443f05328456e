// The running program's frame and view with the application's own wizard
// host, reading the program folder's "Wizards" as start-up does; a test
// starts a wizard from Help > Wizards or by name, presses the buttons of its
// pages through the dialog driver and lets the frame's timer tick on the
// manual clock.
#pragma once

#include "frame_fixture.h"

#include <CWizards.h>
#include <afx/CMenu.h>
#include <katesting/dialog_driver.h>

#include <string>
#include <vector>

class WizardFixture : public FrameFixture {
protected:
  void SetUp() override;
  void TearDown() override;

  // The frame with the application's hosts, then the wizard host's start-up.
  void StartProgram();
  // Chooses the wizard's item of Help > Wizards; false when the menu has none.
  bool StartFromMenu(const char* name);
  // The page shown now (a window the frame owns), or null.
  HWND Page() const;
  std::string Caption() const;
  std::string Text(UINT id) const { return katesting::ItemText(Page(), static_cast<int>(id)); }
  bool HasItem(UINT id) const { return Page() && ::GetDlgItem(Page(), static_cast<int>(id)); }
  // True when a static text of the page reads exactly text.
  bool ShowsText(const std::string& text) const;
  void Press(UINT id);
  // One tick of the frame's timer.
  void Tick();
  // Next pressed while the page's condition does not hold: its message, and the page stays.
  void ExpectRefused(UINT next, const std::string& message);
  // No page is shown and the host knows no running wizard.
  void ExpectEnded() const;
  // Commands the frame got since the last call, only those of the given ids.
  std::vector<UINT> TakeCommands(std::initializer_list<UINT> ids);
  // The view messages that set the locked cursors (wParam) since the last call.
  std::vector<WPARAM> TakeCursorMessages();
  // The screen rectangle of the frame's visible bar control with that id (empty when there is none).
  RECT ControlRect(UINT id) const;
  RECT PageRect() const;
  // The pointer page sits left of the bar control, its arrow (the middle of its 24-pixel bitmap) at the
  // control's middle.
  void ExpectBesideControl(UINT id) const;
  // A key pressed where the keyboard is, as the program's message loop takes it; a character typed.
  void PressKey(WPARAM key);
  void TypeChar(char c);
  // The page's control that has the focus (its id), or -1.
  int FocusId() const;
  bool Running() const { return app.wizardHost->m_pRunning != nullptr; }

private:
  static LRESULT CALLBACK ViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  WNDPROC m_viewProc = nullptr;
};
