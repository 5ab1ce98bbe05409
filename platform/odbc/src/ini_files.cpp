/*
 * Locates the system, user and driver ini files from environment variables and reads values from
 * them line by line. ForEachEntry is the single parser. IniValue and IniHasSection stop it at the
 * first match, and DataSourceIni and DriverIdentity build on those two.
 */
#include "ini_files.h"

#include <cstdlib>
#include <fstream>

#include "bridge_internal.h"
#include "sql_text.h"

namespace vpx::odbc::detail {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as "", which the callers treat as not given.
    return value ? value : "";
}

std::string SystemFolder() {
    std::string folder = Env("ODBCSYSINI");
    return folder.empty() ? "/etc" : folder;
}

// Calls `visit(section, key, value)` for each "key=value" line; stops when it returns true.
template <class F>
void ForEachEntry(const std::string& path, F&& visit) {
    std::ifstream in(path);
    std::string line, section;
    while (std::getline(in, line)) {
        std::string text = Trim(line);
        // Blank lines and lines starting with '#' or ';' are comments. Entries before the first
        // header belong to section "".
        if (text.empty() || text[0] == '#' || text[0] == ';') {
            continue;
        }
        if (text.front() == '[') {
            size_t end = text.find(']');
            // A header without ']' takes the rest of the line as its name. Headers are reported
            // with an empty key, which is how callers tell them from entries.
            section = text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
            if (visit(section, std::string(), std::string())) {
                return;
            }
            continue;
        }
        size_t eq = text.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        // Key and value split at the first '=', so a value may itself contain '='.
        if (visit(section, Trim(text.substr(0, eq)), Trim(text.substr(eq + 1)))) {
            return;
        }
    }
}

}  // namespace

std::string SystemOdbcIni() {
    return SystemFolder() + "/odbc.ini";
}

std::string OdbcInstIni() {
    std::string name = Env("ODBCINSTINI");
    if (name.empty()) {
        return SystemFolder() + "/odbcinst.ini";
    }
    // A relative ODBCINSTINI is taken under the system folder.
    return name.front() == '/' ? name : SystemFolder() + "/" + name;
}

std::string UserOdbcIni() {
    std::string path = Env("ODBCINI");
    // With HOME also unset, the path becomes "/.odbc.ini".
    return path.empty() ? Env("HOME") + "/.odbc.ini" : path;
}

std::string IniValue(const std::string& path, std::string_view section, std::string_view key) {
    std::string found;
    ForEachEntry(path, [&](const std::string& s, const std::string& k, const std::string& v) {
        // Only the first matching entry counts. A file that cannot be opened yields "" just like a
        // missing key.
        if (!k.empty() && EqualsIgnoringCase(s, section) && EqualsIgnoringCase(k, key)) {
            found = v;
            return true;
        }
        return false;
    });
    return found;
}

bool IniHasSection(const std::string& path, std::string_view section) {
    bool found = false;
    ForEachEntry(path, [&](const std::string& s, const std::string& k, const std::string&) {
        // found is overwritten at each entry, but the walk stops as soon as it is true.
        found = k.empty() && EqualsIgnoringCase(s, section);
        return found;
    });
    return found;
}

std::string DataSourceIni(std::string_view dsn) {
    return IniHasSection(UserOdbcIni(), dsn) ? UserOdbcIni() : SystemOdbcIni();
}

std::string DriverIdentity(std::string_view driverView) {
    std::string driver(driverView);
    std::string library = driver;
    // Example: a driver "X" whose odbcinst.ini section has Driver=/lib/libx.so gives "/lib/libx.so
    // x"; an unregistered name gives " x".
    if (driver.find('/') == std::string::npos) {
        library = IniValue(OdbcInstIni(), driver, "Driver");
    }
    return ToLower(library + " " + driver);
}

}  // namespace vpx::odbc::detail
