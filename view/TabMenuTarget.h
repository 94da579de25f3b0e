// Which tab the tab commands act on. The tab context menu marks the tab it was opened on as
// their target (the drag-link menu marks its dragged link for the group items); the commands
// then act on that tab until the target is cleared: a popup of the menu bar opens, a mouse
// command runs, or a command that takes the target once has taken it. Cleared, they act on
// the active tab. The tab set (CTabs) keeps the one target; the parts that read it get it
// handed in when the frame builds them, the views through their tab set.
#pragma once
#include <stdexcept>

class CTabMenuTarget
{
public:
    enum Source
    {
        kActiveTab = 0,     // no menu chose a tab: the active tab
        kTabMenu = 1,       // the tab of the last tab context menu
        kDragLinkMenu = 2,  // the drag-link menu: the dragged link
    };

    Source Get() const { return m_source; }
    // TRUE while a menu chose the target.
    bool FromMenu() const { return m_source != kActiveTab; }
    // A menu that chooses the target opens.
    void Set(Source source) { m_source = source; }
    void Clear() { m_source = kActiveTab; }
    // The source, cleared for the commands that follow.
    Source Take()
    {
        Source source = m_source;
        m_source = kActiveTab;
        return source;
    }

private:
    Source m_source = kActiveTab;
};

// The target a part was handed when the frame built it; a part that was never handed one is a
// mistake in the code and throws.
inline CTabMenuTarget& WiredTabMenuTarget(CTabMenuTarget* target)
{
    if (!target) throw std::logic_error("the tab commands' target was not handed in");
    return *target;
}
