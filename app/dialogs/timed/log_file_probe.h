// Whether an unattended log can write its file, asked before it starts.
#pragma once

// Opens the file for appending as the loggers open it; a file that did not
// exist before is removed again. A name of blanks only names no file.
bool LogFileCanBeCreated(const char* path);

// Whether a file name is blanks only (the stored default is one blank): it names no file.
bool NamesNoFile(const char* path);
