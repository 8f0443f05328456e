// Helpers shared by the files of the kernel library (not exported).
#pragma once

#include <win32/handles.h>
#include <win32/kernel.h>

#include <sys/stat.h>

#include <ctime>
#include <string>

// regular_file.cpp: the one open of the files the program reads: a descriptor
// for reading the regular file at a mapped path, or -1 with errno set (EISDIR
// for a folder, EINVAL for a FIFO, device or socket). Never waits.
int W32OpenRegularFile(const std::string& mappedPath);

// library_file.cpp: ERROR_SUCCESS when the file at a mapped path is a library
// of this machine that the loader can map whole, and so is every library it
// needs that the loader would map from a folder on the library's search path;
// else ERROR_MOD_NOT_FOUND (no such file), ERROR_ACCESS_DENIED or
// ERROR_BAD_EXE_FORMAT (not a regular file, not a library, cut short, or a
// library it needs is one of these). Never waits on a FIFO or device.
DWORD W32CheckLibraryFile(const std::string& path);

// handle_table.cpp: the device openers' answer for a name, nullptr when none claims it.
HANDLE W32OpenDevice(const char* name, DWORD access, DWORD creation, DWORD flags);

// path_mapping.cpp: '\' to '/' and the drive letter dropped, nothing looked up.
std::string W32SlashPath(const char* path);
// ASCII case-insensitive equality.
bool W32SameNameNoCase(const std::string& a, const std::string& b);

// file_errors.cpp: the error for a failed lookup of a mapped path: ENOENT
// becomes ERROR_PATH_NOT_FOUND when the parent folder is missing too.
DWORD W32PathError(int err, const std::string& mappedPath);
DWORD W32SetPathError(const std::string& mappedPath);

// file_times.cpp
FILETIME W32FileTimeFromTimespec(const struct timespec& ts);
// The calendar fields of t, with the given milliseconds.
SYSTEMTIME W32SystemTimeFromTm(const struct tm& t, WORD milliseconds);

// Copies text into buffer when it fits (with its NUL) and returns its length;
// otherwise returns the size needed including the NUL. The usual contract of
// the Get...Directory and Get...Name calls.
DWORD W32CopyOut(const std::string& text, LPSTR buffer, DWORD size);
