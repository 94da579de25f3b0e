/*
 * Holds the one callback table that every control reads.
 */
#include "controls/ControlCallbacks.h"

ControlCallbacks g_controlCallbacks = {};
