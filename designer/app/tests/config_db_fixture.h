/*
 * Gives each test a fixture with a private configuration database. It builds a fresh temporary
 * folder holding an ODBC driver file, a data source file and a registry folder. It then points
 * ODBCSYSINI, ODBCINI and VPX_REGISTRY_DIR at that folder, creates the database file and resets
 * the application state. Record must be called after SetUp, because the registry folder it writes
 * to is chosen through the environment. TearDown releases the database, restores each variable to
 * its saved value or unsets it, and deletes the folder.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "vpx/odbc/access_file.h"
#include "vpx/registry.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"

// A private world for one test: its own registry folder, an ODBC folder with the SQLite3 driver
// and one data source on a fresh configuration database file, recorded as the designer's
// configuration database ("Access" engine).
class PrivateConfigDatabase : public ::testing::Test {
  protected:
    // This name is the section written into odbc.ini and the default that Record stores, so both
    // must stay equal for the recorded data source to resolve.
    static constexpr const char* Dsn = "VPXShellAppConfig";

    // Returns the first libsqlite3odbc.so found in the fixed folder list. It returns an empty
    // string when none exists, and SetUp then fails with an explanation.
    static std::string SqliteDriver() {
        for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                                "/usr/lib/odbc", "/usr/lib64", "/usr/lib"}) {
            std::filesystem::path p = std::filesystem::path(dir) / "libsqlite3odbc.so";
            if (std::filesystem::exists(p)) {
                return p.string();
            }
        }
        return {};
    }

    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so tmpl holds the created folder's path
        // afterwards.
        char tmpl[] = "/tmp/vpx-shellapp-db-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        const std::string driver = SqliteDriver();
        ASSERT_FALSE(driver.empty()) << "the SQLite3 ODBC driver is not installed";
        std::filesystem::create_directories(dir_ / "odbc");
        std::filesystem::create_directories(dir_ / "registry");
        database_ = (dir_ / "data.mdb").string();
        // The driver is registered under the name SQLite3, which the data source's Driver= line
        // refers to.
        std::ofstream(dir_ / "odbc" / "odbcinst.ini") << "[SQLite3]\nDriver=" << driver << "\n";
        std::ofstream(dir_ / "odbc" / "odbc.ini")
            << "[" << Dsn << "]\nDriver=SQLite3\nDatabase=" << database_
            << "\nFKSupport=1\nTimeout=10000\n";
        std::ofstream(dir_ / "odbc" / "odbc-user.ini");
        // The old values are saved before any setenv. A nullopt entry records that the variable
        // was unset, so TearDown unsets it rather than leaving an empty value.
        for (const char* name : {"ODBCSYSINI", "ODBCINI", "VPX_REGISTRY_DIR"}) {
            const char* old = getenv(name);
            saved_.emplace_back(name,
                                old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        }
        setenv("ODBCSYSINI", (dir_ / "odbc").c_str(), 1);
        setenv("ODBCINI", (dir_ / "odbc" / "odbc-user.ini").c_str(), 1);
        setenv("VPX_REGISTRY_DIR", (dir_ / "registry").c_str(), 1);
        // The data source's database file is created only after the ODBC variables point at the
        // private folder.
        vpx::odbc::CreateAccessDatabase(database_);
        vpx::document::ResetAppState();
    }

    // The defaults record the fixture's own data source and the "Access" engine. Tests pass
    // another name to record a source that odbc.ini does not define.
    void Record(const std::string& dsn = Dsn, const std::string& engine = "Access") {
        ASSERT_EQ(vpx::registry::WriteString(vpx::registry::Hive::LocalMachine,
                                             vpx::document::DesignerRegistryKey,
                                             vpx::document::UserDsnValue, dsn),
                  vpx::registry::Status::Ok);
        ASSERT_EQ(vpx::registry::WriteString(vpx::registry::Hive::LocalMachine,
                                             vpx::document::DesignerRegistryKey,
                                             vpx::document::DatabaseServerValue, engine),
                  vpx::registry::Status::Ok);
    }

    void TearDown() override {
        vpx::document::ReleaseConfigDatabase();
        vpx::document::ResetAppState();
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        std::error_code ec;
        // The error_code overload keeps a failed deletion from throwing during teardown.
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path dir_;
    std::string database_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
