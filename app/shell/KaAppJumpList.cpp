// Reading the external-program list.
#include "KaApp.h"

#include <win32/crt.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Reads the external-program list from a text file into a linked list sorted by name. A section
// starts with a bracketed name and goes on with KEY=value lines; the first line without an equals
// sign ends it. ReadJumpList gathers one section at a time in a single entry, and Keep passes it
// to InsertJumpEntry only if it has both a name and a path. The nodes are heap copies owned by the
// list's head, so LoadJumpList frees the old list before it reads a new one.
std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The line up to its first CR or LF.
std::string CutLine(const char* line) { return std::string(line, std::strcspn(line, "\r\n")); }

// The first letter decides: "yes" and "Y" give 1, an empty value gives 0.
int YesFlag(const std::string& value) { return !value.empty() && (value[0] == 'Y' || value[0] == 'y'); }

// Relative unless the value holds two backslashes in a row or a colon.
bool IsRelative(const std::string& value) {
  return value.find("\\\\") == std::string::npos && value.find(':') == std::string::npos;
}

void Keep(JumpEntry** head, const JumpEntry& entry) {
  if (!entry.name.IsEmpty() && !entry.path.IsEmpty()) InsertJumpEntry(head, entry);
}
}  // namespace

void InsertJumpEntry(JumpEntry** head, const JumpEntry& entry) {
  auto* copy = new JumpEntry(entry);
  JumpEntry** place = head;
  // Walks the links themselves, so inserting at the head needs no special case. Because equal
  // names are passed over, duplicates are all kept, in the order of the file.
  while (*place && _mbscmp(reinterpret_cast<const unsigned char*>(static_cast<const char*>((*place)->name)),
                           reinterpret_cast<const unsigned char*>(static_cast<const char*>(copy->name))) <= 0)
    place = &(*place)->next;
  copy->next = *place;
  *place = copy;
}

void FreeJumpList(JumpEntry** head) {
  while (*head) {
    // Fetched before the node is deleted. The head ends up null, so freeing twice does no harm.
    JumpEntry* next = (*head)->next;
    delete *head;
    *head = next;
  }
}

JumpEntry* ReadJumpList(const char* listPath, const char* programFolder) {
  JumpEntry* head = nullptr;
  FILE* file = w32_fopen_regular(listPath);
  // A file that cannot be opened gives an empty list.
  if (!file) return head;
  JumpEntry entry;
  bool inSection = false;
  char line[256];
  while (std::fgets(line, sizeof line, file)) {
    if (!inSection && line[0] == '[') {
      entry.Reset();
      std::string name = line + 1;
      // The name ends at the bracket or, if that is missing, at the line's end; "[ Editor ]" gives
      // "Editor".
      name = Trim(name.substr(0, name.find_first_of("]\r\n")));
      entry.name = name.c_str();
      inSection = true;
      continue;
    }
    // Outside a section lines are ignored; inside one a "[" line is no header.
    if (!inSection || line[0] == ';') continue;
    std::string text = Trim(CutLine(line));
    size_t equals = text.find('=');
    if (text.empty() || equals == std::string::npos) {
      // This line ends the section and is consumed.
      Keep(&head, entry);
      entry.Reset();
      inSection = false;
      continue;
    }
    std::string key = Trim(text.substr(0, equals));
    std::string value = Trim(text.substr(equals + 1));
    if (_stricmp(key.c_str(), "PATH") == 0) {
      // Joined without a separator, so the folder has to end in a backslash.
      if (IsRelative(value)) value = std::string(programFolder) + value;
      entry.path += value.c_str();
    } else if (_stricmp(key.c_str(), "ARGS") == 0) {
      entry.args = value.c_str();
    } else if (_stricmp(key.c_str(), "WAVE") == 0) {
      entry.wave = YesFlag(value);
    } else if (_stricmp(key.c_str(), "TEXT") == 0) {
      entry.text = YesFlag(value);
    } else if (_stricmp(key.c_str(), "EXIT") == 0) {
      entry.exit = YesFlag(value);
    } else if (_stricmp(key.c_str(), "TESSRA") == 0) {
      entry.tessra = YesFlag(value);
    }
  }
  // The file may end inside a section with no line to close it; without this the last program
  // would be lost.
  if (inSection) Keep(&head, entry);
  std::fclose(file);
  return head;
}

void CKaApp::LoadJumpList() {
  FreeJumpList();
  CString path = m_config.GetModuleDir();
  path += "System\\kajumps.txt";
  m_jumpList = ReadJumpList(path, m_config.GetModuleDir());
}

// The :: selects the free function; the plain name would find this member, which takes no
// argument.
void CKaApp::FreeJumpList() { ::FreeJumpList(&m_jumpList); }
