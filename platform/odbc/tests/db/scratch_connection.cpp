/*
 * Gives a test an empty database: a uniquely named temporary file for Access, or a scratch account
 * otherwise. Connect reuses the connection string fixed in the constructor, and the destructor
 * removes only the file.
 */
#include "scratch_connection.h"

#include <filesystem>

#include "vpx/odbc/access_file.h"

namespace vpx::odbc::test {

ScratchDatabase::ScratchDatabase(Dialect dialect) : dialect_(dialect) {
    if (dialect == Dialect::Access) {
        file_ = (std::filesystem::temp_directory_path() / (testing::UniqueName("scratch") + ".db"))
                    .string();
        connectionString_ = AccessFileConnectionString(file_);
    } else {
        account_ = std::make_unique<testing::ScratchAccount>("s");
        connectionString_ = account_->ConnectionString(dialect);
    }
}

ScratchDatabase::~ScratchDatabase() {
    if (!file_.empty()) {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove(file_, ignored);
    }
}

Connection ScratchDatabase::Connect() const {
    Connection connection;
    connection.open(connectionString_);
    // Only SQL Server selects the account's database here, by its backquoted name.
    if (dialect_ == Dialect::SqlServer) {
        connection.execute("USE `" + account_->name() + "`", {}, Rewrite::AsWritten);
    }
    return connection;
}

}  // namespace vpx::odbc::test
