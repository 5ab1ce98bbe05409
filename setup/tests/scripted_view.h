// A main dialog for tests: answers from a script and records what the logic asked of it.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vpx/setup/progress.h"
#include "vpx/setup/setup_view.h"

namespace vpx::setup::tests {

// Stands in for the main dialog in tests. Public fields hold canned input and record every call,
// so a test fills the answer queues before running the logic and inspects the counters and logs
// afterwards.
class ScriptedView : public SetupView {
  public:
    ConnectionFields fields;
    // Each dialog call takes the next answer from the front. A queued nullopt plays a cancelled
    // dialog.
    std::deque<std::optional<EngineChoice>> engineAnswers;
    std::deque<std::optional<std::string>> installDirAnswers;
    // Every field setup the logic applied, in order, so a test can check the last one or the whole
    // sequence.
    std::vector<FieldSetup> setups;
    int clears = 0;
    int engineDialogs = 0;
    int installDirDialogs = 0;
    // "open <caption id> step <n>", each percentage shown, "close".
    std::vector<std::string> progress;

    ConnectionFields ReadFields() override { return fields; }
    void ApplyFieldSetup(const FieldSetup& setup) override { setups.push_back(setup); }
    void ClearConnectionFields() override { ++clears; }
    std::optional<EngineChoice> RunEngineDialog() override {
        ++engineDialogs;
        return Next(engineAnswers);
    }
    std::optional<std::string> RunInstallDirDialog() override {
        ++installDirDialogs;
        return Next(installDirAnswers);
    }
    // Logs the opening before the bar exists. The returned display appends to the same progress
    // log, so opening, steps and closing interleave in call order.
    std::unique_ptr<ProgressDisplay> CreateProgress(int captionId, int step) override {
        progress.push_back("open " + std::to_string(captionId) + " step " + std::to_string(step));
        return std::make_unique<Progress>(progress, step);
    }

  private:
    // Holds a reference to the owning view's log, so it must not outlive that ScriptedView.
    class Progress : public ProgressDisplay {
      public:
        Progress(std::vector<std::string>& log, int step) : log_(log) { bar_.SetStep(step); }
        // Destroying the display is what logs "close", so a test sees it only once the logic has
        // released the pointer.
        ~Progress() override { log_.push_back("close"); }
        void StepIt() override { log_.push_back(bar_.StepIt()); }

      private:
        std::vector<std::string>& log_;
        ProgressBar bar_;
    };

    // An exhausted queue yields nullopt, the same as a cancel. A script that runs short therefore
    // ends the dialog loops instead of failing. The front is copied before it is popped.
    template <class T>
    static std::optional<T> Next(std::deque<std::optional<T>>& answers) {
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<T> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace vpx::setup::tests
