// Templates and controls of the 280 processor's own dialogs (the ids the
// shared dialogs use are in the framework's dialog_ids.h).
#pragma once

#define IDD_JBL_CONFIG 354
#define IDC_JBL_DEVICE_NAME 1019
#define IDC_JBL_MIDI_CHANNEL 1002
#define IDD_JBL_SYSTEM_CONTROL 129
