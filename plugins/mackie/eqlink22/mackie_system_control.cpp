/*
 * Runs the Mixer and Compressor pages of the System Control window. Each page keeps its own copy
 * of the shown values: LoadFromModel fills it from the image, DoDataExchange moves it to or from
 * the controls, and ApplyToModel sends it to the device as parameter addresses. Spins bypass that
 * copy and step the device's value directly.
 */
#include "mackie_system_control.h"

#include <afx/DDX.h>
#include <win32/controls.h>

#include <cstdio>

#include "CMyeq.h"
#include "mackie_dialog_ids.h"
#include "mackie_panel.h"
#include "mackie_protocol.h"
#include "mackie_tables.h"

namespace mackie {

std::string RatioText(int index) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f:1", RatioFromIndex(index));
  return text;
}

// The Mixer page.

CMixerPage::CMixerPage(CMyeq& device) : CControlPage(IDD_MACKIE_MIXER), m_device(device) {}

// Serves both directions, as dx decides. The control ids of input n (from 0) lie n + 1 past each
// base id.
void CMixerPage::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (int n = 0; n < kInputs; ++n) {
    DDX_Text(dx, IDC_MACKIE_MIX_LABEL + n + 1, m_label[n]);
    DDX_Text(dx, IDC_MACKIE_MIX_A + n + 1, m_level[n][0]);
    DDX_Text(dx, IDC_MACKIE_MIX_B + n + 1, m_level[n][1]);
  }
}

void CMixerPage::LoadFromModel() {
  const Image& image = m_device.Model();
  for (int n = 0; n < kInputs; ++n) {
    char label[40];
    // snprintf cuts a long device name so that the label fits in 39 characters.
    std::snprintf(label, sizeof label, "(%d) %s", n + 1, m_device.HostMinorDeviceName(n).c_str());
    m_label[n] = label;
    for (int o = 0; o < kOutputs; ++o) m_level[n][o] = LevelText(image.At(FaderOffset(n, o))).c_str();
  }
}

void CMixerPage::RefreshFromModel() {
  // Must come first: FALSE copies the members to the controls, replacing typed text that was not
  // applied.
  LoadFromModel();
  SafeUpdateData(FALSE);
}

// Works from the members, so the controls must have been read into them beforehand. The address is
// that of kFader: the channel byte is the output and the parameter the input, both from 1.
void CMixerPage::ApplyToModel() {
  for (int o = 0; o < kOutputs; ++o)
    for (int n = 0; n < kInputs; ++n)
      m_device.ApplyValue(kFader, static_cast<uint8_t>(o + 1), static_cast<uint8_t>(n + 1),
                          static_cast<uint8_t>(ParseLevel(static_cast<const char*>(m_level[n][o]))));
}

// Spin ids start 11 past the base id of their output's column. IDC_MACKIE_MIX_A + 13 gives 13 - 11
// = 2, the third input into Output A. An id outside both columns returns false.
bool CMixerPage::Step(int spinId, bool up) {
  for (int o = 0; o < kOutputs; ++o) {
    const int first = (o == 0 ? IDC_MACKIE_MIX_A : IDC_MACKIE_MIX_B) + 10 + 1;
    if (spinId >= first && spinId < first + kInputs) {
      m_device.StepMixLevel(spinId - first, o, up);
      return true;
    }
  }
  return false;
}

// The Compressor page.

CCompressorPage::CCompressorPage(CMyeq& device) : CControlPage(IDD_MACKIE_COMPRESSOR), m_device(device) {}

void CCompressorPage::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (int o = 0; o < kOutputs; ++o) {
    DDX_Check(dx, IDC_MACKIE_COMP_ENABLE + o, m_enabled[o]);
    DDX_Text(dx, IDC_MACKIE_COMP_THRESHOLD + o, m_threshold[o]);
    DDX_Text(dx, IDC_MACKIE_COMP_RATIO + o, m_ratio[o]);
    DDX_Text(dx, IDC_MACKIE_COMP_ATTACK + o, m_attack[o]);
    DDX_Text(dx, IDC_MACKIE_COMP_RELEASE + o, m_release[o]);
    DDX_Text(dx, IDC_MACKIE_COMP_GAIN + o, m_gain[o]);
  }
}

void CCompressorPage::LoadFromModel() {
  const Image& image = m_device.Model();
  for (int o = 0; o < kOutputs; ++o) {
    // DDX_Check works on an int, hence 1 or 0 in place of a bool.
    m_enabled[o] = image.Flag(OutputOffset(o, field::kCompressorOn)) ? 1 : 0;
    m_threshold[o] = ThresholdFromIndex(image.At(OutputOffset(o, field::kThreshold)));
    m_ratio[o] = RatioText(image.At(OutputOffset(o, field::kRatio))).c_str();
    m_attack[o] = AttackFromIndex(image.At(OutputOffset(o, field::kAttack)));
    m_release[o] = ReleaseFromIndex(image.At(OutputOffset(o, field::kRelease)));
    m_gain[o] = MakeupGainFromIndex(image.At(OutputOffset(o, field::kMakeup)));
  }
}

void CCompressorPage::RefreshFromModel() {
  LoadFromModel();
  SafeUpdateData(FALSE);
}

void CCompressorPage::ApplyToModel() {
  // The ratio is changed through its spin only.
  for (int o = 0; o < kOutputs; ++o) {
    const auto out = static_cast<uint8_t>(o + 1);
    // Parameter numbers are those AddressOf maps for kCompressor: 1 enable, 2 threshold, 4 attack,
    // 5 release, 6 make-up gain. Number 3, the ratio, is left out. Each typed value goes to the
    // nearest step of its scale.
    m_device.ApplyValue(kCompressor, out, 4, static_cast<uint8_t>(AttackToIndex(m_attack[o])));
    m_device.ApplyValue(kCompressor, out, 1, m_enabled[o] ? 1 : 0);
    m_device.ApplyValue(kCompressor, out, 6, static_cast<uint8_t>(MakeupGainToIndex(m_gain[o])));
    m_device.ApplyValue(kCompressor, out, 5, static_cast<uint8_t>(ReleaseToIndex(m_release[o])));
    m_device.ApplyValue(kCompressor, out, 2, static_cast<uint8_t>(ThresholdToIndex(m_threshold[o])));
  }
}

// Output B's spin id directly follows Output A's, so the difference from the row's first spin is
// the output, 0 or 1. The row passes an offset within the output block, such as 64 for the
// threshold, and not a parameter number as ApplyToModel does.
bool CCompressorPage::Step(int spinId, bool up) {
  static constexpr struct {
    int edit, offset;
  } kRows[] = {{IDC_MACKIE_COMP_THRESHOLD, field::kThreshold}, {IDC_MACKIE_COMP_RATIO, field::kRatio},
               {IDC_MACKIE_COMP_ATTACK, field::kAttack},       {IDC_MACKIE_COMP_RELEASE, field::kRelease},
               {IDC_MACKIE_COMP_GAIN, field::kMakeup}};
  for (const auto& row : kRows) {
    const int spin = row.edit + IDC_MACKIE_COMP_SPIN_OFFSET;
    if (spinId == spin || spinId == spin + 1) {
      m_device.StepCompressor(spinId - spin, row.offset, up);
      return true;
    }
  }
  return false;
}

// The window.

CSystemControlDlg::CSystemControlDlg(CMyeq& device)
    : CDeviceControlDlg(device,
                        {IDD_MACKIE_SYSTEM_CONTROL, IDC_MACKIE_TABS, IDC_MACKIE_CONTROL_CONFIG, kIdentity.shortName}),
      m_mixer(device),
      m_compressor(device) {
  // Pages are added in the body because the base class is constructed before the two page members
  // exist.
  AddPage("Mixer", &m_mixer);
  AddPage("Compressor", &m_compressor);
}

void CSystemControlDlg::ApplyPages() {
  m_mixer.ApplyToModel();
  m_compressor.ApplyToModel();
  // Asked for once, after both pages have handed over their values.
  m_device.ReadSoon();
}

}  // namespace mackie
