// The four pages of the FDS-366 System Control window: Inputs, Outputs,
// Limiter and XOver. Each shows its part of the program image and writes
// what the user changed as the parameters that carry it. A page keeps an
// editing flag while typed values wait: until they are sent, a refresh from
// the model leaves its fields alone. On the pages of the outputs, the second
// output of a linked pair follows the first: only source and mute are its own.
#pragma once

#include <CTabbedControlDlg.h>
#include <afx/CString.h>

#include "../fds_dialog_ids.h"

class CMyeq;

namespace dms {
struct Program;
}

namespace fds366 {

constexpr int kOutputs = 6;

// Whether the setting a parameter number carries is locked in an input or output record.
bool ParamLocked(const dms::Program& program, const uint8_t* record, bool output, int number);

class CFdsPage : public CControlPage {
public:
  CFdsPage(UINT templateId, CMyeq& device) : CControlPage(templateId), m_device(device) {}

  bool Editing() const { return m_editing; }
  void LoadFromModel() override;
  void RefreshFromModel() override;
  void ApplyToModel() override;
  bool Step(int, bool) override { return false; }

protected:
  // The shown values from the model; whether they differ from the ones shown.
  virtual void ReadModel() = 0;
  virtual bool Differs() const = 0;
  virtual void TakeShown() = 0;
  // The shown values that differ from the model, written and sent.
  virtual void SendChanges() = 0;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Output k edits its own settings (not the follower of a linked pair).
  bool Editable(int output) const;
  // Output k's partner while linked, -1 without one.
  int Partner(int output) const;
  void Enable(int id, bool on) const;
  // "(k) " and the host's name of output k's channel.
  CString OutputLabel(int output) const;

  CMyeq& m_device;
  bool m_editing = false;
};

// The values a page shows, kept to see whether a refresh changes any.
template <class Values>
class CFdsPageOf : public CFdsPage {
public:
  using CFdsPage::CFdsPage;
  const Values& Shown() const { return m_values; }

protected:
  virtual Values FromModel() const = 0;
  void ReadModel() override { m_model = FromModel(); }
  bool Differs() const override { return !(m_model == m_values); }
  void TakeShown() override { m_values = m_model; }

  Values m_values;  // what the fields show (the data exchange's members)
  Values m_model;   // the model's values, read for a refresh
};

struct InputValues {
  float delay[4] = {};  // ms, by input record: A, B, SUM, C
  float gain[4] = {};   // dB (none for SUM)
  bool operator==(const InputValues&) const = default;
};

class CFdsInputsPage : public CFdsPageOf<InputValues> {
public:
  static constexpr UINT kTemplate = IDD_FDS366_INPUTS;
  explicit CFdsInputsPage(CMyeq& device) : CFdsPageOf(kTemplate, device) {}
  void UpdateEnables() override;

protected:
  InputValues FromModel() const override;
  void SendChanges() override;
  void DoDataExchange(CDataExchange* dx) override;
};

struct OutputValues {
  int mute[kOutputs] = {}, source[kOutputs] = {}, polarity[kOutputs] = {}, phase[kOutputs] = {};
  float gain[kOutputs] = {}, delay[kOutputs] = {};
  CString label[kOutputs];
  bool operator==(const OutputValues&) const = default;
};

class CFdsOutputsPage : public CFdsPageOf<OutputValues> {
public:
  static constexpr UINT kTemplate = IDD_FDS366_OUTPUTS;
  explicit CFdsOutputsPage(CMyeq& device) : CFdsPageOf(kTemplate, device) {}
  BOOL OnInitDialog() override;
  void UpdateEnables() override;

protected:
  OutputValues FromModel() const override;
  void SendChanges() override;
  void DoDataExchange(CDataExchange* dx) override;
};

struct LimiterValues {
  int on[kOutputs] = {}, attack[kOutputs] = {}, release[kOutputs] = {}, overshoot[kOutputs] = {};
  float threshold[kOutputs] = {};  // dB
  CString label[kOutputs];
  bool operator==(const LimiterValues&) const = default;
};

class CFdsLimiterPage : public CFdsPageOf<LimiterValues> {
public:
  static constexpr UINT kTemplate = IDD_FDS366_LIMITER;
  explicit CFdsLimiterPage(CMyeq& device) : CFdsPageOf(kTemplate, device) {}
  BOOL OnInitDialog() override;
  void UpdateEnables() override;
  // The threshold index of a typed value in dB.
  static int ThresholdIndex(float db);

protected:
  LimiterValues FromModel() const override;
  void SendChanges() override;
  void DoDataExchange(CDataExchange* dx) override;
};

struct XoverValues {
  CString low[kOutputs], high[kOutputs];
  int lowShape[kOutputs] = {}, highShape[kOutputs] = {};
  CString label[kOutputs];
  bool operator==(const XoverValues&) const = default;
};

class CFdsXoverPage : public CFdsPageOf<XoverValues> {
public:
  static constexpr UINT kTemplate = IDD_FDS366_XOVER;
  static constexpr int kLowSpin = 1380, kHighSpin = 1386;
  explicit CFdsXoverPage(CMyeq& device) : CFdsPageOf(kTemplate, device) {}
  BOOL OnInitDialog() override;
  void UpdateEnables() override;
  bool Step(int spinId, bool up) override;

protected:
  XoverValues FromModel() const override;
  void SendChanges() override;
  void DoDataExchange(CDataExchange* dx) override;
};

}  // namespace fds366
