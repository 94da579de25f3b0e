// The content of the fake control's page and what the program did to it: the body text with
// its selection and links, the body's background, the charset, the commands run on the
// document and the control, the scripts run in the page's window, and what reached the
// control's inner windows. See FakeBrowserProtocol.h for the channel commands and state keys.
#pragma once
#include <windows.h>
#include <map>
#include <string>
#include <vector>

class FakeControl;

struct FakeLink
{
    std::wstring href;
    size_t start = 0, end = 0;  // the link's text in the page text
};

// A form field of the page: kind "text", "password", "textarea", "checkbox", "radio" or
// "select", its name and value, whether it is checked, the selected index and its form.
struct FakeField
{
    std::wstring kind, name, value;
    bool checked = false;
    long index = -1;
    int form = 0;
};

class FakePage
{
public:
    // The channel's page commands; false for a command that is not one of them.
    bool RunCommand(const std::vector<std::wstring>& args);
    // Appends the page's state lines ("key=value\n").
    void AppendState(std::vector<std::pair<std::wstring, std::wstring>>& items) const;

    // A match of word in text from start on (flags 2 whole word, 4 match case); npos for none.
    size_t Find(const std::wstring& word, size_t from, size_t to, long flags) const;

    std::wstring text;
    bool hasSelection = false;
    size_t selStart = 0, selEnd = 0;
    std::vector<FakeLink> links;
    std::vector<FakeField> fields;
    std::vector<std::wstring> images;  // the href of each picture, document.images in order
    std::map<int, int> submits;  // form -> times submitted
    std::wstring background, bgColor;
    int bodyWrites = 0;
    std::wstring charset;
    std::string saveText = "<html><body>fake page</body></html>";  // what IPersistFile::Save writes
    std::vector<std::wstring> saves;                                // the paths it wrote
    // ExecWB's save-as with a prompt: whether it shows a save dialog (channel "saveasdialog"),
    // what each dialog saw ("folder|path|type index", path empty when cancelled) and the keys
    // that reached it while it was open ("down:vk" and "up:vk").
    bool saveAsDialog = false;
    std::vector<std::wstring> saveAs, saveAsKeys;
    // The body's scrolling: its window and whole size (channel "scrollsize"), its position
    // (attributes scrollLeft and scrollTop, kept inside the page as the engine keeps them),
    // its "scroll" attribute, and the DrawToDC calls that painted it.
    long clientWidth = 0, clientHeight = 0, scrollWidth = 0, scrollHeight = 0;
    long scrollLeft = 0, scrollTop = 0;
    std::wstring scrollAttribute;
    int draws = 0;
    std::vector<std::wstring> docExec;  // "group,id,option" of IOleCommandTarget::Exec
    std::vector<std::wstring> execWB;   // "command,option" of every ExecWB
    std::vector<std::wstring> scripts;  // "language:code" of execScript
    bool scriptFails = false;
    std::wstring scriptOpens;  // every script run opens a window with this address (none: empty)
    std::map<size_t, std::wstring> marks;  // match start -> "BackColor/ForeColor" values
    std::wstring selected;                 // "start,end" of the last select()
    long scrolledTo = -1;                  // start of the last range scrolled into view
    int scrolls = 0;
    std::vector<std::wstring> docViewCommands;  // WM_COMMAND ids on "Shell DocObject View"
    std::vector<std::wstring> keyDowns;         // WM_KEYDOWN keys on "Internet Explorer_Server"
    std::vector<std::wstring> rightUps;         // "x,y,keys" of WM_RBUTTONUP on "Internet Explorer_Server"
};

// The document's parts, created on request; each holds the control.
IDispatch* NewFakeBody(FakeControl* control);
IDispatch* NewFakeSelection(FakeControl* control);
IDispatch* NewFakeLinks(FakeControl* control);
IDispatch* NewFakeWindow(FakeControl* control);
IDispatch* NewFakeAll(FakeControl* control);
IDispatch* NewFakeImages(FakeControl* control);
