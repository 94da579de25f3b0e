// The namespace handler for http requests, and its local-server twin.
#pragma once
#include <windows.h>
#include <unknwn.h>

// A new instance of the handler's local-server twin (reference count 1), or null.
IUnknown* CreateNSHandleObject();
