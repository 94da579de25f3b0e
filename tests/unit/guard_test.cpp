/*
 * Tests Guarded and ReportCurrentException: the work's result comes back when it finishes, and the
 * fallback comes back when it throws. Each caught exception becomes one report line, which goes to
 * the writer installed with SetGuardLineWriter. CollectedLines puts Collect in as the writer for
 * one test, then restores the writer it replaced, so the checks read the reported lines from
 * g_lines.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>
#include "common/Guard.h"

namespace {

// Filled by Collect and cleared whenever a CollectedLines is made, so it holds only the lines of
// the current case.
std::vector<std::string> g_lines;
void Collect(const char* line) { g_lines.push_back(line); }

// Collects the guard's lines for the length of one test.
struct CollectedLines
{
    // Clearing comes before the writer is installed so that nothing from an earlier case remains;
    // the writer being replaced is kept for the destructor to restore.
    CollectedLines() { g_lines.clear(); previous = SetGuardLineWriter(Collect); }
    ~CollectedLines() { SetGuardLineWriter(previous); }
    GuardLineWriter previous;
};

}  // namespace

TEST(GuardTest, ReturnsTheWorksResultOrTheFallbackAndReportsOneLinePerFailure)
{
    struct Case
    {
        const char* name;
        int thrown;  // 0: none, 1: std::runtime_error, 2: an int, 3: std::bad_alloc
        int result;
        const char* line;  // expected report, or null for none
    };
    // The bad_alloc case expects no exact line, so for it only the prefix of the single reported
    // line is checked.
    const Case cases[] = {
        {"finishes", 0, 7, nullptr},
        {"std exception", 1, -1, "PlenqExplorer: work: broken\n"},
        {"other exception", 2, -1, "PlenqExplorer: work: unknown exception\n"},
        {"out of memory", 3, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh collector for each case makes the size check of 1 count only this case's report.
        CollectedLines lines;
        int r = Guarded("work", -1, [&] {
            if (c.thrown == 1) throw std::runtime_error("broken");
            if (c.thrown == 2) throw 42;
            if (c.thrown == 3) throw std::bad_alloc();
            return 7;
        });
        EXPECT_EQ(c.result, r);
        if (c.thrown == 0) {
            EXPECT_TRUE(g_lines.empty());
        } else {
            ASSERT_EQ(1u, g_lines.size());
            if (c.line) EXPECT_EQ(c.line, g_lines[0]);
            else EXPECT_EQ(0u, g_lines[0].find("PlenqExplorer: work: ")) << g_lines[0];
        }
    }
}

TEST(GuardTest, VoidWorkSaysWhetherItFinished)
{
    CollectedLines lines;
    int ran = 0;
    EXPECT_TRUE(Guarded("quiet", [&] { ++ran; }));
    EXPECT_TRUE(g_lines.empty());
    EXPECT_FALSE(Guarded("loud", [&] {
        ++ran;
        throw std::logic_error("no");
    }));
    EXPECT_EQ(2, ran);
    ASSERT_EQ(1u, g_lines.size());
    EXPECT_EQ("PlenqExplorer: loud: no\n", g_lines[0]);
}

TEST(GuardTest, AFallbackOfAnotherTypeBecomesTheWorksType)
{
    CollectedLines lines;
    // The const char* fallback is converted to the lambda's std::string return type, so both calls
    // yield a std::string.
    std::string s = Guarded("text", "fallback", []() -> std::string { throw 1; });
    EXPECT_EQ("fallback", s);
    EXPECT_EQ("ok", Guarded("text", "fallback", []() -> std::string { return "ok"; }));
}

TEST(GuardTest, TheDefaultWriterIsRestored)
{
    GuardLineWriter original = SetGuardLineWriter(Collect);
    EXPECT_EQ(Collect, SetGuardLineWriter(nullptr));
    // The second call returns the original writer, which shows that passing null put the default
    // writer back rather than leaving no writer.
    EXPECT_EQ(original, SetGuardLineWriter(nullptr));
}

TEST(GuardTest, AVariableFallbackIsReadAfterTheFailure)
{
    CollectedLines lines;
    int filled = 0;
    // filled is 0 when Guarded is called, yet 5 is expected, so the fallback is held by reference
    // and read only after the work has thrown.
    EXPECT_EQ(5, Guarded("fill", filled, [&]() -> int {
        filled = 5;
        throw 1;
    }));
}

TEST(GuardTest, ACatchBlockReportsTheExceptionItHandles)
{
    struct Case
    {
        bool standard;
        const char* line;
    };
    const Case cases[] = {
        {true, "PlenqExplorer: here: gone\n"},
        {false, "PlenqExplorer: here: unknown exception\n"},
    };
    for (const Case& c : cases) {
        CollectedLines lines;
        try {
            if (c.standard) throw std::runtime_error("gone");
            throw 3;
        } catch (...) {
            // Called inside the catch, it reports the exception being handled: a standard
            // exception by its message, and anything else as "unknown exception".
            ReportCurrentException("here");
        }
        ASSERT_EQ(1u, g_lines.size());
        EXPECT_EQ(c.line, g_lines[0]);
    }
}
