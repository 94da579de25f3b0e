// The page scripting object's rules without windows: method names, trusted zones and
// addresses, the keys SaveSetting may write and what addProxy does to the proxy lists.
// The object in a tab, called by the fake control's pages, is tested in view_test.cpp.
#include "platform/Afx.h"
#include <gtest/gtest.h>
#include <urlmon.h>
#include "proxy/ProxyList.h"
#include "view/ExternalDispatch.h"

TEST(ExternalNames, MethodNamesGiveTheirIdsAndOnlyAddFavoriteIgnoresCase)
{
    struct Case
    {
        const wchar_t* name;
        DISPID id;
    } cases[] = {
        {L"addFavorite", 20},         {L"AddFavorite", 20},        {L"ADDFAVORITE", 20},
        {L"addProxy", 21},            {L"AddProxy", -1},           {L"gZezuvezExec", 22},
        {L"gzezuvezexec", -1},        {L"gZezuvezIsAdContent", 23}, {L"IsPlenqE", 24},
        {L"isplenqe", -1},            {L"SaveSetting", 25},        {L"GetSetting", 26},
        {L"getsetting", -1},          {L"GetSettings", -1},        {L"", -1},
        {L"addFavorite ", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(c.id, ExternalNameToDispid(c.name));
    }
    EXPECT_EQ(-1, ExternalNameToDispid(nullptr));
}

TEST(ExternalTrust, OnlyLocalIntranetAndTrustedZonesAndNoEmptyAboutOrScriptAddresses)
{
    EXPECT_TRUE(IsTrustedZone(URLZONE_LOCAL_MACHINE));
    EXPECT_TRUE(IsTrustedZone(URLZONE_INTRANET));
    EXPECT_TRUE(IsTrustedZone(URLZONE_TRUSTED));
    EXPECT_FALSE(IsTrustedZone(URLZONE_INTERNET));
    EXPECT_FALSE(IsTrustedZone(URLZONE_UNTRUSTED));
    EXPECT_FALSE(IsTrustedZone((DWORD)URLZONE_INVALID));

    struct Case
    {
        const wchar_t* url;
        bool trusted;
    } cases[] = {
        {L"file:///C:/t.htm", true},
        {L"http://www.example.com/", false},
        {L"about:blank", false},
        {L"ABOUT:blank", false},
        {L"javascript:alert(1)", false},
        {L" javascript:x", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.url)));
        EXPECT_EQ(c.trusted, IsTrustedCallerUrl(c.url));
    }
    EXPECT_FALSE(IsTrustedCallerUrl(nullptr));
}

// The address forms no zone may trust, judged before any zone is asked: the zone lookup
// alone would refuse some of them here anyway, so the form is checked on its own.
TEST(ExternalTrust, EmptyAboutAndScriptAddressesAreUntrustedInAnyCase)
{
    struct Case
    {
        const wchar_t* url;
        bool untrusted;
    } cases[] = {
        {L"", true},
        {L"   ", true},
        {L"about:blank", true},
        {L"ABOUT:home", true},
        {L"javascript:alert(1)", true},
        {L"JavaScript:void(0)", true},
        {L"JAVASCRIPT:x", true},
        {L" \tjavascript:x", true},
        {L"file:///C:/t.htm", false},
        {L"C:\\t.htm", false},
        {L"http://www.example.com/javascript:x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.url)));
        EXPECT_EQ(c.untrusted, IsUntrustedAddressForm(c.url));
    }
    EXPECT_TRUE(IsUntrustedAddressForm(nullptr));
}

TEST(ExternalSettings, KeysThatWouldBreakTheProfileAreRefused)
{
    struct Case
    {
        const char* key;
        bool writable;
    } cases[] = {
        {"Theme", true},  {"页面 设置", true}, {"", false},      {"a=b", false}, {"[x]", false},
        {"x]", false},    {"a\r\nb", false},   {"a\nb", false},  {"tab\t", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.writable, IsWritableSettingKey(c.key));
    }
}

TEST(ExternalCommands, TheSevenCleaningCommandsAreAskedFirst)
{
    for (UINT id : {32824u, 32825u, 32826u, 33018u, 33026u, 33060u, 33139u}) EXPECT_TRUE(IsCleaningCommand(id)) << id;
    for (UINT id : {0u, 32772u, 32827u, 33194u, 32824u + 65536u}) EXPECT_FALSE(IsCleaningCommand(id)) << id;
}

TEST(ExternalProxies, KindChoosesTheCategoryAndAnAddressIsAddedOnce)
{
    CProxyList list;
    list.AddMissingBuiltIns();
    CProxyCategory* web = list.FindSpecialCategory(FALSE);
    CProxyCategory* translation = list.FindSpecialCategory(TRUE);
    ASSERT_TRUE(web && translation && web != translation);
    const int webBefore = web->GetCount(), translationBefore = translation->GetCount();

    int changed = 0;
    // Kind 0 and below: nothing at all.
    EXPECT_EQ(kPageProxyIgnored, AddPageProxy(list, "A", "http://a/%s", 2, 0, changed));
    EXPECT_EQ(kPageProxyIgnored, AddPageProxy(list, "A", "http://a/%s", 2, -1, changed));
    EXPECT_EQ(0, changed);
    EXPECT_EQ(webBefore, web->GetCount());
    EXPECT_EQ(translationBefore, translation->GetCount());

    // Kind 1: the web proxies; line breaks never reach Proxy.ini.
    EXPECT_EQ(kPageProxyAdded, AddPageProxy(list, "Web\r\n[Proxy9]", "http://w/\n%s", 4, 1, changed));
    EXPECT_EQ(1, changed);
    ASSERT_EQ(webBefore + 1, web->GetCount());
    const CProxyEntry* added = web->GetEntry(webBefore);
    EXPECT_STREQ("Web[Proxy9]", (const char*)added->m_strAlias);
    EXPECT_STREQ("http://w/%s", (const char*)added->m_strAddress);
    EXPECT_EQ(4, added->m_nSpeed);
    EXPECT_EQ(translationBefore, translation->GetCount());

    // A repeat of the address: unchanged, though the lists are marked.
    changed = 0;
    EXPECT_EQ(kPageProxyUnchanged, AddPageProxy(list, "Again", "http://w/%s", 1, 1, changed));
    EXPECT_EQ(1, changed);
    EXPECT_EQ(webBefore + 1, web->GetCount());

    // Kind 2 (any other kind above 0): the translation proxies.
    EXPECT_EQ(kPageProxyAdded, AddPageProxy(list, "T", "http://t/%s", 9, 2, changed));
    ASSERT_EQ(translationBefore + 1, translation->GetCount());
    EXPECT_EQ(3, translation->GetEntry(translationBefore)->m_nSpeed);  // outside 0-5
    EXPECT_EQ(webBefore + 1, web->GetCount());

    // Without the category nothing is added.
    CProxyList empty;
    EXPECT_EQ(kPageProxyUnchanged, AddPageProxy(empty, "A", "http://a/", 1, 1, changed));
    EXPECT_EQ(0, empty.GetCount());
}
