// The blocks that another process, or the program built for the other architecture, reads
// keep one layout: the favorites menu's drag block, the address hand-over block and the
// shell's drag descriptors the drop code reads by offset. (The toolbar's drag archive has its
// bytes checked in customtoolbar_test; session, group and profile files are text, and the
// favorites order is an SQLite file.)
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <cstddef>
#include "app/PlenqExplorerApp.h"
#include "frame/HandOff.h"
#include "favorites/FavoritesMenu.h"

namespace {

struct Layout
{
    const char* what;
    size_t actual;
    size_t expected;
};

}  // namespace

TEST(FixedLayouts, SizesAndOffsetsAreOneOnEveryArchitecture)
{
    const Layout table[] = {
        {"sizeof FavoritesDragBlock", sizeof(FavoritesDragBlock), 8},
        {"FavoritesDragBlock::processId", offsetof(FavoritesDragBlock, processId), 0},
        {"FavoritesDragBlock::item", offsetof(FavoritesDragBlock, item), 4},
        {"hand-over block", (size_t)HANDOFF_SIZE, 2560},
        {"sizeof FILEDESCRIPTORA", sizeof(FILEDESCRIPTORA), 332},
        {"FILEDESCRIPTORA::cFileName", offsetof(FILEDESCRIPTORA, cFileName), 72},
        {"FILEGROUPDESCRIPTORA::fgd", offsetof(FILEGROUPDESCRIPTORA, fgd), 4},
        {"sizeof DROPFILES", sizeof(DROPFILES), 20},
        {"DROPFILES::fWide", offsetof(DROPFILES, fWide), 16},
    };
    for (const Layout& row : table) EXPECT_EQ(row.expected, row.actual) << row.what;
}
