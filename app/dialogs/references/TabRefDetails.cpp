/*
 * Shows one register of a group at a time, the one at m_shown, and lets its comment and weighting
 * be edited. Activating the page takes the slot from the host, while a click on a light sets
 * m_shown directly. FillFields copies the register to the controls and ApplyEdits copies the
 * editable fields back, so ApplyEdits has to run before the slot changes, before a save and when
 * the page is left. The results for the sheet's caller stay in m_changed, m_editWanted and
 * m_shown.
 */
#include "TabRefDetails.h"

#include "RefFileDialogs.h"
#include "TabRefInfo.h"
#include "ref_pages_common.h"
#include "ref_pages_host.h"
#include "ref_previews.h"
#include "ref_saving.h"

#include <afx/CFile.h>
#include <afx/CPropertySheet.h>
#include <message_ids.h>
#include <ref_input.h>
#include <ref_register.h>
#include <weighting_curve.h>

#include <cstdio>
#include <string>

// The control id is also the template argument, so the handler can work out the slot: id 1238
// gives 1238 - 1236 = slot 2.
#define ON_LAMP_CLICK(n) ON_EVENT(CTabRefDetails, 1236 + n, -600, OnLampClick<1236 + n>, VTS_NONE)
BEGIN_EVENTSINK_MAP(CTabRefDetails, CPropertyPage)
  ON_LAMP_CLICK(0) ON_LAMP_CLICK(1) ON_LAMP_CLICK(2) ON_LAMP_CLICK(3)
END_EVENTSINK_MAP()
#undef ON_LAMP_CLICK

namespace {
std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}
std::string Integer(long value) { return std::to_string(value); }
}  // namespace

CTabRefDetails::CTabRefDetails(RefPagesHost& host, UINT captionId, int group, CTabRefInfo* general)
    : CPropertyPage(IDD, captionId), m_group(group), m_host(host), m_general(general) {
  m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL CTabRefDetails::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (int i = 0; i < 4; ++i)
    if (!m_lamps[i].m_hWnd) m_lamps[i].AttachControlSite(this, kFirstLamp + i);
  LimitCommentField(m_hWnd, kComment);
  OnSetActive();
  return TRUE;
}

BOOL CTabRefDetails::OnSetActive() {
  m_shown = m_host.ShownRefSlot(m_group);
  SetGroupLamps(m_host, m_lamps, m_group, m_shown);
  FillFields();
  return CPropertyPage::OnSetActive();
}

void CTabRefDetails::FillFields() {
  if (!m_hWnd) return;
  const CRefRegister& reg = PageRegister(m_host, m_group, m_shown);
  const RefHeader& h = reg.trace;
  const char letter = static_cast<char>('A' + m_group);
  auto set = [this](int id, const std::string& text) { ::SetDlgItemTextA(m_hWnd, id, text.c_str()); };
  set(kLetter, std::string(1, letter));
  set(kLabel, std::string(1, letter) + std::to_string(m_shown + 1));
  set(kAveraged, (h.flags & kRefFlagAveraged) ? " Yes" : " No");
  // Kept so that LockButtons can put Save back in this state after a file dialog, instead of
  // enabling it for an empty register.
  m_saveEnabled = reg.HoldsTrace();
  ::EnableWindow(::GetDlgItem(m_hWnd, kSave), m_saveEnabled);
  if (!reg.HoldsTrace()) {
    for (int id : {kComment, kOffset, kRate, kFft, kDelay, kDelayChannel, kAverages, kMaxAmplitude, kWindowType,
                   kFileName, kFileDate, kFileVersion})
      set(id, "");
    ::ShowWindow(::GetDlgItem(m_hWnd, kEdit), SW_HIDE);
    return;
  }
  const std::string comment = FixedFieldText(h.comment, sizeof h.comment);
  set(kComment, comment.empty() ? "<No Comment>" : comment);
  set(kOffset, Number("%.1f", h.yOffset));
  set(kAverages, Integer(h.averageDepth));
  set(kDelay, Number("%.2f", h.delayMs));
  set(kDelayChannel, Integer(h.delayChannel));
  set(kFft, h.fftSize == 0xFFFF ? "FPPO" : Integer(h.fftSize));
  set(kMaxAmplitude, Number("%.1f", h.levelOffsetDb));
  set(kRate, Integer(static_cast<long>(h.sampleRate)));
  const std::string weightingName = FixedFieldText(reg.name, sizeof reg.name);
  // The list of curves takes the place of the plain text only when the weighting can be shown in
  // it. A register that names a curve but has none attached shows the name as text.
  const bool offersCurves = h.version >= 1280 && (reg.curve || weightingName == "None");
  // Older headers get fixed texts: version 1000 shows NA for weighting and threshold, version 1100
  // shows None with its stored threshold, and from 1280 on the stored name appears.
  if (h.version < 1074) {
    set(kWeightingText, "NA");
    set(kThreshold, "NA");
    set(kAveragingType, "RMS");
  } else {
    set(kWeightingText, h.version < 1280 ? "None" : weightingName);
    set(kThreshold, Integer(h.atPercent) + "%");
    set(kAveragingType, h.averageType == 3 ? "Vector" : "RMS");
  }
  HWND combo = ::GetDlgItem(m_hWnd, kWeightingCombo);
  if (offersCurves && combo) {
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("None"));
    // The curves follow "None", which is entry 0. ApplyEdits takes choice 0 as no curve and hands
    // any other index to WeightingCurveAt unchanged, so the order of the entries matters.
    for (const std::string& name : WeightingCurveNames(m_host.WeightingCurves()))
      ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    const int selected = WeightingCurveIndex(m_host.WeightingCurves(), reg.curve);
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    m_weightingChoice = -1;
  }
  set(kWindowType, WindowTypeName(h.windowType));
  if (!reg.path.empty()) {
    set(kFileName, reg.path);
    CFileStatus status;
    set(kFileDate, CFile::GetStatus(reg.path.c_str(), status) ? std::string(status.m_mtime.Format("%c")) : "");
    set(kFileVersion, RefVersionText(h.version));
    // Moving the caret to the end scrolls a long path so that its last part, the file name, is
    // visible.
    const int end = static_cast<int>(reg.path.size());
    ::SendDlgItemMessageA(m_hWnd, kFileName, EM_SETSEL, static_cast<WPARAM>(end), end);
    ::SendDlgItemMessageA(m_hWnd, kFileName, EM_SCROLLCARET, 0, 0);
  } else {
    for (int id : {kFileName, kFileDate, kFileVersion}) set(id, "<None>");
  }
  // This has to come after the fields were filled above, since it overwrites five of them.
  if (h.version == 1)
    for (int id : {kDelay, kDelayChannel, kAverages, kMaxAmplitude, kWindowType}) set(id, "Unknown");
  // The editor works on transfer registers, so the test looks in bank 1 whatever the mode. Each
  // group takes kSlotsPerGroup entries in a row: group 2, slot 1 is entry 2 * kSlotsPerGroup + 1.
  const CRefRegister& transferReg = m_host.RefBank(1)[m_group * CRefRegister::kSlotsPerGroup + m_shown];
  const bool editable = m_host.IsTransferMode() && transferReg.HoldsTrace() && !transferReg.magnitude.empty() &&
                        transferReg.trace.fftSize == 0xFFFF;
  ::ShowWindow(::GetDlgItem(m_hWnd, kEdit), editable ? SW_SHOW : SW_HIDE);
  ::ShowWindow(combo, offersCurves ? SW_SHOW : SW_HIDE);
  ::ShowWindow(::GetDlgItem(m_hWnd, kWeightingText), offersCurves ? SW_HIDE : SW_SHOW);
}

// Stores the comment and the weighting; the other fields are for display only. It returns true on
// every path, so it does not keep the user from leaving the page.
bool CTabRefDetails::ApplyEdits() {
  if (!m_hWnd) return true;
  CRefRegister& reg = PageRegister(m_host, m_group, m_shown);
  if (!reg.HoldsTrace()) return true;
  CString field;
  GetDlgItemText(kComment, field);
  const std::string comment = StoredComment(field);
  // A comment too long for the header field is cut, and the stored text is still terminated.
  std::snprintf(reg.trace.comment, sizeof reg.trace.comment, "%s", comment.c_str());
  HWND combo = ::GetDlgItem(m_hWnd, kWeightingCombo);
  // A hidden list can still hold the selection of a register shown earlier, so it counts as no
  // choice (-1) and must not reach this register.
  const int choice = combo && ::IsWindowVisible(combo) ? static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0)) : -1;
  if (choice == 0) {
    reg.curve = nullptr;
    std::snprintf(reg.name, sizeof reg.name, "None");
    reg.subtractMark = 0;
  } else if (WeightingCurve* curve = WeightingCurveAt(m_host.WeightingCurves(), choice)) {
    std::string name;
    curve->GetName(name);
    reg.curve = curve;
    std::snprintf(reg.name, sizeof reg.name, "%s", name.c_str());
  }
  CRefInput* input = m_host.RefInput(m_group);
  // The input takes the edits only when the page shows the slot the host uses for this group. With
  // slot 2 on the page and slot 0 in use, updating the input would put one trace's comment on
  // another.
  if (m_shown == m_host.ShownRefSlot(m_group) && input && input->IsValid()) {
    input->SetComment(comment.c_str());
    std::snprintf(input->weightingName, sizeof input->weightingName, "%s", reg.name);
    input->weighting = reg.curve;
  }
  return true;
}

BOOL CTabRefDetails::OnKillActive() { return ApplyEdits() ? CPropertyPage::OnKillActive() : FALSE; }

void CTabRefDetails::SelectShownSlot(int slot) {
  if (slot < 0 || slot > 3) return;
  // Without this, text typed for the old slot would be lost when FillFields redraws the page for
  // the new one.
  ApplyEdits();
  m_shown = slot;
  SetGroupLamps(m_host, m_lamps, m_group, m_shown);
  FillFields();
}

BOOL CTabRefDetails::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kLoad: OnLoad(); return TRUE;
      case kSave: OnSave(); return TRUE;
      case kEdit: OnEdit(); return TRUE;
      default: break;
    }
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

void CTabRefDetails::LockButtons(bool locked) {
  ::EnableWindow(::GetDlgItem(m_hWnd, kLoad), !locked);
  ::EnableWindow(::GetDlgItem(m_hWnd, kSave), locked ? FALSE : m_saveEnabled);
  if (CPropertySheet* sheet = GetSheet())
    for (int id : {IDOK, IDCANCEL}) ::EnableWindow(::GetDlgItem(sheet->m_hWnd, id), !locked);
}

void CTabRefDetails::OnLoad() {
  CRefLoadDlg dialog(TRUE, "ref", "*.ref", kRefFileDialogFlags, kRefFileFilter, this);
  UseRefDialogTemplate(dialog, "REFLOADFILE", m_host.LastRefDir());
  LockButtons(true);
  const bool ok = dialog.DoModal() == IDOK;
  LockButtons(false);
  if (!ok) return;
  const CString path = dialog.GetPathName();
  // The folder is remembered even when the load below fails.
  m_host.RememberRefFolderOf(path);
  CRefRegister& reg = PageRegister(m_host, m_group, m_shown);
  // A file that cannot be loaded leaves the register as it was, and the user
  // learns why.
  bool told = false;
  if (!reg.Load(path, m_host.RegisterHost(), &told)) {
    // Load sets told when the user has already had a message, so a second one is not shown.
    if (!told) m_host.MessageId(kNotAReferenceFile, path);
    return;
  }
  m_changed = true;
  FillFields();
  m_host.SetActiveRefGroup(m_group);
  if (CRefInput* input = m_host.RefInput(m_group)) input->showing = 1;
  m_host.SetRefStatus(reg.trace.comment, reg.GetWeightingName());
  // The general page may show the same register. Left as it was, it would still hold the old
  // comment and offset, and its next ApplyEdits would write them over the loaded ones.
  if (m_general) m_general->Refill();
  SetGroupLamps(m_host, m_lamps, m_group, m_shown);
}

void CTabRefDetails::OnSave() {
  // The file is written from the register, so a comment still being typed has to be stored there
  // first.
  ApplyEdits();
  CRefRegister& reg = PageRegister(m_host, m_group, m_shown);
  const std::string name = DefaultRefFileName(reg.path, m_group, m_shown);
  CFileDialog dialog(FALSE, "ref", name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kRefFileFilter, this);
  // Only the pointer is stored, so the host's string must stay valid until DoModal returns.
  if (*m_host.LastRefDir()) dialog.m_ofn.lpstrInitialDir = m_host.LastRefDir();
  LockButtons(true);
  const bool ok = dialog.DoModal() == IDOK;
  LockButtons(false);
  if (!ok) return;
  // The path, date and version on the page can differ after a save, so the fields are read again.
  if (SaveRegisterAs(m_host, reg, dialog.GetPathName())) FillFields();
}

// Pressing OK leaves the page through OnKillActive, which stores the edits, and ends the modal
// run. RunRefInfoSheet then finds m_editWanted and reports this group with the slot in m_shown.
void CTabRefDetails::OnEdit() {
  const CRefRegister& reg = m_host.RefBank(1)[m_group * CRefRegister::kSlotsPerGroup + m_shown];
  CPropertySheet* sheet = GetSheet();
  if (!m_host.IsTransferMode() || reg.trace.fftSize != 0xFFFF || !sheet) return;
  // The view opens the editor once the sheet has closed.
  m_editWanted = true;
  sheet->PressButton(IDOK);
}
