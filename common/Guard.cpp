/*
 * Formats the guards' failure lines and hands them to a replaceable writer, which starts as the
 * debugger output.
 */
#include "common/Guard.h"
#include <windows.h>
#include <stdio.h>

namespace {

void WriteToDebugger(const char* line) { ::OutputDebugStringA(line); }

GuardLineWriter g_writer = WriteToDebugger;

}  // namespace

void ReportGuardedFailure(const char* where, const char* what)
{
    // The line is made without allocating: the failure may be that memory ran out.
    char line[512];
    _snprintf(line, sizeof line - 1, "PlenqExplorer: %s: %s\n", where ? where : "?",
              what ? what : "unknown exception");
    line[sizeof line - 1] = 0;
    g_writer(line);
}

void ReportCurrentException(const char* where)
{
    try {
        // Rethrowing the active exception lets its type be tested, so this is only valid inside a
        // catch.
        throw;
    } catch (const std::exception& e) {
        ReportGuardedFailure(where, e.what());
    } catch (...) {
        ReportGuardedFailure(where, nullptr);
    }
}

GuardLineWriter SetGuardLineWriter(GuardLineWriter writer)
{
    GuardLineWriter previous = g_writer;
    // Null puts back the debugger writer, so g_writer is never null when a line is written.
    g_writer = writer ? writer : WriteToDebugger;
    return previous;
}
