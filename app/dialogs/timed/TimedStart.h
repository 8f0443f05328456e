// What the Start button of the timed-measurement settings hands to the
// application: the type, the window and what the measurement needs.
#pragma once

#include <afx/CString.h>

#include <ctime>

class WeightingCurve;

struct TimedStart {
  int type = 1;        // 1 timed average, 2 LEQ log, 3 spectrum log
  int resolution = 3;  // band resolution code 2..6 (spectrum log)
  int countDown = 1, period = 1, duration = 60;  // seconds
  BOOL genTrigger = 0, genLead = 1;
  CString file;                               // LEQ and spectrum log
  int splWeight = 2;                          // LEQ log: 0 A, 1 C, 2 flat
  int targetRegister = 0;                     // timed average: 0..19
  CString comment;                            // timed average
  WeightingCurve* rtaWeighting = nullptr;     // the spectrum's weighting curve from now on
  time_t start = 0;
};
