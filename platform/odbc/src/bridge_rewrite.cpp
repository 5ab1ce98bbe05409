// The bridge's statement rules.
#include "bridge_internal.h"
#include "vpx/odbc/bridge.h"

namespace vpx::odbc::bridge {

std::vector<Statement> Rewrite(Dialect dialect, std::string_view sql, const Params& params) {
    (void)dialect;
    return {{std::string(sql), params}};
}

}  // namespace vpx::odbc::bridge
