// The drop target of a page.
#pragma once

class CPageDropTarget
{
public:
    virtual ~CPageDropTarget() {}
};
