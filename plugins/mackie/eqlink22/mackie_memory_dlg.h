// The Recall Memory and Store Memory dialogs of the DX8 plug-in: a memory
// number 1 to 16, shared by both through the device object, with the name
// the mixer reported for it, and the buttons that recall or store on the
// mixer or in an EQ program file. The framework's memory dialog.
#pragma once

#include <memory_dialog.h>

class CMyeq;

namespace mackie {

class CRecallMemoryDlg : public plugin::CMemoryTableDlg {
public:
  CRecallMemoryDlg(CMyeq& device, CWnd* parent);
};

class CStoreMemoryDlg : public plugin::CMemoryTableDlg {
public:
  CStoreMemoryDlg(CMyeq& device, CWnd* parent);
};

}  // namespace mackie
