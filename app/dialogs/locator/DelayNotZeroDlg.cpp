/*
 * Both answers end with IDOK, so the caller must read m_setToZero as well.
 */
#include "DelayNotZeroDlg.h"

BEGIN_MESSAGE_MAP(CDelayNotZeroDlg, CDialog)
  ON_BN_CLICKED(kSetToZero, OnSetToZero)
END_MESSAGE_MAP()

void CDelayNotZeroDlg::OnSetToZero() {
  m_setToZero = 1;
  EndDialog(IDOK);
}

void CDelayNotZeroDlg::OnOK() {
  m_setToZero = 0;
  EndDialog(IDOK);
}
