/*
 * Wraps the ANSI registry calls. Single values are read and written through a key opened for that
 * call. Key paths are created level by level. Trees are deleted from the bottom up, because
 * RegDeleteKeyA removes only a key without subkeys. RegisterUrlProtocol builds on these helpers:
 * it stops at an existing scheme key, creates the key with CreateRegKeyPath, then writes four
 * REG_EXPAND_SZ values through WriteRegValue. UnregisterUrlProtocol removes the whole tree with
 * DeleteRegKeyPathTree.
 */
#include "common/Registry.h"
#include <cstring>

namespace {

// The name of the key's first subkey; empty when it has none or cannot be enumerated.
CString FirstSubKeyName(HKEY key)
{
    char name[1024] = "";
    // RegEnumKeyExA takes the buffer size in characters and gives back the name's length without
    // its terminating zero, so that length builds the string as it is.
    DWORD length = sizeof(name);
    if (::RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return CString();
    return CString(name, (int)length);
}

// A URL scheme is one key name directly under HKEY_CLASSES_ROOT.
bool IsSchemeName(const char* scheme)
{
    // A backslash would turn the scheme into a path that reaches into another key, so it is
    // refused; null and empty names are refused as well.
    return scheme && *scheme && CString(scheme).Find('\\') < 0;
}

}  // namespace

DWORD ReadRegDword(HKEY root, const char* subkey, const char* valueName)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    DWORD value = 0, size = sizeof(value), type = 0;
    LONG rc = ::RegQueryValueExA(key, valueName, nullptr, &type, (BYTE*)&value, &size);
    ::RegCloseKey(key);
    // Any failure of the open or the query gives 0, which cannot be told apart from a stored zero.
    return rc == ERROR_SUCCESS ? value : 0;
}

BOOL WriteRegDword(HKEY root, const char* subkey, const char* valueName, DWORD value)
{
    HKEY key = nullptr;
    // The key is opened first and created only when it cannot be opened, so an existing key is
    // used as it is.
    if (::RegOpenKeyExA(root, subkey, 0, KEY_WRITE, &key) != ERROR_SUCCESS &&
        ::RegCreateKeyExA(root, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                          &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    LONG rc = ::RegSetValueExA(key, valueName, 0, REG_DWORD, (const BYTE*)&value, sizeof(value));
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

CString ReadRegString(HKEY root, const char* subkey, const char* valueName)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) return CString();
    // One byte more than is asked for, so that a value of exactly 260 bytes without its
    // terminating zero still ends in one.
    char text[MAX_PATH + 1] = {};
    DWORD size = MAX_PATH, type = 0;
    LONG rc = ::RegQueryValueExA(key, valueName, nullptr, &type, (BYTE*)text, &size);
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS ? CString(text) : CString();
}

BOOL WriteRegString(HKEY root, const char* subkey, const char* valueName, const char* text)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, subkey, 0, KEY_WRITE, &key) != ERROR_SUCCESS &&
        ::RegCreateKeyExA(root, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                          &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    // A null text is written as an empty string, and the size counts the terminating zero that
    // REG_SZ data includes.
    if (!text) text = "";
    LONG rc = ::RegSetValueExA(key, valueName, 0, REG_SZ, (const BYTE*)text, (DWORD)strlen(text) + 1);
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

void DeleteRegKeyTree(HKEY root, const char* subkey)
{
    if (!subkey || !*subkey) return;  // never the root key itself
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, subkey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    for (;;) {
        CString name = FirstSubKeyName(key);
        if (name.IsEmpty()) break;
        // When the subkey cannot be deleted, its own subkeys are deleted first and the loop tries
        // it again; after a successful delete, the next subkey has moved to index 0.
        if (::RegDeleteKeyA(key, name) == ERROR_SUCCESS) continue;
        DeleteRegKeyTree(key, name);
        // A subkey that is still there cannot be removed: stop rather than loop.
        if (FirstSubKeyName(key) == name) break;
    }
    ::RegCloseKey(key);
    ::RegDeleteKeyA(root, subkey);
}

BOOL CreateRegKeyPath(HKEY root, const char* path, HKEY* key)
{
    if (key) *key = nullptr;
    if (!path || !*path) return FALSE;
    CString rest(path);
    // The trailing backslash gives every level an end to find. A backslash byte that is the trail
    // byte of a double-byte character does not count as one.
    if (rest[rest.GetLength() - 1] != '\\' || !IsCharBoundary(rest, rest.GetLength() - 1))
        rest += '\\';

    HKEY current = root;
    bool created = false;
    for (int pos = 0; pos < rest.GetLength();) {
        int end = rest.Find('\\', pos);
        CString level = rest.Mid(pos, end - pos);
        pos = end + 1;
        // Leading or doubled backslashes give empty levels, which are skipped. A path of
        // backslashes only creates nothing and returns FALSE.
        if (level.IsEmpty()) continue;
        HKEY next = nullptr;
        LONG rc = ::RegCreateKeyExA(current, level, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, &next, nullptr);
        // Each intermediate handle is closed once its child is open; root belongs to the caller
        // and stays open. Example: "a\b" creates a under root, then creates b under a and closes
        // a.
        if (current != root) ::RegCloseKey(current);
        if (rc != ERROR_SUCCESS) return FALSE;
        current = next;
        created = true;
    }
    if (!created) return FALSE;
    if (key)
        *key = current;
    else
        ::RegCloseKey(current);
    return TRUE;
}

BOOL WriteRegValue(HKEY root, const char* subkey, const char* valueName, DWORD type,
                   const void* data, DWORD size)
{
    HKEY key = nullptr;
    char keyClass[] = "hwSoftReg";
    if (::RegCreateKeyExA(root, subkey, 0, keyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                          nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    LONG rc = ::RegSetValueExA(key, valueName, 0, type, (const BYTE*)data, size);
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

CString SplitRegKeyPath(const char* path, CString* parent)
{
    CString text(path);
    // Example: "x\y\\" trims to "x\y", with the slash at 1, so the parent is "x" and the name is
    // "y". A path of backslashes only leaves an empty name.
    text.TrimRight('\\');
    int slash = text.ReverseFind('\\');
    if (parent) *parent = slash >= 0 ? text.Left(slash) : CString();
    return slash >= 0 ? text.Mid(slash + 1) : text;
}

BOOL DeleteRegSubKey(HKEY root, const char* parentPath, const char* name)
{
    if (!name || !*name) return FALSE;
    HKEY key = nullptr;
    // A null parent opens root itself through an empty subkey name.
    if (::RegOpenKeyExA(root, parentPath ? parentPath : "", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return FALSE;
    LONG rc = ::RegDeleteKeyA(key, name);
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

BOOL DeleteRegKeyPathTree(HKEY root, const char* path)
{
    CString keyPath(path);
    keyPath.TrimRight('\\');
    if (keyPath.IsEmpty()) return FALSE;
    for (;;) {
        HKEY key = nullptr;
        // The key is reopened on each pass and closed before the recursion, so no handle is held
        // across deletions. Each pass takes whatever subkey is first now.
        if (::RegOpenKeyExA(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) break;
        CString name = FirstSubKeyName(key);
        ::RegCloseKey(key);
        if (name.IsEmpty()) break;
        // A subkey that cannot be deleted returns FALSE at once; otherwise the loop would meet the
        // same subkey again.
        if (!DeleteRegKeyPathTree(root, keyPath + "\\" + name)) return FALSE;
    }
    CString parent;
    // The key is deleted from its parent. Example: "s\a" deletes a under s, and a one-level "s"
    // deletes s under root through an empty parent.
    CString name = SplitRegKeyPath(keyPath, &parent);
    return DeleteRegSubKey(root, parent, name);
}

int RegisterUrlProtocol(const char* scheme, const char* exePath, int iconIndex)
{
    if (!IsSchemeName(scheme) || !exePath || !*exePath) return 0;
    HKEY key = nullptr;
    // An existing key returns 2 before anything is written, so a scheme that is registered already
    // is left untouched.
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, scheme, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        ::RegCloseKey(key);
        return 2;
    }
    if (!CreateRegKeyPath(HKEY_CLASSES_ROOT, scheme)) return 0;

    CString name, icon, command, iconKey, commandKey;
    // Example: scheme xyz, path C:\p.exe and icon 0 give the default value "xyzProtocol", the icon
    // "C:\p.exe,0" and the command "C:\p.exe" "%1"; the %%1 in the format becomes %1.
    name.Format("%sProtocol", scheme);
    icon.Format("%s,%d", exePath, iconIndex);
    command.Format("\"%s\" \"%%1\"", exePath);
    iconKey.Format("%s\\DefaultIcon", scheme);
    commandKey.Format("%s\\shell\\open\\command", scheme);
    struct Write { const char* key; const char* value; const char* data; };
    const Write writes[] = {
        {scheme, nullptr, name},
        {scheme, "URL Protocol", exePath},
        {iconKey, nullptr, icon},
        {commandKey, nullptr, command},
    };
    // A failed write returns 0, and the keys and values written so far stay in place.
    for (const Write& w : writes) {
        if (!WriteRegValue(HKEY_CLASSES_ROOT, w.key, w.value, REG_EXPAND_SZ, w.data,
                           (DWORD)strlen(w.data) + 1))
            return 0;
    }
    return 1;
}

BOOL UnregisterUrlProtocol(const char* scheme)
{
    if (!IsSchemeName(scheme)) return FALSE;
    return DeleteRegKeyPathTree(HKEY_CLASSES_ROOT, scheme);
}
