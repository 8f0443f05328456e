// The DP2xx System Control window: every input and output channel of the
// unit in one table (mute, gain, delay, crossover edges with their slopes,
// polarity), in one of three layouts by unit type (template 357: four
// outputs and two inputs; 356: two outputs; 129: six outputs and two
// inputs). Typed values wait for Apply; a check box, a slope or a spin
// applies them at once; an apply sends only the fields the user changed. Modeless; it deletes itself when its window is gone.
#pragma once

#include <CScrollingDlg.h>
#include <channel_model.h>
#include <shown_fields.h>

#include <cstdint>
#include <string>

class CMyeq;

namespace dp2xx {

class SystemControl : public CScrollingDlg {
public:
  // The layout of unitType: 72 four outputs, 74 two, 98 six.
  SystemControl(CMyeq& device, int pageType);
  static UINT TemplateOf(int pageType);
  BOOL OnInitDialog() override;
  // The rows again from the model, unless typed values wait.
  void Refresh();
  // The typed values into the model and to the unit; nothing when a delay is no number.
  void Apply();
  bool Modified() const { return m_modified; }
  int PageType() const { return m_pageType; }

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override { Apply(); }
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override;
  void PlaceFirstTime() override { CenterWindow(); }

private:
  int PageOutputs() const;
  int Rows(bool inputs) const;
  void LoadRows();
  void UpdateControlStates();
  void SetText(int id, const std::string& text);
  std::string Text(int id) const;
  void OnSpin(int id, bool up);
  // The device bar and the EQ window from the model.
  void ShowInPanels();
  void ApplyDelay(float typed);
  void ApplyCheck(int id, int32_t* field, int (CMyeq::*send)());
  void EnableApply(bool enable);

  CMyeq& m_device;
  const int m_pageType;
  bool m_modified = false;
  bool m_loading = false;
  plugin::ShownFields m_shown;  // the fields as last written from the model
  // The delay fields as the last exchange took them.
  float m_outDelay[kMaxOutputs] = {};
  float m_inDelay[kMaxInputs] = {};
};

}  // namespace dp2xx
