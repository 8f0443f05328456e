// The DP2xx memory dialogs: Recall Memory (template 350) and Store Memory
// (351) over the unit's input and output memories, each showing the name and
// lock of the memory numbered, and the EQ program files on disk. The
// framework's memory dialog; the bank is this plug-in's own.
#pragma once

#include <memory_dialog.h>

class CMyeq;

namespace dp2xx {

class CMemoryDlg : public plugin::CMemoryTableDlg {
public:
  CMemoryDlg(CMyeq& device, bool store, CWnd* parent);
};

}  // namespace dp2xx
