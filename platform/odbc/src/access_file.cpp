/*
 * Builds a fresh SQLite database file holding the bundled schema: CreateAccessDatabase deletes any
 * file at the path, opens it through the SQLite3 driver with the string AccessFileConnectionString
 * makes, and runs each statement that SplitScript cuts from the script.
 */
#include "vpx/odbc/access_file.h"

#include <filesystem>
#include <string>

#include "vpx/odbc/connection.h"
#include "vpx/odbc/connection_string.h"

namespace vpx::odbc {
namespace detail {
extern const char* const kAccessSchemaScript;  // generated from sql/data_mdb.sql
}

namespace {

// The script's statements: text up to each ';' that ends a line, comment lines dropped.
std::vector<std::string> SplitScript(std::string_view script) {
    std::vector<std::string> statements;
    std::string current;
    size_t i = 0;
    while (i < script.size()) {
        size_t end = script.find('\n', i);
        if (end == std::string_view::npos) {
            end = script.size();
        }
        std::string_view line = script.substr(i, end - i);
        i = end + 1;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line.substr(first, 2) == "--") {
            continue;
        }
        current.append(line).append("\n");
        size_t last = line.find_last_not_of(" \t\r");
        // A statement ends only where ';' is the last non-blank character of a line; text after
        // the last such line is never returned.
        if (line[last] == ';') {
            // Cuts from that ';' to the end, dropping it, any trailing blanks and the line break.
            current.erase(current.find_last_of(';'));
            statements.push_back(current);
            current.clear();
        }
    }
    return statements;
}

}  // namespace

std::string_view AccessSchemaScript() {
    return detail::kAccessSchemaScript;
}

std::string AccessFileConnectionString(const std::string& path) {
    return "DRIVER=SQLite3;Database=" + QuoteConnectionValue(path) +
           ";FKSupport=1;Timeout=10000;SyncPragma=NORMAL";
}

void CreateAccessDatabase(const std::string& path) {
    std::error_code ignored;
    // The error_code keeps a missing file from throwing; an old file goes so the schema starts
    // empty.
    std::filesystem::remove(path, ignored);
    Connection connection;
    connection.open(AccessFileConnectionString(path));
    for (const std::string& statement : SplitScript(AccessSchemaScript())) {
        // AsWritten: the script reaches SQLite without the bridge's rewriting.
        connection.execute(statement, {}, Rewrite::AsWritten);
    }
    connection.close();
}

}  // namespace vpx::odbc
