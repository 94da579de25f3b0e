// The frame's side of the options commands.
#include "frame/MainFrame.h"
#include "frame/hosts/OptionsCommandsHost.h"
#include "options/OptionPages.h"

// The records are built from the frame, and the unique_ptr passes their ownership to the caller.
std::unique_ptr<ITypedRecords> CFrameOptionsCommandsHost::MakeTypedRecords() { return MakeFrameTypedRecords(m_frame); }
// The scope operator calls the global FillOptionPages and ApplyOptionPages with the frame, rather
// than these members calling themselves.
void CFrameOptionsCommandsHost::FillOptionPages(COptionPages& pages) { ::FillOptionPages(pages, m_frame); }
void CFrameOptionsCommandsHost::ApplyOptionPages(COptionPages& pages) { ::ApplyOptionPages(pages, m_frame); }
void CFrameOptionsCommandsHost::ReloadSkinImages() { m_frame.Skins().ReloadSkinImages(); }
void CFrameOptionsCommandsHost::FindAndLoadSkin() { m_frame.Skins().FindAndLoadSkin(); }
void CFrameOptionsCommandsHost::RefreshAfterThemeChange() { m_frame.Skins().RefreshAfterThemeChange(); }
