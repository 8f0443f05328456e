// Declarations of files, modules, memory, time, processes and errors.
// Text is UTF-8 (TCHAR is char); every name is the single-byte form.
#pragma once

#include <win32/types.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------
#define NO_ERROR 0L
#define ERROR_SUCCESS 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_BAD_FORMAT 11L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_LOCK_VIOLATION 33L
#define ERROR_HANDLE_EOF 38L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_BUFFER_OVERFLOW 111L
#define ERROR_DISK_FULL 112L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_NOT_LOCKED 158L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_BUSY 170L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_ENVVAR_NOT_FOUND 203L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_NO_DATA 232L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_DIRECTORY 267L
#define ERROR_MR_MID_NOT_FOUND 317L
#define ERROR_OPERATION_ABORTED 995L
#define ERROR_NOACCESS 998L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_BADDB 1009L
#define ERROR_BADKEY 1010L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
#define ERROR_KEY_DELETED 1018L
#define ERROR_IO_DEVICE 1117L
#define ERROR_TIMEOUT 1460L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L  // the module has no resources
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_RESOURCE_LANG_NOT_FOUND 1815L

W32_API DWORD GetLastError();
W32_API void SetLastError(DWORD error);
// The error code that stands for a C library errno value.
W32_API DWORD W32ErrorFromErrno(int err);
// Sets the last error from errno and returns it.
W32_API DWORD W32SetLastErrorFromErrno();

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))

// Only FORMAT_MESSAGE_FROM_SYSTEM is supported (message texts of the error
// codes above); the other sources fail with ERROR_INVALID_PARAMETER.
W32_API DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                            LPSTR buffer, DWORD size, va_list* arguments);

// ---------------------------------------------------------------------------
// Memory and strings
// ---------------------------------------------------------------------------
#define ZeroMemory(dest, n) memset((dest), 0, (n))
#define FillMemory(dest, n, fill) memset((dest), (fill), (n))
#define CopyMemory(dest, src, n) memcpy((dest), (src), (n))
#define MoveMemory(dest, src, n) memmove((dest), (src), (n))

// "Word sort" comparison: case and the characters '-' and '\'' count only
// when the texts are otherwise equal; symbols sort before digits, digits
// before letters; at equal letters the small letter comes first. lstrcmpi
// ignores case altogether. Results are -1, 0 or 1.
W32_API int lstrcmp(LPCSTR a, LPCSTR b);
W32_API int lstrcmpi(LPCSTR a, LPCSTR b);
W32_API int lstrlen(LPCSTR s);
W32_API LPSTR lstrcpy(LPSTR to, LPCSTR from);
// Copies at most count - 1 bytes and always terminates.
W32_API LPSTR lstrcpyn(LPSTR to, LPCSTR from, int count);
W32_API LPSTR lstrcat(LPSTR to, LPCSTR from);

// ---------------------------------------------------------------------------
// Handles and files
// ---------------------------------------------------------------------------
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct _WIN32_FIND_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
} WIN32_FIND_DATA, *PWIN32_FIND_DATA, *LPWIN32_FIND_DATA;
typedef WIN32_FIND_DATA WIN32_FIND_DATAA;

// Maps a program path to a Linux path: '\' becomes '/', a leading drive
// letter is dropped, and when the exact name does not exist each component
// is matched without regard to ASCII case. Relative paths stay relative.
W32_API std::string W32MapPath(const char* path);

// Overlapped I/O and delete-on-close are not supported: a non-null
// OVERLAPPED, FILE_FLAG_OVERLAPPED or FILE_FLAG_DELETE_ON_CLOSE fail with
// ERROR_INVALID_PARAMETER. Sharing modes are enforced between the handles of
// this process (not against other processes). A folder opens only with
// FILE_FLAG_BACKUP_SEMANTICS (else ERROR_ACCESS_DENIED).
W32_API HANDLE CreateFile(LPCSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                          DWORD creation, DWORD flags, HANDLE templateFile);
W32_API BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
W32_API BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped);
W32_API BOOL CloseHandle(HANDLE object);
W32_API DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
W32_API BOOL SetEndOfFile(HANDLE file);
W32_API DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
W32_API BOOL FlushFileBuffers(HANDLE file);
W32_API BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
W32_API BOOL DeleteFile(LPCSTR name);
W32_API BOOL MoveFile(LPCSTR existing, LPCSTR newName);
W32_API BOOL CopyFile(LPCSTR existing, LPCSTR newName, BOOL failIfExists);
W32_API DWORD GetFileAttributes(LPCSTR name);
W32_API BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES security);
W32_API BOOL RemoveDirectory(LPCSTR path);
W32_API HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data);
W32_API BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATA data);
W32_API BOOL FindClose(HANDLE find);
W32_API DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
W32_API BOOL SetCurrentDirectory(LPCSTR path);
W32_API DWORD GetFullPathName(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart);
W32_API DWORD GetTempPath(DWORD size, LPSTR buffer);

// File times are counted in 100 ns units since 1 January 1601 (UTC).
W32_API BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
W32_API BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);

// The 16-bit style file calls; an HFILE is the handle value as an int.
typedef int HFILE;
#define HFILE_ERROR ((HFILE)-1)
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
W32_API HFILE _lcreat(LPCSTR path, int attribute);
W32_API HFILE _lopen(LPCSTR path, int mode);
W32_API UINT _lread(HFILE file, LPVOID buffer, UINT count);
W32_API LONG _hread(HFILE file, LPVOID buffer, LONG count);
W32_API UINT _lwrite(HFILE file, LPCSTR buffer, UINT count);
W32_API LONG _hwrite(HFILE file, LPCSTR buffer, LONG count);
W32_API LONG _llseek(HFILE file, LONG offset, int origin);
W32_API HFILE _lclose(HFILE file);

// ---------------------------------------------------------------------------
// Modules: an HMODULE is the load base of the module.
// ---------------------------------------------------------------------------
typedef INT_PTR (*FARPROC)();
// "x.dll" names "x.so" in the same folder; a name without extension gets
// ".so". A bare name is looked for in the program folder only, a path is
// mapped. Errors: ERROR_MOD_NOT_FOUND (no such file), ERROR_BAD_EXE_FORMAT
// (not a loadable library: not a regular file, not a library of this machine,
// a file cut short before the end of a segment, or refused by the loader; the
// same for the libraries it needs that the loader would take from a folder
// of its search path, the program's shared libraries beside it;
// nothing is mapped then and the reason is logged with mask 1),
// ERROR_ACCESS_DENIED (the file cannot be read), ERROR_PROC_NOT_FOUND (an
// import is missing).
W32_API HMODULE LoadLibrary(LPCSTR name);
// The file LoadLibrary looks for when asked for name, as this system names it
// ("...\\eqlink07.dll" is ".../eqlink07.so"): for the reports of a library
// that cannot be loaded.
W32_API std::string W32LibraryFilePath(LPCSTR name);
// Reference counted; only modules loaded by LoadLibrary can be freed.
W32_API BOOL FreeLibrary(HMODULE module);
// Ordinals do not exist for these modules: an integer name fails with
// ERROR_PROC_NOT_FOUND.
W32_API FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// By file name ("eqlink07.dll" finds "eqlink07.so"; "ka.exe" the program);
// NULL is the executable. Does not add a reference.
W32_API HMODULE GetModuleHandle(LPCSTR name);
// The real Linux path of the module ('/' separators); NULL is the
// executable. A short buffer gets the cut, terminated path, the result is
// size and the error ERROR_INSUFFICIENT_BUFFER.
W32_API DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size);
// The program folder, without a trailing '/': the folder of the executable,
// unless a test has set another with W32SetModuleFolder (null restores it).
// LoadLibrary looks for bare names here and nowhere else.
W32_API std::string W32ModuleFolder();
W32_API void W32SetModuleFolder(const char* folder);

// ---------------------------------------------------------------------------
// Global and local memory
// ---------------------------------------------------------------------------
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_INVALID_HANDLE 0x8000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

W32_API HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
W32_API HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags);
W32_API LPVOID GlobalLock(HGLOBAL memory);
W32_API BOOL GlobalUnlock(HGLOBAL memory);
W32_API HGLOBAL GlobalFree(HGLOBAL memory);
W32_API SIZE_T GlobalSize(HGLOBAL memory);
W32_API UINT GlobalFlags(HGLOBAL memory);
W32_API HGLOBAL GlobalHandle(LPCVOID pointer);
W32_API HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
W32_API HLOCAL LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags);
W32_API LPVOID LocalLock(HLOCAL memory);
W32_API BOOL LocalUnlock(HLOCAL memory);
W32_API HLOCAL LocalFree(HLOCAL memory);
W32_API SIZE_T LocalSize(HLOCAL memory);
// TRUE when some byte of the range cannot be read. A range inside a live
// global block is always good; otherwise the process's mappings decide.
W32_API BOOL IsBadReadPtr(const void* pointer, UINT_PTR bytes);

// ---------------------------------------------------------------------------
// The clock: every time source reads it. Real (monotonic) by default; tests
// switch to a manual clock that moves only when told, on Sleep, and by a
// settable step on every read.
// ---------------------------------------------------------------------------
// Milliseconds since the clock started (real: since the library loaded).
W32_API uint64_t W32ClockMillis();
// Switching to the manual clock starts it at 0 ms with no step per read;
// switching back returns to real time.
W32_API void W32ClockUseManual(BOOL manual);
// These three act on the manual clock only. A read returns the current value
// and then moves the clock by the step.
W32_API void W32ClockSetManual(uint64_t ms);
W32_API void W32ClockAdvance(uint64_t ms);
W32_API void W32ClockSetStepPerRead(uint32_t ms);
W32_API BOOL W32ClockIsManual();
// Listeners run, on the thread that moved it, after every move of the manual
// clock (set, advance, Sleep, step on a read). Moves made by a listener
// itself do not run the listeners again.
typedef void (*W32ClockListener)(void* context);
W32_API int W32ClockAddListener(W32ClockListener fn, void* context);
W32_API void W32ClockRemoveListener(int id);
// Wall-clock time under the manual clock: this epoch (seconds since 1970,
// UTC) plus the manual milliseconds.
W32_API void W32ClockSetManualEpoch(int64_t secondsSince1970);
// Wall-clock time in milliseconds since 1970 (UTC) from the one clock.
W32_API int64_t W32ClockWallMillis();

W32_API DWORD GetTickCount();
W32_API DWORD timeGetTime();
// The counter counts microseconds of the one clock (frequency 1000000).
W32_API BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
W32_API BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// Under the manual clock: advances it by ms and yields; otherwise sleeps.
W32_API void Sleep(DWORD ms);
W32_API void GetLocalTime(LPSYSTEMTIME time);
W32_API void GetSystemTime(LPSYSTEMTIME time);
#define INFINITE 0xFFFFFFFFu

// ---------------------------------------------------------------------------
// Processes
// ---------------------------------------------------------------------------
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11

typedef struct _STARTUPINFO {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput, hStdOutput, hStdError;
} STARTUPINFO, *LPSTARTUPINFO;

typedef struct _PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 259u

// Splits a command line into arguments by the documented rules of the
// C runtime: blanks separate, double quotes group, 2n backslashes before a
// quote give n backslashes, 2n+1 give n and a literal quote, "" inside
// quotes is a literal quote. The first argument ends at the first blank, or
// at the closing quote when it starts with one.
W32_API std::vector<std::string> W32SplitCommandLine(const char* commandLine);
// Finding the program: a name with a folder is used as it stands (mapped);
// a bare name is looked for in the program folder, the current folder, then
// the folders of PATH. A name ending in ".exe" that does not exist is tried
// without the extension. The show mode has no meaning here.
// Returns 33 on success, else 0 (out of memory), ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED or ERROR_BAD_FORMAT.
W32_API UINT WinExec(LPCSTR commandLine, UINT show);
// The program is started with an argument vector, never through a shell; the
// current directory is set for the child only (a missing one fails with
// ERROR_DIRECTORY). applicationName, when given, is not searched for. The
// environment block (NUL-separated "name=value" strings) is honoured.
// Console, window and priority flags are accepted and have no effect; other
// creation flags and STARTF_USESTDHANDLES fail with ERROR_INVALID_PARAMETER.
W32_API BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                           LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                           LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFO startupInfo,
                           LPPROCESS_INFORMATION processInformation);
// Waits for a process handle (the only waitable object of this layer), in
// real time whatever the clock. Other handles give WAIT_FAILED.
W32_API DWORD WaitForSingleObject(HANDLE object, DWORD ms);
// STILL_ACTIVE while running; a child ended by a signal gives 128 + signal.
W32_API BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
W32_API DWORD GetCurrentProcessId();
[[noreturn]] W32_API void ExitProcess(UINT exitCode);
// Says "FatalExit(code)" on the standard error stream and ends the process
// at once with that code, without exit handlers.
[[noreturn]] W32_API void FatalExit(int exitCode);
// Written to the standard error stream (there is no debugger channel).
W32_API void OutputDebugString(LPCSTR text);

// ---------------------------------------------------------------------------
// System information
// ---------------------------------------------------------------------------
#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
typedef struct _OSVERSIONINFO {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
} OSVERSIONINFO, *POSVERSIONINFO, *LPOSVERSIONINFO;
typedef OSVERSIONINFO OSVERSIONINFOA;

// Reports an NT-family platform, version 5.1 build 2600, no service pack text.
W32_API BOOL GetVersionEx(LPOSVERSIONINFO info);
W32_API DWORD GetVersion();
W32_API BOOL GetUserName(LPSTR buffer, LPDWORD size);
#define MAX_COMPUTERNAME_LENGTH 15
W32_API BOOL GetComputerName(LPSTR buffer, LPDWORD size);
W32_API DWORD GetEnvironmentVariable(LPCSTR name, LPSTR buffer, DWORD size);
// There is no Windows or system folder on this machine: both return 0 with
// ERROR_PATH_NOT_FOUND.
W32_API UINT GetWindowsDirectory(LPSTR buffer, UINT size);
W32_API UINT GetSystemDirectory(LPSTR buffer, UINT size);
