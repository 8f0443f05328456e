// The check a page makes on a range typed as a Max and a Min field before its
// tab is left or it is stored: a Min that is not below the Max is reported
// with the page's message, the two fields show their last good values again,
// and the range is kept from being stored (the settings keep a stored pair
// only in order).
#pragma once

#include "OptionsHost.h"
#include "PageFields.h"

struct RangeFields {
  int minId, maxId;
  double min, max;
};

bool RangeInOrder(COptionsHost& host, PageFields& fields, HWND page, const RangeFields& range, const char* message);
