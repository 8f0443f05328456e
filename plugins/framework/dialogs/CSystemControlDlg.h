// The System Control dialog: a modeless, resizable window with everything of
// the processor that is not a filter: the input delays and, per output,
// source, delay, crossover edges, polarity, limiter, gain and mute, and the
// stereo link. Typed values wait for Apply (or Enter); choices and boxes
// apply at once, and an apply sends only the fields the user changed. After each program the device receives, the dialog shows
// the model again unless something typed is not applied yet. The device
// names the template and its rows, its limiter and gain scales.
#pragma once

#include <afx/CString.h>

#include <map>
#include <optional>
#include <string>

#include "CScrollingDlg.h"
#include "shown_fields.h"
#include "system_control_device.h"
#include <system_control_values.h>

class CSystemControlDlg : public CScrollingDlg {
public:
  static constexpr int kOutputs = plugin::SystemControlDevice::kOutputs;
  static constexpr float kMaxDelayMs = 635.417f;
  static constexpr uint32_t kMaxDelaySamples = 30500;  // 635.417 ms at 48 kHz
  // A linked output's partner moved along with it goes no further than this.
  static constexpr float kMaxLinkedDelayMs = 635.0f;

  explicit CSystemControlDlg(plugin::SystemControlDevice& device);

  // The window, owned by the device's main window; false when it could not be made.
  bool CreateWindowFor();
  // The model again, unless typed values wait (called after each received program).
  void RefreshFromModel();
  // Apply: the fields read and every change sent.
  void Apply();
  bool Pending() const { return m_pending; }
  // IEqDevice::PreTranslateMessage for this window; 0 when taken.
  HRESULT PreTranslate(MSG* message);

  static float MsOfSamples(uint32_t samples, int rate = 48000) { return plugin::MsOfSamples(samples, rate); }
  static uint32_t SamplesOfMs(float ms, int rate = 48000) { return plugin::SamplesOfMs(ms, rate); }
  // The delay of a partner that keeps its offset to its leader while the leader goes from `was` to `now`
  // samples; none when that leaves 0 to `max` (then neither of the two moves).
  static std::optional<uint32_t> MovedAlong(uint32_t partner, uint32_t was, uint32_t now, uint32_t max);
  static float DbuOfLimiter(int limiter, float floorDbu = plugin::kLimiterFloorDbu) {
    return plugin::DbuOfLimiter(limiter, floorDbu);
  }
  static int LimiterOfDbu(float dbu, float floorDbu = plugin::kLimiterFloorDbu) {
    return plugin::LimiterOfDbu(dbu, floorDbu);
  }
  // An edge frequency as a field shows it ("Out" at the off index) and the index of a field's text
  // (nothing for a text that is no number: the edge stays where it is).
  static std::string EdgeText(const plugin::SystemControlDevice& device, int index, bool high);
  static std::optional<int> EdgeIndexOf(const plugin::SystemControlDevice& device, const char* text, bool high);
  // The first name of each id in the host's channel list (255: the device's own name).
  static std::map<int, std::string> HostNames(const plugin::SystemControlDevice& device);

  BOOL OnInitDialog() override;

  // The values as the fields show them.
  struct Values {
    float inDelay[4] = {0, 0, 0, 0};  // In A, In B, In SUM, In C (ms)
    float delay[kOutputs] = {};
    CString lowFreq[kOutputs], highFreq[kOutputs];
    int lowShape[kOutputs] = {}, highShape[kOutputs] = {};
    float limit[kOutputs] = {};
    int polarity[kOutputs] = {}, source[kOutputs] = {}, mute[kOutputs] = {};
    float gain[kOutputs] = {};
    int limiterMode[kOutputs] = {}, phase[kOutputs] = {};  // phase in whole degrees
    CString label[kOutputs];
    CString caption, configText, pairText;
    int link = 0;
    bool operator==(const Values& other) const;
  };
  Values m_values;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void PlaceFirstTime() override { CenterWindow(); }
  IEqHost2* PopupHost() const override { return m_device.ScHost2(); }
  void OnOK() override { Apply(); }
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override;

private:
  Values FromModel() const;
  // "CONFIGURATION = ..." and the pairs of the framework's three configurations.
  static void StandardTexts(int configuration, Values* v);
  bool SafeUpdateData(BOOL save);
  void WriteFields();
  void UpdateControlStates();
  bool Follower(int output) const;
  void SendChanges();

  void OnEditChange(UINT id);
  void OnChoice(UINT id);
  void OnStereoLink();
  void OnApply() { Apply(); }
  void OnConfig();
  void OnEdgeSpin(UINT id, NMHDR* header, LRESULT* result);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);

  plugin::SystemControlDevice& m_device;
  const plugin::SystemControlForm m_form;
  const int m_rows;  // the outputs the template has rows for
  const int m_inputs;  // In A, In B, In SUM and, where the form has it, In C
  const uint32_t m_maxDelay;  // samples of the longest delay
  const uint32_t m_maxLinkedDelay;  // samples of the longest delay a partner is moved to
  bool m_pending = false;
  bool m_writing = false;  // the fields are being written: their change notices are not the user's
  plugin::ShownFields m_shown;  // the fields as last written from the model

  DECLARE_MESSAGE_MAP()
};
