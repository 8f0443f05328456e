// Analyzer state that the application object does not hold yet: the view
// keeps it here until it does (one instance, reached through ViewState()).
#pragma once

#include <string>

struct ViewRunState {
  int showInput[2] = {1, 1};     // the live spectra of the two inputs are shown
  int flipTransferInputs = 0;    // measurement and reference channel swapped
  int calibrating = 0;           // the live input is calibrating
  double impulseYMin = -90.0;    // the impulse display's level range
  double impulseYMax = 0.0;
  double overviewHalfRange = 100.0;  // the impulse overview's half range
  int eqModeWish = 0;            // external-device mode as the user last asked for it
  int impulseContinuous = 0;     // impulse recordings follow each other (a preset's setting)
  // The delay locator: a recording runs; the running one restarts itself
  // (started in continuous mode); a quick delay measurement owns the locator;
  // an impulse result exists.
  int locatorRecording = 0;
  int continuousActive = 0;
  int quickActive = 0;
  int impulseValid = 0;
  std::string displayedImpulse;  // the file whose impulse is shown
  std::string recordedImpulse;   // where recordings write their impulse (before a file was opened)
  // Cursors: a locked cursor is shown, and the three read-out texts of the
  // read-out line (locked, free, and the free relative to the locked).
  int lockedShown = 0;
  std::string lockedText, freeText, diffText;
  // The locked cursor a history display's graph had when it was built: its
  // x and the levels of the two run modes.
  struct {
    int shown = 0;
    double x = 0, spectrumY = 0, transferY = 0;
  } historyLocked;
  // References: every reference trace hidden; subtract mode (the engine takes
  // the active transfer reference off the live transfer function).
  int refsHidden = 0;
  int subtract = 0;
  // The measured ratio of the linear impedance measurement (the engine's last).
  double impedanceRatio = 0.0;
};

ViewRunState& ViewState();
