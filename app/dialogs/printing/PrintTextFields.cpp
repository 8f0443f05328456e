/*
 * Carries the print texts and switches between KaSettings and a dialog's controls. Load copies the
 * settings in, Exchange moves values in the direction its CDataExchange gives, and nothing reaches
 * the settings before Store.
 */
#include "PrintTextFields.h"

#include <afx/DDX.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <cstdio>

namespace {
// A text too long for the target is cut to size - 1 characters and still terminated.
void Copy(char* target, size_t size, const CString& text) { std::snprintf(target, size, "%s", static_cast<LPCTSTR>(text)); }
}  // namespace

void PrintTextFields::Load(const KaSettings& s) {
  titles[0] = s.m_title1;
  titles[1] = s.m_title2;
  titles[2] = s.m_title3;
  notes[0] = s.m_notes1;
  notes[1] = s.m_notes2;
  date = s.m_bPrintDate ? 1 : 0;
  showCustom = s.m_bShowCustom ? 1 : 0;
  createdBy = s.m_bPrintCreatedBy ? 1 : 0;
  createdByText = s.m_createdByString;
}

void PrintTextFields::Exchange(CDataExchange* dx) {
  DDX_Text(dx, kTitle1, titles[0]);
  DDX_Text(dx, kTitle2, titles[1]);
  DDX_Text(dx, kTitle3, titles[2]);
  DDX_Text(dx, kNotes1, notes[0]);
  DDX_Text(dx, kNotes2, notes[1]);
  DDX_Check(dx, kDate, date);
  DDX_Check(dx, kShowCustom, showCustom);
  DDX_Check(dx, kCreatedBy, createdBy);
  DDX_Text(dx, kCreatedByText, createdByText);
  // Follows the text's own DDX call, because a failed check returns the focus to the control
  // exchanged last.
  DDV_MaxLetters(dx, createdByText, kCreatedByChars);
}

void PrintTextFields::EnableCreatedBy(HWND dialog) const { ::EnableWindow(::GetDlgItem(dialog, kCreatedByText), createdBy); }

void PrintTextFields::OnCreatedBy(HWND dialog) {
  // Reads just the box, so a click runs no length check on the text.
  createdBy = ::IsDlgButtonChecked(dialog, kCreatedBy) == BST_CHECKED;
  EnableCreatedBy(dialog);
}

void PrintTextFields::Store(KaSettings& s) const {
  Copy(s.m_title1, sizeof s.m_title1, titles[0]);
  Copy(s.m_title2, sizeof s.m_title2, titles[1]);
  Copy(s.m_title3, sizeof s.m_title3, titles[2]);
  Copy(s.m_notes1, sizeof s.m_notes1, notes[0]);
  Copy(s.m_notes2, sizeof s.m_notes2, notes[1]);
  s.m_bPrintDate = date;
  s.m_bShowCustom = showCustom;
  s.m_bPrintCreatedBy = createdBy;
  // An unchanged text leaves both the string and its flag as they were.
  if (createdByText != s.m_createdByString) {
    s.m_bHaveCreatedByString = 1;
    Copy(s.m_createdByString, sizeof s.m_createdByString, createdByText);
  }
}
