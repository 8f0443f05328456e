// CPropExchange: loads or saves a control's persistent properties.
//
// A control's DoPropExchange calls one PX_ function per property; the same
// code loads (from a property set, taking the default for a property the set
// lacks or holds in a form that does not parse) and saves. A property set is
// a list of named values as text, which is what a container keeps; numbers
// are read in decimal or, after "0x", in hexadecimal, and saved in decimal.
#pragma once

#include <afx/CString.h>
#include <win32/oleauto.h>

#include <map>
#include <string>

typedef std::map<std::string, std::string> CPropertySet;

class W32_API CPropExchange {
public:
  CPropExchange(BOOL loading, CPropertySet* set) : m_bLoading(loading), m_set(set) {}
  BOOL IsLoading() const { return m_bLoading; }
  DWORD GetVersion() const { return m_dwVersion; }
  // Loading: the stored version, or defaultVersion when none is stored (and
  // useDefault); saving: stores version.
  BOOL ExchangeVersion(DWORD& version, DWORD defaultVersion, BOOL useDefault = TRUE);
  // The raw text of a property: FALSE when the set has none.
  BOOL GetText(LPCTSTR name, std::string* text) const;
  void PutText(LPCTSTR name, const std::string& text);

private:
  BOOL m_bLoading;
  CPropertySet* m_set;
  DWORD m_dwVersion = 0;
};

W32_API BOOL PX_Short(CPropExchange* px, LPCTSTR name, short& value, short defaultValue);
W32_API BOOL PX_Long(CPropExchange* px, LPCTSTR name, LONG& value, LONG defaultValue);
W32_API BOOL PX_Bool(CPropExchange* px, LPCTSTR name, BOOL& value, BOOL defaultValue);
W32_API BOOL PX_Color(CPropExchange* px, LPCTSTR name, OLE_COLOR& value, OLE_COLOR defaultValue);
W32_API BOOL PX_Double(CPropExchange* px, LPCTSTR name, double& value, double defaultValue);
W32_API BOOL PX_String(CPropExchange* px, LPCTSTR name, CString& value, const CString& defaultValue);
