// The diagram's commands in the real statewright under the test run's X display: the keys of the
// accelerator tables with the enabled state of their menu entries, printing to a file, and the
// "ArrowType" value the link control reads.
#include <gtest/gtest.h>

#include <utility>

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
        // The print dialog offers a file in the working folder.
        program_ = std::make_unique<gui::Program>(gui::Launch{.program = STATEWRIGHT_PROGRAM,
                                                              .env = Environment(),
                                                              .workingDir = dir_ / "home"});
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
            gui::Keys("alt+n");  // "No": nothing of the test is kept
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

// The "ArrowType" value as stored: its type and exact bytes.
std::pair<std::uint32_t, std::string> ArrowType() {
    auto value = vpx::registry::ReadValue(vpx::registry::Hive::LocalMachine,
                                          vpx::document::DesignerRegistryKey, "ArrowType");
    if (!value) {
        return {0, "<missing>"};
    }
    return {value->type, std::string(value->data.begin(), value->data.end())};
}

TEST_F(DiagramCommandsGui, PrintsBoxesLinkAndSelfLoopToAFileAndPaintingSetsTheArrowType) {
    ASSERT_FALSE(StartWithNewApplication("Print").empty());
    MessageBoxAt(250, 250);
    MessageBoxAt(550, 350);
    Menu("alt+t");
    gui::Keys("l");
    gui::Drag(main_, 250, 250, 550, 350);
    EXPECT_TRUE(gui::WaitFor([] { return ArrowType().second == std::string(1, '\0'); }, 5s))
        << "painting a link stores the empty string with its zero";
    Menu("alt+t");
    gui::Keys("t");
    gui::Drag(main_, 550, 350, 570, 360);
    EXPECT_TRUE(gui::WaitFor([] { return ArrowType().second == "Self"; }, 5s))
        << "the self loop, drawn last, leaves exactly \"Self\"";
    EXPECT_EQ(ArrowType().first, vpx::registry::REG_EXPAND_SZ);
    gui::Screenshot("commands-print-diagram");

    Menu("ctrl+p");
    auto dialog = gui::WaitForWindow(program_->pid(), "^Print$", 15s);
    ASSERT_TRUE(dialog.has_value()) << "Ctrl+P opens the print dialog";
    gui::Screenshot("commands-print-dialog");
    gui::Focus(*dialog);
    gui::Click(*dialog, 80, 85);  // the one printer here: "Print to File"
    gui::Screenshot("commands-print-dialog-file");
    gui::Keys("alt+p");  // "Print"
    const std::filesystem::path pdf = dir_ / "home" / "output.pdf";
    EXPECT_TRUE(gui::WaitFor([&] { return std::filesystem::exists(pdf); }, 15s));
    ASSERT_TRUE(gui::WaitForNoWindow(program_->pid(), "^Print$", 10s));
    Exit();
    // The file is whole once the program has ended.
    const std::string info = gui::Shell("pdfinfo " + gui::Quote(pdf.string()));
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    const std::filesystem::path picture = dir_ / "printed";
    gui::Shell("pdftoppm -png -r 40 -singlefile " + gui::Quote(pdf.string()) + " " +
               gui::Quote(picture.string()));
    ASSERT_TRUE(std::filesystem::exists(picture.string() + ".png")) << "pdftoppm made no picture";
    std::filesystem::copy_file(picture.string() + ".png",
                               std::filesystem::path(VPX_ARTIFACTS_DIR) / "commands-printed.png",
                               std::filesystem::copy_options::overwrite_existing);
    // Share of pixels darker than white: boxes, link and loop leave ink; a blank page none.
    const std::string ink = gui::Shell("convert " + gui::Quote(picture.string() + ".png") +
                                       " -colorspace gray -threshold 90% -negate -format "
                                       "'%[fx:mean]' info:");
    EXPECT_GT(std::stod(ink.empty() ? "0" : ink), 0.001) << "the printed page is blank";
}

}  // namespace
