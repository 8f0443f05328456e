// The Recall Memory and Store Memory dialogs of the White plug-in: a memory
// number 1 to 15, shared by both through the device object, the name the
// unit holds for it (typed in upper case for storing), and the buttons that
// recall or store on the unit or in an EQ program file. The framework's
// memory dialog.
#pragma once

#include <memory_dialog.h>

class CMyeq;

namespace white {

class CRecallMemoryDlg : public plugin::CMemoryTableDlg {
public:
  CRecallMemoryDlg(CMyeq& device, CWnd* parent);
};

class CStoreMemoryDlg : public plugin::CMemoryTableDlg {
public:
  CStoreMemoryDlg(CMyeq& device, CWnd* parent);
};

}  // namespace white
