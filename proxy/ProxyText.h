// Text files of proxies, one proxy a line: the address, then fields each introduced by one
// character: "@" the type, "$" a speed mark, "&" a field read and not used, "#" the alias.
// Written lines have the form address "@" TYPE "#" alias.
#pragma once
#include "platform/Afx.h"
#include <memory>
#include <string>

class CProxyCategory;

// One line read.
struct ProxyTextLine
{
    CString strAddress;  // with the type in front ("socks=host:port") unless it is HTTP
    CString strAlias;    // the "#" field, else the address without the type
    int nSpeed = 3;      // 3 for no speed mark or "6", else 0
};

// Parses one line (without its end; NUL bytes are dropped). FALSE when the line gives no
// address, or a text that the list refuses.
BOOL ParseProxyTextLine(const char* line, size_t length, ProxyTextLine& out);
// The line of an entry without its end; empty for an entry the file does not take (an
// address that begins with "--").
CString FormatProxyTextLine(const CString& address, const CString& alias);

// The longest line the import takes; longer lines are skipped whole.
const size_t kMaxProxyTextLine = 4096;

// Reads the proxies of a text into the category: an address already there takes the new
// alias and speed, any other is appended. Lines end with CR LF, LF or CR. Returns the
// number of lines taken.
class CProxyTextImport
{
public:
    explicit CProxyTextImport(CProxyCategory& target);
    // Feeds the next bytes of the file (in any pieces).
    void Feed(const char* data, size_t length);
    // The last line, when the text does not end with a line end.
    void Finish();
    int Taken() const { return m_taken; }

private:
    void TakeLine();
    CProxyCategory& m_target;
    std::string m_line;
    bool m_tooLong = false;
    bool m_afterCR = false;
    int m_taken = 0;
    struct Index;
    std::shared_ptr<Index> m_index;
};
