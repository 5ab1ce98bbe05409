// Test support: a private registry folder with the fake controls registered, scripted messages
// and a scripted DocumentUi.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "vpx/registry/testing/temp_dir.h"
#include "vpx/document/document.h"
#include "vpx/ui/message.h"

namespace vpx::document::testing {

// A fresh registry folder for the test's life ($VPX_REGISTRY_DIR).
using RegistryFolder = registry::testing::ScopedRegistryFolder;

// A folder for the test's files.
class TempFolder : public registry::testing::TempDir {
  public:
    std::string File(const std::string& name) const { return (path() / name).string(); }
};

// What the application details dialog does when it is shown.
struct AppDetailsAnswer {
    std::string name;
    std::string keyword;
    std::string synopsis;
    bool anonymous = false;
    bool cancel = false;
};

class ScriptedUi : public DocumentUi {
  public:
    ScriptedUi() { SetDocumentUi(this); }
    ~ScriptedUi() override { SetDocumentUi(nullptr); }

    std::optional<AppDbDetails> RunDatabaseDetailsDialog() override;
    // Runs CheckNewApplication as the dialog's OK does; a refusal counts as a cancel.
    bool RunAppDetailsDialog() override;
    std::optional<std::string> AskSaveFilePath(const std::string& proposedName) override;
    void SetToolbarState(bool documentState) override { toolbar.push_back(documentState); }
    void OnDocumentClosed(bool) override { ++closed; }

    std::deque<std::optional<AppDbDetails>> dbDialogs;
    std::deque<AppDetailsAnswer> appDialogs;
    std::deque<std::optional<std::string>> savePaths;
    std::vector<std::string> proposedNames;
    std::vector<int> registeringOpenedApp;  // RegisteringOpenedApp as each details dialog saw it
    std::vector<bool> toolbar;
    int closed = 0;
};

// Registers the fake Message Box, link and Query Box controls in the current registry folder.
void RegisterFakeControls();

// The fixture of most shell tests: registry folder, fake controls, scripted messages and UI,
// and the application state as at program start (with the start-up new-document request done).
class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The fake control's "Describe" answer: "label|dsn|user|password|tested".
    static std::string Describe(const CStatewrightCntrItem& item);

    RegistryFolder registry;
    TempFolder files;
    ui::ScriptedMessages messages;
    ScriptedUi ui;
};

}  // namespace vpx::document::testing
