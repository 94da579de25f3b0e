// The frame's command route asks its tables in order and the first with a row for a command
// answers it: a row of a later table for the same command would never run. Every command id
// is answered by one table of the route, and so is every update of a command's state.
//
// A command row (ON_COMMAND, ON_COMMAND_RANGE and the frame's own rows) answers every id of
// its range. An "_EX" row may decline, so it shadows nothing, but is itself shadowed by an
// earlier row that answers. Update rows are checked the same way among themselves.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "frame/CommandRoute.h"

namespace {

bool IsCommandRow(const AFX_MSGMAP_ENTRY& e, bool update)
{
    if (e.message != WM_COMMAND) return false;
    return update ? e.code == CN_UPDATE_COMMAND_UI && e.kind == AfxEntry_UpdateUI
                  : e.code == CN_COMMAND && (e.kind == AfxEntry_Command || e.kind == AfxEntry_CommandEx);
}

// "id N: <later table> under <earlier table>" for the first id of each row that an earlier
// table shadows (commands or updates).
std::vector<std::string> ShadowedRows(const std::vector<CommandRouteTable>& tables, bool update)
{
    std::vector<int> owner(0x10000, -1);  // the table that answers each id, in route order
    std::vector<std::string> found;
    for (size_t t = 0; t < tables.size(); ++t) {
        std::vector<const AFX_MSGMAP_ENTRY*> rows;
        for (const AFX_MSGMAP* map = tables[t].table; map; map = map->baseMap ? map->baseMap() : nullptr)
            for (const AFX_MSGMAP_ENTRY* e = map->entries; e->thunk; ++e)
                if (IsCommandRow(*e, update)) rows.push_back(e);
        for (const AFX_MSGMAP_ENTRY* e : rows) {
            for (UINT id = e->id; id <= e->lastId && id < owner.size(); ++id) {
                if (owner[id] >= 0 && owner[id] != (int)t) {
                    found.push_back("id " + std::to_string(id) + ": " + tables[t].name + " under " +
                                    tables[owner[id]].name);
                    break;
                }
            }
        }
        // The table's own rows answer from now on; rows within one table are its own affair.
        for (const AFX_MSGMAP_ENTRY* e : rows)
            if (e->kind != AfxEntry_CommandEx)
                for (UINT id = e->id; id <= e->lastId && id < owner.size(); ++id)
                    if (owner[id] < 0) owner[id] = (int)t;
    }
    return found;
}

LRESULT NoThunk(CCmdTarget*, AFX_MSGARGS&) { return 1; }

#define ROW(kind_, code_, first_, last_) {WM_COMMAND, (UINT)(code_), (first_), (last_), (kind_), NoThunk}
#define END_ROWS {0, 0, 0, 0, 0, nullptr}
const AFX_MSGMAP_ENTRY kA[] = {ROW(AfxEntry_Command, CN_COMMAND, 100, 199), ROW(AfxEntry_UpdateUI, CN_UPDATE_COMMAND_UI, 300, 300), END_ROWS};
const AFX_MSGMAP_ENTRY kOverlap[] = {ROW(AfxEntry_Command, CN_COMMAND, 150, 150), END_ROWS};
const AFX_MSGMAP_ENTRY kBeside[] = {ROW(AfxEntry_Command, CN_COMMAND, 200, 250), ROW(AfxEntry_Command, CN_COMMAND, 300, 300), END_ROWS};
const AFX_MSGMAP_ENTRY kExFirst[] = {ROW(AfxEntry_CommandEx, CN_COMMAND, 150, 150), END_ROWS};
const AFX_MSGMAP_ENTRY kTwiceInOne[] = {ROW(AfxEntry_Command, CN_COMMAND, 500, 510), ROW(AfxEntry_Command, CN_COMMAND, 505, 505), END_ROWS};
const AFX_MSGMAP_ENTRY kUpdate[] = {ROW(AfxEntry_UpdateUI, CN_UPDATE_COMMAND_UI, 300, 300), END_ROWS};
const AFX_MSGMAP_ENTRY kNotice[] = {ROW(AfxEntry_Command, EN_CHANGE, 150, 150), END_ROWS};
const AFX_MSGMAP mA = {nullptr, kA}, mOverlap = {nullptr, kOverlap}, mBeside = {nullptr, kBeside},
                 mExFirst = {nullptr, kExFirst}, mTwiceInOne = {nullptr, kTwiceInOne}, mUpdate = {nullptr, kUpdate},
                 mNotice = {nullptr, kNotice};
const AFX_MSGMAP* BaseA() { return &mA; }
const AFX_MSGMAP mDerived = {BaseA, kBeside};

}  // namespace

TEST(CommandRouteTest, ShadowedRowsFindsRowsThatAnEarlierTableAnswers)
{
    struct Case
    {
        const char* name;
        std::vector<CommandRouteTable> tables;
        bool update;
        std::vector<std::string> shadowed;
    };
    const Case cases[] = {
        {"apart", {{"a", &mA}, {"beside", &mBeside}}, false, {}},
        {"inside a range", {{"a", &mA}, {"overlap", &mOverlap}}, false, {"id 150: overlap under a"}},
        {"range over a single", {{"overlap", &mOverlap}, {"a", &mA}}, false, {"id 150: a under overlap"}},
        {"a declining row first", {{"ex", &mExFirst}, {"a", &mA}}, false, {}},
        {"a declining row after", {{"a", &mA}, {"ex", &mExFirst}}, false, {"id 150: ex under a"}},
        {"one table twice", {{"twice", &mTwiceInOne}}, false, {}},
        {"a base table", {{"derived", &mDerived}, {"overlap", &mOverlap}}, false, {"id 150: overlap under derived"}},
        {"updates apart from commands", {{"a", &mA}, {"beside", &mBeside}}, true, {}},
        {"updates", {{"a", &mA}, {"update", &mUpdate}}, true, {"id 300: update under a"}},
        {"notifications", {{"a", &mA}, {"notice", &mNotice}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shadowed, ShadowedRows(c.tables, c.update));
    }
}

TEST(CommandRouteTest, EveryCommandAndUpdateHasOneTableOnTheRoute)
{
    const std::vector<CommandRouteTable> tables = CommandRouteTables();
    ASSERT_FALSE(tables.empty());
    for (const CommandRouteTable& t : tables) EXPECT_TRUE(t.table) << t.name;
    for (bool update : {false, true}) {
        SCOPED_TRACE(update ? "updates" : "commands");
        for (const std::string& row : ShadowedRows(tables, update)) ADD_FAILURE() << row;
    }
}
