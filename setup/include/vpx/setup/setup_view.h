// What the set-up logic asks of its main dialog: the entered values, the state of the fields,
// the other dialogs and the progress display. The wx dialog implements it; tests script it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "vpx/setup/progress.h"
#include "vpx/setup/texts.h"

namespace vpx::setup {

// The values of the main dialog's controls.
struct ConnectionFields {
    std::string dsn;
    std::string user;
    std::string password;
    bool demo = false;
};

// The engine dialog's answer.
struct EngineChoice {
    Engine engine = Engine::Oracle;
    bool alreadyExists = false;
};

// How the main dialog shows its fields for an engine.
struct FieldSetup {
    std::string dsn;
    std::string user;
    std::string password;
    bool readOnly = false;
    std::optional<bool> demoChecked;  // set the demo switch's tick (else it stays)
    bool demoEnabled = true;
    bool removeEnabled = true;
};

class SetupView {
  public:
    virtual ~SetupView() = default;
    // Takes the controls' values (the dialog's data exchange).
    virtual ConnectionFields ReadFields() = 0;
    virtual void ApplyFieldSetup(const FieldSetup& setup) = 0;
    // Empties the data source, user and password edits; the focus ends in the password edit.
    virtual void ClearConnectionFields() = 0;
    // The engine dialog, modal; nullopt on Cancel.
    virtual std::optional<EngineChoice> RunEngineDialog() = 0;
    // The install-directory dialog, modal: the chosen path (possibly empty); nullopt on Cancel.
    virtual std::optional<std::string> RunInstallDirDialog() = 0;
    // Creates the progress display over the main dialog (null when it cannot be created).
    virtual std::unique_ptr<ProgressDisplay> CreateProgress(int captionId, int step) = 0;
};

}  // namespace vpx::setup
