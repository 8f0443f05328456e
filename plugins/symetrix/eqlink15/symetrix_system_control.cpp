/*
 * Moves settings between the device's model and the two pages of the window. LoadFromModel turns
 * model indexes into shown values, DoDataExchange passes them to and from the controls, and
 * ApplyToModel turns them back and asks for a write where something changed. The model is changed
 * before the matching write is requested, because request frames take their values from it. Mode
 * radios, master twins and spins act on the device object directly, without going through
 * ApplyToModel.
 */
#include "symetrix_system_control.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <win32/controls.h>

#include <cmath>

#include "CMyeq.h"
#include "symetrix_tables.h"

namespace symetrix {
namespace {

bool Bit(uint8_t flags, uint8_t bit) { return (flags & bit) != 0; }
void SetBit(uint8_t& flags, uint8_t bit, bool on) { flags = static_cast<uint8_t>(on ? flags | bit : flags & ~bit); }

// A shown number in the form the page shows it ("%.1f"): a value typed equal to it is no change.
bool Differs(float shown, float model) { return std::fabs(shown - model) > 1e-4f; }

// A flags byte's bypass or master bit from a check box: written when it changed, the master bit
// sending the whole image after it (the twin has become a copy).
void ApplyFlag(CMyeq& device, uint8_t& flags, uint8_t bit, int checked, int parameter) {
  // Comparing first keeps an unchanged box from causing writes, above all the whole image that a
  // master change brings whether it goes on or off.
  if (Bit(flags, bit) == (checked != 0)) return;
  SetBit(flags, bit, checked != 0);
  device.Write(parameter);
  if (bit == kMasterBit) device.Write(kWholeImage);
}

// An index from a typed value: written when it changed.
void ApplyIndex(CMyeq& device, uint8_t& index, int wanted, int parameter) {
  // Indexes are compared, not numbers, so a typed value that rounds to the index already held is
  // not written: 3.1 dB typed over 3.0 dB is still level index 46.
  if (index == wanted) return;
  index = static_cast<uint8_t>(wanted);
  device.Write(parameter);
}

// Each master box and its twin's flags parameter (the twin is unchecked and loses its master bit).
struct MasterTwin {
  int box, twinBox, twinParameter;
};
// Pairs are listed in both directions, so a click on either box finds its partner: 1427 clears
// 1428 and writes parameter 66, 1428 clears 1427 and writes parameter 1.
const MasterTwin kGeneralMasters[] = {{1427, 1428, 66},  {1428, 1427, 1},   {1439, 1440, 139}, {1440, 1439, 133},
                                      {1449, 1450, 136}, {1450, 1449, 130}, {1457, 1458, 148}, {1458, 1457, 144}};

// The comparison is the array index: 66 gives eq[1] and 1 gives eq[0]. Numbers without a case fall
// to the compressors, 171 to the second and the rest to the first, so 152 needs no case.
uint8_t& FlagsOf(Model& m, int parameter) {
  switch (parameter) {
    case 1: case 66: return m.eq[parameter == 66].flags;
    case 133: case 139: return m.highPass[parameter == 139].flags;
    case 130: case 136: return m.lowPass[parameter == 136].flags;
    case 144: case 148: return m.delay[parameter == 148].flags;
    default: return m.comp[parameter == 171].flags;
  }
}

// Acts only when the click left the box checked, so both twins may be off. The twin is cleared in
// its box and in the model alike; if they disagreed, the next ApplyToModel would see a change and
// send the flags and a whole image.
void UncheckTwin(CMyeq& device, HWND page, int box, int twinBox, int twinParameter) {
  if (::IsDlgButtonChecked(page, box) != BST_CHECKED) return;
  ::CheckDlgButton(page, twinBox, BST_UNCHECKED);
  SetBit(FlagsOf(device.EditModel(), twinParameter), kMasterBit, false);
  device.Write(twinParameter);
}

}  // namespace

// The General page.

void CGeneralPage::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (int c = 0; c < 2; ++c) {
    DDX_Text(dx, 1401 + c, m_inputGain[c]);
    DDX_Check(dx, 1411 + c, m_outputBypass[c]);
    DDX_Text(dx, 1413 + c, m_outputGain[c]);
    DDX_Check(dx, 1425 + c, m_eqBypass[c]);
    DDX_Check(dx, 1427 + c, m_eqMaster[c]);
    DDX_Text(dx, 1431 + c, m_highPass[c]);
    DDX_Text(dx, 1435 + c, m_highPassSlope[c]);
    DDX_Check(dx, 1439 + c, m_highPassMaster[c]);
    DDX_Text(dx, 1441 + c, m_lowPass[c]);
    DDX_Text(dx, 1445 + c, m_lowPassSlope[c]);
    DDX_Check(dx, 1449 + c, m_lowPassMaster[c]);
    DDX_Text(dx, 1451 + c, m_delay[c]);
    DDX_Check(dx, 1455 + c, m_delayBypass[c]);
    DDX_Check(dx, 1457 + c, m_delayMaster[c]);
  }
}

void CGeneralPage::LoadFromModel() {
  const Model& m = m_device.Model();
  for (int c = 0; c < 2; ++c) {
    m_inputGain[c] = LevelFromIndex(m.inputGain[c]);
    m_outputBypass[c] = m.bypass[c] ? 1 : 0;
    m_outputGain[c] = LevelFromIndex(m.outputGain[c]);
    m_eqBypass[c] = Bit(m.eq[c].flags, kBypassBit);
    m_eqMaster[c] = Bit(m.eq[c].flags, kMasterBit);
    m_highPass[c] = FrequencyFromIndex(m.highPass[c].freq);
    m_highPassSlope[c] = FormatSlope(m.highPass[c].slope).c_str();
    m_highPassMaster[c] = Bit(m.highPass[c].flags, kMasterBit);
    m_lowPass[c] = FrequencyFromIndex(m.lowPass[c].freq);
    m_lowPassSlope[c] = FormatSlope(m.lowPass[c].slope).c_str();
    m_lowPassMaster[c] = Bit(m.lowPass[c].flags, kMasterBit);
    m_delay[c] = static_cast<float>(DelayMsFromSamples(m.delay[c].samples));
    m_delayBypass[c] = Bit(m.delay[c].flags, kBypassBit);
    m_delayMaster[c] = Bit(m.delay[c].flags, kMasterBit);
  }
  if (m_hWnd) {
    ::CheckRadioButton(m_hWnd, 1421, 1423, m.eq[0].graphic ? 1421 : 1423);
    ::CheckRadioButton(m_hWnd, 1422, 1424, m.eq[1].graphic ? 1422 : 1424);
  }
}

void CGeneralPage::RefreshFromModel() {
  LoadFromModel();
  SafeUpdateData(FALSE);
}

// Works from the members, so the controls must have been read into them before. The slope texts
// are not used here; slopes change through Step.
void CGeneralPage::ApplyToModel() {
  Model& m = m_device.EditModel();
  for (int c = 0; c < 2; ++c) {
    ApplyIndex(m_device, m.inputGain[c], LevelToIndex(m_inputGain[c]), 142 + c);
    if ((m.bypass[c] != 0) != (m_outputBypass[c] != 0)) {
      m.bypass[c] = m_outputBypass[c] ? 1 : 0;
      // One command carries the flags of both outputs, which BuildRequest reads from the model, so
      // the new flag is stored first.
      m_device.QueueCommand(kOutputBypass);
    }
    ApplyIndex(m_device, m.outputGain[c], LevelToIndex(m_outputGain[c]), 191 + 2 * c);
  }
  for (int c = 0; c < 2; ++c) {
    // The two equalizers lie 65 parameters apart, which gives 1 and 66, the same numbers as in
    // FlagsOf.
    ApplyFlag(m_device, m.eq[c].flags, kBypassBit, m_eqBypass[c], 1 + 65 * c);
    ApplyFlag(m_device, m.eq[c].flags, kMasterBit, m_eqMaster[c], 1 + 65 * c);
    if (Differs(m_lowPass[c], FrequencyFromIndex(m.lowPass[c].freq)))
      ApplyIndex(m_device, m.lowPass[c].freq, FrequencyToIndex(m_lowPass[c]), 131 + 6 * c);
    ApplyFlag(m_device, m.lowPass[c].flags, kMasterBit, m_lowPassMaster[c], 130 + 6 * c);
    if (Differs(m_highPass[c], FrequencyFromIndex(m.highPass[c].freq)))
      ApplyIndex(m_device, m.highPass[c].freq, FrequencyToIndex(m_highPass[c]), 134 + 6 * c);
    ApplyFlag(m_device, m.highPass[c].flags, kMasterBit, m_highPassMaster[c], 133 + 6 * c);
    if (Differs(m_delay[c], static_cast<float>(DelayMsFromSamples(m.delay[c].samples)))) {
      // The conversion stops at 65536 samples, so 1500 ms, which would be 72000, is stored as
      // about 1365.33 ms.
      m.delay[c].samples = DelayMsToSamples(m_delay[c]);
      m_device.Write(145 + 4 * c);
    }
    ApplyFlag(m_device, m.delay[c].flags, kBypassBit, m_delayBypass[c], 144 + 4 * c);
    ApplyFlag(m_device, m.delay[c].flags, kMasterBit, m_delayMaster[c], 144 + 4 * c);
  }
}

void CGeneralPage::OnClicked(int id) {
  Model& m = m_device.EditModel();
  if (id >= 1421 && id <= 1424) {
    // Ids alternate between the channels: 1421 and 1423 give 0, 1422 and 1424 give 1. The lower
    // two select graphic mode.
    const int c = (id - 1421) % 2;
    m.eq[c].graphic = id <= 1422 ? 1 : 0;
    m_device.Write(65 * c);
  }
  for (const MasterTwin& t : kGeneralMasters)
    if (id == t.box) UncheckTwin(m_device, m_hWnd, t.box, t.twinBox, t.twinParameter);
  CControlPage::OnClicked(id);
}

// The offset from the first id of a pair is the channel, and false means the spin is not handled
// here. StepLevel takes 0 and 1 for the input gains, 2 and 3 for the output gains.
bool CGeneralPage::Step(int spinId, bool up) {
  switch (spinId) {
    case 1403: case 1404: m_device.StepLevel(spinId - 1403, up); return true;
    case 1415: case 1416: m_device.StepLevel(spinId - 1415 + 2, up); return true;
    case 1433: case 1434: m_device.StepFrequencyIndex(kHighPassA + spinId - 1433, up); return true;
    case 1437: case 1438: m_device.StepSlope(kHighPassA + spinId - 1437, up); return true;
    case 1443: case 1444: m_device.StepFrequencyIndex(kLowPassA + spinId - 1443, up); return true;
    case 1447: case 1448: m_device.StepSlope(kLowPassA + spinId - 1447, up); return true;
    case 1453: case 1454: m_device.StepDelay(spinId - 1453, up); return true;
    default: return false;
  }
}

// The Compressor page.

void CCompressorPage::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, 1505, m_split[0]);
  DDX_Text(dx, 1507, m_split[1]);
  for (int k = 0; k < 4; ++k) {
    DDX_Text(dx, 1511 + k, m_threshold[k]);
    DDX_Text(dx, 1521 + k, m_ratio[k]);
    DDX_Text(dx, 1531 + k, m_knee[k]);
    DDX_Text(dx, 1541 + k, m_attack[k]);
    DDX_Text(dx, 1551 + k, m_release[k]);
    DDX_Text(dx, 1561 + k, m_gain[k]);
  }
  for (int c = 0; c < 2; ++c) {
    DDX_Check(dx, 1571 + c, m_bypass[c]);
    DDX_Check(dx, 1573 + c, m_master[c]);
  }
}

void CCompressorPage::LoadFromModel() {
  const Model& m = m_device.Model();
  for (int c = 0; c < 2; ++c) {
    const CompressorBlock& k = m.comp[c];
    // The flag holds the index to 23 to 86, so the split shows as 100 to 8000 Hz whatever the
    // model holds.
    m_split[c] = FrequencyFromIndex(k.splitFreq, true);
    m_bypass[c] = Bit(k.flags, kBypassBit);
    m_master[c] = Bit(k.flags, kMasterBit);
    for (int b = 0; b < 2; ++b) {
      // Two columns per compressor, low band first: c = 1 with b = 0 is column 2.
      const int col = 2 * c + b;
      m_threshold[col] = ThresholdFromIndex(k.band[b][kThreshold]);
      m_ratio[col] = FormatRatio(k.band[b][kRatio]).c_str();
      m_knee[col] = FormatKnee(k.band[b][kKnee]).c_str();
      m_attack[col] = AttackFromIndex(k.band[b][kAttack]);
      m_release[col] = ReleaseFromIndex(k.band[b][kRelease]);
      m_gain[col] = LevelFromIndex(k.band[b][kCompGain]);
    }
    if (m_hWnd) ::CheckRadioButton(m_hWnd, 1501 + c, 1503 + c, k.split ? 1501 + c : 1503 + c);
  }
}

void CCompressorPage::RefreshFromModel() {
  LoadFromModel();
  SafeUpdateData(FALSE);
  UpdateEnables();
}

void CCompressorPage::UpdateEnables() {
  if (!m_hWnd) return;
  for (int c = 0; c < 2; ++c) {
    const bool split = m_device.Model().comp[c].split != 0;
    for (int id : {1505 + 2 * c, 1506 + 2 * c}) ::EnableWindow(::GetDlgItem(m_hWnd, id), split);
    // The low band is column 2 * c, and a spin's id is four above its edit's: in the first row c =
    // 1 gives edit 1513 and spin 1517.
    for (int row = 1511; row <= 1561; row += 10) {
      ::EnableWindow(::GetDlgItem(m_hWnd, row + 2 * c), split);      // the low band's edit
      ::EnableWindow(::GetDlgItem(m_hWnd, row + 4 + 2 * c), split);  // and its spin
    }
  }
}

void CCompressorPage::ApplyToModel() {
  Model& m = m_device.EditModel();
  for (int c = 0; c < 2; ++c) {
    CompressorBlock& k = m.comp[c];
    // The bases are 152 and 171. The flags are at the base, the split frequency at base + 4 and
    // two bands of seven parameters from base + 5, which makes the stride of 19.
    const int base = 152 + 19 * c;
    if (Differs(m_split[c], FrequencyFromIndex(k.splitFreq, true)))
      ApplyIndex(m_device, k.splitFreq, FrequencyToIndex(m_split[c], true), base + 4);
    for (int b = 0; b < 2; ++b) {
      // For c = 1 and b = 1 this is 171 + 5 + 7 = 183, so the threshold is written as 186 and the
      // gain as 189. Ratio and knee texts are not used here; they change through Step.
      const int col = 2 * c + b, at = base + 5 + 7 * b;  // the band's attack parameter
      if (Differs(m_threshold[col], ThresholdFromIndex(k.band[b][kThreshold])))
        ApplyIndex(m_device, k.band[b][kThreshold], ThresholdToIndex(m_threshold[col]), at + 3);
      if (Differs(m_attack[col], AttackFromIndex(k.band[b][kAttack])))
        ApplyIndex(m_device, k.band[b][kAttack], AttackToIndex(m_attack[col]), at);
      if (Differs(m_release[col], ReleaseFromIndex(k.band[b][kRelease])))
        ApplyIndex(m_device, k.band[b][kRelease], ReleaseToIndex(m_release[col]), at + 1);
      if (Differs(m_gain[col], LevelFromIndex(k.band[b][kCompGain])))
        ApplyIndex(m_device, k.band[b][kCompGain], LevelToIndex(m_gain[col]), at + 6);
    }
    // The flags follow the values, so the model already holds what was typed when a master change
    // asks for the whole image.
    ApplyFlag(m_device, k.flags, kBypassBit, m_bypass[c], base);
    ApplyFlag(m_device, k.flags, kMasterBit, m_master[c], base);
  }
}

void CCompressorPage::OnClicked(int id) {
  Model& m = m_device.EditModel();
  if (id >= 1501 && id <= 1504) {
    const int c = (id - 1501) % 2;
    m.comp[c].split = id <= 1502 ? 1 : 0;
    // The split switch is written under the same parameter as the split frequency, 152 + 4 or 171
    // + 4.
    m_device.Write(c == 0 ? 156 : 175);
  }
  if (id == 1573) UncheckTwin(m_device, m_hWnd, 1573, 1574, 171);
  if (id == 1574) UncheckTwin(m_device, m_hWnd, 1574, 1573, 152);
  CControlPage::OnClicked(id);
  // Follows the click's change to the model, so the low band's controls match the split just
  // chosen.
  UpdateEnables();
}

bool CCompressorPage::Step(int spinId, bool up) {
  if (spinId == 1506 || spinId == 1508) {
    m_device.StepFrequencyIndex(spinId == 1506 ? kSplitA : kSplitB, up);
    return true;
  }
  const int row = (spinId - 1515) / 10, column = (spinId - 1515) % 10;
  // The first test is needed because division rounds towards zero: 1514 would pass as row 0,
  // column -1. Of the accepted ids, 1537 gives row 2 and column 2, the knee of B's low band.
  if (spinId < 1515 || column > 3 || row > 5) return false;
  switch (row) {
    case 0: m_device.StepThreshold(column, up); break;
    case 1: m_device.StepRatio(column, up); break;
    case 2: m_device.StepKnee(column, up); break;
    case 3: m_device.StepAttack(column, up); break;
    case 4: m_device.StepRelease(column, up); break;
    // The compressor gains are levels -4 to -1 to StepLevel, below the 0 to 3 used by the General
    // page.
    default: m_device.StepLevel(column - 4, up); break;
  }
  return true;
}

// The window.

CSystemControlDlg::CSystemControlDlg(CMyeq& device)
    : CPagedControlDlg(device, {kTemplate, kTabs, kConfig, "Symetrix"}, {"General", "Compressor"}) {}

// Both pages are applied whichever one is in front, and a single read-back is asked for after
// their writes.
void CSystemControlDlg::ApplyPages() {
  PageAt<0>().ApplyToModel();
  PageAt<1>().ApplyToModel();
  m_device.ReadBackSoon();
}

}  // namespace symetrix
