// The downloads' hand-off of addresses (common/LinkHandOff.h) as the frame gives it to the
// tabs, the favorites, the address input and the sessions when it builds them. The page tools
// are made on first use (and a test may give them a host of its own), so each call goes to the
// frame's page tools of the moment.
#pragma once
#include "common/LinkHandOff.h"

class CMainFrame;

class CFrameDownloadHandOff : public ILinkHandOff
{
public:
    explicit CFrameDownloadHandOff(CMainFrame& frame) : m_frame(frame) {}
    BOOL OpenLinkTarget(const CString& url, BOOL userInput) override;

private:
    CMainFrame& m_frame;
};
