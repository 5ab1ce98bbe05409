// vpx-record-config: records a configuration database for the designer, as the set-up program
// does after creating or choosing one: "User DSN" and "DataBase Server" under
// HKEY_LOCAL_MACHINE "Software\Varuno Plexim\Statewright" in the registry store.
//
//   vpx-record-config <data source name> <Oracle|SQL Server|Access>
//   vpx-record-config --show      prints the recorded data source name (empty when none; a
//                                 store that cannot be read is said on standard error, status 1)
#include <cstdio>
#include <string>
#include <string_view>

#include "vpx/registry.h"
#include "vpx/document/config_db.h"

namespace reg = vpx::registry;

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--show") {
        try {
            std::printf("%s\n", vpx::document::GetConfigDsn().c_str());
        } catch (const reg::StoreError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data source name> <Oracle|SQL Server|Access>\n", argv[0]);
        return 2;
    }
    const std::string_view engine = argv[2];
    if (engine != vpx::document::EngineOracle && engine != vpx::document::EngineSqlServer &&
        engine != vpx::document::EngineAccess) {
        std::fprintf(stderr, "unknown engine '%s'\n", argv[2]);
        return 2;
    }
    for (const auto& [name, value] :
         {std::pair<const char*, std::string_view>{vpx::document::UserDsnValue, argv[1]},
          {vpx::document::DatabaseServerValue, engine}}) {
        reg::Status status =
            reg::WriteString(reg::Hive::LocalMachine, vpx::document::DesignerRegistryKey, name, value);
        if (status != reg::Status::Ok) {
            // The store's own words name the file and what is wrong with it.
            const std::string problem = reg::LastProblem(reg::Hive::LocalMachine);
            std::fprintf(stderr, "cannot write \"%s\": %s\n", name,
                         problem.empty() ? reg::StatusText(status) : problem.c_str());
            return 1;
        }
    }
    return 0;
}
