// The lines every text export of traces starts with.
#pragma once

#include <afx/CTime.h>

#include <string>

// "; This File Created On <day> <month> <d>, <year>, At hh:mm:ss\n;\n" in local time.
std::string CreatedOnLine(const CTime& time);
