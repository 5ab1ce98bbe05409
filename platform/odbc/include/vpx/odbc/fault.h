// Test hook: every ODBC and installer call of this layer passes through one counter, so a test
// can make the Nth call fail as a driver error would.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vpx::odbc::fault {

// From now on, the `nth` (1-based) call whose function name is `function` (for example
// "SQLExecDirect"; empty counts every call) fails with SQL_ERROR and the DbError
// SQLSTATE "HY000", native code -999, text "Injected failure in <function>". One shot: later
// calls succeed again. Resets the counter.
void FailAt(long nth, std::string_view function = {});
// FailAt, with the error an engine would give instead of the injected one: for example a
// deadlock ("40001", 1213) that the engine chose this connection to give up.
void FailWith(long nth, std::string_view function, const std::string& sqlState, long nativeCode,
              const std::string& text);
// From now on, just before the `nth` (1-based) call whose function name is `function`, runs
// `action` once, outside the hook; the call then runs as usual. For tests that let another
// designer act at an exact point of a transaction. Resets the counter; FailAt and Clear remove
// it.
void RunBefore(long nth, std::string_view function, std::function<void()> action);
// Removes the hook and resets the counter.
void Clear();
// Calls counted since the last FailAt/Clear (for the function given to FailAt, if any).
long CallCount();
// True once the armed failure has fired.
bool Fired();
// Every call through the layer since the process started, whatever the hook does.
long TotalCalls();
// The longest any one call took since the process started (a lock waited for is spent inside
// one call), in milliseconds.
long LongestCallMilliseconds();

// Clears the hook on construction and destruction, for a test's scope.
class Scope {
  public:
    Scope() { Clear(); }
    ~Scope() { Clear(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

}  // namespace vpx::odbc::fault
