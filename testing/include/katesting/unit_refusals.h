// What a user meets on a device whose unit has stopped answering: the time
// until the device is shown lost, the System Control page whose fields are
// tried, and a Store On Device refused from the device bar.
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

// filter's gain set to edited as stop() stops the unit: once the device is shown lost (within 20 s
// while step(ms) runs the rig) it shows the unit's gain again.
template <class Device, class Stop, class Step>
void ExpectGainTakenBackOnLoss(Device* device, long filter, float edited, Stop&& stop, Step&& step) {
  float before = 0, after = 0;
  ASSERT_EQ(device->GetGain(&before, filter), S_OK);
  stop();
  device->SetGain(filter, edited);
  ASSERT_LE(MsUntilLost(device, step), 20000u);
  step(500);
  ASSERT_EQ(device->GetGain(&after, filter), S_OK);
  EXPECT_EQ(after, before);
}

// The page of the device's System Control window (opened now; the top-level window holding control
// windowControl) that holds field, or nullptr.
template <class Device>
HWND SystemControlPage(Device* device, int windowControl, int field) {
  if (device->OpenSystemControl() != S_OK) return nullptr;
  HWND window = WindowWith(nullptr, windowControl);
  return window ? WindowWith(window, field) : nullptr;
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
