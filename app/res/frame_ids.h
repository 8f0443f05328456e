// Ids of the main frame's resources: the dialog-bar templates, the menus and
// the accelerator tables. Shared by the resource script and the frame's code.
#pragma once

#define IDR_MAINFRAME 128
#define IDR_ACCEL_NO_DIGITS 129
#define IDR_ACCEL_NO_LETTERS 341

#define IDD_RIGHT_BAR 418
#define IDD_RIGHT_BAR_COMPACT 461
#define IDD_DEVICE_BAR 436
#define IDD_TOP_BAR 419
#define IDD_BOTTOM_BAR 421
#define IDD_BOTTOM_BAR_COMPACT 447
#define IDD_IMPULSE_BAR 444
#define IDD_INPUT_BAR 451
#define IDD_INPUT_BAR_COMPACT 452

#define IDM_CONTEXT_SPECTRUM 397
#define IDM_CONTEXT_TRANSFER 398
#define IDM_CONTEXT_IMPULSE 400

// The two display controls the bars hold by class id.
#define CLSID_TEXT_TQGAUGE "{CC9F9309-59CE-11D1-B2E3-444553540000}"
#define CLSID_TEXT_TQLAMP "{E07039E3-30A6-11D0-B2DA-444553540000}"
