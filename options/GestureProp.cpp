/*
 * Edits mouse gestures as a list of rows: a fixed block of kFixedGestureRows rows named from
 * language strings, whose commands map by index to m_nButtonCommands, followed by letter gestures
 * from the gesture list. Gestures are stored over U, D, L and R but shown with letters that a
 * loaded language may replace, and ShownToStoredGesture and StoredToShownGesture convert between
 * the two by longest match. CGestureRows holds the rows and their rules, while the page mirrors
 * them in a list view, an edit box and a command combo. OnOK writes the letter rows back to the
 * gesture list and saves it, and copies the fixed rows' commands to m_nButtonCommands.
 */
#include "options/GestureProp.h"
#include "common/Language.h"
#include "controls/LanguageMenus.h"
#include "gesture/GestureList.h"
#include "res/tabs_res.h"
#include <mbstring.h>

BEGIN_MESSAGE_MAP(CGestureProp, CSAPrefsSubDlg)
    ON_BN_CLICKED(IDC_GESTURE_NEW, OnNew)
    ON_BN_CLICKED(IDC_GESTURE_UP, OnUp)
    ON_BN_CLICKED(IDC_GESTURE_DOWN, OnDown)
    ON_BN_CLICKED(IDC_GESTURE_LEFT, OnLeft)
    ON_BN_CLICKED(IDC_GESTURE_RIGHT, OnRight)
    ON_BN_CLICKED(IDC_GESTURE_BACK, OnBack)
    ON_BN_CLICKED(IDC_GESTURE_INSERT, OnInsert)
    ON_BN_CLICKED(IDC_GESTURE_DELETE, OnDelete)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_GESTURE_LIST, OnItemChanged)
    ON_NOTIFY(UDN_DELTAPOS, IDC_GESTURE_SPIN, OnSpin)
END_MESSAGE_MAP()

namespace {

// Index order of the letters, shared with the shown letters and the four direction buttons: up,
// down, left, right.
const char kStoredLetters[] = "UDLR";
const UINT kShownLetterStrings = 61239;  // "U", then "D", "L" and "R"
const UINT kFixedRowNames[kFixedGestureRows] = {IDS_GESTURE_LBUTTON, IDS_GESTURE_LDBCLICK, IDS_GESTURE_MBUTTON,
                                                IDS_GESTURE_RBUTTON, IDS_GESTURE_LEFT_RIGHT, IDS_GESTURE_RIGHT_LEFT};
// Edit box texts are read into this many bytes, so at most 259 characters come back.
const int kTextBytes = 260;

// The shown letter at the start of text + at: its index (0 to 3) and length; the longest wins.
int MatchShownLetter(const CString& text, int at, const GestureLetters& letters, int& length)
{
    // Only a strictly longer match replaces the best, so of two equally long matches the lower
    // index wins, and an empty shown letter never matches because its length is not above 0.
    int best = -1;
    length = 0;
    for (int i = 0; i < 4; ++i) {
        const CString& l = letters.shown[i];
        int n = l.GetLength();
        if (n > length && at + n <= text.GetLength() && memcmp(text.GetString() + at, l.GetString(), n) == 0) {
            best = i;
            length = n;
        }
    }
    return best;
}

}  // namespace

GestureLetters GestureLetters::Stored()
{
    GestureLetters letters;
    // Each stored letter becomes a one-character string.
    for (int i = 0; i < 4; ++i) letters.shown[i] = CString(kStoredLetters[i]);
    return letters;
}

GestureLetters GestureLetters::Current()
{
    GestureLetters letters = Stored();
    // Without a loaded language the stored letters are shown.
    if (!g_bLangLoaded) return letters;
    for (int i = 0; i < 4; ++i) {
        CString shown;
        // A string that fails to load or is empty keeps the stored letter at that index.
        if (LoadLangString(shown, kShownLetterStrings + i) && !shown.IsEmpty()) letters.shown[i] = shown;
    }
    // Letters that could be read as one another would not convert back: keep the stored ones.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (i != j && letters.shown[j].Find(letters.shown[i]) == 0) return Stored();
    return letters;
}

BOOL ShownToStoredGesture(const CString& shown, const GestureLetters& letters, CString& stored)
{
    // stored is emptied first, so on FALSE it holds what was converted up to the unmatched point.
    stored.Empty();
    for (int at = 0; at < shown.GetLength();) {
        int length = 0;
        int letter = MatchShownLetter(shown, at, letters, length);
        // Any point that starts with no shown letter fails the whole text; with the stored
        // letters, "UX" fails at X.
        if (letter < 0) return FALSE;
        stored += kStoredLetters[letter];
        at += length;
    }
    return TRUE;
}

CString StoredToShownGesture(const CString& stored, const GestureLetters& letters)
{
    CString shown;
    for (int i = 0; i < stored.GetLength(); ++i) {
        const char* known = strchr(kStoredLetters, stored[i]);
        // Other characters pass through unchanged; the stored[i] test is needed because strchr
        // also finds the terminating null.
        if (known && stored[i]) shown += letters.shown[known - kStoredLetters];
        else shown += stored[i];
    }
    return shown;
}

bool IsDynamicListCommand(UINT id)
{
    // True inside four inclusive ranges of command IDs, e.g. 24832, 25000 and 30719 qualify.
    return (id >= 24832 && id <= 25122) || (id >= 25344 && id <= 25599) || (id >= 30208 && id <= 30719) ||
           (id >= ID_WINDOW_LIST_FIRST && id <= ID_WINDOW_LIST_LAST);
}

BOOL IsValidStoredGesture(const CString& stored)
{
    int n = stored.GetLength();
    // A stored gesture holds 1 to kMaxGestureLetters letters.
    if (n < 1 || n > kMaxGestureLetters) return FALSE;
    for (int i = 0; i < n; ++i) {
        if (!stored[i] || !strchr(kStoredLetters, stored[i])) return FALSE;
        // No letter may repeat the one before it: "UDU" passes, "UUD" does not.
        if (i > 0 && stored[i] == stored[i - 1]) return FALSE;
    }
    return TRUE;
}

CString AppendGestureLetter(const CString& shown, int letter, const GestureLetters& letters)
{
    CString stored;
    // A letter outside 0 to 3, or a text that does not convert, leaves the text as it is.
    if (letter < 0 || letter > 3 || !ShownToStoredGesture(shown, letters, stored)) return shown;
    if (stored.GetLength() >= kMaxGestureLetters) return shown;
    // Nothing is added at the maximum length or after the same letter, so appending never makes a
    // repeat or an over-long gesture.
    if (!stored.IsEmpty() && stored[stored.GetLength() - 1] == kStoredLetters[letter]) return shown;
    return shown + letters.shown[letter];
}

CString RemoveLastGestureLetter(const CString& shown, const GestureLetters& letters)
{
    if (shown.IsEmpty()) return shown;
    CString stored;
    // A text that converts loses its last stored letter, so a shown letter of several characters
    // goes whole.
    if (ShownToStoredGesture(shown, letters, stored))
        return StoredToShownGesture(stored.Left(stored.GetLength() - 1), letters);
    const unsigned char* s = (const unsigned char*)shown.GetString();
    // A text that does not convert loses its last character, found with _mbsdec so a double-byte
    // character goes whole; a null result leaves an empty text.
    const unsigned char* last = _mbsdec(s, s + shown.GetLength());
    return shown.Left(last ? (int)(last - s) : 0);
}

int CGestureRows::Insert(const CString& text, int command, const GestureLetters& letters)
{
    // Limited to the row count, so a short row list is not read past its end.
    int fixed = std::min<int>(kFixedGestureRows, (int)rows.size());
    for (int i = 0; i < fixed; ++i) {
        // Fixed rows match by their exact shown name, and then only their command changes.
        if (rows[i].text == text) {
            rows[i].command = command;
            return i;
        }
    }
    CString stored;
    // A text that does not convert, or breaks the length and repeat rule, is refused with -1.
    if (!ShownToStoredGesture(text, letters, stored) || !IsValidStoredGesture(stored)) return -1;
    for (int i = fixed; i < (int)rows.size(); ++i) {
        CString other;
        // A gesture already present keeps its row and takes the new command, so no duplicate row
        // is added.
        if (ShownToStoredGesture(rows[i].text, letters, other) && other == stored) {
            rows[i].command = command;
            return i;
        }
    }
    GestureRow row;
    // The new row's text is rebuilt from the stored form in the current shown letters.
    row.text = StoredToShownGesture(stored, letters);
    row.command = command;
    rows.push_back(row);
    return (int)rows.size() - 1;
}

int CGestureRows::Delete(int index)
{
    if (index < 0 || index >= (int)rows.size()) return -1;
    // Fixed rows are never removed: deleting one sets its command to 0 and keeps it selected.
    if (index < kFixedGestureRows) {
        rows[index].command = 0;
        return index;
    }
    rows.erase(rows.begin() + index);
    // Returns the row that moved into index, or -1 when the last row went, which ShowRows turns
    // into no selection.
    return index < (int)rows.size() ? index : -1;
}

int CGestureRows::Move(int index, int step)
{
    // Only letter rows move, and one place per call whatever the size of step.
    if (index < kFixedGestureRows || index >= (int)rows.size() || step == 0) return -1;
    int to = index + (step < 0 ? -1 : 1);
    // A letter row cannot pass the first or last letter row; e.g. the first letter row moving up
    // gives -1.
    if (to < kFixedGestureRows || to >= (int)rows.size()) return -1;
    std::swap(rows[index], rows[to]);
    return to;
}

// ---- The page ------------------------------------------------------------------------------

void CGestureProp::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_GESTURE_LIST, m_list);
    DDX_Control(dx, IDC_GESTURE_COMMAND, m_commands);
    DDX_Check(dx, IDC_GESTURE_SHOW, m_bShowGesture);
}

BOOL CGestureProp::OnInitDialog()
{
    TranslateDialog(this, "DialogMouseProp");
    CSAPrefsSubDlg::OnInitDialog();
    m_letters = GestureLetters::Current();
    // Without both controls nothing below runs.
    if (!m_list.m_hWnd || !m_commands.m_hWnd) return TRUE;

    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    RECT window = {};
    m_list.GetWindowRect(&window);
    CString name, command;
    LoadLangString(name, IDS_GESTURE_NAME_COLUMN);
    LoadLangString(command, IDS_GESTURE_COMMAND_COLUMN);
    m_list.InsertColumn(0, name, LVCFMT_LEFT, 120);
    // The command column gets the control width less 150, which is the name column's 120 plus 30.
    m_list.InsertColumn(1, command, LVCFMT_LEFT, (window.right - window.left) - 150);

    // Fills the command combo from m_hCommandMenu, passing IsDynamicListCommand as the test for
    // each command ID.
    FillCommandCombo(m_hCommandMenu, m_commands.m_hWnd, IsDynamicListCommand);

    m_rows.rows.clear();
    // The fixed rows come first, in kFixedRowNames order, taking their commands from
    // m_nButtonCommands by index.
    for (int i = 0; i < kFixedGestureRows; ++i) {
        GestureRow row;
        LoadLangString(row.text, kFixedRowNames[i]);
        row.command = m_nButtonCommands[i];
        m_rows.rows.push_back(row);
    }
    if (m_pGestureList) {
        for (int i = 0; i < m_pGestureList->GetCount(); ++i) {
            const GestureEntry* entry = m_pGestureList->GetAt(i);
            // Null entries are skipped.
            if (!entry) continue;
            GestureRow row;
            row.text = StoredToShownGesture(entry->letters, m_letters);
            row.command = entry->command;
            m_rows.rows.push_back(row);
        }
    }
    ShowRows(-1);
    // ShowRows(-1) left m_nCurrentRow at -1; kFixedGestureRows marks the edit box as a new letter
    // gesture.
    m_nCurrentRow = kFixedGestureRows;

    const int buttons[4] = {IDC_GESTURE_UP, IDC_GESTURE_DOWN, IDC_GESTURE_LEFT, IDC_GESTURE_RIGHT};
    // The four direction buttons show the letters in use.
    for (int i = 0; i < 4; ++i) SetDlgItemText(buttons[i], m_letters.shown[i]);
    // The spin moves rows and keeps its own position in the middle of its range.
    if (HWND spin = ::GetDlgItem(m_hWnd, IDC_GESTURE_SPIN)) {
        ::SendMessageA(spin, UDM_SETRANGE32, 100, 0);
        ::SendMessageA(spin, UDM_SETPOS32, 0, 50);
    }
    return TRUE;
}

CString CGestureProp::EditText() const
{
    char text[kTextBytes] = "";
    ::GetDlgItemTextA(m_hWnd, IDC_GESTURE_TEXT, text, sizeof text);
    return text;
}

void CGestureProp::SetEditText(const CString& text) { ::SetDlgItemTextA(m_hWnd, IDC_GESTURE_TEXT, text); }

CString CGestureProp::CommandName(int command) const
{
    CString text;
    int count = m_commands.GetCount();
    for (int i = 0; i < count; ++i) {
        // The combo's item data holds the command ID; the first item with that ID gives the name,
        // and no match gives an empty name.
        if ((int)m_commands.GetItemData(i) == command) {
            m_commands.GetLBText(i, text);
            break;
        }
    }
    return text;
}

void CGestureProp::ShowRows(int selected)
{
    // m_bShowing stops OnItemChanged from reacting to the notifications the rebuild sends.
    m_bShowing = true;
    m_list.DeleteAllItems();
    for (int i = 0; i < (int)m_rows.rows.size(); ++i) {
        const GestureRow& row = m_rows.rows[i];
        int at = m_list.InsertItem(i, row.text);
        // A row the control does not insert is skipped.
        if (at < 0) continue;
        m_list.SetItemData(at, (DWORD_PTR)row.command);
        m_list.SetItemText(at, 1, CommandName(row.command));
    }
    m_bShowing = false;
    // A valid index is selected and scrolled into view, and its change notification loads its text
    // and command; any other value clears the edit box and combo and sets m_nCurrentRow to -1.
    if (selected >= 0 && selected < m_list.GetItemCount()) {
        m_list.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(selected, FALSE);
    } else {
        SetEditText("");
        m_commands.SetCurSel(-1);
        m_nCurrentRow = -1;
    }
}

void CGestureProp::OnItemChanged(NMHDR* nm, LRESULT* result)
{
    if (result) *result = 0;
    auto* change = (NMLISTVIEW*)nm;
    // Only state changes outside a rebuild are handled.
    if (m_bShowing || !change || !(change->uChanged & LVIF_STATE)) return;
    int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    // A notification for any row but the selected one clears the edit box and combo.
    if (selected >= 0 && change->iItem == selected && selected < (int)m_rows.rows.size()) {
        const GestureRow& row = m_rows.rows[selected];
        SetEditText(row.text);
        int pick = -1;
        for (int i = 0; i < m_commands.GetCount(); ++i)
            if ((int)m_commands.GetItemData(i) == row.command) {
                pick = i;
                break;
            }
        m_commands.SetCurSel(pick);
    } else {
        SetEditText("");
        m_commands.SetCurSel(-1);
    }
    // m_nCurrentRow follows the selection, -1 when there is none, and AddLetter and OnBack check
    // it.
    m_nCurrentRow = selected;
}

void CGestureProp::OnNew()
{
    SetEditText("");
    m_commands.SetCurSel(-1);
    // kFixedGestureRows marks a new letter gesture, so letters can be added while the list
    // selection stays as it is.
    m_nCurrentRow = kFixedGestureRows;
}

void CGestureProp::AddLetter(int letter)
{
    // While a fixed row is current the letter buttons do nothing; -1 and letter rows allow them.
    if (m_nCurrentRow >= 0 && m_nCurrentRow < kFixedGestureRows) return;
    SetEditText(AppendGestureLetter(EditText(), letter, m_letters));
}

void CGestureProp::OnBack()
{
    // Same rule as AddLetter: a fixed row's name is not shortened.
    if (m_nCurrentRow >= 0 && m_nCurrentRow < kFixedGestureRows) return;
    CString text = EditText();
    if (!text.IsEmpty()) SetEditText(RemoveLastGestureLetter(text, m_letters));
}

void CGestureProp::OnInsert()
{
    CString text = EditText();
    int pick = m_commands.GetCurSel();
    // Both a text and a chosen command are needed.
    if (text.IsEmpty() || pick < 0) return;
    int row = m_rows.Insert(text, (int)m_commands.GetItemData(pick), m_letters);
    if (row < 0) {
        // Not 1 to 8 letters without a repeat: the text stays for correcting.
        ::MessageBeep(MB_ICONEXCLAMATION);
        if (HWND edit = ::GetDlgItem(m_hWnd, IDC_GESTURE_TEXT)) {
            ::SetFocus(edit);
            ::SendMessageA(edit, EM_SETSEL, 0, -1);
        }
        return;
    }
    // The list is rebuilt with the inserted or updated row selected.
    ShowRows(row);
    m_list.SetFocus();
}

void CGestureProp::OnDelete()
{
    int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0) return;
    // Delete returns the row to select next, or -1 for no selection.
    ShowRows(m_rows.Delete(selected));
}

void CGestureProp::OnSpin(NMHDR* nm, LRESULT* result)
{
    if (result) *result = 1;  // the spin's own position does not move
    auto* spin = (NMUPDOWN*)nm;
    int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (!spin || selected < 0) return;
    // The sign of iDelta picks the direction; at either end of the letter rows Move gives -1 and
    // the list is left as it is.
    int to = m_rows.Move(selected, spin->iDelta);
    if (to >= 0) ShowRows(to);
}

void CGestureProp::OnOK()
{
    if (m_hWnd) {
        if (m_pGestureList) {
            // The gesture list is emptied and rebuilt from the letter rows in their shown order,
            // dropping rows that do not convert or are not valid, and is then saved.
            m_pGestureList->RemoveAll();
            for (size_t i = kFixedGestureRows; i < m_rows.rows.size(); ++i) {
                CString stored;
                if (ShownToStoredGesture(m_rows.rows[i].text, m_letters, stored) && IsValidStoredGesture(stored))
                    m_pGestureList->Add(stored, m_rows.rows[i].command);
            }
            m_pGestureList->Save();
        }
        // The fixed rows give their commands back to m_nButtonCommands by index.
        for (int i = 0; i < kFixedGestureRows && i < (int)m_rows.rows.size(); ++i)
            m_nButtonCommands[i] = m_rows.rows[i].command;
    }
    CSAPrefsSubDlg::OnOK();
}
