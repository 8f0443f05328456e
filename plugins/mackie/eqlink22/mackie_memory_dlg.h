// The Recall Memory and Store Memory dialogs of the DX8 plug-in: a memory
// number 1 to 16, shared by both through the device object, with the name
// the mixer reported for it, and the buttons that recall or store on the
// mixer or in an EQ program file. The framework's memory dialog.
#pragma once

#include <answered_memory_calls.h>

class CMyeq;

// The table and calls of the Recall (store false) and Store dialogs.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store);

namespace mackie {

using CRecallMemoryDlg = plugin::CDeviceRecallDlg<CMyeq>;
using CStoreMemoryDlg = plugin::CDeviceStoreDlg<CMyeq>;

}  // namespace mackie
