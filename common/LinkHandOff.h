// The hand-off of an address before it opens in a tab: a link to a watched file type goes to
// the download manager, a local folder to the file explorer. The downloads offer it; the frame
// hands it to the parts that open addresses when it builds them.
#pragma once
#include "platform/Afx.h"

class ILinkHandOff
{
public:
    // TRUE when the address was handed off and no tab opens. userInput: the address is the
    // user's own (typed or chosen), not a page's.
    virtual BOOL OpenLinkTarget(const CString& url, BOOL userInput) = 0;

protected:
    ~ILinkHandOff() = default;
};
