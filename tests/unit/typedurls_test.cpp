// The typed addresses and the URL aliases as they are kept between runs: the system browser's
// TypedUrls key (the real registry of the Wine prefix, saved and put back around every test),
// the titles of section urlsettings and the aliases of section Alias in a profile of the
// test's own, and the address box's drop-down as a real extended combo box.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "address/AddressInput.h"
#include "app/PlenqExplorerApp.h"
#include "common/Registry.h"
#include "frame/MainFrame.h"
#include "frame/Settings.h"
#include "TestSupport.h"

namespace {

const char kTypedUrls[] = "Software\\Microsoft\\Internet Explorer\\TypedUrls";

typedef std::map<std::string, std::string> TextMap;

// Every value of the TypedUrls key, put back as it was when the guard ends.
class TypedUrlsGuard
{
public:
    TypedUrlsGuard()
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kTypedUrls, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
        m_existed = true;
        for (DWORD i = 0;; ++i) {
            char name[256];
            DWORD nameLength = sizeof name, type = 0, size = 0;
            std::vector<BYTE> data(65536);
            size = (DWORD)data.size();
            if (RegEnumValueA(key, i, name, &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
            m_values.push_back({name, type, std::vector<BYTE>(data.begin(), data.begin() + size)});
        }
        RegCloseKey(key);
    }
    ~TypedUrlsGuard()
    {
        DeleteRegKeyTree(HKEY_CURRENT_USER, kTypedUrls);
        if (!m_existed) return;
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kTypedUrls, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return;
        for (const Value& v : m_values)
            RegSetValueExA(key, v.name.c_str(), 0, v.type, v.data.data(), (DWORD)v.data.size());
        RegCloseKey(key);
    }

private:
    struct Value
    {
        std::string name;
        DWORD type;
        std::vector<BYTE> data;
    };
    bool m_existed = false;
    std::vector<Value> m_values;
};

// Replaces the TypedUrls key by one holding the values given (name -> text).
void SetTypedUrls(const std::vector<std::pair<std::string, std::string>>& values)
{
    DeleteRegKeyTree(HKEY_CURRENT_USER, kTypedUrls);
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, kTypedUrls, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    for (const auto& v : values)
        RegSetValueExA(key, v.first.c_str(), 0, REG_SZ, (const BYTE*)v.second.c_str(), (DWORD)v.second.size() + 1);
    RegCloseKey(key);
}

// The values of the TypedUrls key (name -> text).
TextMap ReadTypedUrls()
{
    TextMap values;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kTypedUrls, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
    for (DWORD i = 0;; ++i) {
        char name[256], data[4096];
        DWORD nameLength = sizeof name, size = sizeof data - 1, type = 0;
        if (RegEnumValueA(key, i, name, &nameLength, nullptr, &type, (BYTE*)data, &size) != ERROR_SUCCESS) break;
        data[size] = 0;
        values[name] = data;
    }
    RegCloseKey(key);
    return values;
}

// Every key and value of an INI section, in file order.
std::vector<std::pair<std::string, std::string>> SectionLines(const std::string& file, const char* section)
{
    std::vector<char> buf(65536);
    DWORD n = GetPrivateProfileSectionA(section, buf.data(), (DWORD)buf.size(), file.c_str());
    std::vector<std::pair<std::string, std::string>> lines;
    for (const char* p = buf.data(); p < buf.data() + n && *p; p += strlen(p) + 1) {
        std::string line(p);
        size_t eq = line.find('=');
        lines.push_back({line.substr(0, eq), eq == std::string::npos ? "" : line.substr(eq + 1)});
    }
    return lines;
}

std::set<std::string> SectionNames(const std::string& file)
{
    std::vector<char> buf(65536);
    DWORD n = GetPrivateProfileSectionNamesA(buf.data(), (DWORD)buf.size(), file.c_str());
    std::set<std::string> names;
    for (const char* p = buf.data(); p < buf.data() + n && *p; p += strlen(p) + 1) names.insert(p);
    return names;
}

TextMap ToMap(const CMapStringToString& table)
{
    TextMap m;
    POSITION pos = table.GetStartPosition();
    while (pos) {
        CString key, value;
        table.GetNextAssoc(pos, key, value);
        m[key.str()] = value.str();
    }
    return m;
}

// The address box and the search box as real extended combo boxes in a hidden window.
class Boxes
{
public:
    Boxes()
    {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_USEREX_CLASSES};
        InitCommonControlsEx(&icc);
        m_parent = CreateWindowExA(0, "STATIC", "boxes", WS_POPUP, 0, 0, 600, 300, nullptr, nullptr, nullptr, nullptr);
        HWND address = CreateWindowExA(0, WC_COMBOBOXEXA, "", WS_CHILD | CBS_DROPDOWN, 0, 0, 500, 250, m_parent,
                                       (HMENU)59393, nullptr, nullptr);
        HWND search = CreateWindowExA(0, WC_COMBOBOXEXA, "", WS_CHILD | CBS_DROPDOWN, 0, 30, 200, 250, m_parent,
                                      (HMENU)59395, nullptr, nullptr);
        link.Attach(address, search);
        link.SetSiteIconLookup([](const CString& url, void*) { return url.GetLength(); }, nullptr);
    }
    ~Boxes() { DestroyWindow(m_parent); }

    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < link.GetCount(); ++i) {
            CString text;
            link.GetItemText(i, text, 4096);
            items.push_back(text.str());
        }
        return items;
    }
    int ItemImage(int index) const
    {
        COMBOBOXEXITEMA item = {};
        item.mask = CBEIF_IMAGE;
        item.iItem = index;
        SendMessageA(link.GetAddressBox(), CBEM_GETITEMA, 0, (LPARAM)&item);
        return item.iImage;
    }

    CAddressBoxLink link;

private:
    HWND m_parent = nullptr;
};

}  // namespace

class TypedUrlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char temp[MAX_PATH] = "";
        GetTempPathA(MAX_PATH, temp);
        static int counter = 0;
        m_dir = std::string(temp) + "plenq_typedurls_" + std::to_string(GetCurrentProcessId()) + "_" +
                std::to_string(++counter) + "\\";
        plenqtest::DeleteTree(m_dir);
        CreateDirectoryA(m_dir.c_str(), nullptr);
        m_ini = m_dir + "PlenqExplorer.ini";
        m_oldProfile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
        m_oldUserPath = theApp.m_strUserPath;
        theApp.SetProfilePath(m_ini.c_str());
        theApp.m_strUserPath = m_dir.c_str();
        m_guard.reset(new TypedUrlsGuard);
    }
    void TearDown() override
    {
        m_frames.clear();
        m_guard.reset();
        theApp.SetProfilePath(m_oldProfile.c_str());
        theApp.m_strUserPath = m_oldUserPath;
        plenqtest::DeleteTree(m_dir);
    }

    // A frame without its window whose address box is boxes.
    CMainFrame* NewFrame(Boxes& boxes)
    {
        m_frames.emplace_back(new CMainFrame);
        m_frames.back()->AddressInputPart().m_pAddressInput = &boxes.link;
        return m_frames.back().get();
    }
    std::string Get(const char* section, const std::string& key) { return plenqtest::IniRead(m_ini, section, key); }

    std::string m_dir, m_ini, m_oldProfile;
    CString m_oldUserPath;
    std::unique_ptr<TypedUrlsGuard> m_guard;
    std::vector<std::unique_ptr<CMainFrame>> m_frames;
};

TEST_F(TypedUrlsTest, SaveWritesTheTableToTheRegistryAndTheProfile)
{
    // Values of an earlier save beyond the new count must not survive.
    SetTypedUrls({{"url1", "http://old1.example/"}, {"url2", "http://old2.example/"}, {"url3", "x"},
                  {"url4", "y"}, {"url5", "z"}, {"url6", "w"}, {"other", "v"}});
    Boxes boxes;
    CMainFrame* f = NewFrame(boxes);
    const TextMap table = {
        {"http://a.example/", "Page A"},
        {"http://b.example/?x=1&y=2", "B\r\n[Settings]\r\nFullScreen=1"},
        {"C:/pages/c.htm", "_"},
        {"http://d.example/中文", "标题\t页"},
        {"", "no address"},
    };
    for (const auto& e : table) f->AddressInputPart().m_typedUrlTitles.SetAt(e.first.c_str(), e.second.c_str());
    f->AddressInputPart().SaveTypedUrls();

    // url1 ... url4 hold the addresses in the table's own order: compare as a set.
    TextMap reg = ReadTypedUrls();
    std::set<std::string> names, addresses;
    for (const auto& v : reg) {
        names.insert(v.first);
        addresses.insert(v.second);
    }
    EXPECT_EQ((std::set<std::string>{"url1", "url2", "url3", "url4"}), names);
    EXPECT_EQ((std::set<std::string>{"http://a.example/", "http://b.example/?x=1&y=2", "C:/pages/c.htm",
                                     "http://d.example/中文"}),
              addresses);

    // One title per address, "=" of the address as "(", no control character in a title.
    auto lines = SectionLines(m_ini, "urlsettings");
    EXPECT_EQ(4u, lines.size());
    EXPECT_EQ("Page A", Get("urlsettings", "http://a.example/"));
    EXPECT_EQ("B[Settings]FullScreen=1", Get("urlsettings", "http://b.example/?x(1&y(2"));
    EXPECT_EQ("_", Get("urlsettings", "C:/pages/c.htm"));
    EXPECT_EQ("标题页", Get("urlsettings", "http://d.example/中文"));
    // The title added no section and no line.
    EXPECT_EQ((std::set<std::string>{"urlsettings"}), SectionNames(m_ini));
    std::string file = plenqtest::ReadFileText(m_ini);
    EXPECT_EQ(std::string::npos, file.find("\nFullScreen"));
    EXPECT_EQ(std::string::npos, file.find("\r\n[Settings]"));

    // Saving again with a smaller table leaves no stale values.
    f->AddressInputPart().m_typedUrlTitles.RemoveAll();
    f->AddressInputPart().m_typedUrlTitles.SetAt("http://only.example/", "Only");
    f->AddressInputPart().SaveTypedUrls();
    EXPECT_EQ((TextMap{{"url1", "http://only.example/"}}), ReadTypedUrls());
}

TEST_F(TypedUrlsTest, LoadFillsTheDropDownAndTheTable)
{
    auto sized = [](const std::string& head, size_t length) { return head + std::string(length - head.size(), 'x'); };
    const std::string first259 = sized("http://first.example/", 259);  // 260 bytes: fits the first buffer
    const std::string fits258 = sized("http://fits.example/", 258);    // 259 bytes: fits the others
    const std::string long259 = sized("http://long.example/", 259);    // 260 bytes: too long after the first
    SetTypedUrls({{"url1", first259},
                  {"url2", "http://a.example"},
                  {"url3", ""},
                  {"url4", "http://b.example/page"},
                  {"url5", fits258},
                  {"url6", "http://c=d.example"},
                  {"url7", long259},
                  {"url8", "http://never.example/"}});
    plenqtest::IniWrite(m_ini, "urlsettings", "http://a.example", "Title A");
    plenqtest::IniWrite(m_ini, "urlsettings", "http://c(d.example", "Title C");

    Boxes boxes;
    CMainFrame* f = NewFrame(boxes);
    f->AddressInputPart().LoadTypedUrls();

    EXPECT_EQ((std::vector<std::string>{first259, "http://a.example/    Title A", "http://b.example/page", fits258,
                                        "http://c=d.example/    Title C"}),
              boxes.Items());
    // Each item's icon is that of the address as read.
    EXPECT_EQ((int)first259.size(), boxes.ItemImage(0));
    EXPECT_EQ((int)strlen("http://a.example"), boxes.ItemImage(1));
    EXPECT_EQ((TextMap{{first259, "_"},
                       {"http://a.example/", "Title A"},
                       {"http://b.example/page", "_"},
                       {fits258, "_"},
                       {"http://c=d.example/", "Title C"}}),
              ToMap(f->AddressInputPart().m_typedUrlTitles));
}

TEST_F(TypedUrlsTest, NoKeyLoadsNothing)
{
    DeleteRegKeyTree(HKEY_CURRENT_USER, kTypedUrls);
    Boxes boxes;
    CMainFrame* f = NewFrame(boxes);
    f->AddressInputPart().LoadTypedUrls();
    EXPECT_TRUE(boxes.Items().empty());
    EXPECT_EQ(0, f->AddressInputPart().m_typedUrlTitles.GetCount());
}

TEST_F(TypedUrlsTest, TitlesFollowThePages)
{
    Boxes boxes;
    CMainFrame* f = NewFrame(boxes);
    boxes.link.InsertItem(0, "http://a.example/", 1);
    boxes.link.InsertItem(1, "http://b.example/    Old B", 1);
    boxes.link.InsertItem(2, "http://c.example/", 1);
    boxes.link.InsertItem(3, "HTTP://D.EXAMPLE/", 1);
    f->AddressInputPart().m_typedUrlTitles.SetAt("http://a.example/", "_");
    f->AddressInputPart().m_typedUrlTitles.SetAt("http://b.example/", "Old B");
    f->AddressInputPart().m_typedUrlTitles.SetAt("http://d.example/", "_");

    struct Case
    {
        const char* url;
        const char* title;
        int item;               // the item changed, or -1
        const char* itemText;   // its text afterwards
        const char* stored;     // the table's title afterwards (null: not in the table)
    };
    const Case cases[] = {
        {"http://a.example/", "New\r\nA", 0, "http://a.example/    NewA", "NewA"},
        {"http://b.example/", "New B", 1, "http://b.example/    New B", "New B"},
        // The table's key is exact; the drop-down's text is compared in any case.
        {"HTTP://B.EXAMPLE/", "Upper", -1, nullptr, nullptr},
        {"http://d.example/", "D", 3, "http://d.example/    D", "D"},
        // An address the table does not know changes nothing.
        {"http://c.example/", "C", -1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::vector<std::string> before = boxes.Items();
        std::string profileBefore = Get("urlsettings", c.url);  // (INI keys ignore case)
        f->AddressInputPart().UpdateTypedUrlTitle(c.url, c.title);
        std::vector<std::string> after = boxes.Items();
        if (c.item >= 0) before[(size_t)c.item] = c.itemText;
        EXPECT_EQ(before, after);
        CString stored;
        if (c.stored) {
            EXPECT_TRUE(f->AddressInputPart().m_typedUrlTitles.Lookup(c.url, stored));
            EXPECT_EQ(c.stored, stored.str());
            // Written to the profile at once.
            EXPECT_EQ(c.stored, Get("urlsettings", c.url));
        } else {
            EXPECT_FALSE(f->AddressInputPart().m_typedUrlTitles.Lookup(c.url, stored));
            EXPECT_EQ(profileBefore, Get("urlsettings", c.url));
        }
    }
    EXPECT_EQ((std::set<std::string>{"urlsettings"}), SectionNames(m_ini));
}

TEST_F(TypedUrlsTest, AliasesAreWrittenAsNumberedPairs)
{
    // An earlier, longer list: keys past the new end stay, the loader never reaches them.
    for (int i = 0; i < 6; ++i) {
        plenqtest::IniWrite(m_ini, "Alias", "A" + std::to_string(i), "old" + std::to_string(i));
        plenqtest::IniWrite(m_ini, "Alias", "U" + std::to_string(i), "http://old.example/" + std::to_string(i));
    }
    Boxes boxes;
    CMainFrame* f = NewFrame(boxes);
    f->AddressInputPart().m_urlAliases.SetAt("mail", "http://mail.example/");
    f->AddressInputPart().m_urlAliases.SetAt("新闻", "http://news.example/?a=1");
    f->AddressInputPart().m_urlAliases.SetAt("Page\r\nTitle", "http://title.example/");
    // Entries that could not be read back are not written.
    f->AddressInputPart().m_urlAliases.SetAt("no url", "");
    f->AddressInputPart().m_urlAliases.SetAt("   ", "http://blank.example/");
    f->AddressInputPart().SaveAliases();

    TextMap written;
    for (int i = 0; i < 3; ++i) {
        std::string alias = Get("Alias", "A" + std::to_string(i));
        written[alias] = Get("Alias", "U" + std::to_string(i));
    }
    EXPECT_EQ((TextMap{{"mail", "http://mail.example/"},
                       {"新闻", "http://news.example/?a=1"},
                       {"PageTitle", "http://title.example/"}}),
              written);
    // Both keys of the next number are written empty; later keys are left as they were.
    auto lines = SectionLines(m_ini, "Alias");
    auto has = [&](const std::string& key, const std::string& value) {
        for (const auto& l : lines)
            if (l.first == key) return l.second == value;
        return false;
    };
    EXPECT_TRUE(has("A3", ""));
    EXPECT_TRUE(has("U3", ""));
    EXPECT_TRUE(has("A4", "old4"));
    EXPECT_TRUE(has("U5", "http://old.example/5"));

    // What the deferred start reads back is the table as written.
    f->AddressInputPart().LoadAliases();
    EXPECT_EQ(written, ToMap(f->AddressInputPart().m_urlAliases));

    // An empty table ends the list at once.
    f->AddressInputPart().m_urlAliases.RemoveAll();
    f->AddressInputPart().SaveAliases();
    EXPECT_EQ("", Get("Alias", "A0"));
    f->AddressInputPart().LoadAliases();
    EXPECT_EQ(0, f->AddressInputPart().m_urlAliases.GetCount());
}

TEST_F(TypedUrlsTest, WhatWasTypedComesBackAfterACleanClose)
{
    DeleteRegKeyTree(HKEY_CURRENT_USER, kTypedUrls);
    TextMap aliases;
    {
        Boxes boxes;
        CMainFrame* f = NewFrame(boxes);
        f->AddressInputPart().m_urlAliases.SetAt("ex", "http://example.com/");
        f->AddressInputPart().m_urlAliases.SetAt("标题", "http://title.example/");
        f->AddressInputPart().SaveAliases();
        // "ex" opens http://example.com/, which the drop-down has already without its "/";
        // "word" is a search and is not recorded.
        for (const char* typed : {"example.com", "ex", "ftp.example.org", "C:\\pages\\a.htm", "word", "g=h.example"}) {
            boxes.link.SetText(typed);
            f->AddressInputPart().EnterAddress(false, false, false);
        }
        f->AddressInputPart().UpdateTypedUrlTitle("http://example.com", "Example\r\nDomain");
        EXPECT_EQ((TextMap{{"http://example.com", "ExampleDomain"},
                           {"ftp://ftp.example.org", "_"},
                           {"C:/pages/a.htm", "_"},
                           {"http://g=h.example", "_"}}),
                  ToMap(f->AddressInputPart().m_typedUrlTitles));
        // What the close does.
        f->AddressInputPart().SaveTypedUrls();
        aliases = ToMap(f->AddressInputPart().m_urlAliases);
    }

    // The next start: addresses without a path come back with their "/", titles beside them.
    Boxes boxes;
    CMainFrame* f = NewFrame(boxes);
    f->AddressInputPart().LoadAliases();
    f->AddressInputPart().LoadTypedUrls();
    EXPECT_EQ(aliases, ToMap(f->AddressInputPart().m_urlAliases));
    EXPECT_EQ((TextMap{{"http://example.com/", "ExampleDomain"},
                       {"ftp://ftp.example.org/", "_"},
                       {"C:/pages/a.htm", "_"},
                       {"http://g=h.example/", "_"}}),
              ToMap(f->AddressInputPart().m_typedUrlTitles));
    std::vector<std::string> items = boxes.Items();
    EXPECT_EQ((std::set<std::string>{"http://example.com/    ExampleDomain", "ftp://ftp.example.org", "C:/pages/a.htm",
                                     "http://g=h.example"}),
              std::set<std::string>(items.begin(), items.end()));
    EXPECT_EQ(4u, items.size());

    // Typing a known address again adds nothing.
    boxes.link.SetText("http://example.com");
    f->AddressInputPart().EnterAddress(false, false, false);
    EXPECT_EQ(4, boxes.link.GetCount());
}
