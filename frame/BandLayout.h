// The rebar's bands: which bar each band holds, in which order, with which style and width,
// and the saved layout of section BandBar ("band" + i, "size" + i, "style" + i).
#pragma once
#include "platform/Afx.h"

struct BandRow
{
    int nOrder;   // position in the rebar
    UINT nID;     // the band's command id
    UINT nStyle;  // RBBS_* style
    int nWidth;   // band width; 0 means the bar's own width
};

const int kBandCount = 5;


// The default layout: tab strip, address bar, then the hidden links, favorites and
// external-tools bars, each on a row of its own.
extern const BandRow kDefaultBandTable[kBandCount];
// The process-wide band table, as the frame last restored it.
extern BandRow g_bandTable[kBandCount];

// One entry of a saved layout.
struct SavedBand
{
    UINT nID;
    int nWidth;
    UINT nStyle;
};

// The most entries read from section BandBar; a longer list is cut there.
const int kMaxSavedBands = 64;

// Reads section BandBar of the profile in order until an id of 0 or less (or
// kMaxSavedBands entries); returns the count.
int ReadSavedBands(SavedBand* saved, int max);

// Starts from the default table and gives each saved band its saved position, style and
// width; ids outside the table are ignored. Every band of the table keeps exactly one
// position: a band the saved list leaves out keeps its default place, and the orders are
// numbered 0 to kBandCount - 1 again afterwards (a saved band goes before an unsaved one
// that claims the same place).
void BuildBandTable(BandRow* table, const SavedBand* saved, int count);

// ReadSavedBands and BuildBandTable together.
void RestoreBandTable(BandRow* table);

// The row with that order, or null.
const BandRow* FindBandByOrder(const BandRow* table, int order);

// A band's style for the toolbars' lock: no gripper while locked, always one while not.
DWORD BandStyleForLock(DWORD style, BOOL locked);

