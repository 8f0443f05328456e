// The system preset editor (475): shows one preset at a time, per group
// whether a load changes it ("No Change"), and the values a load applies.
// Every control event first reads all controls into the shown preset of the
// application's table, so an edit is stored at the next event; OK reads them
// once more, Cancel closes without undoing what was stored.
#pragma once

#include <Presets.h>
#include <afx/CDialog.h>
#include <afx/SettledChoices.h>
#include <afx/CString.h>

#include <functional>
#include <vector>

class KaAppServices;
class SwitcherDevice;

class CSystemPresetsDlg : public WithSettledChoices<CDialog> {
public:
  enum { IDD = 475 };
  CSystemPresetsDlg(KaAppServices& app, CWnd* parent = nullptr);

  // What the buttons ask of the view: store the current set-up into preset
  // n, load preset n, and retitle when the editor closes.
  std::function<void(int)> m_onSave;
  std::function<void(int)> m_onLoad;
  std::function<void()> m_onClose;

  int ShownIndex() const { return m_index; }
  const SystemPreset& WorkingCopy() const { return m_preset; }
  // Reads every control into the shown preset and stores it in the table.
  void ReadControls();
  // Makes the working copy consistent and writes it into every control.
  void UpdateControls();

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControl(UINT id);
  void OnNumberChange();
  void OnSpin(UINT id, NMHDR* header, LRESULT* result);
  void OnCopyCurrent();
  void OnLoadThis();
  void OnClear();
  void OnGang();
  void OnSwitcherConfig();
  DECLARE_MESSAGE_MAP()

private:
  void ShowControls();
  void LoadShown(int index);
  void FillFftCombo();
  void FillSrCombo();
  void FillDeviceCombos();
  void FillSwitcherCombo();
  void ShowOutputRows();
  void StepSpin(UINT id, bool up);
  void StepOutputInput(int out, bool up);
  // The inputs of the main switcher (0) or second switcher 1 or 2.
  int InputCount(int carrier) const;
  // Not valid: an output through a second switcher that has no name, an
  // output straight from the main switcher on the input a named second
  // switcher feeds, or both outputs through one second switcher on different inputs.
  bool RoutingValid() const;
  SwitcherDevice* CarrierOf(int out);
  int& Fft();
  LONG& Sr();
  int FftKeep() const;
  int SrKeep() const;

  CString Text(int id) const;
  void SetText(int id, const char* text);
  void SetCheck(int id, BOOL on);
  BOOL Checked(int id) const;
  void Show(int id, bool show);
  void Enable(int id, bool enable);

  KaAppServices& m_app;
  int m_index = 0;
  SystemPreset m_preset{};
  int m_channel = 0;  // the spectrum channel shown (0 or 1)
  int m_updating = 0;
  // Texts last written into the number fields: an unchanged text keeps the
  // stored value exactly (a shown "+0.3" must not turn 0.25 into 0.3).
  CString m_shownShift, m_shownShiftT, m_shownCoh, m_shownOvr, m_shownDelay, m_shownMagTh, m_shownMagThT;
  CString m_mainSwitcher;  // the main switcher's name when last shown
};

// The re-entrancy guard of UpdateControls.
extern int g_presetControlsUpdating;
