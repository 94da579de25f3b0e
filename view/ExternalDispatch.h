// The scripting object handed to every page as its "external" object.
#pragma once

class CExternalDispatch
{
public:
    virtual ~CExternalDispatch() {}
};
