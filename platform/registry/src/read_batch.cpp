// Several reads of one hive in one read transaction.
#include "hive_connection.h"
#include "hive_db.h"
#include "vpx/registry.h"

namespace vpx::registry {

using detail::BatchConnection;
using detail::HiveConnection;
using detail::hiveFile;
using detail::ThreadConnection;

// Begins a read transaction on this thread's connection to the hive file and keeps that connection
// in connection_. It leaves connection_ null when an outer batch already holds the file, the
// connection cannot be had, or BEGIN fails, and the destructor then does nothing.
ReadBatch::ReadBatch(Hive hive) {
    const std::string folder = registryFolder();
    const std::string file = folder + hiveFile(hive);
    if (BatchConnection(file) != nullptr) {
        return;  // an outer batch holds it
    }
    detail::OpenFailure failure;
    HiveConnection* connection = ThreadConnection(folder, file, false, &failure);
    if (connection == nullptr ||
        sqlite3_exec(connection->db(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return;
    }
    // The flag tells the destructor to commit, and users counts this batch as a holder of the
    // connection until the destructor lowers it again.
    connection->inReadBatch = true;
    ++connection->users;
    connection_ = connection;
}

ReadBatch::~ReadBatch() {
    auto* connection = static_cast<HiveConnection*>(connection_);
    if (connection == nullptr) {
        return;
    }
    // Commits only while the flag this constructor raised is still set, then clears it.
    if (connection->inReadBatch) {
        sqlite3_exec(connection->db(), "COMMIT", nullptr, nullptr, nullptr);
        connection->inReadBatch = false;
    }
    --connection->users;
}

}  // namespace vpx::registry
