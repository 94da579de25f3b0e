/*
 * A customisable toolbar whose buttons are dragged by OLE drag and drop in a private clipboard
 * format, between bars that share a bar id. Favorites from the program's favorites drag reorder
 * their folder through an order job handed to the program. CToolBarDragItem carries a button's
 * fields and its optional record, a CToolBarButton with a child control, as a serialized global
 * block. The drop target forwards each drag event to its bar. After every change TidyButtons
 * re-binds the records in m_records to the buttons' indexes. Command updates go through a CCmdUI
 * that also manages a record's control.
 */
#include "controls/HalvexCustomToolbar.h"
#include "controls/OwnerDrawMenu.h"
#include "controls/FavoritesOrderJob.h"
#include "controls/ControlCallbacks.h"
#include <cstring>

namespace {
const UINT kRecordMenu = 332;  // drop-down menu of the records made for a filled bar

struct ButtonCopy
{
    TBBUTTON button = {};
    CString text;
};

// b is zeroed first, so a failed read leaves no stale fields; FALSE without a window or for an
// index outside the buttons.
BOOL ReadButton(const CToolBar* bar, int index, TBBUTTON& b)
{
    memset(&b, 0, sizeof b);
    if (!bar->m_hWnd || index < 0 || index >= bar->GetCount()) return FALSE;
    return (BOOL)bar->SendMessage(TB_GETBUTTON, (WPARAM)index, (LPARAM)&b);
}

bool IsSeparator(const TBBUTTON& b) { return (b.fsStyle & TBSTYLE_SEP) != 0; }

// A missing favorite counts as having the all-zero id too; these are the display integers from
// which MakeOrderJob copies the row id.
bool HasZeroId(const COwnerDrawMenuItem* item)
{
    return !item || (item->m_nDisplay[0] == 0 && item->m_nDisplay[1] == 0 && item->m_nDisplay[2] == 0 &&
                     item->m_nDisplay[3] == 0);
}

// Command updates of a customisable bar: the button's state bits; a record's control stays
// enabled and gives the keyboard focus away when its button is disabled.
class CCustomToolCmdUI : public CCmdUI
{
public:
    // The bar being updated and the record standing on the current button (null when none), both
    // set before each DoUpdate.
    CHalvexCustomToolbar* m_pBar = nullptr;
    CToolBarButton* m_pRecord = nullptr;

    // Setting m_bEnableChanged tells DoUpdate that a handler decided, so the button is not
    // disabled for lack of one. If the bar cannot read the button's state, nothing changes.
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        BYTE state;
        if (!m_pBar->GetButtonState((int)m_nIndex, state)) return;
        if (on) {
            state |= TBSTATE_ENABLED;
        } else {
            state = (BYTE)(state & ~(TBSTATE_ENABLED | TBSTATE_PRESSED));
            // When the record's control or one of its children has the focus, the focus moves to
            // the parent's next tab item, so the keyboard does not stay in a control whose button
            // is off.
            CWnd* control = m_pRecord ? m_pRecord->GetControl() : nullptr;
            HWND focus = ::GetFocus();
            if (control && focus && (focus == control->m_hWnd || ::IsChild(control->m_hWnd, focus))) {
                HWND parent = ::GetParent(m_pBar->m_hWnd);
                HWND next = parent ? ::GetNextDlgTabItem(parent, control->m_hWnd, FALSE) : nullptr;
                if (next) ::SetFocus(next);
            }
        }
        m_pBar->SetButtonState((int)m_nIndex, state);
        // The record's control itself is re-enabled on every update, whatever the button's state.
        if (m_pRecord) m_pRecord->Enable(TRUE);
    }
    void SetCheck(int check) override
    {
        UINT style = m_pBar->GetButtonStyle((int)m_nIndex);
        // Each update makes the button a check box and clears both marks before setting the one
        // asked for: 1 checked, 2 indeterminate, any other value unchecked.
        style = (style | TBBS_CHECKBOX) & ~(UINT)(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (check == 1) style |= TBBS_CHECKED;
        else if (check == 2) style |= TBBS_INDETERMINATE;
        m_pBar->SetButtonStyle((int)m_nIndex, style);
    }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    // Only a record's control takes text, and anything from a tab on is dropped, so "Go\tCtrl+G"
    // sets "Go".
    void SetText(const char* text) override
    {
        if (!m_pRecord || !m_pRecord->GetControl()) return;
        CString s = text ? text : "";
        int tab = s.Find('\t');
        if (tab >= 0) s = s.Left(tab);
        m_pRecord->SetText(s);
    }
};
}  // namespace

UINT GetCustomToolbarFormat()
{
    // Registered on the first call only; the system gives the same id for the same name in every
    // process.
    static UINT format = ::RegisterClipboardFormatA("CHalvexCustomToolbarFormat");
    return format;
}

// ---- CToolBarDragItem -------------------------------------------------------------------

void CToolBarDragItem::Serialize(CArchive& ar)
{
    // Stored order: the nine fields, the record as an object (null allowed), then the source bar
    // id; loading reads them back in the same order.
    if (ar.IsStoring()) {
        ar << m_nKind << m_nSourceBitmapId << m_nSourceIndex << m_nImage << m_nCommand << m_bState << m_bStyle
           << m_dwData << m_nString;
        ar.WriteObject(m_pRecord);
        ar << m_nSourceBarId;
        return;
    }
    ar >> m_nKind >> m_nSourceBitmapId >> m_nSourceIndex >> m_nImage >> m_nCommand >> m_bState >> m_bStyle >>
        m_dwData >> m_nString;
    // A record already held is deleted before reading, so reading into a loaded item does not leak
    // the old one.
    delete m_pRecord;
    m_pRecord = nullptr;
    CObject* object = ar.ReadObject();
    // A read object that is not a CToolBarButton is deleted and the archive marked as failed.
    m_pRecord = dynamic_cast<CToolBarButton*>(object);
    if (object && !m_pRecord) {
        delete object;
        ar.SetError();
    }
    ar >> m_nSourceBarId;
}

BOOL CToolBarDragItem::LoadFromGlobal(HGLOBAL block)
{
    if (!block) return FALSE;
    CSharedFile file;
    file.SetHandle(block, FALSE);
    if (file.GetLength() == 0) return FALSE;
    CArchive ar(&file, CArchive::load);
    // Object creation during the load is limited to the classes in g_toolBarRecordClasses.
    ar.SetLoadClasses(g_toolBarRecordClasses, 4);
    // The archive is read into a temporary item, and its fields are copied into this one only when
    // the whole read succeeds, so a failed load leaves this item as it was.
    CToolBarDragItem read;
    read.Serialize(ar);
    file.Close();
    if (!ar.IsOK()) return FALSE;
    m_nKind = read.m_nKind;
    m_nSourceBitmapId = read.m_nSourceBitmapId;
    m_nSourceIndex = read.m_nSourceIndex;
    m_nImage = read.m_nImage;
    m_nCommand = read.m_nCommand;
    m_bState = read.m_bState;
    m_bStyle = read.m_bStyle;
    m_dwData = read.m_dwData;
    m_nString = read.m_nString;
    delete m_pRecord;
    // The temporary gives up its record, so its destructor does not delete the one now held here.
    m_pRecord = read.TakeRecord();
    m_nSourceBarId = read.m_nSourceBarId;
    m_bLoaded = TRUE;
    return TRUE;
}

HGLOBAL CToolBarDragItem::SaveToGlobal()
{
    // Returns the block of the serialized item, owned by the caller, or null when the archive
    // fails.
    CSharedFile file;
    CArchive ar(&file, CArchive::store);
    Serialize(ar);
    if (!ar.IsOK()) return nullptr;
    return file.Detach();
}

// ---- CCustomToolbarDropTarget -----------------------------------------------------------

namespace {
// Null unless the window is a CHalvexCustomToolbar; each forwarder then returns its refusing
// value.
CHalvexCustomToolbar* BarOf(CWnd* wnd) { return dynamic_cast<CHalvexCustomToolbar*>(wnd); }
}  // namespace

DROPEFFECT CCustomToolbarDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point)
{
    CHalvexCustomToolbar* bar = BarOf(wnd);
    return bar ? bar->OnDragEnter(data, keyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CCustomToolbarDropTarget::OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point)
{
    CHalvexCustomToolbar* bar = BarOf(wnd);
    return bar ? bar->OnDragOver(data, keyState, point) : DROPEFFECT_NONE;
}

BOOL CCustomToolbarDropTarget::OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, POINT point)
{
    CHalvexCustomToolbar* bar = BarOf(wnd);
    return bar ? bar->OnDrop(data, effect, point) : FALSE;
}

DROPEFFECT CCustomToolbarDropTarget::OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT effect,
                                              DROPEFFECT allowed, POINT point)
{
    CHalvexCustomToolbar* bar = BarOf(wnd);
    // -1 from OnDropEx makes the framework fall back to OnDrop.
    return bar ? bar->OnDropEx(data, effect, allowed, point) : (DROPEFFECT)-1;
}

void CCustomToolbarDropTarget::OnDragLeave(CWnd* wnd)
{
    if (CHalvexCustomToolbar* bar = BarOf(wnd)) bar->OnDragLeave();
}

DROPEFFECT CCustomToolbarDropTarget::OnDragScroll(CWnd* wnd, DWORD keyState, POINT point)
{
    CHalvexCustomToolbar* bar = BarOf(wnd);
    return bar ? bar->OnDragScroll(keyState, point) : DROPEFFECT_NONE;
}

// ---- CHalvexCustomToolbar ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CHalvexCustomToolbar, CToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdate)
    ON_NOTIFY_REFLECT_EX(TBN_DROPDOWN, OnDropDown)
END_MESSAGE_MAP()

CHalvexCustomToolbar::CHalvexCustomToolbar()
{
    // The format is registered as soon as a bar exists, before any drag needs it.
    GetCustomToolbarFormat();
}

CHalvexCustomToolbar::~CHalvexCustomToolbar()
{
    while (!m_records.IsEmpty()) delete (CToolBarButton*)m_records.RemoveHead();
    if (m_hOwnImages) ImageList_Destroy(m_hOwnImages);
}

int CHalvexCustomToolbar::OnCreate(LPCREATESTRUCT)
{
    // Default creates the toolbar window; its failure is passed on unchanged.
    int result = (int)Default();
    if (result == -1) return -1;
    ::RevokeDragDrop(m_hWnd);
    HRESULT hr = m_dropTarget.Register(this);
    if (FAILED(hr)) {
        // The bar works on without drops.
        char* text = nullptr;
        ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, (DWORD)hr, 0, (LPSTR)&text, 0, nullptr);
        CString message;
        if (text && *text) message = text;
        else message.Format("OLE error 0x%08X", (unsigned)hr);
        if (text) ::LocalFree(text);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    return result;
}

void CHalvexCustomToolbar::OnDestroy()
{
    // The drop target is revoked and each record's control destroyed while the bar's window still
    // exists.
    m_dropTarget.Revoke();
    for (POSITION pos = m_records.GetHeadPosition(); pos;) ((CToolBarButton*)m_records.GetNext(pos))->DestroyControl();
    Default();
}

BOOL CHalvexCustomToolbar::PreTranslateMessage(MSG* msg)
{
    return CToolBar::PreTranslateMessage(msg);
}

LRESULT CHalvexCustomToolbar::OnInitialUpdate(WPARAM, LPARAM)
{
    // Adds each record's control to the bar, stopping at the first that fails; the records after
    // it are left out.
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (!((CToolBarButton*)m_records.GetNext(pos))->AddToBar(this)) break;
    return 0;
}

BOOL CHalvexCustomToolbar::OnDropDown(NMHDR* nm, LRESULT* result)
{
    // The first record that claims the drop-down answers it with TBDDRET_DEFAULT; when none does,
    // FALSE lets the notification go on to the parent.
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        if (((CToolBarButton*)m_records.GetNext(pos))->OnDropDown(this, (NMTOOLBARA*)nm)) {
            if (result) *result = TBDDRET_DEFAULT;
            return TRUE;
        }
    }
    return FALSE;
}

void CHalvexCustomToolbar::SetDragMode(BOOL on)
{
    // Drag mode disables every record's control and stops command updates (OnUpdateCmdUI); leaving
    // it enables the controls again.
    m_bDragMode = on ? 1 : 0;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) ((CToolBarButton*)m_records.GetNext(pos))->Enable(!on);
}

void CHalvexCustomToolbar::CreateButtonRecords()
{
    // One record per button with a positive command id, each with the kRecordMenu drop-down; index
    // -1 lets AddButtonRecord find the index by command.
    for (int i = 0; i < GetCount(); ++i) {
        TBBUTTON b;
        if (!ReadButton(this, i, b) || b.idCommand <= 0) continue;
        if (!AddButtonRecord((UINT)b.idCommand, -1, 0, -1, kRecordMenu)) break;
    }
}

CToolBarButton* CHalvexCustomToolbar::FindRecord(UINT command) const
{
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CToolBarButton* r = (CToolBarButton*)const_cast<CObList&>(m_records).GetNext(pos);
        if (r && r->m_nID == command) return r;
    }
    return nullptr;
}

void CHalvexCustomToolbar::RemoveRecord(UINT command)
{
    // Removes every record with the command, not only the first, destroying its control before
    // deleting it; at is kept because GetNext has already moved pos on.
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CToolBarButton* r = (CToolBarButton*)m_records.GetNext(pos);
        if (r && r->m_nID == command) {
            m_records.RemoveAt(at);
            r->DestroyControl();
            delete r;
        }
    }
}

CToolBarButton* CHalvexCustomToolbar::AddButtonRecord(UINT command, int index, int third, int fourth, UINT menuId)
{
    // At most one record per command: an older one is removed first.
    RemoveRecord(command);
    if (index < 0) index = CommandToIndex(command);
    CToolBarButton* record = new CToolBarButton(command, index, third, fourth);
    if (menuId) record->m_nMenuId = menuId;
    // The control is made at once only when the window exists; otherwise OnInitialUpdate adds it
    // later.
    if (m_hWnd) record->AddToBar(this);
    m_records.AddTail(record);
    return record;
}

int CHalvexCustomToolbar::HitTestButton(POINT point, UINT* command) const
{
    // Returns the index of the first button whose rectangle holds the point, or -1; command gets
    // its id, 0 for a separator, a miss or an unreadable button.
    if (command) *command = 0;
    for (int i = 0; i < GetCount(); ++i) {
        RECT rc;
        GetItemRect(i, &rc);
        if (!::PtInRect(&rc, point)) continue;
        TBBUTTON b;
        if (command && ReadButton(this, i, b)) *command = IsSeparator(b) ? 0 : (UINT)b.idCommand;
        return i;
    }
    return -1;
}

COwnerDrawMenuItem* CHalvexCustomToolbar::ButtonFavorite(int index) const
{
    TBBUTTON b;
    if (!ReadButton(this, index, b) || IsSeparator(b)) return nullptr;
    // A favorites button's data word holds its menu item; null for separators and unreadable
    // indexes.
    return (COwnerDrawMenuItem*)b.dwData;
}

FavoritesOrderJob* CHalvexCustomToolbar::MakeOrderJob(const COwnerDrawMenuItem* moved,
                                                      const COwnerDrawMenuItem* target)
{
    // The all-zero id belongs to the other browsers' folders, which have no row: a job for
    // them would shift the real rows of the top level.
    if (!moved || !target || moved == target || HasZeroId(moved) || HasZeroId(target)) return nullptr;
    FavoritesOrderJob* job = new FavoritesOrderJob;
    memcpy(&job->id, &moved->m_nDisplay[0], sizeof(GUID));
    memcpy(&job->pid, &moved->m_nDisplay[4], sizeof(GUID));
    // Both positions are each item's fourth owner integer; pid is copied from the display integers
    // starting at index 4.
    job->newPos = target->m_nOwner[3];
    job->oldPos = moved->m_nOwner[3];
    job->changedFlag = 1;
    return job;
}

void CHalvexCustomToolbar::StartOrderJob(FavoritesOrderJob* job)
{
    // Without the callback no one would own the job, so it is deleted here.
    if (g_controlCallbacks.pfnStartOrderJob) g_controlCallbacks.pfnStartOrderJob(job);
    else delete job;
}

COwnerDrawMenuItem* CHalvexCustomToolbar::GetFavoritesDragItem(COleDataObject* data)
{
    return g_controlCallbacks.pfnGetFavoritesDragItem ? g_controlCallbacks.pfnGetFavoritesDragItem(data) : nullptr;
}

// ---- dragging a button -------------------------------------------------------------------

void CHalvexCustomToolbar::OnLButtonDown(UINT, POINT point)
{
    // Outside drag mode a click is the toolbar's normal press.
    if (!m_bDragMode) {
        Default();
        return;
    }
    int index = HitTestButton(point);
    TBBUTTON b;
    if (index < 0 || !ReadButton(this, index, b)) return;
    UINT command = IsSeparator(b) ? 0 : (UINT)b.idCommand;
    CToolBarButton* record = command ? FindRecord(command) : nullptr;
    // The record is told to save its state before it is serialized into the drag data.
    if (record) record->SaveState(this);

    CToolBarDragItem item;
    // Kind 1 marks a button from a bar; the bitmap resource id travels too, so that a bar that
    // copies the button can load its image (AddImageFromResource).
    item.m_nKind = 1;
    item.m_nSourceBitmapId = (int)m_nSourceBitmapId;
    item.m_nSourceIndex = index;
    item.m_nImage = b.iBitmap;
    item.m_nCommand = (int)command;
    item.m_bState = b.fsState;
    item.m_bStyle = b.fsStyle;
    item.m_dwData = (DWORD)b.dwData;
    item.m_nString = (int)b.iString;
    item.m_pRecord = record;
    item.m_nSourceBarId = m_nBarId;
    HGLOBAL block = item.SaveToGlobal();
    item.m_pRecord = nullptr;  // still the bar's
    if (!block) return;

    COleDataSource source;
    // The data source takes the block; only a move is offered, and the drag starts once the cursor
    // leaves the button's rectangle, in screen coordinates.
    source.CacheGlobalData((CLIPFORMAT)GetCustomToolbarFormat(), block);
    m_bDragLeft = 0;
    // m_bDraggingFromHere tells this bar's drop handlers that the drag is its own; m_bOwnDrag
    // keeps OnDragLeave and OnDrop from clearing it while DoDragDrop runs.
    m_bDraggingFromHere = 1;
    m_bOwnDrag = true;
    RECT start;
    GetItemRect(index, &start);
    ::MapWindowPoints(m_hWnd, nullptr, (POINT*)&start, 2);
    DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_MOVE, &start);
    m_bOwnDrag = false;

    // A drag that dropped nothing and never left the bar, released over the same non-separator
    // button, counts as a click, and the button's command is posted.
    if (effect == DROPEFFECT_NONE && !m_bDragLeft && m_hWnd) {
        POINT cursor;
        ::GetCursorPos(&cursor);
        ::ScreenToClient(m_hWnd, &cursor);
        UINT under = 0;
        if (HitTestButton(cursor, &under) == index && under == command && command)
            PostMessage(WM_COMMAND, MAKEWPARAM(command, 0), (LPARAM)m_hWnd);
    }
    m_bDraggingFromHere = 0;
    m_nLastDragged = index;
}

// ---- dropping ---------------------------------------------------------------------------

DROPEFFECT CHalvexCustomToolbar::DragEffect(COleDataObject* data)
{
    // Each call clears m_bDragLeft, which OnDragLeave sets and OnLButtonDown reads after
    // DoDragDrop.
    m_bDragLeft = 0;
    if (!data) return DROPEFFECT_NONE;
    UINT format = GetCustomToolbarFormat();
    if (format && data->IsDataAvailable((CLIPFORMAT)format)) {
        HGLOBAL block = data->GetGlobalData((CLIPFORMAT)format);
        CToolBarDragItem item;
        BOOL ok = item.LoadFromGlobal(block);
        // The block from GetGlobalData is a copy this code frees.
        if (block) ::GlobalFree(block);
        // A button is accepted only from a bar with the same bar id: as a move during this bar's
        // own drag, as a copy otherwise.
        if (!ok || item.m_nSourceBarId != m_nBarId) return DROPEFFECT_NONE;
        return m_bDraggingFromHere ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    }
    COwnerDrawMenuItem* favorite = GetFavoritesDragItem(data);
    // A favorite is accepted, as a move, only when its fifth owner integer equals this bar's
    // nonzero id; the drag is then marked as this bar's, so OnDragScroll and OnDrop treat it as a
    // move.
    if (favorite && m_nBarId != 0 && favorite->m_nOwner[4] == m_nBarId) {
        m_bDraggingFromHere = 1;
        return DROPEFFECT_MOVE;
    }
    return DROPEFFECT_NONE;
}

DROPEFFECT CHalvexCustomToolbar::OnDragEnter(COleDataObject* data, DWORD, POINT) { return DragEffect(data); }
DROPEFFECT CHalvexCustomToolbar::OnDragOver(COleDataObject* data, DWORD, POINT) { return DragEffect(data); }

void CHalvexCustomToolbar::OnDragLeave()
{
    m_bDragLeft = 1;
    // During this bar's own drag the mark survives the cursor leaving, so coming back is still a
    // move.
    if (!m_bOwnDrag) m_bDraggingFromHere = 0;
}

DROPEFFECT CHalvexCustomToolbar::OnDragScroll(DWORD, POINT)
{
    return m_bDraggingFromHere ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

DROPEFFECT CHalvexCustomToolbar::OnDropEx(COleDataObject*, DROPEFFECT, DROPEFFECT, POINT)
{
    // Always -1, so every drop goes to OnDrop.
    return (DROPEFFECT)-1;
}

BOOL CHalvexCustomToolbar::OnDrop(COleDataObject* data, DROPEFFECT effect, POINT point)
{
    BOOL done = FALSE;
    UINT format = GetCustomToolbarFormat();
    if (data && format && data->IsDataAvailable((CLIPFORMAT)format)) {
        HGLOBAL block = data->GetGlobalData((CLIPFORMAT)format);
        CToolBarDragItem item;
        BOOL ok = item.LoadFromGlobal(block);
        if (block) ::GlobalFree(block);
        // The source may allow only a move, and the system then turns this bar's copy into
        // one: a move is this bar's own drag only.
        if ((effect & DROPEFFECT_MOVE) && !m_bDraggingFromHere) effect = DROPEFFECT_COPY;
        if (ok) done = PerformDrop(&item, effect, point);
    } else if (COwnerDrawMenuItem* favorite = GetFavoritesDragItem(data)) {
        if (favorite->m_nOwner[4] == m_nBarId && m_nBarId != 0) done = DropFavorite(favorite, point);
    }
    // A drop from elsewhere clears the mark here; during this bar's own drag OnLButtonDown clears
    // it when DoDragDrop returns.
    if (!m_bOwnDrag) m_bDraggingFromHere = 0;
    return done;
}

BOOL CHalvexCustomToolbar::DropFavorite(COwnerDrawMenuItem* moved, POINT point)
{
    // On an empty bar the target is index 0; otherwise the point must hit a button, and a favorite
    // with id 0 may not land on the first button.
    int target = GetCount() == 0 ? 0 : HitTestButton(point);
    if (target < 0 || (target == 0 && moved->m_nID == 0)) return FALSE;
    COwnerDrawMenuItem* onto = ButtonFavorite(target);
    if (!onto) return FALSE;
    FavoritesOrderJob* job = MakeOrderJob(moved, onto);
    if (!job) return FALSE;
    StartOrderJob(job);
    // Only the job reorders the favorites; the buttons are just tidied here.
    TidyButtons();
    return TRUE;
}

void CHalvexCustomToolbar::InsertDroppedButton(const CToolBarDragItem* item, int target, int image, DWORD data)
{
    TBBUTTON b = {};
    b.iBitmap = image;
    b.idCommand = item->m_nCommand;
    b.fsState = item->m_bState;
    b.fsStyle = item->m_bStyle;
    b.dwData = data;
    // Command 0 is inserted as a separator with image 0; no string from the bar's string pool is
    // used.
    b.iString = -1;
    if (item->m_nCommand == 0) {
        b.fsStyle = TBSTYLE_SEP;
        b.iBitmap = 0;
    }
    SendMessage(TB_INSERTBUTTONA, (WPARAM)target, (LPARAM)&b);
}

BOOL CHalvexCustomToolbar::PerformDrop(CToolBarDragItem* item, DROPEFFECT effect, POINT point)
{
    if (!item || !m_hWnd) return FALSE;
    int count = GetCount();
    // The target is the button under the point, or 0 on an empty bar; a separator cannot be
    // dropped in the first place.
    int target = count == 0 ? 0 : HitTestButton(point);
    if (target < 0 || (target == 0 && item->m_nCommand == 0)) return FALSE;
    UINT command = (UINT)item->m_nCommand;
    BOOL placed = FALSE;

    if (effect & DROPEFFECT_MOVE) {
        // The moved button is this bar's own: it must still be at the source index with the
        // dragged command. Its data is read from the bar, never from the drag data.
        int source = item->m_nSourceIndex;
        TBBUTTON b;
        if (!ReadButton(this, source, b) || (IsSeparator(b) ? 0u : (UINT)b.idCommand) != command) return FALSE;
        // Dropped on itself, or a button without a favorite: the move is taken as a click and
        // posts the command; a separator refuses it.
        if (target == source || b.dwData == 0) {
            if (!command) return FALSE;
            PostMessage(WM_COMMAND, MAKEWPARAM(command, 0), (LPARAM)m_hWnd);
            return TRUE;
        }
        // The folder is reordered first; when no job can be made, the buttons stay as they are.
        FavoritesOrderJob* job = MakeOrderJob((COwnerDrawMenuItem*)b.dwData, ButtonFavorite(target));
        if (!job) return FALSE;
        StartOrderJob(job);
        // The button is deleted and reinserted at the target with its own data, its text carried
        // over with SetButtonText; the bar's record for the command is deleted, and the copy from
        // the drag data replaces it below.
        CString text = GetButtonText(source);
        SendMessage(TB_DELETEBUTTON, (WPARAM)source);
        RemoveRecord(command);
        b.iString = -1;
        SendMessage(TB_INSERTBUTTONA, (WPARAM)target, (LPARAM)&b);
        if (!text.IsEmpty()) SetButtonText(target, text);
        placed = TRUE;
    } else if (effect & DROPEFFECT_COPY) {
        if (command == 0) {
            InsertDroppedButton(item, target, 0, 0);
        } else {
            // A bar that already has the command refuses the copy, so each command appears at most
            // once.
            if (CommandToIndex(command) >= 0) return FALSE;
            int image = AddImageFromResource((UINT)item->m_nSourceBitmapId, command);
            if (image < 0) return FALSE;
            // The source's data word means nothing in this process.
            InsertDroppedButton(item, target, image, 0);
            placed = TRUE;
        }
    } else {
        return FALSE;
    }

    // The record arrives as a copy from the drag data; it replaces any record of the command here
    // and is bound to the target index. Separators and refused drops keep no record.
    CToolBarButton* record = item->m_pRecord;
    if (placed && record && command && record->m_nID == command) {
        item->TakeRecord();
        RemoveRecord(command);
        record->m_nIndex = target;
        record->AddToBar(this);
        record->Enable(TRUE);
        m_records.AddTail(record);
    }
    TidyButtons();
    return TRUE;
}

int CHalvexCustomToolbar::AddImageFromResource(UINT resourceId, UINT command)
{
    // The image is cut from the toolbar bitmap at the command's place among the resource's
    // non-separator commands, times the image width: for commands 100, 0, 101, 102, command 102 is
    // place 2 and starts at x = 2 * cx.
    if (!resourceId || !m_hWnd) return -1;
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC info = ::FindResourceA(module, MAKEINTRESOURCEA(resourceId), MAKEINTRESOURCEA(RT_TOOLBAR_ID));
    HGLOBAL res = info ? ::LoadResource(module, info) : nullptr;
    const WORD* words = res ? (const WORD*)::LockResource(res) : nullptr;
    DWORD size = info ? ::SizeofResource(module, info) : 0;
    // Fewer than eight bytes cannot hold the four header words.
    if (!words || size < 8) return -1;
    // version, image width, image height, count, then the commands (0 = separator).
    int cx = words[1], cy = words[2], count = words[3];
    // The commands must fit in the resource: (4 + count) words of two bytes, so 10 commands need
    // 28 bytes.
    if (cx <= 0 || cy <= 0 || (DWORD)(4 + count) * 2 > size) return -1;
    int position = -1;
    for (int i = 0, images = 0; i < count; ++i) {
        if (words[4 + i] == 0) continue;
        if (words[4 + i] == command) {
            position = images;
            break;
        }
        ++images;
    }
    if (position < 0) return -1;
    HBITMAP bitmap = (HBITMAP)::LoadImageA(module, MAKEINTRESOURCEA(resourceId), IMAGE_BITMAP, 0, 0, 0);
    if (!bitmap) return -1;

    HIMAGELIST old = (HIMAGELIST)SendMessage(TB_GETIMAGELIST);
    // The bar's list is duplicated, not changed in place, or a new masked list is made when it has
    // none; the copy replaces the bar's list only if the image is added.
    HIMAGELIST images = old ? ImageList_Duplicate(old) : ImageList_Create(cx, cy, ILC_COLORDDB | ILC_MASK, 1, 1);
    int result = -1;
    HDC screen = ::GetDC(nullptr);
    HDC from = ::CreateCompatibleDC(screen), to = ::CreateCompatibleDC(screen);
    HBITMAP one = ::CreateCompatibleBitmap(screen, cx, cy);
    if (images && from && to && one) {
        HGDIOBJ oldFrom = ::SelectObject(from, bitmap);
        HGDIOBJ oldTo = ::SelectObject(to, one);
        ::BitBlt(to, 0, 0, cx, cy, from, position * cx, 0, SRCCOPY);
        ::SelectObject(to, oldTo);
        ::SelectObject(from, oldFrom);
        // Light grey pixels become transparent through the mask.
        result = ImageList_AddMasked(images, one, RGB(192, 192, 192));
    }
    if (one) ::DeleteObject(one);
    if (from) ::DeleteDC(from);
    if (to) ::DeleteDC(to);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(bitmap);
    if (result < 0) {
        if (images) ImageList_Destroy(images);
        return -1;
    }
    SendMessage(TB_SETIMAGELIST, 0, (LPARAM)images);
    // Only a list made here is destroyed when it is replaced, and the last one goes with the bar.
    if (m_hOwnImages) ImageList_Destroy(m_hOwnImages);
    m_hOwnImages = images;
    return result;
}

void CHalvexCustomToolbar::TidyButtons()
{
    if (!m_hWnd) return;
    // Walks from the end, so a deletion does not shift buttons still to be checked; a separator
    // right after another is deleted, leaving one of each run.
    for (int i = GetCount() - 1; i > 0; --i) {
        TBBUTTON b, before;
        if (ReadButton(this, i, b) && ReadButton(this, i - 1, before) && IsSeparator(b) && IsSeparator(before))
            SendMessage(TB_DELETEBUTTON, (WPARAM)i);
    }
    // Records follow their buttons to new indexes, and their controls are moved to match.
    for (int i = 0; i < GetCount(); ++i) {
        TBBUTTON b;
        if (!ReadButton(this, i, b) || IsSeparator(b)) continue;
        if (CToolBarButton* record = FindRecord((UINT)b.idCommand)) {
            record->m_nIndex = i;
            record->Reposition(this);
        }
    }
    TBBUTTON last;
    int count = GetCount();
    // A trailing separator is dropped unless it is the only button.
    if (count > 1 && ReadButton(this, count - 1, last) && IsSeparator(last))
        SendMessage(TB_DELETEBUTTON, (WPARAM)(count - 1));
    Invalidate();
    // The frame lays its bars out again for the bar's new width.
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
}

// ---- command updates ----------------------------------------------------------------------

void CHalvexCustomToolbar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    // No updates in drag mode, so the controls disabled by SetDragMode stay disabled.
    if (m_bDragMode) return;
    CCustomToolCmdUI ui;
    ui.m_pBar = this;
    ui.m_pOther = this;
    int count = GetCount();
    ui.m_nIndexMax = (UINT)(count < 0 ? 0 : count);
    for (int i = 0; i < count; ++i) {
        TBBUTTON b;
        if (!ReadButton(this, i, b)) continue;
        CToolBarButton* record = FindRecord((UINT)b.idCommand);
        // A separator is updated only when a record has its id.
        if (!record && IsSeparator(b)) continue;
        ui.m_nIndex = (UINT)i;
        ui.m_nID = (UINT)b.idCommand;
        ui.m_pRecord = record;
        ui.m_bContinueRouting = FALSE;
        LRESULT r = 0;
        // A handler in the bar's own message map takes the update first; otherwise DoUpdate routes
        // it to the target frame.
        if (CWnd::OnCmdMsg(ui.m_nID, (int)CN_UPDATE_COMMAND_UI, &ui, &r)) continue;
        ui.DoUpdate(target, disableIfNoHandler);
    }
    // The bar's own child controls, as a dialog's controls are updated.
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        // Children with id 0 are not updated.
        UINT id = (UINT)::GetDlgCtrlID(child);
        if (!id || FindRecord(id)) continue;  // a record's control was updated with its button
        CCmdUI childUi;
        childUi.m_nID = id;
        childUi.m_pOther = CWnd::FromHandle(child);
        childUi.DoUpdate(target, disableIfNoHandler);
    }
}
