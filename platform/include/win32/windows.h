// The whole system interface of the platform layer.
#pragma once

#include <win32/types.h>
#include <win32/kernel.h>
#include <win32/registry.h>
#include <win32/resources.h>
#include <win32/gdi.h>
#include <win32/user.h>
#include <win32/controls.h>
#include <win32/mm.h>
#include <win32/comm.h>
#include <win32/sockets.h>
#include <win32/com.h>
