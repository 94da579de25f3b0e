/*
 * Builds the exit confirmation dialog's layout in memory instead of loading it from a resource.
 * TemplateWriter appends an extended dialog header and then one extended item per control, as
 * little-endian bytes, into the dialog's own byte vector. Dialog must be called before any Item,
 * because each Item raises the item count at the offset Dialog recorded. The constructor hands the
 * finished bytes to MFC through InitModalIndirect, and DoDataExchange moves the check box's state
 * into m_bNoAsk.
 */
#include "frame/ExitConfirmDlg.h"
#include "frame/Messages.h"

namespace {

// Writes an extended dialog template (DLGTEMPLATEEX and its items) into a byte vector.
class TemplateWriter
{
public:
    // The writer only appends to the caller's vector, which must outlive it.
    explicit TemplateWriter(std::vector<BYTE>& out) : m_out(out) {}

    void Dialog(DWORD style, short cx, short cy, const wchar_t* caption, WORD pointSize, const wchar_t* font)
    {
        Word(1);       // version
        Word(0xFFFF);  // extended template
        Dword(0);      // help id
        Dword(0);      // extended style
        Dword(style | DS_SETFONT);
        // The count's offset is kept rather than a pointer, because later pushes may move the
        // buffer.
        m_countAt = m_out.size();
        Word(0);       // item count, counted by Item
        Word(0); Word(0); Word((WORD)cx); Word((WORD)cy);
        Word(0);       // no menu
        Word(0);       // the standard dialog class
        Text(caption);
        // Writes the weight, italic set to 0 and the GB2312 character set for the named face.
        Word(pointSize); Word(FW_NORMAL); Byte(0); Byte(GB2312_CHARSET);
        Text(font);
    }

    // classAtom: 0x80 button, 0x82 static.
    void Item(WORD classAtom, const wchar_t* text, int id, DWORD style, short x, short y, short cx, short cy)
    {
        while (m_out.size() % 4) Byte(0);
        Dword(0);  // help id
        Dword(0);  // extended style
        Dword(style | WS_CHILD | WS_VISIBLE);
        Word((WORD)x); Word((WORD)y); Word((WORD)cx); Word((WORD)cy);
        Dword((DWORD)id);
        Word(0xFFFF);
        Word(classAtom);
        Text(text);
        Word(0);  // no creation data
        // The pointer is taken again on each call, because push_back may have reallocated the
        // buffer since the last one.
        WORD* count = (WORD*)&m_out[m_countAt];
        ++*count;
    }

private:
    void Byte(BYTE b) { m_out.push_back(b); }
    void Word(WORD w) { Byte(LOBYTE(w)); Byte(HIBYTE(w)); }
    void Dword(DWORD d) { Word(LOWORD(d)); Word(HIWORD(d)); }
    // Writes each wide character followed by a terminating zero, so L"否" takes 4 bytes.
    void Text(const wchar_t* s) { do Word((WORD)*s); while (*s++); }

    std::vector<BYTE>& m_out;
    size_t m_countAt = 0;
};

const DWORD kDialogStyle = DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;

}  // namespace

CExitConfirmDlg::CExitConfirmDlg(CWnd* parent) : CDialog(IDD_EXIT_CONFIRM, parent)
{
    TemplateWriter t(m_template);
    // The sizes and positions here and below are in dialog units.
    t.Dialog(kDialogStyle, 176, 81, L"Plenq浏览器", 9, L"宋体");
    t.Item(0x82, L"您真的要退出吗？", -1, SS_LEFT, 40, 16, 120, 12);
    t.Item(0x80, L"下次不再提示", IDC_EXIT_NO_ASK, BS_AUTOCHECKBOX | WS_TABSTOP, 40, 36, 100, 10);
    t.Item(0x80, L"是", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 30, 58, 50, 14);
    t.Item(0x80, L"否", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 96, 58, 50, 14);
    // m_template is a member, so the bytes passed here live exactly as long as the dialog object.
    InitModalIndirect((const DLGTEMPLATE*)m_template.data());
}

void CExitConfirmDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // Moves the check box's state into m_bNoAsk when data is exchanged, in the direction MFC
    // chooses.
    DDX_Check(dx, IDC_EXIT_NO_ASK, m_bNoAsk);
}
