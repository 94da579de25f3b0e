// What the page commands need of features that are still to come (PageCommandStubs.cpp).
#pragma once
#include <windows.h>

class CPlenqExplorerView;

// Filled in by the search engines: where the search text comes from (2: the address box,
// else the search box).
extern int g_nSearchTextSource;
