// What the program asks of the web browser control's document object model. The calls go
// through plain COM; each checks every pointer and HRESULT and reports failure by its
// result, because the control may fail (or be a test double) at any point.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <docobj.h>
#include "platform/String.h"

struct ITravelLogStg;

// A property of an object reached by name through its IDispatch. out receives the value
// (VT_EMPTY on failure); TRUE when the property could be read.
BOOL GetDispatchProperty(IUnknown* object, const wchar_t* name, VARIANT* out);
// A property holding an object; the object's dispatch with a reference, or null.
IDispatch* GetDispatchObject(IUnknown* object, const wchar_t* name);
// A string property; empty when it cannot be read or is no string.
CString GetDispatchString(IUnknown* object, const wchar_t* name);
// Calls a method of an object by name with two integer arguments; the result (VT_EMPTY on
// failure) goes to result when given. TRUE when the call succeeded.
BOOL CallDispatchMethod(IDispatch* object, const wchar_t* name, long first, long second, VARIANT* result);

// The text of the current event of a document's window ("messageText" of
// document.parentWindow.event); empty when any step fails.
CString GetEventMessageText(IUnknown* document);

// The length of the history of the document's window; FALSE when it cannot be read.
BOOL GetHistoryLength(IDispatch* document, long& length);

// Scrolls the document's window by (dx, dy) pixels (window.scrollBy); FALSE when it could not.
BOOL ScrollDocumentWindow(IDispatch* document, long dx, long dy);

// The travel log of a browser through its application's services, with a reference, or null.
ITravelLogStg* QueryTravelLog(IDispatch* application);

// 1 when the document's active element is a text input (a one-line text or password field),
// 2 when it is a text area, otherwise 0 (also on any failure).
int GetActiveEditKind(IDispatch* document);

// Runs a document command (IOleCommandTarget::Exec without options or arguments) on the
// document; group null is the standard group. The result of Exec, or E_NOINTERFACE.
HRESULT ExecDocumentCommand(IDispatch* document, const GUID* group, DWORD id);

// Sets the document's background colour (a "#RRGGBB" text or a colour name).
BOOL SetDocumentBackground(IDispatch* document, const char* color);
// Sets the scroll attribute of the document's body to "yes".
BOOL SetDocumentBodyScroll(IDispatch* document);

// The identity (IUnknown) of a COM object, without a reference; null for null.
IUnknown* ComIdentity(IUnknown* object);
// TRUE when both pointers are the same COM object (both null counts as the same).
BOOL SameComObject(IUnknown* a, IUnknown* b);
