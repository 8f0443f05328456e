/*
 * Fills a table from the caller's rating on opening, and on Save writes the same figures with a
 * comment to a chosen file. Cancelling, or a file that cannot be opened, leaves the dialog up;
 * after writing, it remembers the folder in the caller's string and closes.
 */
#include "NcRatingDlg.h"

#include <tqlog.h>
#include <win32/controls.h>
#include <win32/crt.h>

#include <cstdio>
#include <string>

BEGIN_MESSAGE_MAP(CNcRatingDlg, CDialog)
  ON_BN_CLICKED(kSave, OnSave)
END_MESSAGE_MAP()

BOOL CNcRatingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kLabel1, m_rating.label1);
  SetDlgItemText(kLabel2, m_rating.label2);
  // In dialog units, matching the tab-separated columns below.
  int tabs[2] = {42, 84};
  ::SendDlgItemMessageA(m_hWnd, kTable, EM_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(tabs));
  std::string text = ncTableRows(m_rating.levels1, m_rating.levels2, "\r\n") + "\r\n";
  text += "\t" + ncRatingText(m_rating.rating1) + "\t" + ncRatingText(m_rating.rating2);
  SetDlgItemText(kTable, text.c_str());
  return TRUE;
}

void CNcRatingDlg::OnSave() {
  CString path, comment;
  if (!m_chooseFile || !m_chooseFile(this, m_lastFolder, path, comment)) return;
  FILE* file = w32_fopen(path, "w");
  if (!file) {
    m_message("Error opening file.");
    return;
  }
  const std::string text =
      ncRatingFileText(m_rating.levels1, m_rating.levels2, m_rating.rating1, m_rating.rating2, m_rating.label1,
                       m_rating.label2, comment, m_rating.product, w32_time(nullptr));
  std::fputs(text.c_str(), file);
  std::fclose(file);
  _log(256, "CNcRatingDlg::OnSave %s\n", static_cast<const char*>(path));
  // The folder, with its separator only after a drive letter's colon.
  const std::string p = static_cast<const char*>(path);
  const size_t cut = p.find_last_of("/\\");
  // "C:\data\nc.txt" gives "C:\data", but "C:\nc.txt" keeps "C:\", because "C:" alone means the
  // drive's current folder. A bare file name leaves the folder unchanged.
  if (cut != std::string::npos) m_lastFolder = p.substr(0, cut > 0 && p[cut - 1] == ':' ? cut + 1 : cut).c_str();
  EndDialog(IDOK);
}
