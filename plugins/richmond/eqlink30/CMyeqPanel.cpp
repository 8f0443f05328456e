// The device's side of its EQ panel: the host's dialog bar and the EQ window
// filled from the model, and the actions the panel's buttons take.
#include <afx/ModuleState.h>
#include <control_state.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <number_text.h>

#include <cstdio>

#include "CMyeq.h"

using namespace richmond;

namespace {

// The order follows the type numbers from kLowShelf to kParametric, so a list index is the type
// less 1. FillPanel relies on this when it selects the entry.
constexpr const char* kTypeNames[] = {"Low Shelf", "High Shelf", "Parametric"};

}  // namespace

void CMyeq::FillPanel(HWND panel) {
  using namespace plugin;
  if (!m_active || !panel) return;
  auto item = [panel](int id) { return ::GetDlgItem(panel, id); };
  HWND freq = item(IDC_RSD_FREQ), width = item(IDC_RSD_WIDTH), gain = item(IDC_RSD_GAIN);
  HWND freqSpin = item(IDC_RSD_FREQ_SPIN), widthSpin = item(IDC_RSD_WIDTH_SPIN), gainSpin = item(IDC_RSD_GAIN_SPIN);
  HWND type = item(IDC_RSD_TYPE), band = item(IDC_RSD_BAND), channel = item(IDC_RSD_CHANNEL);
  HWND mutes = item(IDC_RSD_MUTES), inverted = item(IDC_RSD_INVERTED);
  // All controls are looked up before the first is written, so a panel lacking one of them is left
  // untouched rather than half filled.
  for (HWND c : {freq, width, gain, freqSpin, widthSpin, gainSpin, type, band, channel, mutes, inverted})
    if (!c) return _log(128, "CMyeq::SetDialogBar:  Failed to get combo boxes.\n");

  const RichmondChannel& c = Current();
  const int h = Selected();
  const RichmondFilter* f = h >= 0 && h < c.count ? &c.filters[h] : nullptr;
  // Without a value the box shows a single blank, and both the box and its spin control are
  // disabled.
  auto field = [](HWND box, HWND spin, bool shown, const std::string& text) {
    SetTextIfChanged(box, shown ? text : " ");
    EnableIfChanged(box, shown);
    EnableIfChanged(spin, shown);
  };
  field(freq, freqSpin, f, f ? plugin::FormatNumber("%.0f", f->frequency) : "");
  field(gain, gainSpin, f, f ? plugin::FormatNumber("%.1f", f->gain) : "");
  // Width is offered for parametric bands only, since the shelf design makes no use of it.
  const bool parametric = f && f->type == kParametric;
  field(width, widthSpin, parametric, parametric ? plugin::FormatNumber("%.2f", WidthToOctaves(f->width)) : "");
  char text[48];
  if (f) std::snprintf(text, sizeof text, "EQ %d (%d free)", h + 1, FreeFilters());
  else std::snprintf(text, sizeof text, "No Filter Selected");
  SetTextIfChanged(band, text);

  // The type list is filled while a band is selected and empty otherwise.
  const bool typed = f != nullptr;
  // The list is rebuilt only when its state changes, not at every refresh. The window's enabled
  // state is compared as well as the flag, because a newly made panel may not match what
  // m_typeListFilled remembers.
  if (typed != (::IsWindowEnabled(type) != FALSE) || typed != m_typeListFilled) {
    ::SendMessageA(type, CB_RESETCONTENT, 0, 0);
    if (typed)
      for (const char* name : kTypeNames) ::SendMessageA(type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    m_typeListFilled = typed;
  }
  EnableIfChanged(type, typed);
  // A type outside the three known ones selects nothing (-1) instead of a wrong entry.
  SelectIfChanged(type, f && f->type >= kLowShelf && f->type <= kParametric ? f->type - 1 : -1);

  // Stays 0 when there is no host, which leaves the box unchecked.
  short curveMode = 0;
  if (m_host) m_host->GetEqCurveMode(&curveMode);
  CheckIfChanged(inverted, curveMode != 0);
  const bool input = CurrentIsInput();
  std::snprintf(text, sizeof text, input ? "In %d" : "Out %d", CurrentNumber() + 1);
  SetTextIfChanged(channel, text);
  SetTextIfChanged(mutes, input ? "Input Mutes" : "Output Mutes");
  // The mute boxes need consecutive ids from IDC_RSD_MUTE_FIRST, in channel order. They show the
  // side of the current channel, so switching between an input and an output changes all of them.
  for (int n = 0; n < kSideChannels; ++n)
    CheckIfChanged(item(IDC_RSD_MUTE_FIRST + n), (input ? m_model.Input(n) : m_model.Output(n)).mute != 0);
}

std::string CMyeq::PanelTitle() const { return PanelTitleFor(m_minorDevice); }

void CMyeq::RequestConfiguration() {
  // Set before the host is called, so the flag is already in place if the host opens the
  // configuration within the call.
  m_configFromPanel = true;
  if (m_host) m_host->ConfigureDevice(m_cookie);
}

