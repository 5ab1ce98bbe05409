// The demonstration application: three ticketing tables with sample rows and the registration
// of the application "tickets", per engine.
#pragma once

#include <string>
#include <vector>

#include "vpx/setup/texts.h"

namespace vpx::setup {

struct DemoStatement {
    std::string sql;
    // Binds the account name, the data source name and the account password, in this order.
    bool bindsDataSource = false;
};

// Oracle's statements for Engine::Oracle, SQL Server's for any other engine.
const std::vector<DemoStatement>& DemoStatements(Engine engine);

}  // namespace vpx::setup
