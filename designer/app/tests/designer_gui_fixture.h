// The real statewright under the test run's X display, on a configuration database of its own:
// a private registry, ODBC folder and home for the program, and the messages it shows logged where
// the test can read them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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

    // The program's main window once it is up and the splash is gone; nullopt when either does
    // not happen in time.
    static std::optional<std::string> ReadyMainWindow(vpx::ui::testing::Program& program) {
        using namespace std::chrono_literals;
        auto main = vpx::ui::testing::WaitForWindow(program.pid(), "^VPX Statewright$", 20s);
        if (!main ||
            !vpx::ui::testing::WaitForNoWindow(program.pid(), "^Statewright splash$", 10s)) {
            return std::nullopt;
        }
        return main;
    }

    std::filesystem::path messageLog_;
};

// The program's message box showing now (its caption is the main window's as well), waiting up
// to ten seconds; "" when none shows.
inline std::string MessageBoxOf(vpx::ui::testing::Program& program, const std::string& main) {
    namespace gui = vpx::ui::testing;
    using namespace std::chrono_literals;
    std::string box;
    gui::WaitFor(
        [&] {
            for (const std::string& w : gui::Windows(program.pid(), "^VPX Statewright$")) {
                if (w != main) {
                    box = w;
                }
            }
            return !box.empty();
        },
        10s);
    return box;
}

// Presses Return in the program's message box; false when none showed.
inline bool AnswerMessageBox(vpx::ui::testing::Program& program, const std::string& main) {
    const std::string box = MessageBoxOf(program, main);
    if (box.empty()) {
        return false;
    }
    vpx::ui::testing::Focus(box);
    vpx::ui::testing::Keys("Return");
    return true;
}

// A new application through both dialogs; the frame then carries its name.
inline std::optional<std::string> NewApplication(vpx::ui::testing::Program& program,
                                                 const std::string& main, const std::string& dsn,
                                                 const std::string& name) {
    namespace gui = vpx::ui::testing;
    using namespace std::chrono_literals;
    gui::Focus(main);
    gui::Keys("ctrl+n");
    auto dbDialog = gui::WaitForWindow(program.pid(), "^Application Database Details$", 10s);
    if (!dbDialog) {
        return std::nullopt;
    }
    gui::Focus(*dbDialog);
    gui::Type(dsn);
    gui::Keys("Tab");
    gui::Type("appuser");
    gui::Keys("Return");
    auto details = gui::WaitForWindow(program.pid(), "^Application Details$", 10s);
    if (!details) {
        return std::nullopt;
    }
    gui::Focus(*details);
    gui::Type(name);
    gui::Keys("Tab");
    gui::Type("boxes");  // the keyword
    gui::Keys("Tab");
    gui::Type("Two boxes");
    gui::Keys("Tab Tab Return");  // past the multi-line synopsis and the check box to OK
    return gui::WaitForWindow(program.pid(), "^VPX Statewright - " + name + "$", 10s);
}

// Answers the "Save As" dialog that a first save opens with `file`, and waits until the file is
// written and the dialog gone.
inline void AnswerSaveAs(vpx::ui::testing::Program& program, const std::filesystem::path& file) {
    namespace gui = vpx::ui::testing;
    using namespace std::chrono_literals;
    auto save = gui::WaitForWindow(program.pid(), "^Save As$", 10s);
    ASSERT_TRUE(save.has_value()) << "the first save asks for the file";
    gui::Focus(*save);
    gui::Keys("ctrl+a");
    gui::Type(file.string());
    gui::Keys("Return");
    ASSERT_TRUE(gui::WaitFor([&] { return std::filesystem::exists(file); }, 10s))
        << "the document file is written";
    ASSERT_TRUE(gui::WaitForNoWindow(program.pid(), "^Save As$", 10s));
}

// Whether `window` is showing now among the program's windows whose title matches `title`.
inline bool Showing(vpx::ui::testing::Program& program, const std::string& window,
                    const std::string& title) {
    const std::vector<std::string> shown = vpx::ui::testing::Windows(program.pid(), title);
    return std::find(shown.begin(), shown.end(), window) != shown.end();
}

// Escape in the dialog `dialog` (title matching `title`) once it is seen showing; whether it was
// there and then went.
inline bool CloseWithEscape(vpx::ui::testing::Program& program, const std::string& dialog,
                            const std::string& title) {
    using namespace std::chrono_literals;
    if (!Showing(program, dialog, title)) {
        return false;
    }
    vpx::ui::testing::Focus(dialog);
    vpx::ui::testing::Keys("Escape");
    return vpx::ui::testing::WaitForNoWindow(program.pid(), title, 10s);
}

// File > Exit from the main window once it is seen showing; the program's exit status, nullopt
// when the window was not there or the program did not end.
inline std::optional<int> ExitFromFileMenu(vpx::ui::testing::Program& program,
                                           const std::string& main) {
    using namespace std::chrono_literals;
    if (!Showing(program, main, "^VPX Statewright")) {
        return std::nullopt;
    }
    vpx::ui::testing::Focus(main);
    vpx::ui::testing::Keys("alt+f");
    vpx::ui::testing::Keys("x");
    return program.WaitForExit(10s);
}

// Runs `act` (a tool's click that places a box centred on (x, y) of `window`); whether the window
// then shows something new there.
template <typename Act>
bool ShowsNewAt(const std::string& window, int x, int y, Act act) {
    using namespace std::chrono_literals;
    const std::string before = vpx::ui::testing::PixelAt(window, x, y);
    act();
    return vpx::ui::testing::WaitFor(
        [&] { return vpx::ui::testing::PixelAt(window, x, y) != before; }, 5s);
}

// Whether the in-place editor of the box centred on (x, y), white over the box's colour, shows
// in `window`.
inline bool BoxEditorShown(const std::string& window, int x, int y) {
    return vpx::ui::testing::PixelAt(window, x, y + 35, "editor-probe") == "srgb(255,255,255)";
}

// Opens the in-place editor of the box centred on (x, y) with a double click, once more when a
// busy display took the two clicks for single ones; fails when it does not show.
inline void OpenBoxEditor(const std::string& window, int x, int y) {
    using namespace std::chrono_literals;
    for (int attempt = 0; attempt < 3 && !BoxEditorShown(window, x, y); ++attempt) {
        vpx::ui::testing::Click(window, x, y, 2);
        vpx::ui::testing::WaitFor([&] { return BoxEditorShown(window, x, y); }, 3s);
    }
    ASSERT_TRUE(BoxEditorShown(window, x, y)) << "a double click opens the box's editor";
}
