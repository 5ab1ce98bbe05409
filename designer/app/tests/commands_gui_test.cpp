// The diagram's commands in the real statewright under the test run's X display: the keys of the
// accelerator tables with the enabled state of their menu entries, printing to a file, and the
// "ArrowType" value the link control reads.
#include <gtest/gtest.h>

#include "designer_gui_fixture.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/ole/control_factory.h"
#include "vpx/registry.h"
#include "vpx/ui/testing/x_driver.h"

using namespace std::chrono_literals;
namespace gui = vpx::ui::testing;

namespace {

class DiagramCommandsGui : public DesignerGuiTest {
  protected:
    void SetUp() override {
        DesignerGuiTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        Record();
        ASSERT_EQ(vpx::ole::RegisterServer(MESSAGE_BOX_MODULE), vpx::ole::HrOk);
        ASSERT_EQ(vpx::ole::RegisterServer(LINK_MODULE), vpx::ole::HrOk);
        ASSERT_EQ(vpx::registry::WriteString(vpx::registry::Hive::LocalMachine,
                                             vpx::document::DesignerRegistryKey, "Popup", "false"),
                  vpx::registry::Status::Ok);
    }

    // The designer with a new application open; "" when that failed.
    std::string StartWithNewApplication(const std::string& name) {
        program_ = Start();
        auto main = gui::WaitForWindow(program_->pid(), "^VPX Statewright$", 20s);
        if (!main || !gui::WaitForNoWindow(program_->pid(), "^Statewright splash$", 10s)) {
            return {};
        }
        main_ = *main;
        if (!NewApplication(*program_, main_, Dsn, name)) {
            gui::Screenshot("commands-new-application-failed");
            return {};
        }
        return main_;
    }

    void Menu(const std::string& keys) {
        gui::Focus(main_);
        gui::Keys(keys);
    }
    // A Message Box centred on (x, y), placed with the tool of the Tools menu.
    void MessageBoxAt(int x, int y) {
        Menu("alt+t");
        gui::Keys("m");
        gui::Click(main_, x, y);
    }

    void SaveAs(const std::filesystem::path& file) {
        Menu("ctrl+s");
        auto save = gui::WaitForWindow(program_->pid(), "^Save As$", 10s);
        ASSERT_TRUE(save.has_value()) << "the first save asks for the file";
        gui::Focus(*save);
        gui::Keys("ctrl+a");
        gui::Type(file.string());
        gui::Keys("Return");
        ASSERT_TRUE(gui::WaitFor([&] { return std::filesystem::exists(file); }, 10s));
        ASSERT_TRUE(gui::WaitForNoWindow(program_->pid(), "^Save As$", 10s));
    }
    // Saves with Ctrl+S and returns the number of items the file then holds.
    std::size_t SavedItems(const std::filesystem::path& file) {
        const auto before = std::filesystem::last_write_time(file);
        Menu("ctrl+s");
        EXPECT_TRUE(gui::WaitFor([&] { return std::filesystem::last_write_time(file) != before; },
                                 10s))
            << "Ctrl+S saves";
        return ItemsIn(file);
    }
    static std::size_t ItemsIn(const std::filesystem::path& file) {
        vpx::document::CStatewrightDoc doc;
        doc.ReadFile(file.string());
        return doc.Items().size();
    }

    void Exit() {
        Menu("alt+f");
        gui::Keys("x");
        if (auto question = gui::WaitForWindow(program_->pid(), "^VPX Statewright$", 3s)) {
            gui::Focus(*question);
            gui::Keys("n");
        }
        EXPECT_EQ(program_->WaitForExit(10s), 0) << "Exit ends the program";
    }

    std::vector<std::string> Messages() const { return gui::MessageLog(messageLog_).Lines(); }

    std::unique_ptr<gui::Program> program_;
    std::string main_;
};

TEST_F(DiagramCommandsGui, EditingKeysRunTheViewsCommandsOnlyWhileTheirMenuEntriesAreEnabled) {
    ASSERT_FALSE(StartWithNewApplication("Keys").empty());
    const std::filesystem::path file = dir_ / "Keys.sdg";
    for (int x : {200, 400, 600}) {
        MessageBoxAt(x, 250);
    }
    Menu("ctrl+z");         // Undo: the third box goes
    Menu("alt+BackSpace");  // Undo again: the second box goes
    SaveAs(file);
    EXPECT_EQ(ItemsIn(file), 1u) << "Ctrl+Z and Alt+Backspace each undid one creation";

    // Nothing selected: Copy's entry is the inert one, and nothing was copied to paste.
    gui::Click(main_, 700, 500);
    for (const char* keys : {"ctrl+c", "ctrl+v", "shift+Insert", "ctrl+x"}) {
        Menu(keys);
    }
    EXPECT_EQ(SavedItems(file), 1u) << "disabled commands do nothing from their keys";

    // The box selected: Copy is live, then both Paste keys paste.
    gui::Click(main_, 200, 250);
    Menu("ctrl+c");
    Menu("ctrl+v");
    gui::Click(main_, 200, 250);
    Menu("ctrl+Insert");
    Menu("shift+Insert");
    gui::Screenshot("commands-keys-pasted");
    EXPECT_EQ(SavedItems(file), 3u) << "Ctrl+C / Ctrl+V and Ctrl+Insert / Shift+Insert";
    Exit();
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

}  // namespace
