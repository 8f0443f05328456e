// The arithmetic of the zoom and shift keys: one step of a frequency range
// (linear or logarithmic), of the impulse time range and of a level range.
// Each answers false and leaves the range alone when it is at its limit.
#pragma once

namespace zoom {

// Frequency limits of every zoomable axis (Hz) and the smallest span zoomed into.
constexpr double kMinFrequency = 1.0;
constexpr double kMaxFrequency = 50000.0;
constexpr double kMinSpan = 10.0;

// One step of a frequency range [lo, hi] in Hz; linear is the linear axis
// (scale code 1), every other code steps in decades.
bool FrequencyOut(float& lo, float& hi, bool linear);
bool FrequencyIn(float& lo, float& hi, bool linear);
bool FrequencyDown(float& lo, float& hi, bool linear);
bool FrequencyUp(float& lo, float& hi, bool linear);

// One step of the impulse time axis [a, b] (ms) inside [t0, t1].
bool TimeOut(double& a, double& b, double t0, double t1);
bool TimeIn(double& a, double& b);
bool TimeDown(double& a, double& b, double t0);
bool TimeUp(double& a, double& b, double t1);

// A level range and its step: narrowing stops at a span of two steps;
// moving up stops below `ceiling`, moving down above `floor`.
bool LevelIn(float& lo, float& hi, float step);
void LevelOut(float& lo, float& hi, float step);
bool LevelUp(float& lo, float& hi, float step, double ceiling);
bool LevelDown(float& lo, float& hi, float step, double floor);

// The linear (impedance) magnitude range, whole ohms in steps of 10 up to 250.
void LinearIn(int& lo, int& hi);
void LinearOut(int& lo, int& hi);
void LinearUp(int& lo, int& hi);
void LinearDown(int& lo, int& hi);

// The wrapped phase: a window of 360 degrees moved by 45.
void WrappedPhaseUp(float& lo, float& hi);
void WrappedPhaseDown(float& lo, float& hi);

// The impulse level in per cent (styles 1 and 2).
void PercentIn(double& lo, double& hi);
void PercentOut(double& lo, double& hi);
// The impulse level moved by a tenth of its span, held below cap / above floor.
void ImpulseUp(double& lo, double& hi, double cap);
void ImpulseDown(double& lo, double& hi, double floor);

}  // namespace zoom
