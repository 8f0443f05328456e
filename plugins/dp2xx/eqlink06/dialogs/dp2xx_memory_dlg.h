// The DP2xx memory dialogs: Recall Memory (template 350) and Store Memory
// (351) over the unit's input and output memories, each showing the name and
// lock of the memory numbered, and the EQ program files on disk. The
// framework's memory dialog; the bank is this plug-in's own.
#pragma once

#include <device_memory_dialog.h>

class CMyeq;

// The table and calls of the Recall (store false) and Store dialogs.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store);

namespace dp2xx {

using CMemoryDlg = plugin::CDeviceMemoryDlg<CMyeq>;

}  // namespace dp2xx
