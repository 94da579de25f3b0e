// The scripting channel of the fake web browser control, shared by the fake and the tests.
//
// A test sends WM_COPYDATA to the control's own window (class "Shell Embedding", the window
// the host gets from IOleInPlaceObject::GetWindow) with dwData = kFakeBrowserCommand and a
// UTF-16 command in lpData (cbData bytes, no terminator needed). Fields are separated by tabs.
// The fake answers kFakeBrowserOk, or 0 for an unknown or failed command (the real control
// answers 0 to every WM_COPYDATA, which tells the two apart).
//
//   ping
//   navigate <url>              the page follows a link: as Navigate2 from the host
//   pagetitle <url> <title>     the title that pages at url will have (default: the url)
//   title <text>                the current page's title changes (TitleChange)
//   status <text>               StatusTextChange
//   progress <progress> <max>   ProgressChange
//   newwindow <url>             the page opens a window (NewWindow2); a dispatch handed back
//                               by the host is navigated to url
//   scripterror                 a script error: the host's IOleCommandTarget::Exec with
//                               CGID_DocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR (40)
//   framecomplete <url>         a frame of the page completes (NavigateComplete2 and
//                               DocumentComplete with the frame's own dispatch)
//   ambient                     reads the download-control ambient property again
//   close                       the page closes its window: the control's window is destroyed
//   travellog <0|1>             whether the control offers a travel log (IServiceProvider on
//                               the control, service and interface ITravelLogStg); off at start
//   nextnav <kind> [arg]        the next navigation that completes goes otherwise: "redirect"
//                               <final url> (completes at the final address), "error"
//                               (NavigateError 404, then the control's error page
//                               res://ieframe.dll/navcancl.htm#<url> titled "无法显示网页"),
//                               "latetitle" (TitleChange after DocumentComplete), "frames"
//                               <frame url> (a frame completes before the page)
//   windowclosing               the page calls window.close(): WindowClosing, then, unless the
//                               host cancels, the control's window is destroyed
//   protocol <text>             what the document's "protocol" answers from now on (default
//                               "HyperText Transfer Protocol")
//   activeelement [tag [type]]  the document's focused element: its tagName and type; without
//                               a tag the document has none (the default)
//   elements [tag[=href]]...    the elements under every point of the page, innermost first
//                               (document.elementFromPoint gives the first, each one's
//                               parentElement the next; "href" only where given); none
//                               without fields (the default): elementFromPoint gives null.
//                               An IMG's value is also its "src" ("IMG=http://x/a.jpg").
//   pagetext <text>             the page's body text (the selection, links and highlight go)
//   savetext <text>             what the document's IPersistFile::Save writes (UTF-8); the
//                               default is a small page
//   selection <start> <end>     the page's selection: characters start to end of the text
//   link <href> <text>          a link whose text is the next occurrence of text in the page
//                               (after the last link's); anchors in document.links order
//   field <kind> <name> <value> <checked 0|1> <index> <form>
//                               a form field of the page (document.all in order): kind text,
//                               password, textarea, checkbox, radio or select; an input offers
//                               the text-input and option-button interfaces whatever its type,
//                               as the real engine's does; "fields" without arguments empties
//   fields                      the page's fields
//   saveasdialog <0|1>          ExecWB(OLECMDID_SAVEAS) with a prompt shows a real save dialog
//                               (off at start): title "Save Webpage", opening in the folder of
//                               HKCU "Software\Microsoft\Internet Explorer\Main" "Save
//                               Directory", proposed name "page", four types; OK writes the
//                               savetext there. State keys: saveas (each dialog's "folder|path|
//                               type index", path and index empty when cancelled, separated by
//                               ';'), saveaskeys (the key messages that reached the thread while
//                               a dialog was open, "down:vk" or "up:vk", comma-separated)
//   image <href>                a picture of the page (document.images in order), its
//                               absolute address as href and src; "images" empties them
//   background [text]           the body's background attribute as the page wrote it
//                               (relative or absolute; without text none)
//   scriptfail <0|1>            the page window's execScript fails (0x80020101) from now on
//   scriptopens [url]           every execScript then opens a window for url as "newwindow"
//                               does (without url: none)
//   external <caller> <frames> <name> <args>...
//                               a script of the page calls window.external: the fake takes
//                               the object from its site (IDocHostUIHandler::GetExternal),
//                               resolves name (IDispatchEx::GetDispID when offered, else
//                               GetIDsOfNames) and calls it as a method with the args as
//                               strings: by InvokeEx with a caller whose window
//                               (SID_SHTMLWindow) has a document whose URL is caller, or by
//                               Invoke when caller is "-". The document has <frames> frames
//                               (document.frames.length) from now on. State key external:
//                               "0x%08X,<result>" (HRESULT of the lookup when it failed, else
//                               of the call; result true, false, the string, or nothing)
//   state <reply hwnd, hex>     sends the state back to that window: WM_COPYDATA with
//                               dwData = kFakeBrowserState and UTF-16 lines "key=value\n"
//
// Navigation: BeforeNavigate2 fires inside Navigate2/GoBack/GoForward/GoHome; the rest of a
// navigation is posted to the control's window and runs from the message loop:
//   StatusTextChange(url), ProgressChange(10,100), NavigateComplete2, CommandStateChange(back),
//   CommandStateChange(forward), TitleChange, ProgressChange(100,100), DocumentComplete,
//   ProgressChange(-1,100), StatusTextChange("").
//
// State keys: url, title (location name), history (urls separated by '|'), pos (index in
// history, -1 before the first page), pending (url being navigated to), navigations
// (completed), cancelled, busy, refreshes, refreshlevel, stops, lastflags, lasttarget,
// lastheaders, lastpostsize, execwb (last "command,option"), zoom, newwindow ("", none,
// cancelled, dispatch, dispatch-navigated), scripterror ("", nohandler, or "hr,out" with out
// true/false/empty), dlcontrol (the ambient value, or none), navdlcontrol (the ambient value
// read when the last navigation started), dlcontrolhr, ambientreads,
// hostflags (IDocHostUIHandler::GetHostInfo flags, or none), sinks (advised event
// sinks), travellogqueries (travel logs handed out), site (1 with a client site), initnew, inplace, uiactive, visible, accelerators
// (keys the control took), objectrects (SetObjectRects calls), rect ("left,top,right,bottom"
// in the parent's client area), live (fake controls alive in the process).
// More state keys: elementpoint (the "x,y" of the last elementFromPoint, empty before).
// More state keys: droptarget (what the page window has registered: "host" the host's answer
// to IDocHostUIHandler::GetDropTarget, "own" the fake's own target, "failed", "none") and
// pagedrops (drops that reached the fake's own target, which takes nothing).
// More state keys: scrollx, scrolly (totals of the document window's scrollBy calls),
// scrollcalls (their number), wheelrolls (registered "MSWHEEL_ROLLMSG" messages the control's
// window received) and lastwheelroll (the last one's "wParam,lParam", decimal).
// More page keys: fields (each field "name:value:checked:index" separated by '|'), submits
// (each submitted form "form:times" separated by '|'). A link's element gives its text as
// innerText.
// More page keys: rbuttonups (the WM_RBUTTONUP messages that reached "Internet
// Explorer_Server", each "x,y,keys" in decimal, separated by '|').
// Page keys: charset (the last put_charset), docexec (the document's IOleCommandTarget::Exec
// calls in order, "group,id,option" separated by '|', group "0" for none, "webbrowser" for
// CGID_IWebBrowser, else "other"), execwbs (every ExecWB, "command,option" separated by '|'),
// saves (the paths IPersistFile::Save wrote, separated by '|'),
// background and bgcolor (the body's last put_background / put_bgColor), bodywrites (both
// counted), scripts (execScript calls "language:code" separated by '|'), marks (each text
// range's execCommand colours by the range's start: "start:BackColor/ForeColor" separated by
// '|'), selected ("start,end" of the last select()), scrolledto (start of the last range
// scrolled into view, -1 none), scrolls (scrollIntoView calls), docviewcommands (WM_COMMAND ids
// that reached "Shell DocObject View", comma-separated), keydowns (WM_KEYDOWN keys that reached
// "Internet Explorer_Server", comma-separated). The body's text ranges find with the flags 2
// (whole word) and 4 (match case); a collapsed range finds on to the end of the text. The
// travel log's EnumEntries lists the history before (TLEF_RELATIVE_BACK) or after the current
// entry, nearest first.
// HRESULTs and flags are written as "0x%08X" ("0x80020003", "0x00044000").
// The connection point also answers EnumConnections, so a test can reach the host's sink.
// The document answers "parentWindow", "activeElement", "protocol" and the method
// "elementFromPoint" by name; that window has
// "history", whose "length" is the number of history entries.
// The window also has the method "scrollBy" (x, y).
#pragma once
#include <windows.h>

const ULONG_PTR kFakeBrowserCommand = 0x46424331;  // 'FBC1'
const ULONG_PTR kFakeBrowserState = 0x46425331;    // 'FBS1'
const LRESULT kFakeBrowserOk = 0x464B4F4B;

// The DLL's exports besides the COM entry points:
//   long FakeBrowserLiveControls(void)   fake controls alive in this process
typedef long(__cdecl* FakeBrowserLiveControlsFn)(void);
#define FAKEBROWSER_DLL_NAME "fakebrowser.dll"
