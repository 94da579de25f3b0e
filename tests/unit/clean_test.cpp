// The privacy cleaning: the clean-all dialog and its mode, the order of the cleaning, the typed
// addresses in the registry, and the cache walk over Wine's real internet cache.
#include <gtest/gtest.h>
#include "platform/Afx.h"
#include <wininet.h>
#include <algorithm>
#include <string>
#include <vector>
#include "app/PlenqExplorerApp.h"
#include "common/Language.h"
#include "common/Options.h"
#include "privacy/Clean.h"
#include "res/clean_res.h"
#include "ScriptedDialog.h"
#include "TestSupport.h"
#include "NullSeam.h"

using namespace plenqtest;

namespace {

// Stands in for the frame during cleaning: each routed command is recorded in order and answered
// TRUE, and each clear call only bumps its counter, so the tests can check what was asked for and
// in what order.
class TestCleanHost : public plenqtest::CNullSeam<ICleanHost>
{
public:
    CWnd* GetFrameWnd() override { return nullptr; }
    CFrameOptions& FrameOptions() override { return options; }
    BOOL RouteCommand(UINT id) override
    {
        routed.push_back(id);
        return TRUE;
    }
    void ClearAddressBoxItems() override { ++addressBoxCleared; }
    void ClearTypedAddressTable() override { ++tableCleared; }
    void ClearSearchKeywords() override { ++keywordsCleared; }
    void ReloadHistoryPanel() override {}

    // Owned by the host and handed out by reference, so the tests set the clean-all mode here
    // before a run and read it back after.
    CFrameOptions options;
    std::vector<UINT> routed;
    int addressBoxCleared = 0;
    int tableCleared = 0;
    int keywordsCleared = 0;
};

// A profile of the test's own, and the program's resources.
class CleanTest : public ::testing::Test
{
protected:
    // Points the program at its own resources and a profile file in the test's temporary folder,
    // so the mode the cleaner writes lands there and can be read back; the old profile path and
    // language flag are kept for TearDown.
    void SetUp() override
    {
        ASSERT_NE(nullptr, ProgramResources());
        AfxSetResourceHandle(ProgramResources());
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        theApp.SetProfilePath(Profile().c_str());
        m_oldLang = g_bLangLoaded;
        g_bLangLoaded = 0;
    }
    // Undoes SetUp so later tests see the profile and language flag they had before.
    void TearDown() override
    {
        theApp.SetProfilePath(m_oldProfile.c_str());
        g_bLangLoaded = m_oldLang;
        AfxSetResourceHandle(nullptr);
    }
    std::string Profile() const { return m_dir / "PlenqExplorer.ini"; }

    TempFolder m_dir;
    std::string m_oldProfile;
    int m_oldLang = 0;
};

// Builds a mode from the dialog's boxes: bit i is set when box i is ticked. For example, boxes 0,
// 2 and 5 ticked give 1 + 4 + 32 = 0x25.
int Ticks(Scripted<CCleanAllDlg>& d)
{
    int mode = 0;
    for (int i = 0; i < kCleanItemCount; ++i)
        if (::IsDlgButtonChecked(d.m_hWnd, (int)CleanItemBox(i)) == BST_CHECKED) mode |= 1 << i;
    return mode;
}

// Mode 127 (all seven low bits) ticks every box; untying box 1313 clears bit 0, so OK leaves 126
// with tick 0 off and tick 6 on.
TEST_F(CleanTest, DialogBoxesFollowTheModeAndOkBuildsItAnew)
{
    {
        Scripted<CCleanAllDlg> dialog(127);
        int shown = -1;
        dialog.script = [&](Scripted<CCleanAllDlg>& d) {
            shown = Ticks(d);
            d.Click(1313);  // "Cookies" off
            d.Click(IDOK);
        };
        EXPECT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ(127, shown);
        EXPECT_EQ(126, dialog.m_nMode);
        EXPECT_FALSE(dialog.m_bTicks[0]);
        EXPECT_TRUE(dialog.m_bTicks[6]);
    }
    {
        // Bits 0, 2 and 5 ticked; 1196 then ticks all seven boxes (127) and 1197 clears them (0),
        // so after 1318 alone the mode OK builds is 32, bit 5.
        Scripted<CCleanAllDlg> dialog(0x25);  // cookies, cache, closed pages
        int shown = -1, all = -1, none = -1;
        dialog.script = [&](Scripted<CCleanAllDlg>& d) {
            shown = Ticks(d);
            d.Click(1196);
            all = Ticks(d);
            d.Click(1197);
            none = Ticks(d);
            d.Click(1318);
            d.Click(IDOK);
        };
        EXPECT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ(0x25, shown);
        EXPECT_EQ(127, all);
        EXPECT_EQ(0, none);
        EXPECT_EQ(32, dialog.m_nMode);
    }
}

// The dialog call is swapped for a lambda without captures, so its answer and mode come through
// the static ints below.
TEST_F(CleanTest, CleanAllRunsTheTickedItemsInOrderAndStoresAChangedMode)
{
    TestCleanHost host;
    host.options.m_nCleanAllMode = 127;
    CPrivacyCleaner cleaner(host);
    auto old = CPrivacyCleaner::s_pfnRunDialog;
    static int s_answer, s_mode;
    CPrivacyCleaner::s_pfnRunDialog = [](CCleanAllDlg& dialog) -> INT_PTR {
        EXPECT_EQ(127, dialog.m_nMode) << "the dialog starts from the frame's mode";
        dialog.m_nMode = s_mode;
        CleanTicksFromMode(s_mode, dialog.m_bTicks);
        return s_answer;
    };

    // A cancel routes nothing and leaves both the frame's mode and the profile unchanged.
    s_answer = IDCANCEL;
    s_mode = 1;
    EXPECT_TRUE(cleaner.OnCmdMsg(ID_CLEAN_ALL_DATA, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(host.routed.empty());
    EXPECT_EQ(127, host.options.m_nCleanAllMode);
    EXPECT_EQ("", IniRead(Profile(), "Settings", "CleanAllMode"));

    // OK with 125 routes six commands in this order and stores the new mode in the options and the
    // profile.
    s_answer = IDOK;
    s_mode = 127 & ~2;  // all but the history
    EXPECT_TRUE(cleaner.OnCmdMsg(ID_CLEAN_ALL_DATA, CN_COMMAND, nullptr, nullptr));
    const std::vector<UINT> order = {32826, 32824, 33026, 33018, 33060, 33139};
    EXPECT_EQ(order, host.routed);
    EXPECT_EQ(125, host.options.m_nCleanAllMode);
    EXPECT_EQ("125", IniRead(Profile(), "Settings", "CleanAllMode"));

    // The same mode again is not written again.
    WritePrivateProfileStringA("Settings", "CleanAllMode", nullptr, Profile().c_str());
    // The stored mode and the answered mode are both 127 here, so nothing is written; all seven
    // items run, with the history command (bit 1) routed fourth.
    host.options.m_nCleanAllMode = 127;
    s_mode = 127;
    host.routed.clear();
    EXPECT_TRUE(cleaner.OnCmdMsg(ID_CLEAN_ALL_DATA, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(7u, host.routed.size());
    EXPECT_EQ(32825u, host.routed[3]);
    EXPECT_EQ("", IniRead(Profile(), "Settings", "CleanAllMode"));
    CPrivacyCleaner::s_pfnRunDialog = old;
}

// ---- Typed addresses ---------------------------------------------------------------------------

const char kTestTypedUrls[] = "Software\\PlenqTest\\CleanTypedUrls";

// Returns the sorted value names of a key under HKEY_CURRENT_USER, or none when the key cannot be
// opened. The length is reset on every pass because RegEnumValueA overwrites it with the name's
// length.
std::vector<std::string> ValueNames(const char* key)
{
    std::vector<std::string> names;
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD length = sizeof name;
        if (RegEnumValueA(h, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.push_back(name);
    }
    RegCloseKey(h);
    std::sort(names.begin(), names.end());
    return names;
}

// "url" must be followed by digits only, in either case; a bare "url", a trailing letter or a
// prefix fails.
TEST_F(CleanTest, TypedAddressesGoWithTheirGapsTheTableAndTheTitles)
{
    EXPECT_TRUE(IsTypedUrlValueName("url1"));
    EXPECT_TRUE(IsTypedUrlValueName("URL25"));
    EXPECT_FALSE(IsTypedUrlValueName("url"));
    EXPECT_FALSE(IsTypedUrlValueName("url1a"));
    EXPECT_FALSE(IsTypedUrlValueName("myurl1"));

    RegDeleteTreeA(HKEY_CURRENT_USER, kTestTypedUrls);
    HKEY h = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kTestTypedUrls, 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                                             nullptr));
    // url4 is left out so the cleaning must not stop at the first gap; the 15 bytes are the 14
    // characters plus the terminating NUL.
    for (const char* name : {"url1", "url2", "url3", "url5", "other", "url", "urlx"})
        RegSetValueExA(h, name, 0, REG_SZ, (const BYTE*)"http://a.test/", 15);
    RegCloseKey(h);
    WritePrivateProfileStringA("urlsettings", "http://a.test/", "A page", Profile().c_str());
    WritePrivateProfileStringA("Settings", "Running", "1", Profile().c_str());

    TestCleanHost host;
    CPrivacyCleaner cleaner(host);
    const char* oldKey = CPrivacyCleaner::s_pszTypedUrlsKey;
    CPrivacyCleaner::s_pszTypedUrlsKey = kTestTypedUrls;
    // Every urlN value goes, whatever the gap, while the other names stay; the whole "urlsettings"
    // section goes from the profile, and only it.
    EXPECT_TRUE(cleaner.OnCmdMsg(ID_CLEAN_TYPED_ADDRESS, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ((std::vector<std::string>{"other", "url", "urlx"}), ValueNames(kTestTypedUrls));
    EXPECT_EQ(1, host.addressBoxCleared);
    EXPECT_EQ(1, host.tableCleared);
    IniContents ini = ReadIni(Profile());
    EXPECT_EQ(0u, ini.count("urlsettings"));
    EXPECT_EQ("1", ini["Settings"]["Running"]) << "nothing else of the profile goes";

    // Without the key the box and the table are emptied all the same (the close would write
    // the table back).
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestTypedUrls);
    EXPECT_TRUE(cleaner.OnCmdMsg(ID_CLEAN_TYPED_ADDRESS, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(2, host.addressBoxCleared);
    EXPECT_EQ(2, host.tableCleared);
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kTestTypedUrls)) << "the key is not made";
    CPrivacyCleaner::s_pszTypedUrlsKey = oldKey;

    // The typed search command only clears the keywords through the host.
    EXPECT_TRUE(cleaner.OnCmdMsg(ID_CLEAN_TYPED_SEARCH, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(1, host.keywordsCleared);
    // The probe asks without running.
    EXPECT_TRUE(cleaner.OnCmdMsg(ID_CLEAN_TYPED_SEARCH, CN_COMMAND, AFX_CMD_PROBE, nullptr));
    EXPECT_EQ(1, host.keywordsCleared);
    // The cleaner does not claim the form data command, so the probe answers FALSE.
    EXPECT_FALSE(cleaner.OnCmdMsg(ID_CLEAN_FORM_DATA, CN_COMMAND, AFX_CMD_PROBE, nullptr))
        << "the form filler's command";
}

// ---- The internet cache ------------------------------------------------------------------------

void CommitEntry(const char* url, DWORD type)
{
    // Makes a cache file for the address, writes four bytes into it and commits it with zero
    // expiry and change times and the given entry type, so the walk sees a real entry.
    char file[MAX_PATH] = "";
    ASSERT_TRUE(CreateUrlCacheEntryA(url, 0, "txt", file, 0)) << url;
    HANDLE h = CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD written = 0;
    WriteFile(h, "data", 4, &written, nullptr);
    CloseHandle(h);
    FILETIME zero = {};
    ASSERT_TRUE(CommitUrlCacheEntryA(url, file, zero, zero, type, nullptr, 0, nullptr, nullptr)) << url;
}

// With no buffer, an existing entry fails with ERROR_INSUFFICIENT_BUFFER while a missing one fails
// with another error, so that error means the entry is there.
bool InCache(const char* url)
{
    DWORD size = 0;
    if (GetUrlCacheEntryInfoA(url, nullptr, &size)) return true;
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

TEST_F(CleanTest, CacheAndCookiesEachLeaveTheOtherKind)
{
    const char page[] = "http://clean.test/page.htm";
    const char cookie[] = "Cookie:user@clean.test/";
    TestCleanHost host;
    CPrivacyCleaner cleaner(host);

    CommitEntry(page, NORMAL_CACHE_ENTRY);
    CommitEntry(cookie, COOKIE_CACHE_ENTRY);
    ASSERT_TRUE(InCache(page));
    ASSERT_TRUE(InCache(cookie));
    // The cache command removes the normal entry and keeps the cookie entry.
    EXPECT_TRUE(cleaner.OnCmdMsg(ID_CLEAN_CACHE, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(InCache(page));
    EXPECT_TRUE(InCache(cookie));

    CommitEntry(page, NORMAL_CACHE_ENTRY);
    // The cookie command removes only the cookie entry; the page committed again stays.
    EXPECT_TRUE(cleaner.OnCmdMsg(ID_CLEAN_COOKIES, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(InCache(cookie));
    EXPECT_TRUE(InCache(page));

    // Mask 0 takes every entry; the walk reports that it reached the end.
    CommitEntry(cookie, COOKIE_CACHE_ENTRY);
    EXPECT_TRUE(CPrivacyCleaner::CleanCacheEntries(0, TRUE));
    EXPECT_FALSE(InCache(page));
    EXPECT_FALSE(InCache(cookie));
}

}  // namespace
