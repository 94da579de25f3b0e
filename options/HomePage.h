// The system browser's start page, which the locked home page keeps in place.
#pragma once
#include "platform/Afx.h"

// The system browser's start page ("about:blank" written there when it is empty).
void GetIeStartPage(CString& startPage);
// Writes the system browser's start page.
void SetIeStartPage(const CString& startPage);
