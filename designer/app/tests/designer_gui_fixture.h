// The real statewright under the test run's X display, on a configuration database of its own:
// a private registry, ODBC folder and home for the program, and the messages it shows logged where
// the test can read them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config_db_fixture.h"
#include "vpx/ui/testing/x_driver.h"

class DesignerGuiTest : public PrivateConfigDatabase {
  protected:
    void SetUp() override {
        PrivateConfigDatabase::SetUp();
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no X display (scripts/test starts one)";
        }
        std::filesystem::create_directories(dir_ / "home");
        messageLog_ = dir_ / "messages.log";
    }

    std::map<std::string, std::string> Environment() const {
        return {{"VPX_REGISTRY_DIR", (dir_ / "registry").string()},
                {"ODBCSYSINI", (dir_ / "odbc").string()},
                {"ODBCINI", (dir_ / "odbc" / "odbc-user.ini").string()},
                {"HOME", (dir_ / "home").string()},
                {"XDG_DATA_HOME", (dir_ / "home" / "data").string()},
                {"XDG_CONFIG_HOME", (dir_ / "home" / "config").string()},
                {"GSETTINGS_BACKEND", "memory"},
                {"NO_AT_BRIDGE", "1"},
                {vpx::ui::testing::MessageLogVariable, messageLog_.string()}};
    }

    std::unique_ptr<vpx::ui::testing::Program> Start(std::vector<std::string> args = {}) {
        return std::make_unique<vpx::ui::testing::Program>(vpx::ui::testing::Launch{
            .program = STATEWRIGHT_PROGRAM, .args = std::move(args), .env = Environment()});
    }

    std::filesystem::path messageLog_;
};
