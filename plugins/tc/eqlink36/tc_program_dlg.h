// The Recall Program and Store Program dialogs of the TC 1128: a program
// number 1..99 (the last one used is shown), recalled from or stored on
// the unit, or an EQ program file loaded or saved instead. The framework's
// memory dialog; the number is read as a byte.
#pragma once

#include <memory_dialog.h>

class CMyeq;

namespace tc {

class CRecallMemoryDlg : public plugin::CMemoryTableDlg {
public:
  CRecallMemoryDlg(CMyeq& device, CWnd* parent);
};

class CStoreMemoryDlg : public plugin::CMemoryTableDlg {
public:
  CStoreMemoryDlg(CMyeq& device, CWnd* parent);
};

}  // namespace tc
