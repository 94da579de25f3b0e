// Scans an HTML file tag by tag and can write it back with changed attribute values. The
// file is read as byte text (line ends as LF); in write mode the text goes, with the changes,
// to a file beside it that replaces the page once the scan has reached the end of the text.
#pragma once
#include "platform/Afx.h"
#include <string>

class CHtmlTagEditor
{
public:
    CHtmlTagEditor() = default;
    ~CHtmlTagEditor() { Close(); }
    CHtmlTagEditor(const CHtmlTagEditor&) = delete;
    CHtmlTagEditor& operator=(const CHtmlTagEditor&) = delete;

    // Reads the file; FALSE when it cannot be read, or is no byte text (a UTF-16 mark or NUL
    // bytes): such a page stays as it is. write: the scan writes the text back.
    BOOL Load(const char* path, BOOL write);
    // Moves to the next tag whose name (lower-cased) is one of names (null-terminated list of
    // lower-case names); FALSE at the end of the text. In write mode what the scan passes is
    // written, the current tag with its changes included.
    BOOL NextTag(const char* const* names);
    // The value of an attribute of the current tag; empty when it has none.
    CString GetAttribute(const char* name) const;
    // Replaces the value of an attribute of the current tag (written in double quotes); FALSE
    // when the tag has no such attribute.
    BOOL SetAttribute(const char* name, const CString& value);
    // Puts text before the whole text.
    void Prepend(const CString& text);
    // In write mode the page is replaced by what was written once the scan reached the end;
    // the tag and the text are emptied.
    void Close();

    const CString& CurrentTag() const { return m_strTag; }

private:
    // The start of the value of attribute name in the current tag (just behind its "="); -1.
    int FindAttributeValue(const char* name) const;
    void Emit(const char* text, size_t length)
    {
        if (m_bWrite) m_out.append(text, length);
    }

    CString m_strPath;
    CString m_strTag;      // the current tag, "<" to ">"
    std::string m_text;    // the whole text
    size_t m_nPos = 0;     // where the scan goes on
    int m_bWrite = 0;
    int m_bComplete = 0;   // the scan reached the end of the text
    std::string m_out;     // what the scan wrote (write mode)
};
