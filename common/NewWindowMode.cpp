// The NewWindow choices and their commands.
#include "common/NewWindowMode.h"

namespace {

struct NewWindowChoice
{
    int choice;
    UINT command;
};

// The entries of the Window page's "Ctrl+N" list; 1, 4 and 7 are separators.
const NewWindowChoice kChoices[] = {
    {0, 32772},   // blank page
    {2, 32852},   // home page
    {3, 32873},   // from the clipboard
    {5, 33047},   // selected text
    {6, 33122},   // selected links
    {8, 32773},   // current page
    {9, 33125},   // its parent page
    {10, 33124},  // its root page
};

}  // namespace

UINT NewWindowCommand(int choice)
{
    for (const NewWindowChoice& c : kChoices)
        if (c.choice == choice) return c.command;
    return 0;
}
