// The program memory dialogs of the plug-ins built on DialogDevice: Recall
// picks a device memory by number and recalls it or loads an EQ program
// file; Store names the current settings and stores them in a device memory
// or an EQ program file. Both show the name and state of the memory under
// the number as the user changes it. The framework's memory dialog with the
// framework's templates.
#pragma once

#include "dialog_device.h"
#include "device_memory_dialog.h"

class CRecallMemoryDlg : public plugin::CMemoryTableDlg {
public:
  explicit CRecallMemoryDlg(plugin::DialogDevice& device);
};

class CStoreMemoryDlg : public plugin::CMemoryTableDlg {
public:
  explicit CStoreMemoryDlg(plugin::DialogDevice& device);
};
