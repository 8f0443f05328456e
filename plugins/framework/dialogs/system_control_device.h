// What the System Control dialog asks of its device object: the
// configuration and stereo link, the three input delays and, per output,
// source, delay, crossover edges, polarity, limiter, gain and mute, with
// their locks; every setter stores the value in the model and sends it.
#pragma once

#include <plugins/eq_host.h>

#include <cstdint>
#include <string>
#include <vector>

#include "window_place.h"
#include <system_control_values.h>

namespace plugin {

struct SystemOutput {
  uint32_t delay = 0;  // samples at the form's rate
  int source = 0;      // 0 In A, 1 In B, 2 In A+B (3 In C)
  int limiter = 0;     // 0 to 150: index x 0.2 - 20 dBu
  int polarity = 0;    // 0 normal, 1 inverted
  bool mute = false;
  int lowFreq = 0, highFreq = 0;    // frequency indexes: low 0 off, high past the table off
  int lowShape = 0, highShape = 0;  // edge shape indexes
  int gain = 0;                     // output gain index
  int limiterMode = 0;              // 0 off, 1 normal, 2 fast (where the form has the column)
  int phase = 0;                    // phase index, degrees / 5 (where the form has the column)
};

struct SystemOutputLocks {
  bool delay = false, source = false, limiter = false, polarity = false, gain = false;
  bool lowFreq = false, highFreq = false, lowShape = false, highShape = false;
  bool limiterMode = false, phase = false;
};

// The window's template, its rows (outputs 1 to rows, minor devices from
// firstMinor), the limiter's dBu at index 0 (index steps are 0.2 dB) and the
// highest index a linked partner may be moved to, the range of the gain
// field, the sources, the delays' sample rate, and the columns and input
// some processors have: limiter mode, phase, Input C.
struct SystemControlForm {
  UINT templateId = 357;
  int rows = 6;
  int firstMinor = 0;
  float limiterFloorDbu = kLimiterFloorDbu;
  int linkedLimiterMax = 150;
  float gainLo = -25.0f, gainHi = 4.0f;
  std::vector<const char*> sources = {kOutputSources[0], kOutputSources[1], kOutputSources[2]};
  int sampleRate = 48000;
  bool limiterMode = false, phase = false, inputC = false;
};

class SystemControlDevice {
public:
  static constexpr int kOutputs = 6;
  enum Input { kInA = 0, kInB = 1, kInSum = 2, kInC = 3 };

  virtual const char* ScShortName() const = 0;
  virtual IEqHost* ScHost() const = 0;
  virtual IEqHost2* ScHost2() const = 0;
  virtual EqHostCookie ScCookie() const = 0;
  virtual HWND ScMainWindow() const = 0;
  virtual WindowPlace& ScPlace() = 0;
  // The dialog is gone (the device forgets it).
  virtual void ScClosed() = 0;

  virtual SystemControlForm ScForm() const { return {}; }
  virtual int ScConfiguration() const = 0;  // 0 Mono, 1 3way, 2 2way
  // The configuration and pairs texts of a configuration; false: the framework's.
  virtual bool ScConfigurationTexts(int, std::string*, std::string*) const { return false; }
  virtual bool ScLinked() const = 0;
  // Link on or off: stored, the current channel derived again, sent.
  virtual void ScSetLinked(bool on) = 0;

  virtual uint32_t ScInputDelay(int input) const = 0;
  virtual bool ScInputDelayLocked(int input) const = 0;
  virtual void ScSetInputDelay(int input, uint32_t samples) = 0;

  virtual SystemOutput ScOutput(int output) const = 0;
  virtual SystemOutputLocks ScOutputLocks(int output) const = 0;
  // The output that moves with this one while the link is on (-1 none).
  virtual int ScPartner(int output) const = 0;
  virtual void ScSetSource(int output, int source) = 0;
  virtual void ScSetMute(int output, bool mute) = 0;
  virtual void ScSetDelay(int output, uint32_t samples) = 0;
  virtual void ScSetLimiter(int output, int limiter) = 0;
  virtual void ScSetPolarity(int output, int polarity) = 0;
  // An edge frequency index (off positions allowed); the linked partner moves by the same steps.
  virtual void ScSetEdgeFreq(int output, bool high, int index) = 0;
  // One step up or down from the current index, off positions allowed.
  virtual void ScStepEdgeFreq(int output, bool high, bool up) = 0;
  // A shape for the output and its partner, the edge sent.
  virtual void ScSetEdgeShape(int output, bool high, int shape) = 0;
  // Output gain in dB through the device's setter (a partner moves by the same steps).
  virtual void ScSetGain(int output, float db) = 0;
  // The columns of the forms that have them.
  virtual void ScSetLimiterMode(int, int) {}
  virtual void ScSetPhase(int, int) {}

  // Tables: edge frequency of an index, nearest index of a frequency, output gain of an index and back.
  virtual float ScFreqOfIndex(int index) const = 0;
  virtual int ScIndexOfFreq(float hz) const = 0;
  virtual int ScEdgeOffLow() const = 0;
  virtual int ScEdgeOffHigh() const = 0;
  virtual float ScGainOfIndex(int index) const = 0;
  virtual int ScIndexOfGain(float db) const = 0;
  virtual const std::vector<const char*>& ScShapeNames() const = 0;

  // Host notices held back during a batch, then one notice.
  virtual void ScHoldNotices(bool hold) = 0;
  virtual void ScNotifyHost() = 0;
  // "Config...": the configuration dialog, as from the panel.
  virtual void ScConfigure() = 0;

protected:
  ~SystemControlDevice() = default;
};

}  // namespace plugin
