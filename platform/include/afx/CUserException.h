// CUserException: ends an operation the user was already told about (a
// failed dialog data validation throws it after its message).
#pragma once

#include <afx/CException.h>

class W32_API CUserException : public CException {
  DECLARE_DYNAMIC(CUserException)
};

[[noreturn]] W32_API void AfxThrowUserException();
