// The bridge's error rules.
#include <odbcinst.h>

#include "bridge_internal.h"
#include "vpx/odbc/bridge.h"

namespace vpx::odbc::bridge {

DbError MapError(Dialect dialect, const DbError& error, std::string_view context) {
    (void)dialect;
    (void)context;
    return error;
}

Dialect DialectOfDataSource(std::string_view dsn) {
    (void)dsn;
    return Dialect::PassThrough;
}

}  // namespace vpx::odbc::bridge
