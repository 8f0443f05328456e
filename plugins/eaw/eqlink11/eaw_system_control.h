// The EAW plug-in's System Control window: what the EQ panel does not show,
// on three pages. General: per input and output the delay, gain, EQ bypass,
// and per output mute, polarity and input sources. Crossover: the outputs'
// high-pass and low-pass filters. Limiter: the outputs' limiters and the
// limiter link. Check boxes and lists take effect at once, typed values on
// Apply; an apply writes every page and reads the program back soon after.
#pragma once

#include <CTabbedControlDlg.h>
#include <paged_control_dlg.h>
#include <afx/CString.h>

#include "eaw_model.h"

class CMyeq;

namespace eaw {

class CEawPage : public CControlPage {
public:
  CEawPage(UINT templateId, CMyeq& device) : CControlPage(templateId), m_device(device) {}
  void RefreshFromModel() override;

protected:
  // Whether the members differ from what the model shows now.
  virtual bool DiffersFromModel() = 0;
  CMyeq& m_device;
};

class CEawGeneralPage : public CEawPage {
public:
  explicit CEawGeneralPage(CMyeq& device) : CEawPage(366, device) {}
  void LoadFromModel() override;
  void ApplyToModel() override;
  bool Step(int spinId, bool up) override;

  int m_mute[kOutputs] = {};
  int m_bypass[kChannels] = {};
  int m_polarity[kOutputs] = {};
  float m_delay[kChannels] = {};
  float m_gain[kChannels] = {};
  int m_sourceA[kOutputs] = {};
  int m_sourceB[kOutputs] = {};

protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool DiffersFromModel() override;
};

class CEawCrossoverPage : public CEawPage {
public:
  explicit CEawCrossoverPage(CMyeq& device) : CEawPage(369, device) {}
  BOOL OnInitDialog() override;
  void LoadFromModel() override;
  void ApplyToModel() override;
  bool Step(int spinId, bool up) override;

  float m_highFreq[kOutputs] = {};
  int m_highShape[kOutputs] = {};
  float m_lowFreq[kOutputs] = {};
  int m_lowShape[kOutputs] = {};

protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool DiffersFromModel() override;
};

class CEawLimiterPage : public CEawPage {
public:
  explicit CEawLimiterPage(CMyeq& device) : CEawPage(368, device) {}
  void LoadFromModel() override;
  void ApplyToModel() override;
  bool Step(int spinId, bool up) override;

  int m_link = 0;
  int m_bypass[kOutputs] = {};
  float m_threshold[kOutputs] = {};
  CString m_ratio[kOutputs];
  CString m_attack[kOutputs];
  CString m_release[kOutputs];

protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool DiffersFromModel() override;
};

class CSystemControlDlg : public plugin::CPagedControlDlg<CMyeq, CEawGeneralPage, CEawCrossoverPage, CEawLimiterPage> {
public:
  static constexpr UINT kTemplate = 129;
  static constexpr int kTabs = 1017, kConfig = 1051;

  explicit CSystemControlDlg(CMyeq& device);

protected:
  // An apply writes what changed on every page.
  void ApplyPages() override;
};

}  // namespace eaw
