// The program's own dialog resources carry the controls its dialog classes read, with the
// window classes the code expects of them: the dialog tests build their own templates, so
// only this test sees what the program ships.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "TestSupport.h"
#include "res/resource.h"
#include "res/addrbar_res.h"
#include "res/controls_res.h"
#include "res/skin_res.h"

namespace {

// One expected control: its id in the dialog and the class name GetClassName must report for it.
struct Control
{
    int id;
    const char* className;
};

struct DialogCase
{
    int id;
    const char* what;
    std::vector<Control> controls;
};

// Returns FALSE for every message, so the dialogs get only default handling and none of the
// program's own setup runs.
INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Reads at most 63 characters of the class name; if the call fails, the buffer stays empty and the
// comparison fails.
std::string ClassOf(HWND h)
{
    char name[64] = "";
    GetClassNameA(h, name, sizeof name);
    return name;
}

}  // namespace

TEST(DialogResources, EveryDialogHasTheControlsItsCodeReads)
{
    HMODULE program = plenqtest::ProgramResources();
    ASSERT_NE(nullptr, program) << "the built program (PLENQ_DIST) is needed";
    // Registers the common control classes, among them ComboBoxEx32 and SysListView32, so
    // templates that use them can be created.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    const DialogCase cases[] = {
        {IDD_ABOUTBOX, "about",
         {{IDC_ABOUT_PRODUCT, "Static"}, {IDC_ABOUT_VERSION, "Static"}, {IDC_ABOUT_LINK1, "Static"},
          {IDC_ABOUT_LINK2, "Static"}, {IDOK, "Button"}}},
        {IDD_OPEN_FILE, "open",
         {{IDC_OPEN_ADDRESS, "ComboBoxEx32"}, {IDC_OPEN_IN_NEW, "Button"}, {IDC_OPEN_DIRECT_FILE, "Button"},
          {IDC_OPEN_BROWSE, "Button"}, {IDOK, "Button"}, {IDCANCEL, "Button"}}},
        {IDD_URL_ALIAS, "aliases",
         {{IDC_ALIAS_LIST, "SysListView32"}, {IDC_ALIAS_INSERT, "Button"}, {IDC_ALIAS_EDIT_ROW, "Button"},
          {IDC_ALIAS_DELETE, "Button"}}},
        {IDD_INPUT_URL_ALIAS, "one alias", {{IDC_ALIAS_NAME, "Edit"}, {IDC_ALIAS_URL, "Edit"}, {IDOK, "Button"}}},
        {IDD_INPUT_DIALOG, "input",
         {{IDC_INPUT_PROMPT, "Static"}, {IDC_INPUT_TEXT, "Edit"}, {IDC_INPUT_COPY_SELECTED, "Button"},
          {IDC_INPUT_UP_URL, "Button"}, {IDOK, "Button"}, {IDCANCEL, "Button"}}},
        {IDD_PASSWORD_DIALOG, "password",
         {{IDC_INPUT_PROMPT, "Static"}, {IDC_PASSWORD_TEXT, "Edit"}, {IDC_PASSWORD_REMEMBER, "Button"},
          {IDOK, "Button"}, {IDCANCEL, "Button"}}},
        {IDD_THEME, "themes",
         {{IDC_THEME_LOCAL, "Button"}, {IDC_THEME_SYSTEM, "Button"}, {IDC_THEME_LIST, "ListBox"},
          {IDC_THEME_SCHEME, "ComboBox"}, {IDC_THEME_SIZE, "ComboBox"}}},
    };
    // Option pages are child dialogs: every dialog gets a parent.
    HWND parent = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 600, 500, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, parent);
    // A missing template stops the test, while each missing or wrongly classed control is reported
    // on its own and the remaining controls are still checked.
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        HWND dialog = CreateDialogParamA(program, MAKEINTRESOURCEA(c.id), parent, QuietDialog, 0);
        ASSERT_NE(nullptr, dialog) << "dialog " << c.id << " is in the program";
        for (const Control& control : c.controls) {
            HWND item = GetDlgItem(dialog, control.id);
            EXPECT_NE(nullptr, item) << "control " << control.id;
            // The class names are compared without regard to case.
            if (item) EXPECT_STRCASEEQ(control.className, ClassOf(item).c_str()) << "control " << control.id;
        }
        DestroyWindow(dialog);
    }
    // The password prompt hides what is typed.
    HWND password = CreateDialogParamA(program, MAKEINTRESOURCEA(IDD_PASSWORD_DIALOG), parent, QuietDialog, 0);
    ASSERT_NE(nullptr, password);
    EXPECT_NE(0, GetWindowLongA(GetDlgItem(password, IDC_PASSWORD_TEXT), GWL_STYLE) & ES_PASSWORD);
    DestroyWindow(password);
    // The parent goes last, after every dialog made under it.
    DestroyWindow(parent);
}
