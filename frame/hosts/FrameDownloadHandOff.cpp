// The frame's side of the downloads' hand-off.
#include "frame/hosts/FrameDownloadHandOff.h"
#include "frame/MainFrame.h"
#include "pagetools/PageTools.h"

BOOL CFrameDownloadHandOff::OpenLinkTarget(const CString& url, BOOL userInput)
{
    return m_frame.PageTools().Downloads().OpenLinkTarget(url, userInput);
}
