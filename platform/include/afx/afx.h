// The window-independent core of the class library in one include.
#pragma once

#include <afx/AfxDebug.h>
#include <afx/AfxStrings.h>
#include <afx/CCmdTarget.h>
#include <afx/CCmdUI.h>
#include <afx/CCommandLineInfo.h>
#include <afx/CException.h>
#include <afx/CFile.h>
#include <afx/CFileException.h>
#include <afx/CObject.h>
#include <afx/CPoint.h>
#include <afx/CRecentFileList.h>
#include <afx/CRect.h>
#include <afx/CSize.h>
#include <afx/CStdioFile.h>
#include <afx/CString.h>
#include <afx/CTime.h>
#include <afx/CTimeSpan.h>
#include <afx/CWinApp.h>
#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <afx/afxmsg_ids.h>
#include <afx/afxres_ids.h>
