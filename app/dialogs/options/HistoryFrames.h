// The frame-count check both history pages make before their tab is left: a
// count above what the plot can show is reported and set to that maximum,
// which the field then keeps as its last good value.
#pragma once

#include "OptionsHost.h"
#include "PageFields.h"

bool HistoryFramesFit(COptionsHost& host, PageFields& fields, HWND page, int id, int& frames);
