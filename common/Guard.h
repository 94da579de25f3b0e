// Runs a piece of work that must not let a C++ exception escape: a worker thread's function, a
// COM method that answers with an HRESULT, a destructor, a system callback, one item of a loop
// that goes on with the next. A failure is written as one line to the debugger output,
//     PlenqExplorer: <where>: <what() of a std::exception, or "unknown exception">
// and the caller's fallback is returned. Only C++ exceptions are caught: an access violation
// is not a C++ exception under this compiler and is not caught here.
//
// Message handlers and command handlers need no guard of their own: the window procedure, the
// message pump and the frame's command route already end a failed handler quietly.
#pragma once
#include <exception>
#include <type_traits>
#include <utility>

// Writes "PlenqExplorer: <where>: <what>" to the debugger output; what may be null for an
// exception that is not a std::exception.
void ReportGuardedFailure(const char* where, const char* what);

// Inside a catch block: reports the exception being handled as ReportGuardedFailure does.
// For the few places that must do more than return a fallback when work fails.
void ReportCurrentException(const char* where);

// The writer of the reports' lines (OutputDebugStringA). Tests replace it; null restores it.
// Returns the writer it replaces.
typedef void (*GuardLineWriter)(const char* line);
GuardLineWriter SetGuardLineWriter(GuardLineWriter writer);

// work() and its result, or fallback when it throws. The fallback is read after the failure,
// so a variable that the work fills as it goes may be its own fallback.
template <class T, class F>
auto Guarded(const char* where, T&& fallback, F&& work) -> decltype(work())
{
    try {
        return std::forward<F>(work)();
    } catch (const std::exception& e) {
        ReportGuardedFailure(where, e.what());
    } catch (...) {
        ReportGuardedFailure(where, nullptr);
    }
    return std::forward<T>(fallback);
}

// work(), whose result is not needed; TRUE when it finished, FALSE when it threw.
template <class F>
bool Guarded(const char* where, F&& work)
{
    try {
        std::forward<F>(work)();
        return true;
    } catch (const std::exception& e) {
        ReportGuardedFailure(where, e.what());
    } catch (...) {
        ReportGuardedFailure(where, nullptr);
    }
    return false;
}
