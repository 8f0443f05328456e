/*
 * Throws CUserException by pointer, allocated on the heap.
 */
#include <afx/CUserException.h>

IMPLEMENT_DYNAMIC(CUserException, CException)

void AfxThrowUserException() { throw new CUserException; }
