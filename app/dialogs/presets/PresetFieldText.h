// How the system preset editor shows and steps the values of a preset: each
// stepped value runs through its choices and "<No Change>" past either end.
#pragma once

#include <afx/CString.h>

#include <string>
#include <vector>

namespace preset_text {

constexpr char kNoChange[] = "<No Change>";

// A value with its "no change" switch, as the spinners step it.
struct Stepped {
  int value;
  bool keep;
};

// Steps through choices (in order) with "<No Change>" between the ends: up
// (forward) from the last choice or down (back) from the first gives "no
// change"; from "no change" up gives the first choice, down the last. A value
// that is not among the choices counts as "no change".
Stepped StepChoices(const std::vector<int>& choices, Stepped current, bool forward);

// Frequency scale codes 0..6 ("Log" ... "1/24").
CString ScaleText(int code);
// Averaging counts 1, 2, 4 ... 128, 256 "Inf", 512 "Fast", 1024 "Slow", 2048 "Exp".
CString AverageText(int count);
const std::vector<int>& AverageChoices();
// Transfer averaging type: 3 "Vector", 1 "RMS".
CString AverageTypeText(int type);
// Smoothing 0 "None", 1 "3 Pt" ... 4 "9 Pt".
CString SmoothingText(int type);
// Impulse view: 1 "Lin", 2 "Abs", 3 "Log", 4 "ETC" (the spinner skips 2).
CString ImpulseViewText(int view);

// The magnitude threshold: "Off" for 0, else "%d %".
CString MagThresholdText(int percent);
// "Off" (any case) is 0; else the leading number, clamped to 0..100.
int ParseMagThreshold(const char* text);
// The coherence threshold 0..1 as "%d %" of (value + 0.005) x 100.
CString CoherenceText(float value);
// Percent text rounded to a whole number, / 100, clamped to 0..1.
float ParseCoherence(const char* text);
// The coherence spinner: up adds 0.055, down takes 0.005 away, then down to a
// multiple of 0.05 within 0..1.
float StepCoherence(float value, bool up);
// Impulse overlap as "%d %" of (value + 0.001) x 100, and back (0.1..99.1 %, x 0.01).
CString OverlapText(float value);
float ParseOverlap(const char* text);
// A leading number ("" or text without one: fallback).
double ParseNumber(const char* text, double fallback);

}  // namespace preset_text
