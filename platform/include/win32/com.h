// Declarations of COM and automation: the core (result codes, GUIDs, the
// interface pattern, creating objects), automation values and IDispatch,
// dispatch tables, connection points and server registration.
#pragma once

#include <win32/types.h>
#include <win32/com_core.h>
#include <win32/oleauto.h>
#include <win32/dispatch_table.h>
#include <win32/connection_points.h>
#include <win32/com_registration.h>
