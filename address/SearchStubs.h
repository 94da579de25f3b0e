// What the search commands need from features that are built elsewhere.
#pragma once

class CPlenqExplorerView;

// The view's next find in the page goes backwards (its m_bFindBackward set).
void SetViewFindBackward(CPlenqExplorerView* view);
