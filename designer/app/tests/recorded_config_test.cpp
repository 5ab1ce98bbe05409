// The run command's check of the registry store (scripts/recorded-config over vpx-record-config):
// a recorded configuration database, nothing recorded, and a store that cannot be read, which
// stops the run command (scripts/run) with the store's words and is never taken for nothing
// recorded.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "vpx/registry/testing/hive_file.h"
#include "vpx/registry/testing/spoiled_hive.h"
#include "vpx/registry/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace rt = vpx::registry::testing;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class RecordedConfig : public ::testing::Test {
  protected:
    static std::string Quoted(const std::string& text) {
        std::string out = "'";
        for (char c : text) {
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        return out + "'";
    }

    // Runs `command` with the test's registry folder; its exit status and what it printed.
    Outcome Run(const std::string& command) const {
        const fs::path out = output_.path() / "out";
        const fs::path err = output_.path() / "err";
        const int raw = std::system((command + " >" + Quoted(out) + " 2>" + Quoted(err)).c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.out = rt::FileBytes(out);
        outcome.err = rt::FileBytes(err);
        return outcome;
    }

    Outcome Check(const std::string& environment = {}) const {
        return Run(environment + Quoted(RECORDED_CONFIG_SCRIPT) + " " +
                   Quoted(RECORD_CONFIG_PROGRAM));
    }

    void Record(const std::string& dsn, const std::string& engine) const {
        const Outcome recorded =
            Run(Quoted(RECORD_CONFIG_PROGRAM) + " " + Quoted(dsn) + " " + Quoted(engine));
        ASSERT_EQ(recorded.status, 0) << recorded.err;
    }

    fs::path hive() const { return rt::LocalMachineFile(registry_.path()); }

    rt::ScopedBusyTimeout busyWait_;  // the child processes inherit it
    rt::ScopedRegistryFolder registry_;
    rt::TempDir output_{"recorded-config-"};
};

// A recorded data source is named; nothing recorded, before the store's file exists or after a
// removal emptied the record, has a status of its own.
TEST_F(RecordedConfig, WhatIsRecordedIsSaidByTheStatus) {
    struct Case {
        const char* what;
        const char* dsn;  // recorded before the check; null: the store has no file yet
        int status;
        const char* out;
    };
    for (const Case& c : {Case{"no store file yet", nullptr, 1, ""},
                          Case{"a record emptied by a removal", "", 1, ""},
                          Case{"a recorded data source", "VPXConfigAccessDb", 0,
                               "VPXConfigAccessDb\n"}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(hive());
        if (c.dsn != nullptr) {
            Record(c.dsn, "Access");
        }
        const Outcome outcome = Check();
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, "");
    }
}

// The run command checks before it makes the registry folder: on a new machine there is none, and
// that is nothing recorded, with nothing made by the check.
TEST_F(RecordedConfig, NoRegistryFolderYetIsNothingRecordedAndStaysAbsent) {
    const fs::path absent = output_.path() / "new-home" / "registry";
    const Outcome outcome = Check("VPX_REGISTRY_DIR=" + Quoted(absent.string()) + " ");
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
    EXPECT_FALSE(fs::exists(absent.parent_path())) << "the check made no folder";
}

// A damaged store file, one another process keeps locked and one that cannot be opened: each
// stops the check with the store's words and a status of its own, and nothing is written over
// the file.
TEST_F(RecordedConfig, AStoreThatCannotBeReadIsNeverNothingRecorded) {
    for (rt::HiveFault fault : rt::kHiveFaults) {
        SCOPED_TRACE(rt::HiveFaultName(fault));
        fs::remove_all(hive());
        Record("VPXConfigAccessDb", "Access");
        const rt::SpoiledHive spoiled(hive(), fault);
        const Outcome outcome = Check();
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find(spoiled.Report()), std::string::npos) << outcome.err;
        EXPECT_TRUE(spoiled.Untouched());
    }
}

// Recording into a store that cannot be used fails with the store's words, which name the file
// and what is wrong with it, and writes nothing over the file.
TEST_F(RecordedConfig, ARecordIntoAStoreThatCannotBeUsedSaysWhy) {
    for (rt::HiveFault fault : rt::kHiveFaults) {
        SCOPED_TRACE(rt::HiveFaultName(fault));
        fs::remove_all(hive());
        Record("VPXConfigAccessDb", "Access");
        const rt::SpoiledHive spoiled(hive(), fault);
        const Outcome outcome =
            Run(Quoted(RECORD_CONFIG_PROGRAM) + " " + Quoted("OtherDb") + " " + Quoted("Access"));
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.err.find(spoiled.Report()), std::string::npos) << outcome.err;
        EXPECT_TRUE(spoiled.Untouched());
    }
}

// The run command in a copy of the scripts folder whose install and build steps do nothing: the
// store check is the real one over the built vpx-record-config, and the designer a script that
// says it was started.
class RunCommand : public RecordedConfig {
  protected:
    RunCommand() {
        fs::create_directories(top_ / "scripts");
        fs::create_directories(top_ / "platform" / "odbc" / "sql");
        fs::copy_file(RUN_SCRIPT, top_ / "scripts" / "run");
        fs::copy_file(RECORDED_CONFIG_SCRIPT, top_ / "scripts" / "recorded-config");
        fs::copy_file(SERVER_SCHEMA, top_ / "platform" / "odbc" / "sql" / "data_mdb.sql");
        for (const char* step : {"scripts/install-deps", "scripts/build"}) {
            Executable(top_ / step, "#!/bin/sh\nexit 0\n");
        }
        Executable(designer(), "#!/bin/sh\necho started >\"$0.started\"\n");
        std::ofstream(top_ / "run-programs")
            << "program vpx-record-config " RECORD_CONFIG_PROGRAM << "\nprogram statewright "
            << designer().string() << "\n";
    }

    static void Executable(const fs::path& file, const std::string& text) {
        std::ofstream(file) << text;
        ::chmod(file.c_str(), 0755);
    }

    // Runs the command with everything of its own in `home` (VPX_HOME).
    Outcome Start(const fs::path& home) const {
        return Run("env -u VPX_REGISTRY_DIR -u ODBCSYSINI -u ODBCINI VPX_HOME=" + Quoted(home) +
                   " VPX_BUILD_DIR=" + Quoted(top_) + " " + Quoted(top_ / "scripts" / "run"));
    }

    fs::path designer() const { return top_ / "designer"; }
    bool DesignerStarted() const { return fs::exists(designer().string() + ".started"); }

    rt::TempDir sandbox_{"run-command-"};
    const fs::path top_ = sandbox_.path() / "top";
    const fs::path place_ = sandbox_.path() / "place";  // what the command is given as its home
};

// A file in place of the registry folder, or of the folder that holds it, stops the command with
// the store's words naming it and a status of its own, before it makes or starts anything; a
// new home gets its folders, the embedded default and the designer.
TEST_F(RunCommand, AFileWhereTheRegistryFolderGoesStopsItBeforeItMakesAnything) {
    struct Case {
        const char* what;
        const char* file;   // made under the sandbox before the command; null: none
        fs::path home;      // given as VPX_HOME
        const char* named;  // the path the store's words name, under the sandbox; null: none
    };
    const Case cases[] = {
        {"a file in place of the registry folder", "place/registry", place_, "place/registry"},
        {"a file in place of the home folder", "place/home", place_ / "home", "place/home"},
        {"a new home", nullptr, place_ / "new", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(place_);
        fs::create_directories(place_);
        fs::remove(designer().string() + ".started");
        if (c.file != nullptr) {
            std::ofstream(sandbox_.path() / c.file) << "notes";
        }
        const std::string before = rt::FolderContents(place_);
        const Outcome outcome = Start(c.home);
        if (c.named == nullptr) {
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            EXPECT_TRUE(DesignerStarted());
            EXPECT_TRUE(fs::is_directory(c.home / "registry"));
            continue;
        }
        EXPECT_EQ(outcome.status, 2) << outcome.out;
        const std::string words =
            "\"" + (sandbox_.path() / c.named).string() + "\" is not a folder";
        EXPECT_NE(outcome.err.find(words), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("nothing was started"), std::string::npos) << outcome.err;
        EXPECT_FALSE(DesignerStarted());
        EXPECT_EQ(rt::FolderContents(place_), before) << "nothing made or written";
    }
}

}  // namespace
