// The diagram's commands in the real statewright under the test run's X display: the keys of the
// accelerator tables with the enabled state of their menu entries, printing to a file, and the
// "ArrowType" value the link control reads.
#include <gtest/gtest.h>

#include <regex>
#include <thread>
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
        program_ = std::make_unique<gui::Program>(gui::Launch{
            .program = STATEWRIGHT_PROGRAM, .env = Environment(), .workingDir = dir_ / "home"});
        auto main = ReadyMainWindow(*program_);
        if (!main) {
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
    void MessageBoxAt(int x, int y) { PlaceBoxAt("m", x, y); }
    // A box centred on (x, y), placed with the tool that `key` picks in the Tools menu; fails
    // unless the view then shows something new there.
    void PlaceBoxAt(const std::string& key, int x, int y) {
        EXPECT_TRUE(ShowsNewAt(main_, x, y,
                               [&] {
                                   Menu("alt+t");
                                   gui::Keys(key);
                                   gui::Click(main_, x, y);
                               }))
            << "a box shows at (" << x << ", " << y << ")";
    }

    void SaveAs(const std::filesystem::path& file) {
        Menu("ctrl+s");
        AnswerSaveAs(*program_, file);
    }
    // Saves with Ctrl+S and returns the number of items the file then holds.
    std::size_t SavedItems(const std::filesystem::path& file) {
        const auto before = std::filesystem::last_write_time(file);
        Menu("ctrl+s");
        EXPECT_TRUE(
            gui::WaitFor([&] { return std::filesystem::last_write_time(file) != before; }, 10s))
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

    // Answers the message box the designer shows.
    void AnswerMessage() {
        auto box = gui::WaitForWindow(program_->pid(), "^VPX Statewright$", 10s);
        ASSERT_TRUE(box.has_value()) << "the designer shows a message";
        gui::Focus(*box);
        gui::Keys("Return");
        ASSERT_TRUE(gui::WaitForNoWindow(program_->pid(), "^VPX Statewright$", 10s));
    }

    std::vector<std::string> Messages() const { return gui::MessageLog(messageLog_).Lines(); }

    // Prints the diagram with Ctrl+P to the print dialog's file printer, ends the program and
    // returns the one-page file it wrote; empty when that failed. The dialog's screenshots are
    // named after `shots`.
    std::filesystem::path PrintToFile(const std::string& shots) {
        Menu("ctrl+p");
        auto dialog = gui::WaitForWindow(program_->pid(), "^Print$", 15s);
        EXPECT_TRUE(dialog.has_value()) << "Ctrl+P opens the print dialog";
        if (!dialog) {
            return {};
        }
        gui::Screenshot(shots + "-print-dialog");
        gui::Focus(*dialog);
        gui::Click(*dialog, 80, 85);  // the one printer here: "Print to File"
        gui::Screenshot(shots + "-print-dialog-file");
        gui::Keys("alt+p");  // "Print"
        const std::filesystem::path pdf = dir_ / "home" / "output.pdf";
        EXPECT_TRUE(gui::WaitFor([&] { return std::filesystem::exists(pdf); }, 15s));
        EXPECT_TRUE(gui::WaitForNoWindow(program_->pid(), "^Print$", 10s));
        Exit();
        // The file is whole once the program has ended.
        const std::string info = gui::Shell("pdfinfo " + gui::Quote(pdf.string()));
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        return std::filesystem::exists(pdf) ? pdf : std::filesystem::path();
    }

    // The printed page as the picture <artifacts>/<name>.png at `dpi`; empty when none was made.
    std::filesystem::path PageToPicture(const std::filesystem::path& pdf, const std::string& name,
                                        int dpi) {
        const std::filesystem::path picture = dir_ / name;
        gui::Shell("pdftoppm -png -r " + std::to_string(dpi) + " -singlefile " +
                   gui::Quote(pdf.string()) + " " + gui::Quote(picture.string()));
        const std::filesystem::path made = picture.string() + ".png";
        EXPECT_TRUE(std::filesystem::exists(made)) << "pdftoppm made no picture";
        if (!std::filesystem::exists(made)) {
            return {};
        }
        const std::filesystem::path kept =
            std::filesystem::path(VPX_ARTIFACTS_DIR) / (name + ".png");
        std::filesystem::copy_file(made, kept, std::filesystem::copy_options::overwrite_existing);
        return kept;
    }

    std::unique_ptr<gui::Program> program_;
    std::string main_;
};

// A designer started for a file while another runs hands the file over and ends quietly.
TEST_F(DiagramCommandsGui, AFileOpenedFromTheDesktopGoesToTheRunningDesigner) {
    ASSERT_FALSE(StartWithNewApplication("Handed").empty());
    const std::filesystem::path file = dir_ / "Handed.sdg";
    SaveAs(file);
    Menu("alt+f");
    gui::Keys("c");  // Close: the running designer has no document
    ASSERT_TRUE(gui::WaitFor([&] { return gui::WindowName(main_) == "VPX Statewright"; }, 10s));

    // What the desktop entry runs: the program with the file.
    auto second = Start({file.string()});
    EXPECT_TRUE(second->WaitForExit(15s).has_value()) << "the second designer ends";
    EXPECT_TRUE(gui::WaitFor(
        [&] { return gui::WindowName(main_).starts_with("VPX Statewright - Handed"); }, 10s))
        << "the running designer opened the file: " << gui::WindowName(main_);
    gui::Screenshot("commands-handed-over");
    Exit();
    EXPECT_TRUE(Messages().empty()) << "no already-running message: " << Messages().front();
}

TEST_F(DiagramCommandsGui, DoubleClickOnTheCompilePanesGripperFloatsIt) {
    ASSERT_FALSE(StartWithNewApplication("Pane").empty());
    Menu("alt+t");
    gui::Keys("c");  // Compile Current Application: the output pane comes up docked
    gui::Screenshot("commands-compile-pane-docked");
    EXPECT_TRUE(gui::Windows(program_->pid(), "^Compile \\.\\.\\.$").empty())
        << "docked, the pane is no window of its own";
    // The docked pane's gripper (its caption strip) in the 960 x 720 frame: above the pane's
    // 95 dialog units, the bar's edge and the status bar.
    gui::Click(main_, 300, 516, 2);
    EXPECT_TRUE(gui::WaitForWindow(program_->pid(), "^Compile \\.\\.\\.$", 10s).has_value())
        << "the pane floats in a window of its own";
    gui::Screenshot("commands-compile-pane-floating");
    Exit();
}

// The desktop clipboard's formats, one a line.
std::string ClipboardTargets() {
    return gui::Shell("timeout 5 xclip -selection clipboard -o -t TARGETS 2>&1");
}

// Two designers on one desktop: each its own user's registry (one instance per user), the
// configuration database shared.
class TwoDesignersGui : public DiagramCommandsGui {
  protected:
    std::string StartSecond(const std::string& name) {
        // The hives only: the first designer's lock and socket stay its own.
        std::filesystem::create_directories(dir_ / "registry2");
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "registry")) {
            if (entry.is_regular_file() && entry.path().extension() != ".lock") {
                std::filesystem::copy_file(entry.path(),
                                           dir_ / "registry2" / entry.path().filename());
            }
        }
        std::filesystem::create_directories(dir_ / "home2");
        auto env = Environment();
        env["VPX_REGISTRY_DIR"] = (dir_ / "registry2").string();
        env["HOME"] = (dir_ / "home2").string();
        env["XDG_DATA_HOME"] = (dir_ / "home2" / "data").string();
        second_ =
            std::make_unique<gui::Program>(gui::Launch{.program = STATEWRIGHT_PROGRAM, .env = env});
        auto main = ReadyMainWindow(*second_);
        if (!main || !NewApplication(*second_, *main, Dsn, name)) {
            return {};
        }
        return *main;
    }
    std::unique_ptr<gui::Program> second_;
};

TEST_F(TwoDesignersGui, ABoxCopiedInOneDesignerPastesInAnotherAndTextIsRefused) {
    ASSERT_FALSE(StartWithNewApplication("Source").empty());
    MessageBoxAt(250, 250);
    gui::Click(main_, 700, 500);  // away first: a second click on the spot would be a double one
    gui::Click(main_, 250, 250);
    Menu("ctrl+c");
    EXPECT_NE(ClipboardTargets().find("application/x-vpx-statewright-object"), std::string::npos)
        << "the copied box is on the desktop's clipboard in the designer's format: "
        << ClipboardTargets();

    const std::string target = StartSecond("Target");
    ASSERT_FALSE(target.empty()) << "a second designer for another user";
    gui::Focus(target);
    gui::Keys("ctrl+v");
    gui::Screenshot("commands-pasted-in-second-designer");
    // Save the second designer's diagram: it holds the pasted box.
    const std::filesystem::path file = dir_ / "Target.sdg";
    gui::Focus(target);
    gui::Keys("ctrl+s");
    ASSERT_NO_FATAL_FAILURE(AnswerSaveAs(*second_, file));
    {
        vpx::document::CStatewrightDoc doc;
        doc.ReadFile(file.string());
        ASSERT_EQ(doc.Items().size(), 1u) << "the box came over";
        EXPECT_EQ(doc.Items()[0]->Kind(), vpx::document::ItemKind::MessageBox);
    }

    // Text on the clipboard: the first designer's Paste refuses it and empties the clipboard.
    gui::Shell("printf hello | timeout 20 xclip -selection clipboard -loops 3 >/dev/null 2>&1 &");
    ASSERT_TRUE(
        gui::WaitFor([] { return ClipboardTargets().find("STRING") != std::string::npos; }, 5s));
    Menu("ctrl+v");
    AnswerMessage();
    EXPECT_EQ(Messages().back(), "VPX Statewright\tnone\tok\tCannot paste item. Invalid format.");
    EXPECT_EQ(ClipboardTargets().find("STRING"), std::string::npos)
        << "the refused text is gone from the clipboard: " << ClipboardTargets();

    // A box copied again leaves nothing behind when its designer exits.
    gui::Click(main_, 250, 250);
    Menu("ctrl+c");
    ASSERT_NE(ClipboardTargets().find("statewright"), std::string::npos);
    Exit();
    EXPECT_EQ(ClipboardTargets().find("statewright"), std::string::npos);
    gui::Focus(target);
    gui::Keys("alt+f");
    gui::Keys("x");
    EXPECT_TRUE(second_->WaitForExit(10s).has_value());
}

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

    // Nothing selected: Copy's entry is the inert one, and Cut has no handler.
    gui::Click(main_, 700, 500);
    Menu("ctrl+c");
    Menu("ctrl+x");
    // The Edit menu's Paste is always there: with nothing copied it refuses.
    Menu("ctrl+v");
    AnswerMessage();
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

    // Typing in a box in place: the editing keys are the control's, the file keys the designer's.
    gui::Click(main_, 700, 500);
    ASSERT_NO_FATAL_FAILURE(OpenBoxEditor(main_, 200, 250));
    gui::Type("hi");
    gui::Keys("ctrl+z");  // the text's own undo, not the diagram's
    gui::Screenshot("commands-keys-in-place");
    EXPECT_EQ(SavedItems(file), 3u) << "Ctrl+S saves while in place; Ctrl+Z removed no box";
    gui::Keys("Escape");
    Exit();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "VPX Statewright\tnone\tok\tCannot paste item. Invalid format.");
}

// The "ArrowType" value as stored: its type and exact bytes.
std::pair<std::uint32_t, std::string> ArrowType() {
    auto value = vpx::registry::ReadValue(vpx::registry::Hive::LocalMachine,
                                          vpx::document::DesignerRegistryKey, "ArrowType");
    if (!value.found()) {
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

    const std::filesystem::path pdf = PrintToFile("commands");
    ASSERT_FALSE(pdf.empty());
    const std::filesystem::path picture = PageToPicture(pdf, "commands-printed", 40);
    ASSERT_FALSE(picture.empty());
    // Share of pixels darker than white: boxes, link and loop leave ink; a blank page none.
    const std::string ink = gui::Shell("convert " + gui::Quote(picture.string()) +
                                       " -colorspace gray -threshold 90% -negate -format "
                                       "'%[fx:mean]' info:");
    EXPECT_GT(std::stod(ink.empty() ? "0" : ink), 0.001) << "the printed page is blank";
}

}  // namespace

namespace {

// A box's label longer than a box of the smallest size is wide, as the compile messages name it.
constexpr const char* kLongLabel = "Lookup Application Names Here";

class BoxLabelsGui : public DiagramCommandsGui {
  protected:
    // A Query Box centred on (x, y), placed with the tool of the Tools menu.
    void QueryBoxAt(int x, int y) { PlaceBoxAt("q", x, y); }

    // Gives the box centred on (x, y) the label through its Properties dialog (the last entry
    // of its context menu).
    void LabelBox(int x, int y, const std::string& label) {
        ASSERT_NE(gui::PixelAt(main_, x, y), "srgb(255,255,255)") << "a box shows at " << x;
        const std::size_t windows = gui::Windows(program_->pid(), "").size();
        gui::RightClick(main_, x, y);
        ASSERT_TRUE(
            gui::WaitFor([&] { return gui::Windows(program_->pid(), "").size() > windows; }, 5s))
            << "the box's context menu shows";
        gui::Keys("Up Return");
        auto dialog = gui::WaitForWindow(program_->pid(), "^Properties$", 10s);
        ASSERT_TRUE(dialog.has_value()) << "the context menu opens the Properties dialog";
        gui::Focus(*dialog);
        gui::Keys("ctrl+a");
        gui::Type(label);
        gui::Keys("Tab Tab Tab Return");  // past keyword and comment to OK
        ASSERT_TRUE(gui::WaitForNoWindow(program_->pid(), "^Properties$", 10s));
    }

    // Message Boxes centred on (250, 250), labelled "Message_Box_1", and (450, 250), and a
    // Query Box centred on (650, 250), both labelled kLongLabel; nothing selected.
    void PlaceLabelledBoxes() {
        ASSERT_EQ(vpx::ole::RegisterServer(INQUIRET_MODULE), vpx::ole::HrOk);
        ASSERT_FALSE(StartWithNewApplication("Labels").empty());
        MessageBoxAt(250, 250);
        MessageBoxAt(450, 250);
        QueryBoxAt(650, 250);
        LabelBox(450, 250, kLongLabel);
        LabelBox(650, 250, kLongLabel);
        gui::Click(main_, 900, 600);  // no tracker over the boxes
        std::this_thread::sleep_for(500ms);
    }

    // The runs of rows of `picture` inside rect (x, y, width, height) that hold dark pixels:
    // the lines of text drawn there.
    static int TextLines(const std::filesystem::path& picture, int x, int y, int width,
                         int height) {
        // One pixel per row: its mean after dark pixels became white and all others black.
        const std::string rows = gui::Shell(
            "convert " + gui::Quote(picture.string()) + " -crop " + std::to_string(width) + "x" +
            std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y) +
            " +repage -colorspace gray -threshold 50% -negate -scale 1x" + std::to_string(height) +
            "! -format '%[fx:mean>0]\\n' +repage -crop 1x1 info:");
        int lines = 0;
        char before = '0';
        for (char c : rows) {
            if (c == '1' && before != '1') {
                ++lines;
            }
            if (c == '0' || c == '1') {
                before = c;
            }
        }
        return lines;
    }
};

// Boxes of the smallest size (100 x 100, placed by a click): a label wider than the box is
// shown whole, on two lines, in both kinds of box; the default label stays on one.
TEST_F(BoxLabelsGui, ALabelWiderThanTheBoxIsShownWholeOnTheScreen) {
    PlaceLabelledBoxes();
    const std::filesystem::path shot = gui::Screenshot("labels-on-screen");
    // Each box spans its click point +-50 on the screen; its text area lies 5 inside its edge.
    for (int x : {250, 450, 650}) {
        const int expected = x == 250 ? 1 : 2;
        EXPECT_EQ(TextLines(shot, x - 44, 206, 88, 88), expected) << "box at x " << x;
    }
    Exit();
}

struct PrintedWord {
    std::string text;
    double left = 0;
    double top = 0;
    double right = 0;
};

// The words of a PDF page with their boxes, in the order the page draws them.
std::vector<PrintedWord> PrintedWords(const std::filesystem::path& pdf) {
    const std::string xhtml = gui::Shell("pdftotext -bbox " + gui::Quote(pdf.string()) + " -");
    static const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" )re"
        R"re(yMax="[-0-9.]+">([^<]*)</word>)re");
    std::vector<PrintedWord> words;
    for (auto it = std::sregex_iterator(xhtml.begin(), xhtml.end(), word);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        words.push_back(
            {m[4].str(), std::stod(m[1].str()), std::stod(m[2].str()), std::stod(m[3].str())});
    }
    return words;
}

// The printed labels are the screen's: the same sans font scaled with the page, each label whole
// inside its box (the long ones on two lines), none cut.
TEST_F(BoxLabelsGui, PrintedLabelsAreTheScreensScaledWithThePage) {
    PlaceLabelledBoxes();
    gui::Screenshot("labels-before-printing");
    const std::filesystem::path pdf = PrintToFile("labels");
    ASSERT_FALSE(pdf.empty());
    PageToPicture(pdf, "labels-printed", 100);

    const std::string fonts = gui::Shell("pdffonts " + gui::Quote(pdf.string()));
    EXPECT_EQ(fonts.find("Serif"), std::string::npos) << "the screen's sans font only:\n" << fonts;

    const std::vector<PrintedWord> words = PrintedWords(pdf);
    std::vector<std::string> texts;
    for (const PrintedWord& w : words) {
        texts.push_back(w.text);
    }
    ASSERT_EQ(texts, (std::vector<std::string>{"Message_Box_1:", "Lookup", "Application", "Names",
                                               "Here:", "Lookup", "Application", "Names", "Here:"}))
        << "every label whole, none cut";
    // The boxes' text areas start 200 diagram pixels apart: the page's scale.
    const double scale = (words[5].left - words[1].left) / 200.0;
    ASSERT_GT(scale, 0.0);
    EXPECT_LE((words[0].right - words[0].left) / scale, 90.5) << "Message_Box_1: fits its box";
    for (std::size_t first : {1u, 5u}) {
        EXPECT_DOUBLE_EQ(words[first].top, words[first + 1].top) << "Lookup Application";
        EXPECT_DOUBLE_EQ(words[first + 2].top, words[first + 3].top) << "Names Here:";
        EXPECT_GT(words[first + 2].top, words[first].top) << "on the second line";
        EXPECT_LE((words[first + 1].right - words[first].left) / scale, 90.5)
            << "the first line fits its box";
    }
}

}  // namespace
