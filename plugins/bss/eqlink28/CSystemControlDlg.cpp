/*
 * Shows one side of the device's system control values and sends the edits when they are applied.
 * ReadSide fills the members through ShowValues and UpdateData puts them into the controls; Apply
 * validates them back into the members and hands Values() to sendChanges. m_shown records the
 * field contents last shown or applied, so that a refresh can put back text still being typed.
 * s_exchanging marks updates made by the code itself, so their change notices do not count as
 * edits. The window deletes itself once it is destroyed.
 */
#include "CSystemControlDlg.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <field_notices.h>
#include <tqlog.h>
#include <win32/controls.h>

#include <cctype>
#include <string>
#include <vector>

#include "CMyeq.h"
#include "dialog_templates.h"
#include "value_tables.h"

namespace jbl {

namespace {
constexpr int kIdName = 1062, kIdMonoLo = 1440, kIdMainDelay = 1441, kIdLeft = 1442, kIdRight = 1443, kIdLink = 1444;
// Each kind of control has consecutive ids, one per output, so base + k addresses output k. Phase
// has only three, which makes 1455 the last id of the rows.
constexpr int kIdCaption = 1400, kIdDelay = 1404, kIdLoFreq = 1408, kIdHiFreq = 1412, kIdLoSlope = 1416, kIdHiSlope = 1420,
              kIdPolarity = 1424, kIdLimit = 1428, kIdGain = 1432, kIdMute = 1436, kIdLoSpin = 1445, kIdHiSpin = 1449,
              kIdPhase = 1453, kIdLastRowControl = 1455;
constexpr int kIdApply = 3, kIdConfig = 1092;
constexpr double kMaxDelayMs = 635.417;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

// Shared by every window of this class, so an exchange in one also silences the change notices of
// another.
bool CSystemControlDlg::s_exchanging = false;

BEGIN_MESSAGE_MAP(CSystemControlDlg, CScrollingDlg)
  ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CSystemControlDlg::CSystemControlDlg(CMyeq& device)
    : CScrollingDlg(IDD_JBL_SYSTEM_CONTROL, device.ControlPlace()), m_device(device) {}

// Runs in both directions: filling the controls, and reading them back with the range checks.
void CSystemControlDlg::DoDataExchange(CDataExchange* dx) {
  CScrollingDlg::DoDataExchange(dx);
  DDX_Check(dx, kIdLink, m_link);
  DDX_Check(dx, kIdMonoLo, m_monoLo);
  DDX_Text(dx, kIdMainDelay, m_mainDelay);
  DDV_MinMaxDouble(dx, m_mainDelay, 0, kMaxDelayMs);
  for (int k = 0; k < kOutputs; ++k) {
    DDX_Text(dx, kIdDelay + k, m_delay[k]);
    DDV_MinMaxDouble(dx, m_delay[k], 0, kMaxDelayMs);
    // The fourth output has no phase field; its id would lie past kIdLastRowControl.
    if (k < 3) {
      DDX_Text(dx, kIdPhase + k, m_phase[k]);
      DDV_MinMaxInt(dx, m_phase[k], 0, 180);
    }
    DDX_Text(dx, kIdLoFreq + k, m_lo[k]);
    DDX_Text(dx, kIdHiFreq + k, m_hi[k]);
    DDX_CBIndex(dx, kIdLoSlope + k, m_loSlope[k]);
    DDX_CBIndex(dx, kIdHiSlope + k, m_hiSlope[k]);
    DDX_CBIndex(dx, kIdPolarity + k, m_polarity[k]);
    DDX_Text(dx, kIdLimit + k, m_limit[k]);
    // The upper bound of 20 lies above the highest threshold so that the value shown for a limiter
    // that is off passes the check.
    DDV_MinMaxDouble(dx, m_limit[k], -10, 20);
    DDX_Text(dx, kIdGain + k, m_gain[k]);
    DDV_MinMaxDouble(dx, m_gain[k], -15, 15);
    DDX_Check(dx, kIdMute + k, m_mute[k]);
  }
}

BOOL CSystemControlDlg::OnInitDialog() {
  CScrollingDlg::OnInitDialog();
  InitScrolling();
  char title[64];
  std::snprintf(title, sizeof title, "%s System Control", m_device.Names().shortName);
  SetWindowText(title);
  // The lists must be filled before Fill, because ShowValues selects their entries by index. The
  // order of the entries matters too: a slope's position is the byte stored in the image.
  for (int k = 0; k < kOutputs; ++k) {
    for (int id : {kIdLoSlope + k, kIdHiSlope + k})
      for (const char* slope : jbl::kEdgeSlopes) ::SendDlgItemMessageA(m_hWnd, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(slope));
    // "Norm" must stay at index 1, the value sendChanges sends as 64.
    for (const char* polarity : {"Inv", "Norm"})
      ::SendDlgItemMessageA(m_hWnd, kIdPolarity + k, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(polarity));
  }
  BYTE minor = 0;
  m_device.GetMinorDevice(&minor);
  // Ids 0 to 3 are the outputs of the first side. If the device supplies no id, the 0 set above
  // selects that side.
  m_side = minor < 4 ? 0 : 1;
  m_link = m_device.Linked() ? 1 : 0;
  m_monoLo = m_device.Current()[jbl::kMonoLo] != 0;
  Fill();
  return TRUE;
}

// The names of the device and of the side's outputs, as the host lists them.
void CSystemControlDlg::Fill() {
  CheckRadioButton(kIdLeft, kIdRight, m_side == 0 ? kIdLeft : kIdRight);
  std::string deviceName;
  std::string names[kOutputs];
  WORD count = 0;
  MinorDevice* entries = nullptr;
  if (IEqHost* host = m_device.DialogHost(); host && host->GetMinorDevices(m_device.Cookie(), &count, &entries) >= 0) {
    for (WORD i = 0; entries && i < count; ++i) {
      // The length is bounded because a name may fill its array without a terminator.
      const std::string name(entries[i].name, strnlen(entries[i].name, sizeof entries[i].name));
      if (entries[i].id == kMinorDeviceWhole) deviceName = name;
      else if (entries[i].id / 4 == m_side && entries[i].id < kMinorDevices) names[entries[i].id % 4] = name;
    }
  }
  ::SetDlgItemTextA(m_hWnd, kIdName, Upper(deviceName).c_str());
  for (int k = 0; k < kOutputs; ++k) {
    const std::string caption = std::string("(") + static_cast<char>('A' + k) + ") " + names[k];
    ::SetDlgItemTextA(m_hWnd, kIdCaption + k, caption.c_str());
  }
  ShowValues(m_device.ReadSide(m_side));
  // All fields now show the model, so edits not applied before a change of side are gone and
  // nothing is left to apply.
  EnableApply(false);
  EnableLockedControls();
}

void CSystemControlDlg::ShowValues(const SideControls& values) {
  m_link = values.linked;
  m_monoLo = values.monoLo;
  m_mainDelay = values.mainDelayMs;
  for (int k = 0; k < kOutputs; ++k) {
    const OutputControls& out = values.outputs[k];
    m_delay[k] = out.delayMs;
    if (k < 3) m_phase[k] = out.phaseDegrees;
    m_lo[k] = out.loFreq.c_str();
    m_hi[k] = out.hiFreq.c_str();
    m_loSlope[k] = out.loSlope;
    m_hiSlope[k] = out.hiSlope;
    m_polarity[k] = out.polarity;
    m_limit[k] = out.limitDbu;
    m_gain[k] = out.gainDb;
    m_mute[k] = out.mute;
  }
  // Filling the controls raises the same notices as typing, which would enable Apply.
  s_exchanging = true;
  UpdateData(FALSE);
  s_exchanging = false;
  // Must follow UpdateData, since it records the new contents as the baseline for finding typed
  // fields.
  m_shown.Take(m_hWnd);
}

SideControls CSystemControlDlg::Values() const {
  SideControls values;
  values.linked = m_link != 0;
  values.monoLo = m_monoLo != 0;
  values.mainDelayMs = m_mainDelay;
  for (int k = 0; k < kOutputs; ++k) {
    OutputControls& out = values.outputs[k];
    out.delayMs = m_delay[k];
    // Matches the 0 that ReadSide reports for the fourth output; any other value would make every
    // refresh see a difference.
    out.phaseDegrees = k < 3 ? m_phase[k] : 0;
    out.loFreq = static_cast<const char*>(m_lo[k]);
    out.hiFreq = static_cast<const char*>(m_hi[k]);
    out.loSlope = m_loSlope[k];
    out.hiSlope = m_hiSlope[k];
    out.polarity = m_polarity[k];
    out.limitDbu = m_limit[k];
    out.gainDb = m_gain[k];
    out.mute = m_mute[k] != 0;
  }
  return values;
}

// Values() holds the members from the last exchange, not the text now in the controls, so the
// comparison asks whether the model has moved away from what was last exchanged.
void CSystemControlDlg::RefreshFromModel() {
  if (!m_hWnd) return;
  const SideControls model = m_device.ReadSide(m_side);
  if (!(model == Values()) && !m_choices.Dropped()) {  // a list the user holds stays as the user moved it
    // A field the user changed and has not applied keeps what the user typed there, unless the
    // program now locks it.
    std::vector<plugin::ShownFields::Field> typed = m_shown.ChangedSince(m_hWnd);
    ShowValues(model);
    EnableLockedControls();
    // Relies on EnableLockedControls having just run: a disabled control is a locked one, and its
    // typed text is dropped.
    std::erase_if(typed, [](const plugin::ShownFields::Field& field) { return !::IsWindowEnabled(field.control); });
    plugin::ShownFields::Put(typed);
    // Apply stays available only while some typed text was put back.
    EnableApply(!typed.empty());
  }
  EnableLockedControls();
}

// A nonzero lock byte disables its controls. Delays have one lock per output; crossover frequency,
// slope, polarity and gain each have a single lock for all four.
void CSystemControlDlg::EnableLockedControls() {
  const Image& image = m_device.Current();
  auto enable = [this](int id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on); };
  for (int k = 0; k < kOutputs; ++k) {
    enable(kIdDelay + k, image[jbl::kDelayLocks + k] == 0);
    const bool freq = image[kCrossoverFreqLock] == 0;
    for (int id : {kIdLoFreq + k, kIdHiFreq + k, kIdLoSpin + k, kIdHiSpin + k}) enable(id, freq);
    enable(kIdLoSlope + k, image[kCrossoverSlopeLock] == 0);
    enable(kIdHiSlope + k, image[kCrossoverSlopeLock] == 0);
    enable(kIdPolarity + k, image[kPolarityLock] == 0);
    enable(kIdGain + k, image[kGainLock] == 0);
  }
}

void CSystemControlDlg::EnableApply(bool enable) { ::EnableWindow(::GetDlgItem(m_hWnd, kIdApply), enable); }

void CSystemControlDlg::OnApply() {
  // The exchange can itself raise field notices that lead back here, for instance when a range
  // check reports an error and the focus moves.
  if (s_exchanging) return;
  s_exchanging = true;
  const bool valid = UpdateData(TRUE);
  s_exchanging = false;
  // With a field out of range nothing is sent, and the edits and the Apply button stay as they
  // are.
  if (!valid) return;
  m_shown.Take(m_hWnd);  // what was applied is what the fields show
  // Must precede sendChanges, which reads the link state to decide whether the partner follows.
  m_device.SetLinked(m_link != 0);
  m_device.sendChanges(m_side, Values());
  EnableApply(false);
  RefreshFromModel();  // a field whose text was no number shows its value again
}

void CSystemControlDlg::OnSide(int side) {
  m_side = side;
  Fill();
}

// Takes effect at once without Apply. m_link is read back from the device, so a later Apply does
// not undo the change.
void CSystemControlDlg::OnLink() {
  m_device.SetLinked(!m_device.Linked());
  m_link = m_device.Linked() ? 1 : 0;
  CheckDlgButton(kIdLink, m_link ? BST_CHECKED : BST_UNCHECKED);
  m_device.ReportStatus();
}

void CSystemControlDlg::OnConfig() {
  // Set before the host is asked, so the flag is already in place if the host calls into the
  // device from ConfigureDevice.
  m_device.SetConfigureFromPanel(true);
  if (IEqHost* host = m_device.DialogHost()) host->ConfigureDevice(m_device.Cookie());
}

BOOL CSystemControlDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_choices.Hold(wParam, lParam)) return TRUE;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kIdLeft && code == BN_CLICKED) return OnSide(0), TRUE;
  if (id == kIdRight && code == BN_CLICKED) return OnSide(1), TRUE;
  if (id == kIdLink && code == BN_CLICKED) return OnLink(), TRUE;
  if (id == kIdApply && code == BN_CLICKED) return OnApply(), TRUE;
  if (id == kIdConfig && code == BN_CLICKED) return OnConfig(), TRUE;
  // The range 1400 to 1455 also covers Mono Lo and the main delay. The side and link buttons lie
  // in it too, so their clicks must be handled above. An edit notice enables Apply, while a notice
  // that completes a field applies it directly.
  if (id >= kIdCaption && id <= kIdLastRowControl &&
      plugin::TakeFieldNotice(code, [this] {
        if (!s_exchanging) EnableApply(true);
      }, [this] { OnApply(); }))
    return TRUE;
  return CScrollingDlg::OnCommand(wParam, lParam);
}

BOOL CSystemControlDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  const int id = static_cast<int>(wParam);
  // The low spins 1445 to 1448 and the high spins 1449 to 1452 form one run of eight ids.
  if (header && header->code == UDN_DELTAPOS && id >= kIdLoSpin && id < kIdLoSpin + 2 * kOutputs) {
    OnEdgeSpin(id, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
    *result = 1;  // the spin keeps no position of its own
    return TRUE;
  }
  return CScrollingDlg::OnNotify(wParam, lParam, result);
}

void CSystemControlDlg::OnEdgeSpin(int id, int delta) {
  // Pending edits are applied first, so the step starts from the frequency the user typed and the
  // refresh loses nothing.
  OnApply();
  const int k = (id - kIdLoSpin) % kOutputs;
  const bool high = id >= kIdHiSpin;
  // Same numbering as LowEdge in the device code. Id 1451 gives k = 6 % 4 = 2 and is a high spin,
  // so on side 1 the edge is 16 + 8 + 4 + 1 = 29.
  const int edge = 16 + 8 * m_side + 2 * k + (high ? 1 : 0);
  // A negative delta steps the frequency up.
  m_device.StepEdge(m_side, edge, delta < 0);
  RefreshFromModel();
}

void CSystemControlDlg::OnActivate(UINT state, CWnd*, BOOL) { plugin::FollowActivation(m_device.DialogHost(), state); }

// The window is modeless, so it is destroyed rather than ended with a dialog result.
void CSystemControlDlg::OnCancel() { DestroyWindow(); }

void CSystemControlDlg::PostNcDestroy() {
  // The device is told while the object still exists, so it can drop its pointer. No member may be
  // touched after the delete.
  m_device.SystemControlGone(this);
  delete this;
}

}  // namespace jbl
