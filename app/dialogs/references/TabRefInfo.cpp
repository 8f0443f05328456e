/*
 * Shows the comment and offset of one register from each of the five groups and writes them back.
 * m_shown holds the slot per group; activating the page takes all five from the host, and a click
 * on a light changes one. Refill goes from the registers to the controls and ApplyEdits goes the
 * other way, so ApplyEdits comes before a slot change or a group save. Loading a group file
 * replaces the registers and then reads slots and fields again.
 */
#include "TabRefInfo.h"

#include "RefFileDialogs.h"
#include "ref_pages_common.h"
#include "ref_pages_host.h"
#include "ref_saving.h"

#include <ref_input.h>
#include <ref_register.h>
#include <tqlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The lights are numbered group by group, four to a group: id 1245 is light 9, so group 9 / 4 = 2
// and slot 9 % 4 = 1. Refill relies on the same layout when it passes m_lamps + 4 * g.
#define ON_LAMP_CLICK(n) ON_EVENT(CTabRefInfo, 1236 + n, -600, OnLampClick<1236 + n>, VTS_NONE)
BEGIN_EVENTSINK_MAP(CTabRefInfo, CPropertyPage)
  ON_LAMP_CLICK(0) ON_LAMP_CLICK(1) ON_LAMP_CLICK(2) ON_LAMP_CLICK(3) ON_LAMP_CLICK(4)
  ON_LAMP_CLICK(5) ON_LAMP_CLICK(6) ON_LAMP_CLICK(7) ON_LAMP_CLICK(8) ON_LAMP_CLICK(9)
  ON_LAMP_CLICK(10) ON_LAMP_CLICK(11) ON_LAMP_CLICK(12) ON_LAMP_CLICK(13) ON_LAMP_CLICK(14)
  ON_LAMP_CLICK(15) ON_LAMP_CLICK(16) ON_LAMP_CLICK(17) ON_LAMP_CLICK(18) ON_LAMP_CLICK(19)
END_EVENTSINK_MAP()
#undef ON_LAMP_CLICK

CTabRefInfo::CTabRefInfo(RefPagesHost& host) : CPropertyPage(IDD), m_host(host) {
  m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL CTabRefInfo::OnInitDialog() {
  _log(128, "CTabRefInfo::OnInitDialog()\n");
  CPropertyPage::OnInitDialog();
  for (int i = 0; i < 20; ++i)
    if (!m_lamps[i].m_hWnd) m_lamps[i].AttachControlSite(this, kFirstLamp + i);
  for (int id : kCommentIds) LimitCommentField(m_hWnd, id);
  OnSetActive();
  return FALSE;  // the focus is set
}

BOOL CTabRefInfo::OnSetActive() {
  for (int g = 0; g < 5; ++g) m_shown[g] = m_host.ShownRefSlot(g);
  Refill();
  const int active = m_host.ActiveRefGroup();
  // Groups 1 to 4 get the focus in their own comment; any other value, 0 included, goes to the
  // first group.
  const int focus = active >= 1 && active <= 4 ? kCommentIds[active] : kCommentIds[0];
  if (HWND edit = ::GetDlgItem(m_hWnd, focus)) ::SetFocus(edit);
  return CPropertyPage::OnSetActive();
}

void CTabRefInfo::Refill() {
  if (!m_hWnd) return;
  for (int g = 0; g < 5; ++g) {
    char label[16];
    std::snprintf(label, sizeof label, "%c%d:", 'A' + g, m_shown[g] + 1);
    ::SetDlgItemTextA(m_hWnd, kLabelIds[g], label);
    SetGroupLamps(m_host, m_lamps + 4 * g, g, m_shown[g]);
    const CRefRegister& reg = PageRegister(m_host, g, m_shown[g]);
    // An empty register shows placeholder text in disabled fields. ApplyEdits still parses its "0"
    // offset but then skips the register.
    const bool full = reg.HoldsTrace();
    ::EnableWindow(::GetDlgItem(m_hWnd, kCommentIds[g]), full);
    ::EnableWindow(::GetDlgItem(m_hWnd, kFirstOffset + g), full);
    // The length limit ends the read at 79 characters even when no terminator is found before
    // that.
    const std::string comment = full ? std::string(reg.trace.comment, strnlen(reg.trace.comment, 79)) : std::string();
    ::SetDlgItemTextA(m_hWnd, kCommentIds[g], comment.empty() ? "<No Comment>" : comment.c_str());
    char offset[32];
    std::snprintf(offset, sizeof offset, "%g", full ? static_cast<double>(reg.trace.yOffset) : 0.0);
    ::SetDlgItemTextA(m_hWnd, kFirstOffset + g, offset);
  }
}

bool CTabRefInfo::ApplyEdits() {
  if (!m_hWnd) return true;
  float offsets[5];
  // All five offsets are parsed before anything is stored, so a bad number in the last group
  // leaves the other four registers unchanged as well.
  for (int g = 0; g < 5; ++g) {
    char text[64] = "";
    ::GetDlgItemTextA(m_hWnd, kFirstOffset + g, text, sizeof text);
    char* end = nullptr;
    offsets[g] = std::strtof(text, &end);
    // strtof leaves end at the start only when it finds no number: "abc" or an empty field is
    // refused, while "3 dB" is taken as 3.
    if (end == text) {
      m_host.Message("Please enter a number.", MB_OK);
      ::SetFocus(::GetDlgItem(m_hWnd, kFirstOffset + g));
      return false;
    }
  }
  for (int g = 0; g < 5; ++g) {
    CRefRegister& reg = PageRegister(m_host, g, m_shown[g]);
    if (!reg.HoldsTrace()) continue;
    CString field;
    GetDlgItemText(kCommentIds[g], field);
    const std::string comment = StoredComment(field);
    std::snprintf(reg.trace.comment, sizeof reg.trace.comment, "%s", comment.c_str());
    reg.trace.yOffset = offsets[g];
    CRefInput* input = m_host.RefInput(g);
    // An input bound to another slot must keep its own comment and offset.
    if (m_shown[g] == m_host.ShownRefSlot(g) && input && input->IsValid()) {
      input->SetComment(comment.c_str());
      input->SetOffset(offsets[g]);
    }
  }
  return true;
}

// Returning FALSE keeps the user on the page until the refused offset is corrected.
BOOL CTabRefInfo::OnKillActive() { return ApplyEdits() ? CPropertyPage::OnKillActive() : FALSE; }

void CTabRefInfo::OnOK() {
  ApplyEdits();
  CPropertyPage::OnOK();
}

void CTabRefInfo::SelectShownSlot(int group, int slot) {
  if (group < 0 || group > 4 || slot < 0 || slot > 3) return;
  // Refill redraws all five groups, so edits typed in the other groups would be lost too if they
  // were not stored first.
  ApplyEdits();
  m_shown[group] = slot;
  Refill();
}

BOOL CTabRefInfo::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    // The group buttons are unchecked again at once, so a click never leaves one pressed.
    if (id >= kFirstGroupButton && id < kFirstGroupButton + 5) {
      ::SendDlgItemMessageA(m_hWnd, static_cast<int>(id), BM_SETCHECK, BST_UNCHECKED, 0);
      return TRUE;
    }
    if (id == kLoadAll) {
      OnLoadAll();
      return TRUE;
    }
    if (id == kSaveAll) {
      OnSaveAll();
      return TRUE;
    }
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

void CTabRefInfo::OnLoadAll() {
  CRefGroupLoadDlg dialog(TRUE, "rgp", "*.rgp", kRefFileDialogFlags, kGroupFileFilter, this);
  UseRefDialogTemplate(dialog, "FILESTATUS", m_host.LastRefDir());
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  // The file is read whole before anything is erased: a file that cannot be
  // read leaves every register as it was.
  if (!m_host.IsReadableRefGroup(path)) {
    char text[1024];
    std::snprintf(text, sizeof text, "\"%s\" is not a readable reference group file.", static_cast<const char*>(path));
    m_host.Message(text, MB_OK);
    return;
  }
  if (m_host.Message("警告：所有两通道的转换功能的参考轨迹将替换。\r\n\r\n继续装入所有参考轨迹？",
                     MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // Erasing waits until the file has passed the check and the user has answered Yes, because
  // nothing here can bring the old traces back.
  m_host.EraseAllRefs();
  m_host.LoadRefGroup(path);
  // Refill alone would keep the old slot numbers; OnSetActive first asks the host again which slot
  // each group shows.
  OnSetActive();
  m_host.RememberRefFolderOf(path);
}

void CTabRefInfo::OnSaveAll() {
  // The file holds what the page shows: the comments and offsets typed here go
  // into the registers first.
  if (!ApplyEdits()) return;
  CFileDlgCom dialog(FALSE, "rgp", "*.rgp", kRefFileDialogFlags, kGroupFileFilter, this);
  UseRefDialogTemplate(dialog, "SAVEFILECOMMENT", m_host.LastRefDir());
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  // A failed save is reported, and the folder is remembered either way.
  if (!m_host.SaveRefGroup(path, dialog.m_comment)) ReportFailedSave(m_host, path);
  m_host.RememberRefFolderOf(path);
}
