// The Recall Memory and Store Memory dialogs of the White plug-in: a memory
// number 1 to 15, shared by both through the device object, the name the
// unit holds for it (typed in upper case for storing), and the buttons that
// recall or store on the unit or in an EQ program file. The framework's
// memory dialog.
#pragma once

#include <device_memory_dialog.h>

class CMyeq;

// The table and calls of the Recall (store false) and Store dialogs.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store);

namespace white {

using CRecallMemoryDlg = plugin::CDeviceRecallDlg<CMyeq>;
using CStoreMemoryDlg = plugin::CDeviceStoreDlg<CMyeq>;

}  // namespace white
