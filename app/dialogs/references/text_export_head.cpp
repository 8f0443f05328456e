/*
 * Formats the creation time as a comment line for exported text, with an empty comment line after
 * it and English day and month names whatever the locale.
 */
#include "text_export_head.h"

#include <cstdio>

std::string CreatedOnLine(const CTime& time) {
  static const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
  char line[160];
  // CTime counts days of the week from 1 for Sunday and months from 1 for January, hence the - 1
  // before each table lookup.
  std::snprintf(line, sizeof line, "; This File Created On %s %s %hd, %hd, At %.2hd:%.2hd:%.2hd\n;\n",
                kDays[(time.GetDayOfWeek() - 1) % 7], kMonths[(time.GetMonth() - 1) % 12],
                static_cast<short>(time.GetDay()), static_cast<short>(time.GetYear()),
                static_cast<short>(time.GetHour()), static_cast<short>(time.GetMinute()),
                static_cast<short>(time.GetSecond()));
  return line;
}
