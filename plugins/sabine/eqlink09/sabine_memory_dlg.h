// The Recall Memory and Store Memory dialogs of the Sabine plug-in: a memory
// number (0 to 65 without 1 for recalling, 2 to 65 for storing) with the name
// the unit reported for it, and the buttons that recall or store on the unit
// or in an EQ program file. The framework's memory dialog.
#pragma once

#include <answered_memory_calls.h>

class CMyeq;

// The table and calls of the Recall (store false) and Store dialogs.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store);

namespace sabine {

using CRecallMemoryDlg = plugin::CDeviceRecallDlg<CMyeq>;
using CStoreMemoryDlg = plugin::CDeviceStoreDlg<CMyeq>;

}  // namespace sabine
