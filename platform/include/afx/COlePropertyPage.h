// COlePropertyPage: a property page of a control, made by class id (its
// factory is an IMPLEMENT_OLECREATE_EX of the page class) and shown in the
// property sheet of the control's Properties verb.
//
// Its DoDataExchange binds dialog controls to the control's properties by
// name: DDP_Text / DDP_Check before the matching DDX_ call. Loading reads
// each property into the member (then DDX puts it in the dialog control);
// saving notes the member, and applying the page (OK or Apply) writes every
// noted member to its property.
#pragma once

#include <afx/AfxControlInterface.h>
#include <afx/COleDispatchDriver.h>
#include <afx/CPropertyPage.h>

#include <vector>

class COleObjectFactory;
class CDataExchange;

class W32_API COlePropertyPage : public CPropertyPage, public IAfxOlePropertyPage {
  DECLARE_DYNAMIC(COlePropertyPage)
public:
  COlePropertyPage(UINT templateId, UINT captionId) : CPropertyPage(templateId, captionId) {}
  ~COlePropertyPage() override;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP SetObject(IDispatch* object) override;
  STDMETHODIMP_(CPropertyPage*) GetPage() override { return this; }

  BOOL OnApply() override;
  IDispatch* GetObject() const { return m_object.m_lpDispatch; }

  // Used by the DDP_ functions.
  BOOL ReadProperty(LPCTSTR name, VARTYPE type, void* value);
  void NoteProperty(LPCTSTR name, VARTYPE type, void* member);

  COleObjectFactory* m_pFactory = nullptr;

private:
  struct Pending {
    CString name;
    VARTYPE type;
    void* member;
  };
  std::vector<Pending> m_pending;
  COleDispatchDriver m_object;
  ULONG m_dwRef = 1;
};

W32_API void DDP_Text(CDataExchange* dx, int id, short& member, LPCTSTR propName);
W32_API void DDP_Text(CDataExchange* dx, int id, int& member, LPCTSTR propName);
W32_API void DDP_Text(CDataExchange* dx, int id, CString& member, LPCTSTR propName);
W32_API void DDP_Check(CDataExchange* dx, int id, int& member, LPCTSTR propName);
