// The options page Mouse gestures: the commands of six mouse-button actions and the table of
// gestures, edited as rows (CGestureRows) that the list control only shows; OK puts the
// gestures back into the frame's list and writes it.
#pragma once
#include "options/SAPrefsSubDlg.h"
#include "platform/Controls.h"
#include "res/options_res.h"
#include <vector>

class CGestureList;

const int kFixedGestureRows = 6;  // the mouse-button actions before the gestures
const int kMaxGestureLetters = 8;

// The four letters as shown (string 61239 to 61242 while a language file is loaded, else
// "U", "D", "L", "R"), in the order U, D, L, R.
struct GestureLetters
{
    CString shown[4];
    static GestureLetters Stored();  // "U", "D", "L", "R"
    static GestureLetters Current(); // the shown letters of the running language
};

// The stored form ("U", "D", "L", "R") of a shown text, read whole, one shown letter after the
// other from the start; FALSE when some part of the text is no shown letter.
BOOL ShownToStoredGesture(const CString& shown, const GestureLetters& letters, CString& stored);
// The shown form of stored letters (other characters stay).
CString StoredToShownGesture(const CString& stored, const GestureLetters& letters);
// Commands of the dynamic lists inside the main menu (groups and closed pages, favorites
// folders, search engines, the open tabs of the Window popup): the command chooser stops
// listing a popup at the first of them.
bool IsDynamicListCommand(UINT id);

// TRUE for 1 to 8 letters of "UDLR" without the same letter twice in a row.
BOOL IsValidStoredGesture(const CString& stored);
// The "U", "D", "L" or "R" button: the text with the letter (0 to 3) added, unless the text
// already ends with it or holds 8 letters; a text that is no gesture is left alone.
CString AppendGestureLetter(const CString& shown, int letter, const GestureLetters& letters);
// The "X" button: the text without its last letter (a text that is no gesture loses its last
// character).
CString RemoveLastGestureLetter(const CString& shown, const GestureLetters& letters);

// The rows of the page: six fixed rows (the mouse-button actions), then the gestures.
struct GestureRow
{
    CString text;     // the name of a fixed row, or the shown letters of a gesture
    int command = 0;  // a command of the main menu, 0 for none
};

class CGestureRows
{
public:
    std::vector<GestureRow> rows;

    // The row index that Insert gave the text: the fixed row of that name or the gesture of
    // those letters, else a new gesture at the end; -1 when the text is neither a fixed row's
    // name nor a gesture.
    int Insert(const CString& text, int command, const GestureLetters& letters);
    // Delete on a row: a gesture row goes, a fixed row loses its command. The row to select
    // afterwards (-1 for none).
    int Delete(int index);
    // Moves a gesture row one place up (step < 0) or down within the gesture rows; the new
    // index, or -1 when it cannot move.
    int Move(int index, int step);
};

class CGestureProp : public CSAPrefsSubDlg
{
    DECLARE_MESSAGE_MAP()
public:
    CGestureProp() : CSAPrefsSubDlg(IDD_GESTURE_PROP, nullptr) {}

    // Filled by the options command.
    CGestureList* m_pGestureList = nullptr;  // the frame's gestures, replaced at OK
    HMENU m_hCommandMenu = nullptr;          // the menu whose commands the combo lists
    int m_nButtonCommands[kFixedGestureRows] = {};  // LButtonDown, LDbClick, MButtonDown, RButtonDown, LeftRight, RightLeft
    int m_bShowGesture = 0;

    CGestureRows m_rows;
    int m_nCurrentRow = kFixedGestureRows;  // the row being edited; 6: a new gesture; -1: none
    CListCtrl m_list;                       // 1258
    CComboBox m_commands;                   // 1017

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // Puts the gestures back into the frame's list, writes it and takes the six commands.
    void OnOK() override;

    afx_msg void OnNew();
    afx_msg void OnUp() { AddLetter(0); }
    afx_msg void OnDown() { AddLetter(1); }
    afx_msg void OnLeft() { AddLetter(2); }
    afx_msg void OnRight() { AddLetter(3); }
    afx_msg void OnBack();
    afx_msg void OnInsert();
    afx_msg void OnDelete();
    afx_msg void OnItemChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnSpin(NMHDR* nm, LRESULT* result);

private:
    GestureLetters m_letters;
    bool m_bShowing = false;  // the list is being refilled: its notifications change nothing

    void AddLetter(int letter);
    CString EditText() const;
    void SetEditText(const CString& text);
    CString CommandName(int command) const;
    // Shows the rows and selects one (-1: none).
    void ShowRows(int selected);
};
