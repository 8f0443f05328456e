// The frame-count check both history pages make before their tab is left: a
// count above what the plot can show is reported and set to that maximum.
#pragma once

#include "OptionsHost.h"

bool HistoryFramesFit(COptionsHost& host, HWND page, int id, int& frames);
