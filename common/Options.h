// The program's options: the values it keeps in memory and the one table that describes every
// key of the profile (PlenqExplorer.ini) that fills them.
//
// Every option key is described once, by one row of the table in common/OptionTable.cpp: its
// section and key, its type, its default, the range a stored number is clamped to, the value
// it fills (a member of CFrameOptions or a process-wide value below), when the start reads it,
// and its place in the settings save. The start's reads (the frame's constructor, the
// application's LoadSettings and its later reads, the deferred start) and the settings save
// are loops over that table; the defaults of the members below come from it as well, so no
// default is written anywhere else.
//
// Adding an option:
//   1. Add its value: a member of CFrameOptions (the frame's options) or a process-wide value
//      (declared below, defined in OptionTable.cpp), without an initializer.
//   2. Add one row to kOptionRows in OptionTable.cpp, in the group of the moment it is read:
//        INT_OPTION("Settings", "MyKey", 1, RANGE(0, 9), FRAME_INT(m_nMyKey), kReadAtDeferredStart, kNotSaved)
//      A number without a range has ANY; text options use TEXT_OPTION, without one. Rows of one moment are read in table order.
//      A key whose user reads it itself (a list, a key read only when a dialog opens) has
//      NO_VALUE and kReadByFeature; that user reads it with ReadOptionInt/ReadOptionText.
//   3. When the settings save writes it, give it the next free save position instead of
//      kNotSaved. Other writers (a dialog confirming, the close) write a row with SaveOption.
//   4. The profile round-trip test (tests/unit/optiontable_test.cpp) lists every key with the
//      default the program documents; add the key there too.
// Lists of numbered keys (BandBar, Alias, MouseGesture, SearchKey, ExUtils, the typed-address
// titles) belong to the features that keep them and are not rows of the table.
#pragma once
#include "platform/Afx.h"
#include <ctime>
#include <functional>
#include <string>
#include <unordered_map>

// ---- The frame's option values -------------------------------------------------------------
// Members without an initializer are filled from the table's defaults when the values are
// constructed; the profile key of each one is its row's key.
struct CFrameOptions
{
    CFrameOptions();

    // ---- Window state ----
    int m_nWindLeft, m_nWindTop, m_nWindRight, m_nWindBottom;  // the stored edges
    int m_bFullScreen;                          // FullScreen
    int m_bZoomed;                              // Zoomed: the last run ended maximised
    int m_nStartupMode;                         // StartupMode: the first pages

    // ---- Theme (section "settings") ----
    CString m_strSkinFile;      // skinRCFileName
    CString m_strSkinIni;       // skinRCIniName
    CString m_strSkinFontSize;  // skinRCFontSize
    int m_bLocalSkins;          // skinLocalSkins: 1 = Windows theme folder
    CString m_strSkinName;      // SkinName: the skin folder's name

    // ---- Tabs ----
    int m_bKeepOnePage;       // KeepOnePage
    int m_nNewTabPos;         // NewSequence: a NewTabPosition (1 at every start)
    CString m_strStartGroup;  // StartGroup: the group opened at start (StartupMode 5)
    int m_nTabSize;           // TabSize: bytes of a tab's text
    int m_bActiveNew;         // ActiveNew: activate new tabs
    int m_nMinTabWidth;       // MinTabWidth
    int m_nMaxTabWidth;       // MaxTabWidth (written only; 200 at every start)
    int m_nInterval;          // Interval
    int m_nCloseSequence;     // CloseSequence
    int m_nNewWindow;         // NewWindow: what Ctrl+N opens
    int m_nAllowDBC;          // AllowDBC: double click on a tab
    int m_nAllowMC;           // AllowMC: middle click on a tab
    int m_nAllowRC;           // AllowRC: right click on a tab
    int m_nLDbClickTabBlank;  // LDbClickTabBlank: double click on the empty strip
    int m_nRDbClickTabBlank;  // RDbClickTabBlank: right double click there
    int m_bActiveFileNew;     // ActiveFileNew
    int m_bForbidMainTitle;   // ForbidMainTitle

    // ---- Pages ----
    int m_bAutoRunExternal;          // AutoRunExternal
    int m_bConfirmUnsafePage;        // ConfirmUnsafePage
    UINT m_dwDefaultProperty;        // DefaultProperty: download-control flags of new views
    int m_bUseTargetFrameName;       // UseTargetFrameName
    int m_bReloadUnShownImage;       // ReloadUnShownImage
    int m_bOpenFolderOut;            // OpenFolderOut: local folders open with the shell
    CString m_strBGColor;            // BGColor
    int m_nAutoRefresh;              // AutoRefresh: seconds
    int m_bAutoRefreshActive;        // AutoRefreshActive
    int m_bAnimateIcon;              // AnimateIcon
    int m_bDisDownActivex;           // DisDownActivex
    int m_bDownAll;                  // DownAll
    int m_bBlankMonitorClip;         // BlankMonitorClip
    int m_bDisableBackground;        // DisableBackground (written only)

    // ---- Automatic scrolling ----
    int m_bAutoScrollAfterDL;  // AutoScrollAfterDL
    int m_bUseAutoScroll;      // UseAutoScroll
    int m_nSrSpeed;            // SrSpeed: 1 to 3
    int m_nAutoScrollPage;     // AutoScrollPage
    int m_bMouseCtrlSpeed;     // MouseCtrlSpeed
    int m_nSpeedSeed;          // SpeedSeed: hundredths of the scroll-speed factor

    // ---- Popup, URL and content filters ----
    int m_bNotConfirmPopupFilter;  // NotConfirmPopupFilter
    int m_bPlayPopupFilterSound;   // PlayPopupFilterSound
    int m_nPopupBound;             // PopupBound: hundredths of a second
    double PopupBoundSeconds() const { return m_nPopupBound * 0.01; }
    int m_bFilterRefresh;          // FilterRefresh
    int m_bNotFilterClickDialog;   // NotFilterClickDialog
    int m_bUseUrlFilter;           // UseUrlFilter
    int m_bUseDialogFilter;        // UseDialogFilter
    int m_bUseFlyingFilter;        // UseFlyingFilter
    int m_bKillBlank;              // [Filter] KillBlank
    CString m_strBlankContent;     // [Filter] BlankContent
    int m_nEnableFilter;           // EnableFilter: bit 1 popup, 2 content, 4 dialog, 8 flying

    // ---- Proxies ----
    CString m_strDefaultWebProxy;   // DefaultWebProxy
    int m_bEnableProxy;             // EnableProxy (written at close, off at every start)
    CString m_strCurrentProxy;      // CurrentProxy (written only)
    CString m_strCurrentProxyName;  // CurrentProxyName (written only)
    CString m_strProxyByPass;       // ProxyByPass (written only)
    int m_bGoProxyMenu;             // GoProxyMenu

    // ---- Side bar ----
    CString m_strStartFolder;      // StartFolder
    int m_nExpWidth;               // ExpWidth: the side bar's width
    CString m_strExpBar;           // ExpBar: the panel open at the last save

    // ---- Favorites (read when the window is created) ----
    int m_nMenuSize;           // MenuSize: menu-text length
    int m_bShowHiddenFav;      // ShowHiddenFav
    CString m_strFavPath;      // FavPath
    int m_bUseDefaultLinkPath; // UseDefaultLinkPath
    CString m_strLinkPath;     // LinkPath
    int m_bFavShowUrl;         // FavShowUrl
    int m_bUseDefaultFavPath;  // UseDefaultFavPath (not read at start)
    int m_bMenuLoadLastClose;  // MenuLoadLastClose (not read at start)

    // ---- Boss key and notification-area icon ----
    int m_nShowHideModifiers;        // ShowHideModifiers
    int m_nShowHideKey;              // ShowHideKey
    int m_bMinimizeToTray;           // MinimizeToTray
    int m_bCloseToTray;              // CloseToTray
    int m_bCloseAllWhenCloseToTray;  // CloseAllWhenCloseToTray
    int m_bShowTrayIcon;             // ShowTrayIcon

    // ---- Collector and monitor windows ----
    int m_nCollectorTrans;        // CollectorTrans: 5 to 255
    int m_nMonitorTrans;          // MonitorTrans: 5 to 255
    int m_bShowMonitor;           // [Monitor] ShowMonitor: shown at the last close
    int m_bOutputSaveTime;        // [Collector] OutputSaveTime
    int m_bOutputSaveFilter;      // [Collector] OutputSaveFilter
    int m_bOutputSaveUrlFilter;   // [Collector] OutputSaveUrlFilter
    int m_bOutputSaveImg;         // [Collector] OutputSaveImg
    int m_bOutputSavePage;        // [Collector] OutputSavePage
    int m_bOutputSaveText;        // [Collector] OutputSaveText
    int m_bOutputAutoClean;       // [Collector] OutputAutoClean
    int m_bCollectorAddtoBottom;  // [Collector] CollectorAddtoBottom

    // ---- Status information pane ----
    CString m_strStatusDispFormat;  // StatusDispFormat

    // ---- Groups ----
    int m_bGroupMenuShowMember;     // GroupMenuShowMember
    int m_bCloseAllBeforeNewGroup;  // CloseAllBeforeNewGroup

    // ---- Address input, aliases, search and quick keys ----
    int m_bDirectOpenFile;            // DirectOpenFile
    int m_bOpenInNew;                 // OpenInNew
    int m_bActiveNewAddress;          // ActiveNewAddress
    int m_bUseSC;                     // UseSC: quick keys
    int m_bUseAlias;                  // UseAlias
    int m_bSearchMatchCase;           // [Search] SearchMatchCase
    int m_bSearchMatchWhole;          // [Search] SearchMatchWhole
    int m_bNotSaveKeyword;            // [Search] NotSaveKeyword
    CString m_strQuickKeys[11];       // [Shortcuts] F2 ... F12
    int m_bUseIeKey;                  // [Shortcuts] UseIeKey
    // [Domains] completion with Ctrl, Shift and Ctrl+Shift: prefix and suffix.
    CString m_strCE1, m_strCE2;    // CE1, CE2
    CString m_strSE1, m_strSE2;    // SE1, SE2
    CString m_strCSE1, m_strCSE2;  // CSE1, CSE2

    // ---- Mouse: gestures, clicks and drag actions (section "Mouse") ----
    int m_nLDbClick;     // LDbClick
    int m_nLButtonDown;  // LButtonDown
    int m_nMButtonDown;  // MButtonDown
    int m_nRButtonDown;  // RButtonDown
    int m_nLeftRight;    // LeftRight
    int m_nRightLeft;    // RightLeft
    int m_bShowGesture;  // ShowGesture
    int m_bWheelTab;     // WheelTab
    int m_nImgUp, m_nImgDown, m_nImgLeft, m_nImgRight;      // ImgUp ...
    int m_nTextUp, m_nTextDown, m_nTextLeft, m_nTextRight;  // TextUp ...
    int m_nLinkUp, m_nLinkDown, m_nLinkLeft, m_nLinkRight;  // LinkUp ...
    int m_bSimuDragLink;   // SimuDragLink
    int m_bRMouseDrag;     // RMouseDrag
    int m_bRMouseGesture;  // RMouseGesture

    // ---- Menus ----
    int m_nMenuStyle;  // MenuStyle: 0 standard, other OfficeXP

    // ---- Downloads, FTP and saving ----
    int m_nFtpOpenType;          // [FtpOpen] FtpOpenType
    CString m_strFtpExePath;     // [FtpOpen] FtpExePath
    CString m_strDefaultDir;     // DefaultDir: the save folder as stored
    CString m_strDefaultDirSort; // DefaultDirSort: the sorted-save folder as stored
    CString m_strStoredImagePath; // ImagePath: the image folder as stored
    int m_nAutoSave;             // AutoSave
    int m_bCateWithSite;         // CateWithSite
    int m_bImgCateWithSite;      // ImgCateWithSite
    int m_bNameByTitle;          // NameByTitle
    CString m_strSortSaveFolder; // SortSaveFolder
    int m_bSavePageByDate;       // SavePageByDate
    int m_bShowSortSaveDlg;      // ShowSortSaveDlg

    // ---- Form filler ----
    CString m_strFormMainPwd;  // FormMainPwd: the master password as stored
    int m_bEncryptStringItem;  // EncryptStringItem

    // ---- Privacy cleaning ([CloseMode] at close, CleanAllMode for the dialog) ----
    int m_bCloseCleanCache;
    int m_bCloseCleanCookies;
    int m_bCloseCleanFormData;
    int m_bCloseCleanHistory;
    int m_bCloseCleanTypedAddress;
    int m_bCloseCleanTypedSearch;
    int m_bCloseCleanUndoClose;
    int m_nCleanAllMode;  // CleanAllMode
};

// ---- Process-wide option values ------------------------------------------------------------
// Values that belong to the process rather than to the frame; their defaults come from the
// table before main runs.

// Start-up
extern int g_bForbidMult;  // ForbidMult: a second start without an address only raises the first
extern int g_nMaxWins;     // MaxWins
extern int g_bPageMax;     // PageMax > 0: child windows start maximised

// Popup filter and navigation policy
extern int g_bKillPop;      // KillPop: the popup filter is on
extern int g_bKillAutoWin;  // KillAutoWin: block windows opened without a click
extern int g_bKillDupWin;   // KillDupWin: block duplicate windows
extern int g_bKillListWin;  // KillListWin: block listed popups

// Tabs
extern int g_bShowDot;     // ShowDot
extern int g_bShowRead;    // ShowRead
extern int g_bFilteBlank;  // FilteBlank

// Pages
extern int g_bSilent;          // Silent: no script-error dialogs
extern int g_nDefFontSize;     // DefFontSize: page text size, 0 (largest) to 4
extern int g_bDisScrollText;   // DisScrollText
extern double g_dScrollSpeed;  // SpeedSeed x 0.01 (1.0 for 0): the scroll-speed factor
extern int g_bAutoSetBG;       // AutoSetBG
extern int g_bLockHomepage;    // LockHomepage

// Favorites
extern int g_bCompactFavBar;   // CompactFavBar
extern int g_bSingleMenu;      // SingleMenu
extern int g_bFavInNewWindow;  // FavInNewWindow (1 at every start, not read)

// Opening in new tabs
extern int g_bLinkInNewWindow;     // LinkInNewWindow (0 at every start, written only)
extern int g_bAddressInNewWindow;  // AddressInNewWindow
extern int g_bHisInNewWindow;      // HisInNewWindow
extern int g_bFileInNewWindow;     // FileInNewWindow
extern int g_bHomeInNewWindow;     // HomeInNewWindow

// Confirmations
extern int g_bConfirmExit;             // ConfirmExit
extern int g_bConfirmExitDowning;      // ConfirmExitDowning
extern int g_bConfirmCloseAll;         // ConfirmCloseAll
extern int g_bConfirmCloseAllKeepCur;  // ConfirmCloseAllKeepCur
extern int g_bConfirmCloseLock;        // ConfirmCloseLock

// ---- The table -------------------------------------------------------------------------------

enum OptionType { kOptionInt, kOptionText };

// When a key is read. The start runs these moments in this order.
enum OptionRead {
    kReadAtStart,            // the application, before the frame exists
    kReadAtConstruction,     // the frame's constructor
    kReadAtSettingsLoad,     // CPlenqExplorerApp::LoadSettings, before the frame's window exists
    kSetAtSettingsLoad,      // not read: set to its default by LoadSettings
    kReadAfterWindow,        // the application, once the frame's window exists
    kReadAtFavoritesBars,    // the favorites bars, while the window is created
    kReadAtWindowCreation,   // one by one (ReadOption) by the code that builds the window
    kReadAtDeferredStart,    // CMainFrame::OnDeferredInit, after the first pages are chosen
    kSetAtDeferredStart,     // not read: set to its default by the deferred start
    kReadByFeature,          // read by the feature that uses it, when it runs
    kNotRead,                // written only (or written by a dialog and not read at start)
};

const int kNotSaved = 0;  // the settings save does not write the key

struct OptionRow
{
    const char* section;
    const char* key;
    OptionType type;
    int intDefault;           // kOptionInt
    const char* textDefault;  // kOptionText
    int low, high;            // a stored number is clamped to [low, high]; none when low > high
    const char* valueName;    // the member or global it fills, for people reading the table
    void* (*place)(CFrameOptions* values);  // where the value lives; null: NO_VALUE
    bool frameMember;         // place needs the frame's values
    OptionRead when;
    int saveOrder;            // position in the settings save, or kNotSaved
    // The default a missing key gives when it depends on other values or on the system (null:
    // intDefault). Values are constructed with intDefault either way.
    int (*dynamicDefault)(const CFrameOptions* values);
};

// The rows, in reading order within each moment.
const OptionRow* OptionRowsBegin();
const OptionRow* OptionRowsEnd();

// The row of a key (section names compare without case); null when there is none.
const OptionRow* FindOption(const char* section, const char* key);
// The row of a key the code names: a key without a row is a mistake in the code, reported
// through the guard's report and thrown as std::logic_error, never handed on as a null row.
const OptionRow& OptionKey(const char* section, const char* key);
// The row that fills this member of the frame's values, or this process-wide value.
const OptionRow* FindOptionOf(int CFrameOptions::*member);
const OptionRow* FindOptionOf(UINT CFrameOptions::*member);
const OptionRow* FindOptionOf(CString CFrameOptions::*member);
const OptionRow* FindOptionOf(const void* global);

// The default of a row; values are needed only by rows with a dynamic default.
int OptionDefaultInt(const OptionRow& row, const CFrameOptions* values = nullptr);

// Reading one key of the profile through its row: the default for a missing (or, for a
// number, empty) value, a number clamped to the row's range.
int ReadOptionInt(const OptionRow& row, const CFrameOptions* values = nullptr);
CString ReadOptionText(const OptionRow& row);
// The same for a key the code names (its row through OptionKey).
int ReadOptionInt(const char* section, const char* key);
CString ReadOptionText(const char* section, const char* key);

// The keys of one profile section as GetPrivateProfileString finds them: keys compare
// without case, the first of duplicate keys counts, a line without "=" is no value, and a
// value loses its surrounding blanks and one pair of matching quotes.
class CProfileKeys
{
public:
    // block: what GetPrivateProfileSectionA returns, "key=value\0 ... \0\0".
    void Parse(const char* block);
    // False when the key is missing or has no value.
    bool Lookup(const char* key, std::string& value) const;

private:
    struct Entry
    {
        std::string value;
        bool hasValue;
    };
    std::unordered_map<std::string, Entry> m_entries;
};

// Reads each section of a profile file once, and answers as the per-key profile functions
// would. A write through the application's profile functions makes it read again.
class CProfileReader
{
public:
    explicit CProfileReader(const char* file);
    const CProfileKeys& Section(const char* name);
    // As CWinApp::GetProfileInt and CWinApp::GetProfileString on the same file.
    int ReadInt(const char* section, const char* key, int def);
    CString ReadText(const char* section, const char* key, const char* def);

private:
    std::string m_file;
    UINT m_writesSeen = 0;
    std::unordered_map<std::string, CProfileKeys> m_sections;
};

// Sets every value of the frame's options to its row's fixed default.
void ResetOptions(CFrameOptions& values);
// Reads (or, for the kSet moments, sets to their defaults) the rows of one moment into the
// values, in table order; values may be null for moments that fill only process-wide values.
// afterRow runs after each row, so that a step of the start can follow the key it needs. A
// failure in one row or step ends that row or step only.
void LoadOptions(OptionRead when, CFrameOptions* values,
                 const std::function<void(const OptionRow&)>& afterRow = nullptr);
// Reads one row into its value.
void LoadOption(const OptionRow& row, CFrameOptions* values);
// Writes one row's value from memory.
void SaveOption(const OptionRow& row, const CFrameOptions* values);
// The row whose value lives at place in these values (a member, or an element of a member).
const OptionRow* FindOptionAt(const CFrameOptions& values, const void* place);
// Writes the value at place in these values to its key.
void SaveOptionAt(const CFrameOptions& values, const void* place);
// Writes the value of one member, or of one process-wide value, to its key.
void SaveOptionOf(const CFrameOptions& values, int CFrameOptions::*member);
void SaveOptionOf(const CFrameOptions& values, CString CFrameOptions::*member);
void SaveOptionOf(const int* global);
// Writes a value to a row's key, for keys without a value in memory (NO_VALUE).
void WriteOptionInt(const OptionRow& row, int value);
void WriteOptionText(const OptionRow& row, const char* value);
// The settings save: every row with a save position, in that order. skip, when given, leaves
// out the rows it returns true for.
void SaveOptions(const CFrameOptions& values, const std::function<bool(const OptionRow&)>& skip = nullptr);

// The frame's values once the frame exists; null before.
CFrameOptions* ActiveOptions();
void SetActiveOptions(CFrameOptions* values);
// One value for code that may run before the frame exists: the frame's value, else the
// profile's through the table (the table's default when it is missing).
int CurrentOption(int CFrameOptions::*member);
