// Names and folders of reference files, and saving a register as a ".ref"
// file, as the view's save command and the reference pages do it.
#pragma once

#include <cstddef>
#include <string>

class RefMessageHost;
class RefPagesHost;
class CRefRegister;

// The folder of a path as the program keeps it: up to its last separator,
// keeping that separator after a drive colon or when it is the root.
std::string SavedFolderOf(const std::string& path);
// Stores the folder of path into a setting of `size` bytes, whole: a folder that does not fit leaves the
// setting as it was.
void StoreFolderOf(const std::string& path, char* setting, size_t size);
// The file name proposed for a register: the part of its last file's path
// after the last ':' or separator, else "%c%d.ref" with the lower-case group
// letter and slot + 1.
std::string DefaultRefFileName(const std::string& registerPath, int group, int slot);
// Tells the user that a save did not write its file: "Error saving "<path>"".
// Every save that has no message of its own reports its failure so.
void ReportFailedSave(RefMessageHost& messages, const char* path);
// Writes the register to path; on success it is read back so that the
// register names the file. A failure is logged and reported.
// The folder goes to "lastrefdir" either way.
bool SaveRegisterAs(RefPagesHost& host, CRefRegister& reg, const char* path);
