// What the timed-measurement dialogs need of the program: its settings and
// run state, the reference registers and weighting curves of a timed
// average, arming and ending a measurement and its progress window, message
// boxes and the view's commands the dialogs lead on to. The view answers.
#pragma once

#include <KaRunState.h>
#include <KaSettings.h>
#include <afx/CString.h>
#include <win32/controls.h>

struct TimedStart;
class WeightingCurve;

class ITimedHost {
public:
  virtual ~ITimedHost() = default;

  virtual KaSettings& Settings() = 0;
  virtual KaRunState& RunState() = 0;

  // Whether spectrum reference register reg (0..19) holds a stored trace.
  virtual bool RegisterHoldsTrace(int reg) = 0;
  // The weighting curves (a list) and the one the spectrum is weighted with (null: none).
  virtual WeightingCurve* WeightingCurves() = 0;
  virtual WeightingCurve* RtaWeighting() = 0;
  // The register and comment of the last timed average.
  virtual int TargetRegister() = 0;
  virtual CString TimedComment() = 0;

  // Arms the measurement.
  virtual void StartTimedMeasurement(const TimedStart& start) = 0;
  // A timed measurement of any type is pending or running.
  virtual bool TimedMeasurementActive() = 0;
  // Ends the measurement's window (Cancel Measurement).
  virtual void EndTimedWindow() = 0;
  // The progress window the program's timer writes to (null when none).
  virtual HWND ProgressWindow() = 0;
  virtual void SetProgressWindow(HWND window) = 0;

  // A level calibration is in force: the SPL, and with it the LEQ log, has levels.
  virtual bool LevelsCalibrated() = 0;

  virtual int Message(const char* text, UINT type = MB_OK) = 0;
  // A message of the program's string table, "%1" replaced by insert, with OK.
  virtual int MessageId(UINT id, const char* insert) = 0;
  // A text of the program's string table.
  virtual CString ProgramString(UINT id) = 0;
  // Runs one of the view's commands.
  virtual void ViewCommand(UINT id) = 0;
};
