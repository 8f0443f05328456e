// Ids of the program's own messages in its string table (ka.rc), each with
// "%1" for the file it names.
#pragma once

constexpr unsigned kNotAReferenceFile = 62180;  // a ".ref" file that cannot be loaded
constexpr unsigned kNotASettingsFile = 62181;   // a configuration file the import refuses
constexpr unsigned kLeqLogNeedsCalibration = 62182;
constexpr unsigned kLogFileNotCreated = 62183;
constexpr unsigned kPrintoutWritten = 62184;
