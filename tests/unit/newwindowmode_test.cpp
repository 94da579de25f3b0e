// What each choice of the NewWindow key runs.
#include <gtest/gtest.h>
#include "common/NewWindowMode.h"

namespace {

TEST(NewWindowModeTest, EachChoiceOfTheListRunsItsCommandAndSeparatorsRunNone)
{
    struct Case
    {
        int choice;
        UINT command;
    };
    // Choices 1, 4, 7 and 11 each expect command 0, as does -1 before the list; every other choice
    // from 0 to 10 expects its own nonzero command.
    const Case cases[] = {
        {0, 32772},  {1, 0},      {2, 32852},  {3, 32873}, {4, 0},  {5, 33047}, {6, 33122},
        {7, 0},      {8, 32773},  {9, 33125},  {10, 33124}, {11, 0}, {-1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.command, NewWindowCommand(c.choice)) << c.choice;
}

}  // namespace
