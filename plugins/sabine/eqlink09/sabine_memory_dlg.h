// The Recall Memory and Store Memory dialogs of the Sabine plug-in: a memory
// number (0 to 65 without 1 for recalling, 2 to 65 for storing) with the name
// the unit reported for it, and the buttons that recall or store on the unit
// or in an EQ program file. The framework's memory dialog.
#pragma once

#include <memory_dialog.h>

class CMyeq;

namespace sabine {

class CRecallMemoryDlg : public plugin::CMemoryTableDlg {
public:
  explicit CRecallMemoryDlg(CMyeq& device);
};

class CStoreMemoryDlg : public plugin::CMemoryTableDlg {
public:
  explicit CStoreMemoryDlg(CMyeq& device);
};

}  // namespace sabine
