// One page of a wizard: a modeless dialog shown over the main window. The
// sequencer asks it through the virtuals below whether it can be shown (or
// redirects to another page first), whether the host state it waits for
// holds, and whether it is done; a page that points at a bar control of the
// main window opens beside it with an arrow at it.
#pragma once

#include <CBarBitmap.h>
#include <afx/CDialog.h>
#include <afx/CFont.h>
#include <plugins/wizard.h>
#include <plugins/wizard_app.h>

class CWizardApp;

class CWizardPage : public CDialog {
public:
  CWizardPage();

  // FALSE after writing the index of a page to show first into *redirect.
  virtual BOOL CanShow(int* redirect);
  // The host state the page waits for; when it does not hold and fix is not
  // null, the page's own index goes to *fix.
  virtual BOOL IsConditionMet(int* fix);
  // The page need not (or no longer) be shown.
  virtual BOOL IsDone() { return FALSE; }
  // The main-window control the page points at, or null.
  virtual HWND GetPointerTarget() { return nullptr; }
  // A tick of the host's timer (its period in ms).
  virtual void OnHostEvent(short value);
  // The page is activated or deactivated: the host's reduced accelerators while it is active.
  virtual void OnActivatePage(UINT state, CWnd* other, BOOL minimized);

  BOOL OnInitDialog() override;
  void OnCancel() override;
  // Enter does not end a modeless page; the default button's command comes instead.
  void OnOK() override {}
  BOOL PreTranslateMessage(MSG* msg) override;

  int m_index = -1;
  int m_anchor = 1;
  int m_side = 1;

protected:
  // A button of the page was pressed.
  virtual void OnButton(UINT id);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnActivate(UINT state, CWnd* other, BOOL minimized);

  CWizardApp& Wizard() const;
  CKaAppMembers& App() const;
  IWizardHost* Host() const;
  void GoTo(int index) const;
  // The page's message with the exclamation icon and OK.
  void ShowMessage(const char* text) const;
  // A command sent to the main window as a menu command is.
  void SendCommand(UINT id) const;
  // Settings changed directly take effect: the coherence option is toggled
  // and the main window's rebuild command toggles it back.
  void ApplySettings() const;
  // A control of the main window's bars by its id, or null.
  HWND FrameControl(UINT id) const;
  void SetItemText(UINT id, const char* text);
  CString ItemText(UINT id) const;
  // The top-left corner of the page's window becomes the saved position.
  void SavePosition();

  CBarBitmap m_pointer;
  CFont m_titleFont;
  CFont m_subtitleFont;

  DECLARE_MESSAGE_MAP()

private:
  void CreateFonts();
  void PlacePage();
  // Moves the page up or down so that its arrow points at the middle of the target.
  void PointArrowAt(HWND target);
  // The focus on the page's start control: a first field with its text selected, else the default button.
  void FocusStartControl();

  bool m_startFocusPending = false;  // until the page's first activation
};

// A page that waits for the user to press a bar control of the main window:
// it is skipped while its condition holds, the next host tick after the user
// has pressed the control moves on, and Next while it does not hold shows the
// page's message.
class CPointerPage : public CWizardPage {
public:
  CPointerPage(UINT nextButton, const char* message) : m_nextButton(nextButton), m_message(message) {}
  BOOL IsConditionMet(int* fix) override;
  BOOL IsDone() override { return IsConditionMet(nullptr); }
  HWND GetPointerTarget() override { return FrameControl(TargetControl()); }

protected:
  virtual bool Condition() const = 0;
  virtual UINT TargetControl() const = 0;
  void OnButton(UINT id) override;

private:
  UINT m_nextButton;
  const char* m_message;
};

// The analyzer in RTA mode, impulse display off; points at the RTA Mode button.
class CRtaModePage : public CPointerPage {
public:
  explicit CRtaModePage(UINT nextButton) : CPointerPage(nextButton, "You must enter RTA mode to continue.") {}
  bool Condition() const override;

protected:
  UINT TargetControl() const override { return 33017; }
};

// The analyzer running; points at the On/Off button.
class CRunningPage : public CPointerPage {
public:
  explicit CRunningPage(UINT nextButton)
      : CPointerPage(nextButton, "You must start Quentro running to continue.") {}
  bool Condition() const override;

protected:
  UINT TargetControl() const override { return 32771; }
};

// The analyzer in transfer mode, impulse display off; points at the Transfer button.
class CTransferModePage : public CPointerPage {
public:
  explicit CTransferModePage(UINT nextButton)
      : CPointerPage(nextButton, "You must enter Transfer mode to continue.") {}
  bool Condition() const override;

protected:
  UINT TargetControl() const override { return 32805; }
};
