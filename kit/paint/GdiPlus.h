#pragma once

// GDI+ needs COM's property types, which WIN32_LEAN_AND_MEAN leaves out of windows.h.
#include <windows.h>
#include <objidl.h>
#include <propidl.h>
#include <gdiplus.h>
