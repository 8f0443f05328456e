// The Recall Program and Store Program dialogs of the TC 1128: a program
// number 1..99 (the last one used is shown), recalled from or stored on
// the unit, or an EQ program file loaded or saved instead. The framework's
// memory dialog; the number is read as a byte.
#pragma once

#include <device_memory_dialog.h>

class CMyeq;

// The table and calls of the Recall (store false) and Store dialogs.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store);

namespace tc {

using CRecallMemoryDlg = plugin::CDeviceRecallDlg<CMyeq>;
using CStoreMemoryDlg = plugin::CDeviceStoreDlg<CMyeq>;

}  // namespace tc
