/*
 * Adds, removes and queries system data sources. Validation and existence checks read the ini
 * files directly. Writes go through the installer library inside InSystemMode, each routed through
 * Installer so the fault hook can fail it by function name. AddSystemDataSource writes the section
 * first, then its attributes, and removes the section again when any attribute write fails.
 */
#include "vpx/odbc/installer.h"

#include <odbcinst.h>

#include <algorithm>

#include "bridge_internal.h"
#include "ini_files.h"
#include "odbc_call.h"

namespace vpx::odbc {
namespace {

// Runs an installer call through the fault hook; an injected failure reads as FALSE.
template <class F>
bool Installer(const char* function, F&& call) {
    // An injected failure skips the real call.
    if (detail::Intercept(function)) {
        return false;
    }
    return call();
}

// #fn turns the installer function's name into the string the hook matches, and a nonzero result
// reads as success.
#define VPX_ODBCINST(fn, ...) Installer(#fn, [&] { return fn(__VA_ARGS__) != 0; })

// Runs `body` with the installer in system data source mode, restoring the mode afterwards.
template <class F>
auto InSystemMode(F&& body) {
    // If SQLGetConfigMode fails, the mode restored afterwards is ODBC_BOTH_DSN.
    UWORD previous = ODBC_BOTH_DSN;
    SQLGetConfigMode(&previous);
    SQLSetConfigMode(ODBC_SYSTEM_DSN);
    auto result = body();
    SQLSetConfigMode(previous);
    return result;
}

// True when the driver's library (odbcinst.ini) is the SQLite3 ODBC driver.
bool IsSqliteDriver(const std::string& driver) {
    std::string library = detail::IniValue(detail::OdbcInstIni(), driver, "Driver");
    return detail::ToLower(library).find("sqlite3odbc") != std::string::npos;
}

}  // namespace

DsnAttributes ParseAttributeList(std::string_view list) {
    DsnAttributes attributes;
    size_t i = 0;
    // Pairs are separated by NUL, and an empty pair ends the list: "DSN=a\0DBQ=/x=y\0\0" gives
    // (DSN, a) and (DBQ, /x=y). Pairs without '=' are dropped.
    while (i < list.size() && list[i] != '\0') {
        size_t end = list.find('\0', i);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        std::string_view pair = list.substr(i, end - i);
        size_t eq = pair.find('=');
        if (eq != std::string_view::npos) {
            attributes.emplace_back(std::string(pair.substr(0, eq)),
                                    std::string(pair.substr(eq + 1)));
        }
        i = end + 1;
    }
    return attributes;
}

bool IsAttributeText(std::string_view text) {
    // Control characters below 0x20 and DEL are rejected; an empty string passes.
    return std::ranges::none_of(
        text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool AddSystemDataSource(std::string_view driverName, const DsnAttributes& attributes) {
    std::string dsn;
    for (const auto& [name, value] : attributes) {
        if (!IsAttributeText(name) || !IsAttributeText(value)) {
            return false;
        }
        // When DSN repeats, the last value is used.
        if (detail::EqualsIgnoringCase(name, "DSN")) {
            dsn = value;
        }
    }
    std::string driver(driverName);
    // The driver must be registered in odbcinst.ini with a Driver key.
    if (dsn.empty() || !IsAttributeText(driver) ||
        detail::IniValue(detail::OdbcInstIni(), driver, "Driver").empty()) {
        return false;
    }
    return InSystemMode([&] {
        if (!VPX_ODBCINST(SQLWriteDSNToIni, dsn.c_str(), driver.c_str())) {
            return false;
        }
        DsnAttributes written;
        for (const auto& [name, value] : attributes) {
            // DSN and DRIVER are already written as the section name and its driver entry.
            if (detail::EqualsIgnoringCase(name, "DSN") ||
                detail::EqualsIgnoringCase(name, "DRIVER")) {
                continue;
            }
            written.emplace_back(name, value);
            if (detail::EqualsIgnoringCase(name, "DBQ") && IsSqliteDriver(driver)) {
                // For the SQLite3 driver, DBQ is also written as Database.
                written.emplace_back("Database", value);
            }
        }
        if (IsSqliteDriver(driver)) {
            // The server's file must exist: a mistyped path must not become a new empty one.
            written.emplace_back("FKSupport", "1");
            written.emplace_back("Timeout", "10000");
            written.emplace_back("NoCreat", "1");
        }
        for (const auto& attribute : written) {
            if (!VPX_ODBCINST(SQLWritePrivateProfileString, dsn.c_str(), attribute.first.c_str(),
                              attribute.second.c_str(), "odbc.ini")) {
                // Removing the half-written section is not routed through the fault hook, so it
                // runs even while failures are being injected.
                SQLRemoveDSNFromIni(dsn.c_str());
                return false;
            }
        }
        return true;
    });
}

bool RemoveSystemDataSource(std::string_view dsnName) {
    std::string dsn(dsnName);
    // Only a data source in the system odbc.ini is removed; a user data source alone yields false.
    if (!SystemDataSourceExists(dsn)) {
        return false;
    }
    return InSystemMode([&] { return VPX_ODBCINST(SQLRemoveDSNFromIni, dsn.c_str()); });
}

bool SystemDataSourceExists(std::string_view dsn) {
    return detail::IniHasSection(detail::SystemOdbcIni(), dsn);
}

std::string SystemDataSourceAttribute(std::string_view dsn, std::string_view attribute) {
    // Yields "" when the data source or the attribute is missing.
    return detail::IniValue(detail::SystemOdbcIni(), dsn, attribute);
}

}  // namespace vpx::odbc
