// The namespace handler for http requests, and its local-server twin.
#pragma once
#include <windows.h>
#include <unknwn.h>

class CFilters;

// A new instance of the handler's local-server twin (reference count 1), or null. Its
// requests are judged by filters; without them every request passes.
IUnknown* CreateNSHandleObject(CFilters* filters);
