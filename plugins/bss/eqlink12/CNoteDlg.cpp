/*
 * Moves the tick box state between the dialog and m_dontShow.
 */
#include "CNoteDlg.h"

#include <afx/DDX.h>

void CNoteDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Check(dx, IDC_NOTE_DONT_SHOW, m_dontShow);
}
