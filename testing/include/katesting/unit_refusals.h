// What a user meets on a device whose unit has stopped answering: the time
// until the device is shown lost, and a Store On Device refused from the
// device bar.
#pragma once

#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/run_until.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include <vector>

namespace katesting {

// Manual-clock milliseconds from now until device is shown lost while step(ms) runs the rig; more than
// a minute when it is not.
template <class Device, class Step>
DWORD MsUntilLost(Device* device, Step&& step) {
  const DWORD start = GetTickCount();
  if (!RunUntil(step, [&] { return device->IsDetected() != S_OK; }, 60000)) return 60001;
  return GetTickCount() - start;
}

// The controls of a plug-in's Store dialog (template 351): the number, the name (0: none), the button
// that stores on the unit.
struct StoreDialogIds {
  int number = 0;
  int name = 0;
  int storeOnUnit = 0;
};

// Store On Device from the bar's button barButton, refused: the Store dialog is given number and
// name and its button pressed; it stays open after the refusal and is cancelled, and any other modal
// window is cancelled. The template ids of the modal windows seen.
inline std::vector<UINT> StoreOnUnitRefused(HWND bar, int barButton, const StoreDialogIds& ids, const char* number,
                                            const char* name) {
  ModalHandlers modals;
  modals.on(351, [&](HWND dialog) {
    SetItemText(dialog, ids.number, number);
    if (ids.name) SetItemText(dialog, ids.name, name);
    PressButton(dialog, ids.storeOnUnit);
    EXPECT_TRUE(IsWindow(dialog)) << "the Store dialog closed after a refused store";
    if (IsWindow(dialog)) PressButton(dialog, IDCANCEL);
  });
  modals.otherwise([](HWND modal) { PressButton(modal, IDCANCEL); });
  SendMessageA(bar, WM_COMMAND, MAKEWPARAM(barButton, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(bar, barButton)));
  return modals.seen();
}

}  // namespace katesting
