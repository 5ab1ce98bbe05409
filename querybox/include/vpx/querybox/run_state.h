// The module-wide state of the Query Box module: the application's own data source settings,
// which every Query Box of the process shares, and the working state of one query run. Only
// the host's user-interface thread touches it, and only one run can be in progress because
// every run is modal.
#pragma once

#include <string>

namespace vpx::querybox {

// The caption of the module's own messages.
inline constexpr const char* QueryCaption = "Inquiret";

struct RunState {
    std::string WorkingQuery;  // the statement being run; the substitution dialog fills it in
    std::string TypedQuery;    // the statement as typed for this run
    std::string RunNavMsg;
    std::string RunResFormat;
    std::string ExecutedQuery;  // with every variable filled in, as executed
    int VariablesReady = 0;
    int RunSucceeded = 0;
    std::string LastGoodQuery;
    std::string LastGoodNavMsg;
    std::string LastGoodResFormat;
    std::string SavedQuery;
    std::string SavedNavMsg;
    std::string SavedResFormat;
    int PlaceholderCount = 0;
    int SessionVarCount = 0;
    int SubstitutionVarCount = 0;
    int PlaceholderAnswer = 0;  // 1 Yes, 0 No
    int ResultAnswer = 0;       // 1 More, 2 Stop
    int RecordsRemaining = 0;
};

extern std::string QueryAppDsn;
extern std::string QueryAppUser;
extern std::string QueryAppPassword;
extern int QueryAnonymousMode;
extern RunState QueryRunState;

// "DSN=...;UID=...;PWD=..." of the application settings, each value quoted so that a typed
// value can never add an attribute.
std::string AppConnectionString();

// Upper- and lower-case copies (single-byte letters only, as the statements are byte strings).
std::string ToLower(std::string text);
std::string ToUpper(std::string text);
bool EqualsIgnoringCase(const std::string& a, const std::string& b);

}  // namespace vpx::querybox
