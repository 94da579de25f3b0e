/*
 * Checks the registry helpers against real keys under HKEY_CURRENT_USER and HKEY_CLASSES_ROOT. It
 * covers DWORD and string reads and writes, raw typed writes, creating key paths, splitting paths,
 * one-level and tree deletes, and URL scheme registration. RegistryTest gives each test its own
 * base key and inspects what was written with direct Win32 calls such as RegQueryValueExA, which
 * shows the stored type and bytes rather than only what the helpers read back. UrlProtocolTest
 * picks one scheme name per test and deletes that key with all its subkeys afterwards.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>
#include <string>
#include <vector>
#include "common/Registry.h"
#include "TestSupport.h"

using plenqtest::RegKeyExists;
using plenqtest::RegString;

namespace {

// A fresh key HKEY_CURRENT_USER\Software\PlenqTest\<unique>, removed with everything below
// it (by the shell's own tree delete, not by the code under test).
class RegistryTest : public ::testing::Test
{
protected:
    // The name joins the process id, the tick count and a per-process counter, so runs in
    // different processes and successive tests in one process get distinct keys. If the key cannot
    // be created, the ASSERT stops the test before any helper runs.
    void SetUp() override
    {
        // 96 bytes is enough: the fixed prefix is 20 characters, and the three numbers with two
        // underscores add at most 33 more.
        char name[96];
        sprintf(name, "Software\\PlenqTest\\t%lu_%lu_%d", GetCurrentProcessId(), GetTickCount(), ++s_counter);
        m_base = name;
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, m_base.c_str(), 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &key, nullptr));
        RegCloseKey(key);
    }
    // SHDeleteKeyA takes the base key with everything below it. RegDeleteKeyA on the shared parent
    // only succeeds once no other run's key remains beneath it, so a concurrent run keeps its own
    // keys.
    void TearDown() override
    {
        SHDeleteKeyA(HKEY_CURRENT_USER, m_base.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\PlenqTest");  // only when empty
    }
    // Builds a path relative to HKEY_CURRENT_USER: Key("b\\c") gives m_base + "\\b\\c".
    std::string Key(const std::string& sub) const { return m_base + "\\" + sub; }
    bool Exists(const std::string& sub) const { return RegKeyExists(HKEY_CURRENT_USER, Key(sub)); }
    // RegCreateKeyExA also creates every missing parent level. The value "v" (2 bytes, terminator
    // included) leaves the key holding data, so the delete tests remove keys that are not empty.
    void Create(const std::string& sub) const
    {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, Key(sub).c_str(), 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &key, nullptr));
        RegSetValueExA(key, "v", 0, REG_SZ, (const BYTE*)"x", 2);
        RegCloseKey(key);
    }
    // Writes any type and byte count without going through the helpers under test. This plants
    // values they would not write themselves, such as binary data where text is read, or an
    // oversized string.
    void SetRaw(const std::string& sub, const char* value, DWORD type, const void* data, DWORD size) const
    {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, Key(sub).c_str(), 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &key, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, value, 0, type, (const BYTE*)data, size));
        RegCloseKey(key);
    }
    // Type and bytes of a value; type 0 when missing.
    static DWORD RawValue(HKEY root, const std::string& key, const char* value, std::string* data)
    {
        HKEY h = nullptr;
        if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return 0;
        // A value larger than 4096 bytes makes RegQueryValueExA fail, and then 0 is returned just
        // as for a missing value. The data is kept with its exact size, so a string's stored
        // terminating zero can be compared.
        char buf[4096];
        DWORD size = sizeof buf, type = 0;
        LONG rc = RegQueryValueExA(h, value, nullptr, &type, (BYTE*)buf, &size);
        RegCloseKey(h);
        if (rc != ERROR_SUCCESS) return 0;
        if (data) data->assign(buf, size);
        return type;
    }

    // The base key's path relative to HKEY_CURRENT_USER. It is set in SetUp and every path helper
    // appends to it.
    std::string m_base;
    static int s_counter;
};
// Incremented in each SetUp, so two tests started within the same tick still get different keys.
int RegistryTest::s_counter = 0;

}  // namespace

TEST_F(RegistryTest, DwordValues)
{
    // The second write to "n" overwrites the first, and the read follows it.
    EXPECT_TRUE(WriteRegDword(HKEY_CURRENT_USER, Key("a").c_str(), "n", 0x12345678));
    EXPECT_EQ(0x12345678u, ReadRegDword(HKEY_CURRENT_USER, Key("a").c_str(), "n"));
    std::string raw;
    // The type is checked as stored, so a write as REG_BINARY with four bytes would fail here.
    EXPECT_EQ((DWORD)REG_DWORD, RawValue(HKEY_CURRENT_USER, Key("a"), "n", &raw));
    EXPECT_TRUE(WriteRegDword(HKEY_CURRENT_USER, Key("a").c_str(), "n", 7));
    EXPECT_EQ(7u, ReadRegDword(HKEY_CURRENT_USER, Key("a").c_str(), "n"));

    // The key is created, several levels deep, when it is missing.
    EXPECT_TRUE(WriteRegDword(HKEY_CURRENT_USER, Key("b\\c\\d").c_str(), nullptr, 3));
    // A null value name addresses the key's default value, both when writing and when reading.
    EXPECT_EQ(3u, ReadRegDword(HKEY_CURRENT_USER, Key("b\\c\\d").c_str(), nullptr));

    // 0 for a missing key or value and for a value longer than four bytes.
    const unsigned char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Eight bytes are more than a DWORD holds, so the reader yields 0. A caller cannot tell this
    // from a stored 0, or from a missing value.
    SetRaw("a", "long", REG_BINARY, eight, sizeof eight);
    EXPECT_EQ(0u, ReadRegDword(HKEY_CURRENT_USER, Key("a").c_str(), "long"));
    EXPECT_EQ(0u, ReadRegDword(HKEY_CURRENT_USER, Key("a").c_str(), "missing"));
    EXPECT_EQ(0u, ReadRegDword(HKEY_CURRENT_USER, Key("missing").c_str(), "n"));
}

TEST_F(RegistryTest, StringValues)
{
    struct Case { std::string text; };
    // The cases are ordinary text, the empty string (stored as one zero byte), a code-page text
    // that contains a backslash, and 259 characters. With its terminator the last case is 260
    // bytes, the longest size the reader still accepts.
    const Case cases[] = {{"plain"}, {""}, {"\xD6\xD0\xCE\xC4 C:\\x"}, {std::string(259, 'w')}};
    for (const Case& c : cases) {
        EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, Key("s").c_str(), "v", c.text.c_str()));
        EXPECT_STREQ(c.text.c_str(), ReadRegString(HKEY_CURRENT_USER, Key("s").c_str(), "v"));
        std::string raw;
        EXPECT_EQ((DWORD)REG_SZ, RawValue(HKEY_CURRENT_USER, Key("s"), "v", &raw));
        // For example, "plain" is stored as 6 bytes, the last of them zero.
        EXPECT_EQ(c.text + '\0', raw) << "stored with its terminating zero";
    }

    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, Key("new\\deep").c_str(), nullptr, "d"));
    EXPECT_STREQ("d", ReadRegString(HKEY_CURRENT_USER, Key("new\\deep").c_str(), nullptr));

    // Empty for a missing key or value and for a value longer than 260 bytes.
    std::string tooLong(300, 'L');
    // 300 characters plus the terminator make 301 bytes, which is over the 260-byte limit, so the
    // read gives "".
    SetRaw("s", "long", REG_SZ, tooLong.c_str(), (DWORD)tooLong.size() + 1);
    EXPECT_STREQ("", ReadRegString(HKEY_CURRENT_USER, Key("s").c_str(), "long"));
    // Exactly 260 bytes without a terminating zero still reads as a terminated text.
    std::string full(260, 'F');
    // Stored as REG_BINARY with no zero among its 260 bytes, yet it is still read as text that
    // ends after the 260th byte.
    SetRaw("s", "full", REG_BINARY, full.data(), (DWORD)full.size());
    EXPECT_STREQ(full.c_str(), ReadRegString(HKEY_CURRENT_USER, Key("s").c_str(), "full"));
    EXPECT_STREQ("", ReadRegString(HKEY_CURRENT_USER, Key("s").c_str(), "missing"));
    EXPECT_STREQ("", ReadRegString(HKEY_CURRENT_USER, Key("missing").c_str(), "v"));
}

TEST_F(RegistryTest, WriteFailuresAreReported)
{
    // The key opens, but a value name beyond the registry's limit cannot be written.
    std::string hugeName(20000, 'n');
    // The name length exceeds the registry's value-name limit, so each writer fails after the key
    // has been opened or created. The check on "s" afterwards shows the key remains.
    EXPECT_FALSE(WriteRegString(HKEY_CURRENT_USER, Key("s").c_str(), hugeName.c_str(), "x"));
    EXPECT_FALSE(WriteRegDword(HKEY_CURRENT_USER, Key("s").c_str(), hugeName.c_str(), 1));
    EXPECT_FALSE(WriteRegValue(HKEY_CURRENT_USER, Key("s").c_str(), hugeName.c_str(), REG_SZ, "x", 2));
    EXPECT_TRUE(Exists("s"));

    // A key that can be neither opened nor created.
    EXPECT_FALSE(WriteRegString(nullptr, "x", "v", "x"));
    // With a null root, neither the open nor the create can succeed, and both writers return
    // false.
    EXPECT_FALSE(WriteRegDword(nullptr, "x", "v", 1));
}

TEST_F(RegistryTest, DeleteRegKeyTreeRemovesNestedKeys)
{
    // "t" holds three levels of subkeys, each with a value. "keep" is its sibling, which shows
    // that only the named subtree goes.
    for (const char* sub : {"t\\a\\b\\c", "t\\a\\b\\d", "t\\a\\e", "t\\f", "keep"}) Create(sub);
    DeleteRegKeyTree(HKEY_CURRENT_USER, Key("t").c_str());
    EXPECT_FALSE(Exists("t"));
    EXPECT_TRUE(Exists("keep"));

    // A missing key or an empty name changes nothing.
    DeleteRegKeyTree(HKEY_CURRENT_USER, Key("missing").c_str());
    // An empty name is relative to HKEY_CURRENT_USER itself. The surviving "keep" key shows
    // nothing under the test base was removed.
    DeleteRegKeyTree(HKEY_CURRENT_USER, "");
    EXPECT_TRUE(Exists("keep"));
}

TEST_F(RegistryTest, CreateRegKeyPath)
{
    struct Case { std::string path; std::string check; };
    const Case cases[] = {
        {Key("p\\q\\r"), Key("p\\q\\r")},
        {Key("u\\v\\"), Key("u\\v")},
        {Key("w\\\\x"), Key("w\\x")},
    };
    for (const Case& c : cases) {
        // A trailing backslash and a doubled backslash create the same key as the clean path, so
        // empty path components are skipped.
        EXPECT_TRUE(CreateRegKeyPath(HKEY_CURRENT_USER, c.path.c_str())) << c.path;
        EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, c.check)) << c.path;
    }

    // The last level's handle is handed out open.
    HKEY key = nullptr;
    // The optional third argument receives an open handle to the deepest level. The caller writes
    // through it and must close it.
    ASSERT_TRUE(CreateRegKeyPath(HKEY_CURRENT_USER, Key("h\\i").c_str(), &key));
    ASSERT_NE(nullptr, key);
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "via", 0, REG_SZ, (const BYTE*)"handle", 7));
    RegCloseKey(key);
    EXPECT_EQ("handle", RegString(HKEY_CURRENT_USER, Key("h\\i"), "via"));

    // The handle is preset to a non-null value, so the test proves that a failing call writes
    // nullptr into it.
    key = (HKEY)1;
    EXPECT_FALSE(CreateRegKeyPath(HKEY_CURRENT_USER, "", &key));
    EXPECT_EQ(nullptr, key);
    EXPECT_FALSE(CreateRegKeyPath(HKEY_CURRENT_USER, nullptr));
    // A null root fails, and so does a null or empty path.
    EXPECT_FALSE(CreateRegKeyPath(nullptr, "a\\b"));
}

TEST_F(RegistryTest, WriteRegValue)
{
    const unsigned char bytes[3] = {9, 0, 8};
    // The middle zero byte shows that the byte count comes from the argument and not from a
    // terminator.
    ASSERT_TRUE(WriteRegValue(HKEY_CURRENT_USER, Key("c\\d").c_str(), "bin", REG_BINARY, bytes, 3));
    std::string raw;
    EXPECT_EQ((DWORD)REG_BINARY, RawValue(HKEY_CURRENT_USER, Key("c\\d"), "bin", &raw));
    EXPECT_EQ(std::string("\x09\x00\x08", 3), raw);

    // Size 3 covers "%1" and its terminator. The null name writes the default value of the key
    // created by the first call.
    ASSERT_TRUE(WriteRegValue(HKEY_CURRENT_USER, Key("c\\d").c_str(), nullptr, REG_EXPAND_SZ, "%1", 3));
    EXPECT_EQ((DWORD)REG_EXPAND_SZ, RawValue(HKEY_CURRENT_USER, Key("c\\d"), nullptr, &raw));
    EXPECT_EQ(std::string("%1\0", 3), raw);

    // A key created here carries the class "hwSoftReg".
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, Key("c\\d").c_str(), 0, KEY_READ, &key));
    char keyClass[64] = "";
    DWORD length = sizeof keyClass;
    // length is in characters on input. The class reported is the one given when WriteRegValue
    // created "c\\d".
    EXPECT_EQ(ERROR_SUCCESS, RegQueryInfoKeyA(key, keyClass, &length, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    RegCloseKey(key);
    EXPECT_STREQ("hwSoftReg", keyClass);
}

// The final component is returned, and when asked the part before it goes to the CString. Trailing
// backslashes are dropped, and a leading one leaves an empty parent.
TEST(SplitRegKeyPathTest, SplitsAtTheLastBackslash)
{
    struct Case { const char* path; const char* name; const char* parent; };
    const Case cases[] = {
        {"a\\b\\c", "c", "a\\b"},
        {"a\\b\\c\\\\", "c", "a\\b"},
        {"a\\b", "b", "a"},
        {"c", "c", ""},
        {"c\\", "c", ""},
        {"\\c", "c", ""},
        {"", "", ""},
        // A double-byte name whose trail byte is 0x5C.
        {"a\\\xB5\x5C", "\xB5\x5C", "a"},
    };
    for (const Case& c : cases) {
        // Preset to "junk", so each case proves the parent is overwritten even when the result is
        // empty.
        CString parent("junk");
        // In the double-byte case, the 0x5C after a lead byte stays part of the name and is not
        // taken as a separator.
        EXPECT_STREQ(c.name, SplitRegKeyPath(c.path, &parent)) << c.path;
        EXPECT_STREQ(c.parent, parent) << c.path;
        EXPECT_STREQ(c.name, SplitRegKeyPath(c.path)) << c.path;
    }
    // A null path yields "" from the one-argument form.
    EXPECT_STREQ("", SplitRegKeyPath(nullptr));
}

TEST_F(RegistryTest, DeleteRegSubKey)
{
    Create("leaf");
    Create("branch\\twig");
    // This removes one level under m_base. It reports true once, and false when the subkey is
    // already gone or the parent is missing.
    EXPECT_TRUE(DeleteRegSubKey(HKEY_CURRENT_USER, m_base.c_str(), "leaf"));
    EXPECT_FALSE(Exists("leaf"));
    EXPECT_FALSE(DeleteRegSubKey(HKEY_CURRENT_USER, m_base.c_str(), "leaf"));
    EXPECT_FALSE(DeleteRegSubKey(HKEY_CURRENT_USER, Key("missing").c_str(), "x"));
    // A key with subkeys is not removed by this one-level delete.
    EXPECT_FALSE(DeleteRegSubKey(HKEY_CURRENT_USER, m_base.c_str(), "branch"));
    // A key with subkeys is refused, and its children stay.
    EXPECT_TRUE(Exists("branch\\twig"));
    // An empty subkey name is refused.
    EXPECT_FALSE(DeleteRegSubKey(HKEY_CURRENT_USER, m_base.c_str(), ""));
}

TEST_F(RegistryTest, DeleteRegKeyPathTree)
{
    for (const char* sub : {"t\\a\\b\\c", "t\\a\\b\\d", "t\\a\\e", "t\\f", "t2\\x", "keep"}) Create(sub);
    // Unlike DeleteRegKeyTree, this reports its result, and it accepts a trailing backslash on the
    // path.
    EXPECT_TRUE(DeleteRegKeyPathTree(HKEY_CURRENT_USER, Key("t").c_str()));
    EXPECT_FALSE(Exists("t"));
    EXPECT_TRUE(DeleteRegKeyPathTree(HKEY_CURRENT_USER, (Key("t2") + "\\").c_str()));
    EXPECT_FALSE(Exists("t2"));
    EXPECT_TRUE(Exists("keep"));

    EXPECT_FALSE(DeleteRegKeyPathTree(HKEY_CURRENT_USER, Key("missing").c_str()));
    EXPECT_FALSE(DeleteRegKeyPathTree(HKEY_CURRENT_USER, ""));
    EXPECT_FALSE(DeleteRegKeyPathTree(HKEY_CURRENT_USER, "\\"));
    // A missing key, an empty path, a bare backslash and a null path all return false and remove
    // nothing. "keep" was already checked to survive.
    EXPECT_FALSE(DeleteRegKeyPathTree(HKEY_CURRENT_USER, nullptr));
}

// ---- URL scheme registration under HKEY_CLASSES_ROOT ----------------------------------------

class UrlProtocolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char name[64];
        // The scheme is one key name directly under HKEY_CLASSES_ROOT, made from the process id
        // and the tick count.
        sprintf(name, "plenqtest%lu%lu", GetCurrentProcessId(), GetTickCount());
        m_scheme = name;
    }
    // Removes the scheme key with its subkeys, whatever the test left behind.
    void TearDown() override { SHDeleteKeyA(HKEY_CLASSES_ROOT, m_scheme.c_str()); }
    std::string m_scheme;
};

TEST_F(UrlProtocolTest, RegistersTheFourValues)
{
    const char* exe = "C:\\Program Files\\Plenq\\PlenqExplorer.exe";
    // A return of 1 means the registration was written, as opposed to 2 when the key already
    // existed or 0 when the arguments were rejected.
    ASSERT_EQ(1, RegisterUrlProtocol(m_scheme.c_str(), exe, 3));

    struct Case { std::string key; const char* value; std::string data; };
    // All four values are REG_EXPAND_SZ. The icon is the exe with its index after a comma (",3").
    // The open command quotes both the exe and "%1".
    const Case cases[] = {
        {m_scheme, nullptr, m_scheme + "Protocol"},
        {m_scheme, "URL Protocol", exe},
        {m_scheme + "\\DefaultIcon", nullptr, std::string(exe) + ",3"},
        {m_scheme + "\\shell\\open\\command", nullptr, "\"" + std::string(exe) + "\" \"%1\""},
    };
    HKEY key = nullptr;
    for (const Case& c : cases) {
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CLASSES_ROOT, c.key.c_str(), 0, KEY_READ, &key));
        char data[1024];
        DWORD size = sizeof data, type = 0;
        ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, c.value, nullptr, &type, (BYTE*)data, &size));
        RegCloseKey(key);
        EXPECT_EQ((DWORD)REG_EXPAND_SZ, type) << c.key;
        // Stored with the terminating zero, so each expected string gets one appended.
        EXPECT_EQ(c.data + '\0', std::string(data, size)) << c.key;
    }

    ASSERT_TRUE(UnregisterUrlProtocol(m_scheme.c_str()));
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, m_scheme));
    // Unregister reports false once the key is gone.
    EXPECT_FALSE(UnregisterUrlProtocol(m_scheme.c_str()));

    // Registered again after the removal, with the new executable.
    EXPECT_EQ(1, RegisterUrlProtocol(m_scheme.c_str(), "D:\\other.exe", 0));
    // After removal the scheme registers again, with the new exe. The "" value name reads the
    // default value of DefaultIcon.
    EXPECT_EQ("D:\\other.exe,0", RegString(HKEY_CLASSES_ROOT, m_scheme + "\\DefaultIcon", ""));
}

TEST_F(UrlProtocolTest, AnExistingKeyIsLeftAlone)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CLASSES_ROOT, m_scheme.c_str(), 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegCloseKey(key);
    // A pre-existing key yields 2, and nothing is written into it.
    EXPECT_EQ(2, RegisterUrlProtocol(m_scheme.c_str(), "C:\\p.exe", 0));
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CLASSES_ROOT, m_scheme.c_str(), 0, KEY_READ, &key));
    // Preset to 1, so zero counts prove the query filled them and the key stayed empty.
    DWORD subkeys = 1, values = 1;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(key);
    EXPECT_EQ(0u, subkeys);
    EXPECT_EQ(0u, values);
}

TEST_F(UrlProtocolTest, RejectsMissingArguments)
{
    struct Case { const char* scheme; const char* exe; };
    const std::string nested = m_scheme + "\\nested";
    const Case cases[] = {
        {nullptr, "C:\\p.exe"}, {"", "C:\\p.exe"}, {m_scheme.c_str(), nullptr},
        {m_scheme.c_str(), ""},
        // A scheme is a single key name: a path would reach into other keys.
        {nested.c_str(), "C:\\p.exe"},
    };
    // Each of these yields 0: a null or empty scheme, a null or empty exe, or a scheme containing
    // a backslash.
    for (const Case& c : cases) EXPECT_EQ(0, RegisterUrlProtocol(c.scheme, c.exe, 0));
    // None of the rejected calls created the scheme key, not even as the parent of "nested".
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, m_scheme));

    EXPECT_FALSE(UnregisterUrlProtocol(nullptr));
    EXPECT_FALSE(UnregisterUrlProtocol(""));
    // A path containing a backslash is refused, so no nested key under HKEY_CLASSES_ROOT can be
    // removed through this call.
    EXPECT_FALSE(UnregisterUrlProtocol("CLSID\\{00000000-0000-0000-0000-000000000000}"));
}
