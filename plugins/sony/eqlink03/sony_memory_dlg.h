// The Recall Memory and Store Memory dialogs of the Sony plug-in: a memory
// number 1 to 50 (2 to 50 for storing) with the name, recall lock and
// protection the unit reported for it, and the buttons that recall or store
// on the unit or in an EQ program file. The framework's memory dialog; the
// lock and protection fields are this plug-in's own.
#pragma once

#include <device_memory_dialog.h>

class CMyeq;

// The table and calls of the Recall (store false) and Store dialogs.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store);

namespace sony {

using CRecallMemoryDlg = plugin::CDeviceRecallDlg<CMyeq>;
using CStoreMemoryDlg = plugin::CDeviceStoreDlg<CMyeq>;

}  // namespace sony
