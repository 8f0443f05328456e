// What the EQ panel (the dialog bar's form and the EQ window) asks of its
// device object beyond the IEqDevice slots: the selection, locks, types,
// the current channel, output gain, mutes, stereo link, the channel list of
// the device combo and the dialogs the panel's buttons open. The device
// object implements it beside its COM faces.
#pragma once

#include <plugins/eq_device.h>
#include <plugins/eq_host.h>

#include <string>
#include <vector>

#include "window_place.h"

namespace plugin {

// The current channel as the mode text names it.
struct PanelChannel {
  bool output = false;
  int index = 0;     // input 0 = 'A'; output 0 = "1"
  int partner = -1;  // the linked partner's index, -1 without one
};

class PanelDevice {
public:
  static constexpr int kFirstEdgeHandle = 40;
  static bool IsEdge(int handle) { return handle >= kFirstEdgeHandle; }

  virtual IEqDevice& Slots() = 0;
  virtual IEqHost* PanelHost() const = 0;
  virtual IEqHost2* PanelHost2() const = 0;
  virtual EqHostCookie PanelCookie() const = 0;
  virtual HWND PanelMainWindow() const = 0;
  virtual const char* PanelLogoName() const = 0;
  virtual WindowPlace& EqWindowPlace() = 0;

  // The device combo: the host's channel names, the current one, and
  // whether the list changed since the combo was filled (cleared by asking).
  virtual const std::vector<std::string>& ChannelNames() const = 0;
  virtual const std::string& CurrentChannelName() const = 0;
  virtual bool TakeChannelListChanged() = 0;

  // The selection: -1 none, a filter, or an edge (40 + 2k low, 41 + 2k high).
  virtual EqFilterHandle Selected() const = 0;
  virtual void SetSelected(EqFilterHandle handle) = 0;
  virtual bool IsLocked(int handle) const = 0;
  // Type names of filters and shape names of edges, as the type combo lists them.
  virtual const std::vector<const char*>& FilterTypeNames() const = 0;
  virtual const std::vector<const char*>& EdgeShapeNames() const = 0;
  // The filter's type or the edge's shape index (past the names: none).
  virtual int TypeIndex(int handle) const = 0;
  // A new type or shape for the element (and its linked partner), sent.
  virtual void SetTypeIndex(int handle, int index) = 0;
  // Whether the filter has a bandwidth (a bell).
  virtual bool HasBandwidth(int handle) const = 0;
  virtual int FilterOrdinal(int handle) const = 0;
  virtual int FreeFilters() const = 0;

  virtual PanelChannel CurrentPanelChannel() const = 0;
  virtual const char* CurrentConfigurationName() const = 0;
  virtual bool MonoConfiguration() const = 0;
  // Output gain of the current output: locked, value in dB, edits in table steps.
  virtual bool OutputGainLocked() const = 0;
  virtual float PanelOutputGain() const = 0;
  virtual void SetPanelOutputGain(float db) = 0;
  virtual void StepPanelOutputGain(bool up) = 0;
  virtual int MuteCount() const = 0;
  virtual bool Muted(int output) const = 0;
  virtual void ToggleMute(int output) = 0;
  virtual bool StereoLinked() const = 0;
  virtual void ToggleStereoLink() = 0;

  // IEqPanel::UpdatePanel: the bar and the EQ window show the model again.
  virtual void RefreshPanels() = 0;
  // The host is told of a change (unless a batch holds the notices back).
  virtual void NotifyPanelChange() = 0;
  virtual void RunRecallDialog() = 0;
  virtual void RunStoreDialog() = 0;
  // "Config": the configuration dialog opened from the panel.
  virtual void ConfigureFromPanel() = 0;
  virtual HRESULT OpenSystemControl() = 0;

protected:
  ~PanelDevice() = default;
};

}  // namespace plugin
