// The Recall Memory and Store Memory dialogs of the Sony plug-in: a memory
// number 1 to 50 (2 to 50 for storing) with the name, recall lock and
// protection the unit reported for it, and the buttons that recall or store
// on the unit or in an EQ program file. The framework's memory dialog; the
// lock and protection fields are this plug-in's own.
#pragma once

#include <memory_dialog.h>

class CMyeq;

namespace sony {

class CRecallMemoryDlg : public plugin::CMemoryTableDlg {
public:
  CRecallMemoryDlg(CMyeq& device, CWnd* parent);
};

class CStoreMemoryDlg : public plugin::CMemoryTableDlg {
public:
  CStoreMemoryDlg(CMyeq& device, CWnd* parent);
};

}  // namespace sony
