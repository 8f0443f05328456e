// Registry records of the server classes the program itself serves.
#include <afx/AfxOleRegistration.h>
#include <win32/com_registration.h>

#include <cstring>
#include <vector>

namespace {

// Beside the dispatch object's records (W32RegisterProgramServer): what an
// embedding server adds, and what its local server line is.
const W32RegEntry kServerEntries[] = {
    {"CLSID\\%1\\LocalServer32", "%3"},
    {"%2\\Insertable", nullptr},
    {"CLSID\\%1\\Insertable", nullptr},
    {"CLSID\\%1\\AuxUserType\\2", "%4"},
    {"CLSID\\%1\\MiscStatus", "32"},
    {"CLSID\\%1\\Verb\\0", "&Edit,0,2"},
    {"%2\\protocol\\StdFileEditing\\server", "%3"},
    {"%2\\protocol\\StdFileEditing\\verb\\0", "&Edit"},
    {nullptr, nullptr},
};
const W32RegEntry kInPlaceEntries[] = {
    {"CLSID\\%1\\Verb\\1", "&Open,0,2"},
    {"%2\\protocol\\StdFileEditing\\verb\\1", "&Open"},
    {nullptr, nullptr},
};
const W32RegEntry kContainerEntries[] = {
    {"CLSID\\%1\\LocalServer32", "%3"},
    {nullptr, nullptr},
};

bool IsServer(OLE_APPTYPE type) {
  return type == OAT_SERVER || type == OAT_INPLACE_SERVER || type == OAT_DOC_OBJECT_SERVER;
}

// The caller's "key\0value" strings as table entries (the texts stay the caller's).
std::vector<W32RegEntry> EntriesOf(LPCTSTR* list) {
  std::vector<W32RegEntry> out;
  for (; list && *list; ++list) {
    const char* key = *list;
    const char* value = key + std::strlen(key) + 1;
    out.push_back({key, *value ? value : nullptr});
  }
  out.push_back({nullptr, nullptr});
  return out;
}

}  // namespace

BOOL AfxOleRegisterServerClass(REFCLSID clsid, LPCTSTR className, LPCTSTR shortTypeName, LPCTSTR longTypeName,
                               OLE_APPTYPE appType, LPCTSTR* registerIfMissing, LPCTSTR* overwrite) {
  if (!className || !*className) return FALSE;
  W32ServerNames names{clsid, className, shortTypeName, longTypeName, nullptr};
  // Every kind: the class name and the class with its program (as an automation server).
  if (FAILED(W32RegisterProgramServer(clsid, className, longTypeName ? longTypeName : ""))) return FALSE;
  const W32RegEntry* kind = nullptr;
  if (IsServer(appType))
    kind = kServerEntries;
  else if (appType == OAT_CONTAINER || appType == OAT_DOC_OBJECT_CONTAINER)
    kind = kContainerEntries;
  if (kind && FAILED(W32RegisterServerEntries(names, nullptr, kind))) return FALSE;
  if ((appType == OAT_INPLACE_SERVER || appType == OAT_DOC_OBJECT_SERVER) &&
      FAILED(W32RegisterServerEntries(names, nullptr, kInPlaceEntries)))
    return FALSE;
  std::vector<W32RegEntry> ifMissing = EntriesOf(registerIfMissing), always = EntriesOf(overwrite);
  return SUCCEEDED(W32RegisterServerEntries(names, ifMissing.data(), always.data()));
}

BOOL AfxOleUnregisterServerClass(REFCLSID clsid, LPCTSTR className, LPCTSTR, LPCTSTR, OLE_APPTYPE) {
  if (!className || !*className) return FALSE;
  // The class name's tree and the class's tree hold every record of every kind.
  return SUCCEEDED(W32UnregisterProgramServer(clsid, className));
}
