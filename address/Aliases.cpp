// The URL alias table in profile section Alias: "A" + i the alias, "U" + i its URL, i from 0,
// ended by an empty alias or URL at the next number.
#include "address/AddressInputPart.h"
#include "address/AddressInput.h"
#include "common/Options.h"

void CAddressInputPart::LoadAliases()
{
    m_urlAliases.RemoveAll();
    for (int i = 0;; ++i) {
        CString aliasKey, urlKey;
        aliasKey.Format("A%d", i);
        urlKey.Format("U%d", i);
        CString alias = AfxGetApp()->GetProfileString("Alias", aliasKey, "");
        alias.Trim();
        if (alias.IsEmpty()) break;
        CString url = AfxGetApp()->GetProfileString("Alias", urlKey, "");
        if (url.IsEmpty()) break;
        m_urlAliases.SetAt(alias, url);
    }
}

void CAddressInputPart::SetAlias(const CString& alias, const CString& url)
{
    m_urlAliases.SetAt(alias, url);
    SaveAliases();
}

void CAddressInputPart::SaveAliases()
{
    const char kSection[] = "Alias";
    int i = 0;
    char aliasKey[32], urlKey[32];
    const CMapStringToString& aliases = m_urlAliases;
    POSITION pos = aliases.GetStartPosition();
    while (pos) {
        CString alias, url;
        aliases.GetNextAssoc(pos, alias, url);
        // An alias may come from a page title: no line breaks or control characters go to
        // the file. An entry left empty would end the list early when it is read back.
        alias = CleanProfileText(alias);
        alias.Trim();
        url = CleanProfileText(url);
        CString urlText = url;
        if (alias.IsEmpty() || urlText.Trim().IsEmpty()) continue;
        wsprintfA(aliasKey, "A%d", i);
        wsprintfA(urlKey, "U%d", i);
        AfxGetApp()->WriteProfileString(kSection, aliasKey, alias);
        AfxGetApp()->WriteProfileString(kSection, urlKey, url);
        ++i;
    }
    wsprintfA(aliasKey, "A%d", i);
    wsprintfA(urlKey, "U%d", i);
    AfxGetApp()->WriteProfileString(kSection, aliasKey, "");
    AfxGetApp()->WriteProfileString(kSection, urlKey, "");
}
