// The real statewright under the test run's X display: the author's work is never lost, stale or
// misplaced: text typed in place, the compiler's view of it, undo after a save, a refused second
// document, the drawing tool across documents.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <thread>

#include "designer_gui_fixture.h"
#include "vpx/app/instance_lock.h"
#include "vpx/app/recent_files.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/document/registration.h"
#include "vpx/hosting/invoke_by_name.h"
#include "vpx/odbc/connection.h"
#include "vpx/ole/archive.h"
#include "vpx/ole/control_factory.h"
#include "vpx/ole/storage.h"
#include "vpx/registry.h"
#include "vpx/ui/testing/x_driver.h"

using namespace std::chrono_literals;
namespace gui = vpx::ui::testing;
namespace doc = vpx::document;

namespace {

// One Message Box of a document written by the test.
struct BoxSpec {
    vpx::ole::Rect rect;
    std::string text;
    bool initial = false;
};

std::string Member(vpx::ole::Control& control, const char* member) {
    vpx::ole::Variant result;
    vpx::hosting::InvokeByName(&control, member, result);
    return result.Text();
}

class DesignerWork : public DesignerGuiTest {
  protected:
    void SetUp() override {
        DesignerGuiTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        Record();
        ASSERT_EQ(vpx::ole::RegisterServer(MESSAGE_BOX_MODULE), vpx::ole::HrOk);
        ASSERT_EQ(vpx::ole::RegisterServer(LINK_MODULE), vpx::ole::HrOk);
        // No connector hint in the way of the link tool.
        ASSERT_EQ(vpx::registry::WriteString(vpx::registry::Hive::LocalMachine,
                                             doc::DesignerRegistryKey, "Popup", "false"),
                  vpx::registry::Status::Ok);
    }

    // A registered application `name` whose document <dir>/<name>.sdg holds the boxes.
    // A link of a version 2 document joins the boxes at its rectangle's corners.
    std::filesystem::path RegisteredDocument(const std::string& name,
                                             const std::vector<BoxSpec>& boxes = {},
                                             std::optional<vpx::ole::Rect> version2Link = {}) {
        const std::filesystem::path file = dir_ / (name + ".sdg");
        doc::CurrentAppName = name;
        doc::CurrentAppKeyword = "kw" + std::to_string(++documents_);
        doc::AppDbDsn = Dsn;
        doc::AppDbUser = "appuser";
        {
            doc::CStatewrightDoc d;
            for (const BoxSpec& spec : boxes) {
                doc::CStatewrightCntrItem* box = d.CreateMessageBoxItem();
                EXPECT_NE(box, nullptr);
                if (box == nullptr) {
                    continue;
                }
                box->m_rect = spec.rect;
                std::array<vpx::ole::Variant, 1> text{vpx::ole::Variant::String(spec.text)};
                vpx::ole::Variant result;
                vpx::hosting::InvokeByName(box->GetControl(), "SetMsgTextForDB", result, text);
                std::array<vpx::ole::Variant, 1> initial{
                    vpx::ole::Variant::String(spec.initial ? "TRUE" : "FALSE")};
                vpx::hosting::InvokeByName(box->GetControl(), "SetInitialState", result, initial);
            }
            doc::CStatewrightCntrItem* link = version2Link ? d.CreateLinkItem() : nullptr;
            if (link != nullptr) {
                link->m_rect = *version2Link;
                d.m_fVersionWritten = 2.0F;
            }
            d.WriteFile(file.string());
            if (link != nullptr) {
                // The link as a version 2 control stored it: its value, no path.
                std::unique_ptr<vpx::ole::MemoryStorage> root =
                    vpx::ole::ReadCompoundFile(file.string());
                vpx::ole::ArchiveWriter v2;
                v2.Float(2.0F);
                v2.String("1");
                root->OpenStorage("Embedding " + std::to_string(link->ItemNumber()))
                    ->WriteStream("Contents", v2.Take());
                vpx::ole::WriteCompoundFile(file.string(), *root);
            }
            EXPECT_TRUE(doc::RegisterApplicationInDb(d, Dsn)) << name;
        }
        doc::ReleaseConfigDatabase();
        doc::ResetAppState();
        return file;
    }

    // The texts of the document's Message Boxes as the file holds them.
    static std::vector<std::string> BoxTexts(const std::filesystem::path& file) {
        doc::CStatewrightDoc d;
        d.ReadFile(file.string());
        std::vector<std::string> texts;
        for (const auto& item : d.Items()) {
            if (item->Kind() == doc::ItemKind::MessageBox) {
                texts.push_back(Member(*item->GetControl(), "MessageTextForDB"));
            }
        }
        return texts;
    }

    // The rectangles of the document's items as the file holds them.
    static std::vector<vpx::ole::Rect> Items(const std::filesystem::path& file) {
        doc::CStatewrightDoc d;
        d.ReadFile(file.string());
        std::vector<vpx::ole::Rect> rects;
        for (const auto& item : d.Items()) {
            rects.push_back(item->m_rect);
        }
        return rects;
    }

    // The program on file, its main window once the splash has gone.
    std::string Open(gui::Program& program, const std::string& name) {
        auto window = gui::WaitForWindow(program.pid(), "^VPX Statewright - " + name, 20s);
        EXPECT_TRUE(window.has_value()) << "no window for " << name;
        EXPECT_TRUE(gui::WaitForNoWindow(program.pid(), "^Statewright splash$", 10s));
        return window.value_or("");
    }

    // Waits for the message `text`, answers it with `keys` and waits until it has gone (the
    // main window of a designer without a document has the message's caption).
    void Answer(gui::Program& program, const std::string& text, const std::string& keys,
                bool documentStays = true) {
        ASSERT_TRUE(gui::MessageLog(messageLog_).WaitForLine(text, 10s))
            << "no message '" << text << "': " << gui::MessageLog(messageLog_).Text();
        auto box = gui::WaitForWindow(program.pid(), "^VPX Statewright$", 10s);
        ASSERT_TRUE(box.has_value());
        gui::Focus(*box);
        gui::Keys(keys);
        if (documentStays) {
            ASSERT_TRUE(gui::WaitForNoWindow(program.pid(), "^VPX Statewright$", 10s));
        }
    }

    void Menu(const std::string& window, const std::string& popup, const std::string& entry) {
        gui::Focus(window);
        gui::Keys("alt+" + popup);
        gui::Keys(entry);
    }

    // A Message Box placed centred on (x, y) of the main window with the tool.
    void PlaceBox(const std::string& main, int x, int y) {
        EXPECT_TRUE(ShowsNewAt(main, x, y,
                               [&] {
                                   Menu(main, "t", "m");
                                   gui::Click(main, x, y);
                               }))
            << "a box shows at (" << x << ", " << y << ")";
    }

    // A Message Box placed centred on (250, 250), and the document saved with it.
    void PlaceBoxAndSave(const std::string& main, const std::filesystem::path& file) {
        PlaceBox(main, 250, 250);
        gui::Keys(main, "ctrl+s");
        ASSERT_TRUE(gui::WaitFor([&] { return BoxTexts(file).size() == 1; }, 10s))
            << "the placed box is saved";
    }

    // The messages whose text holds `part`.
    std::size_t MessagesHolding(const std::string& part) const {
        std::size_t n = 0;
        for (const std::string& line : gui::MessageLog(messageLog_).Lines()) {
            n += line.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    int documents_ = 0;
};

TEST_F(DesignerWork, TextTypedInPlaceIsSavedAskedForAndCompiled) {
    const std::filesystem::path file = RegisteredDocument("Notes");
    auto program = Start({file.string()});
    const std::string main = Open(*program, "Notes");
    ASSERT_FALSE(main.empty());
    ASSERT_NO_FATAL_FAILURE(PlaceBoxAndSave(main, file));

    // Typed in place, saved while the editor is still open.
    ASSERT_NO_FATAL_FAILURE(OpenBoxEditor(main, 250, 250));
    gui::Type("Hello");
    gui::Keys("ctrl+s");
    EXPECT_TRUE(
        gui::WaitFor([&] { return BoxTexts(file) == std::vector<std::string>{"Hello"}; }, 10s))
        << "Save takes the text of the open editor";

    // The compiler sees the typed text: the box is not empty, only the initial state is missing.
    Menu(main, "t", "c");
    Answer(*program, "Unable to compile. No initial state found.", "Return");
    gui::Screenshot("work-compiled-typed-text");

    // Typed in place and clicked away: the document is modified, Close asks and saves.
    ASSERT_NO_FATAL_FAILURE(OpenBoxEditor(main, 250, 250));
    gui::Type(" again");
    gui::Click(main, 600, 500);
    Menu(main, "f", "c");
    Answer(*program, "Save changes to Notes.sdg?", "Return", false);
    EXPECT_TRUE(gui::WaitFor(
        [&] { return BoxTexts(file) == std::vector<std::string>{"Hello again"}; }, 10s))
        << "the answer Yes saved the text typed in place";
    EXPECT_EQ(MessagesHolding("is empty"), 0u);
}

// Escape closes the box's editor as clicking away does: the typed text stays, the document is
// modified, and later typing no longer reaches the box.
TEST_F(DesignerWork, EscapeClosesTheEditorKeepingTheTypedText) {
    const std::filesystem::path file = RegisteredDocument("Escape");
    auto program = Start({file.string()});
    const std::string main = Open(*program, "Escape");
    ASSERT_FALSE(main.empty());
    ASSERT_NO_FATAL_FAILURE(PlaceBoxAndSave(main, file));

    ASSERT_NO_FATAL_FAILURE(OpenBoxEditor(main, 250, 250));
    gui::Type("Kept");
    gui::Keys("Escape");
    EXPECT_TRUE(gui::WaitFor([&] { return !BoxEditorShown(main, 250, 250); }, 5s))
        << "Escape closes the editor";
    gui::Type("lost");
    gui::Screenshot("work-escape-kept-text");
    Menu(main, "f", "c");
    Answer(*program, "Save changes to Escape.sdg?", "Return", false);
    EXPECT_TRUE(
        gui::WaitFor([&] { return BoxTexts(file) == std::vector<std::string>{"Kept"}; }, 10s))
        << "saved: " << (BoxTexts(file).empty() ? "no box" : BoxTexts(file).front());
}

TEST_F(DesignerWork, UndoStaysLiveAfterSave) {
    const std::filesystem::path file = RegisteredDocument("Undo");
    auto program = Start({file.string()});
    const std::string main = Open(*program, "Undo");
    ASSERT_FALSE(main.empty());
    ASSERT_NO_FATAL_FAILURE(PlaceBoxAndSave(main, file));  // the save rebuilds the menus

    Menu(main, "e", "u");  // the placement is undone
    gui::Keys(main, "Escape ctrl+s");
    EXPECT_TRUE(gui::WaitFor([&] { return BoxTexts(file).empty(); }, 10s))
        << "Undo after Save removes the placed box: " << BoxTexts(file).size();
}

TEST_F(DesignerWork, UndoOfADragThatPagedTheViewPutsTheBoxBackOnItsLink) {
    const std::filesystem::path file = RegisteredDocument("Paging");
    auto program = Start({file.string()});
    const std::string main = Open(*program, "Paging");
    ASSERT_FALSE(main.empty());
    PlaceBox(main, 200, 300);
    PlaceBox(main, 450, 300);
    Menu(main, "t", "l");
    gui::Drag(main, 200, 300, 450, 300);
    gui::Keys(main, "ctrl+s");
    ASSERT_TRUE(gui::WaitFor([&] { return Items(file).size() == 3; }, 10s));
    const vpx::ole::Rect before = Items(file)[0];

    gui::Drag(main, 200, 300, 940, 300);  // held at the right edge: the view pages
    gui::Screenshot("work-dragged-to-the-edge");
    Menu(main, "e", "u");
    gui::Keys(main, "Escape ctrl+s");
    EXPECT_TRUE(gui::WaitFor([&] { return !Items(file).empty() && Items(file)[0] == before; }, 10s))
        << "the box is back where it was: " << Items(file)[0].left << " for " << before.left;
    doc::CStatewrightDoc saved;
    saved.ReadFile(file.string());
    ASSERT_EQ(saved.Items().size(), 3u);
    EXPECT_EQ(saved.Items()[2]->m_ptStartCentre, doc::CentreOf(saved.Items()[0]->m_rect))
        << "the link meets the box again";
}

// Where the docked compile pane's toggle button stands in the 960 x 720 main window, left of
// its close button at the right end of the pane's caption; and in the floating pane's frame,
// from that frame's right edge.
constexpr int DockedToggleX = 935;
constexpr int DockedToggleY = 516;
constexpr int FloatingToggleFromRight = 28;
constexpr int FloatingToggleY = 11;

// Whether the toggle's glyph (dark lines on the light caption) is drawn around (x, y) of the
// window's picture.
bool ToggleDrawnAt(const std::filesystem::path& shot, int x, int y) {
    const std::string darkest =
        gui::Shell("convert " + gui::Quote(shot.string()) + " -crop 9x9+" + std::to_string(x - 4) +
                   "+" + std::to_string(y - 4) + " -format '%[fx:minima.intensity]' info:");
    return !darkest.empty() && std::stod(darkest) < 0.35;
}

int PictureWidth(const std::filesystem::path& shot) {
    const std::string width =
        gui::Shell("convert " + gui::Quote(shot.string()) + " -format '%w' info:");
    return width.empty() ? 0 : std::stoi(width);
}

TEST_F(DesignerWork, TheCompilePanesToggleFloatsItAndDocksItAgain) {
    const std::filesystem::path file = RegisteredDocument("Pane");
    auto program = Start({file.string()});
    const std::string main = Open(*program, "Pane");
    ASSERT_FALSE(main.empty());
    PlaceBox(main, 200, 150);
    gui::Keys(main, "ctrl+s");
    ASSERT_TRUE(gui::WaitFor([&] { return Items(file).size() == 1; }, 10s));
    const std::string floatingTitle = "^Compile \\.\\.\\.$";
    auto dockedToggleShown = [&](const std::string& name) {
        return ToggleDrawnAt(gui::Screenshot(name, main), DockedToggleX, DockedToggleY);
    };

    Menu(main, "t", "c");  // the empty box: the pane shows why
    ASSERT_TRUE(gui::WaitFor([&] { return dockedToggleShown("work-pane-docked"); }, 10s))
        << "the docked pane's caption carries the toggle button";
    gui::Click(main, DockedToggleX, DockedToggleY);
    auto floating = gui::WaitForWindow(program->pid(), floatingTitle, 10s);
    ASSERT_TRUE(floating.has_value()) << "the toggle floats the pane in a frame of its own";
    EXPECT_TRUE(gui::WaitFor([&] { return !dockedToggleShown("work-pane-floated"); }, 10s))
        << "the diagram takes the bottom of the frame";

    // The floating pane's caption has the toggle too: it docks the pane again.
    const std::filesystem::path shot = gui::Screenshot("work-pane-floating", *floating);
    const int toggleX = PictureWidth(shot) - FloatingToggleFromRight;
    ASSERT_TRUE(ToggleDrawnAt(shot, toggleX, FloatingToggleY))
        << "the floating caption carries the toggle button";
    gui::Click(*floating, toggleX, FloatingToggleY);
    EXPECT_TRUE(gui::WaitForNoWindow(program->pid(), floatingTitle, 10s));
    EXPECT_TRUE(gui::WaitFor([&] { return dockedToggleShown("work-pane-docked-again"); }, 10s))
        << "the pane is docked at the bottom again";

    // A double-click on either caption toggles the same way.
    gui::Click(main, DockedToggleX - 400, DockedToggleY, 2);
    floating = gui::WaitForWindow(program->pid(), floatingTitle, 10s);
    ASSERT_TRUE(floating.has_value()) << "a double-click on the docked caption floats the pane";
    gui::Click(*floating, 40, FloatingToggleY, 2);
    EXPECT_TRUE(gui::WaitForNoWindow(program->pid(), floatingTitle, 10s))
        << "a double-click on the floating caption docks it";
    EXPECT_TRUE(gui::WaitFor([&] { return dockedToggleShown("work-pane-double-clicked"); }, 10s));

    PlaceBox(main, 500, 150);  // on the diagram, whole above the docked pane
    gui::Keys(main, "ctrl+s");
    EXPECT_TRUE(gui::WaitFor([&] { return Items(file).size() == 2; }, 10s))
        << "the second box reached the diagram: " << Items(file).size();
}

TEST_F(DesignerWork, ARefusedFileLeavesTheCaptionAlone) {
    const std::filesystem::path file = dir_ / "Nameless.sdg";
    {
        doc::CStatewrightDoc nameless;  // no application name: not a valid document
        nameless.WriteFile(file.string());
    }
    auto program = Start();
    auto main = ReadyMainWindow(*program);
    ASSERT_TRUE(main.has_value());
    gui::Keys(*main, "ctrl+o");
    auto dialog = gui::WaitForWindow(program->pid(), "^Open$", 10s);
    ASSERT_TRUE(dialog.has_value());
    gui::Focus(*dialog);
    gui::Type(file.string());
    gui::Keys("Return");
    Answer(*program, "is not a valid VPX Statewright file", "Return", false);
    ASSERT_TRUE(gui::WaitForNoWindow(program->pid(), "^Open$", 10s));
    EXPECT_TRUE(gui::WaitFor(
        [&] { return gui::Windows(program->pid(), "^VPX Statewright$").size() == 1; }, 10s));
    for (const std::string& window : gui::Windows(program->pid(), "VPX Statewright")) {
        EXPECT_EQ(gui::WindowName(window), "VPX Statewright") << "the frame names no file";
    }
}

TEST_F(DesignerWork, TheSplashIsPaintedDuringItsPause) {
    auto program = Start();
    auto splash = gui::WaitForWindow(program->pid(), "^Statewright splash$", 20s);
    ASSERT_TRUE(splash.has_value());
    std::this_thread::sleep_for(500ms);  // within the pause that holds start-up
    const std::filesystem::path shot = gui::Screenshot("work-splash", *splash);
    const std::string mean =
        gui::Shell("convert " + gui::Quote(shot.string()) + " -format '%[fx:mean]' info:");
    ASSERT_FALSE(mean.empty());
    EXPECT_GT(std::stod(mean), 0.05) << "the splash shows its picture, not black";
}

TEST_F(DesignerWork, AVersion2DocumentShowsItsLinkWithItsArrowhead) {
    const std::filesystem::path file = RegisteredDocument(
        "Old", {{{100, 100, 200, 160}, "Hi", true}, {{300, 250, 400, 310}, "Bye", false}},
        vpx::ole::Rect{150, 130, 350, 280});
    auto program = Start({file.string()});
    const std::string main = Open(*program, "Old");
    ASSERT_FALSE(main.empty());
    std::this_thread::sleep_for(1s);
    const std::filesystem::path shot = gui::Screenshot("work-version2-link");
    // The head fills the end of the link under the end box's bottom (350, 310), which the
    // frame's canvas shows at (352, 380).
    EXPECT_EQ(gui::PixelOf(shot, 352, 385), "srgb(128,0,0)") << "the arrowhead is drawn";
}

// A press on the handle of the link's horizontal segment with a hand's jitter along the segment
// leaves the link where it was: the saved document stays unmodified and closes without asking.
TEST_F(DesignerWork, ASegmentHandleJiggledAlongItsSegmentLeavesTheDocumentUnmodified) {
    const std::filesystem::path file = RegisteredDocument(
        "Jitter", {{{100, 100, 200, 160}, "Hi", true}, {{300, 250, 400, 310}, "Bye", false}},
        vpx::ole::Rect{150, 130, 350, 280});
    auto program = Start({file.string()});
    const std::string main = Open(*program, "Jitter");
    ASSERT_FALSE(main.empty());
    const auto written = std::filesystem::last_write_time(file);
    gui::Keys(main, "ctrl+s");
    ASSERT_TRUE(
        gui::WaitFor([&] { return std::filesystem::last_write_time(file) != written; }, 10s))
        << "the opened document is saved, so nothing is left to save";

    // The link runs down from the first box, across under the second at (150..350, 330) and up
    // into it; the canvas shows the document's (x, y) at (x + 2, y + 69) of the main window. The
    // handle is a black square of 6 pixels on the middle of the segment.
    constexpr int HandleX = 250 + 2;
    constexpr int HandleY = 330 + 69;
    ASSERT_TRUE(gui::WaitFor(
        [&] { return gui::PixelAt(main, HandleX - 50, HandleY) == "srgb(0,0,0)"; }, 5s))
        << "the link's horizontal segment shows";
    ASSERT_EQ(gui::PixelAt(main, HandleX, HandleY - 2), "srgb(255,255,255)")
        << "no handle shows before the link is selected";
    gui::Click(main, HandleX - 50, HandleY);
    ASSERT_TRUE(
        gui::WaitFor([&] { return gui::PixelAt(main, HandleX, HandleY - 2) == "srgb(0,0,0)"; }, 5s))
        << "the selected link shows its segment's handle";

    gui::Drag(main, HandleX, HandleY, HandleX + 4, HandleY);  // only along the segment
    gui::Screenshot("work-segment-jiggled");
    Menu(main, "f", "c");
    EXPECT_TRUE(gui::WaitFor([&] { return gui::WindowName(main) == "VPX Statewright"; }, 10s))
        << "closed without a question";
    EXPECT_EQ(MessagesHolding("Save changes"), 0u) << gui::MessageLog(messageLog_).Text();
}

TEST_F(DesignerWork, DrawingToolEndsWithItsDocument) {
    const std::filesystem::path first = RegisteredDocument("First");
    const std::filesystem::path next = RegisteredDocument("Next");
    auto program = Start({first.string()});
    const std::string main = Open(*program, "First");
    ASSERT_FALSE(main.empty());

    Menu(main, "t", "m");  // Draw Message Box, then File Open of the other document
    gui::Keys(main, "ctrl+o");
    auto dialog = gui::WaitForWindow(program->pid(), "^Open$", 10s);
    ASSERT_TRUE(dialog.has_value());
    gui::Focus(*dialog);
    gui::Type(next.string());
    gui::Keys("Return");
    ASSERT_TRUE(gui::WaitForWindow(program->pid(), "^VPX Statewright - Next", 10s));
    ASSERT_TRUE(gui::WaitForNoWindow(program->pid(), "^Open$", 10s));
    gui::Screenshot("work-tool-after-open");

    gui::Click(main, 400, 300);  // the selection tool: nothing is made
    Menu(main, "f", "c");
    EXPECT_TRUE(gui::WaitFor([&] { return gui::WindowName(main) == "VPX Statewright"; }, 10s))
        << "closed without a question";
    EXPECT_TRUE(gui::MessageLog(messageLog_).Lines().empty())
        << gui::MessageLog(messageLog_).Text();
    EXPECT_TRUE(BoxTexts(next).empty());
}

// A designer started for a file while another runs hands the file over and ends: its exit status
// tells a launcher whether the running designer took the file.
TEST_F(DesignerWork, TheSecondDesignersExitStatusTellsWhetherTheHandOverSucceeded) {
    const std::filesystem::path file = RegisteredDocument("Handed");
    {
        // The lock is held, but no designer listens: the hand-over fails.
        vpx::app::InstanceLock held(vpx::app::DefaultInstanceLockPath());
        ASSERT_TRUE(held.Acquire(0ms));
        auto refused = Start({file.string()});
        Answer(*refused,
               "An instance of Statewright is already running.Unable to run another instance.",
               "Return", false);
        const std::optional<int> status = refused->WaitForExit(10s);
        ASSERT_TRUE(status.has_value()) << "the designer ends after its message";
        EXPECT_NE(*status, 0) << "a failed hand-over is a failure";
    }

    auto running = Start();
    ASSERT_TRUE(ReadyMainWindow(*running).has_value());
    auto second = Start({file.string()});
    EXPECT_EQ(second->WaitForExit(15s), 0) << "the hand-over succeeded";
    EXPECT_TRUE(gui::WaitForWindow(running->pid(), "^VPX Statewright - Handed", 10s).has_value())
        << "the running designer opened the file";
    EXPECT_EQ(gui::MessageLog(messageLog_).Lines().size(), 1u)
        << gui::MessageLog(messageLog_).Text();
}

// Stops a process (SIGSTOP, as a designer busy in a long operation answers nothing) for its
// lifetime, and continues it at the end, whatever ends the test.
class StoppedProcess {
  public:
    explicit StoppedProcess(pid_t pid) : pid_(pid) { ::kill(pid_, SIGSTOP); }
    ~StoppedProcess() { ::kill(pid_, SIGCONT); }
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;

  private:
    pid_t pid_;
};

std::string BytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A running designer that does not answer keeps no second designer waiting: the second gives up
// within its limit with a message and a failure status, and neither opens nor changes the file;
// continued, the first designer takes the next hand-over.
TEST_F(DesignerWork, ASecondDesignerGivesUpOnARunningDesignerThatDoesNotAnswer) {
    const std::filesystem::path file = RegisteredDocument("Handed");
    const std::string bytes = BytesOf(file);
    auto running = Start();
    const std::optional<std::string> main = ReadyMainWindow(*running);
    ASSERT_TRUE(main.has_value());
    {
        const StoppedProcess stopped(running->pid());
        auto second = Start({file.string()});
        // Within the limit and the start-up before it; Answer waits ten seconds at most.
        Answer(*second,
               "An instance of Statewright is already running but does not answer. Unable to "
               "open the file in it.",
               "Return", false);
        const std::optional<int> status = second->WaitForExit(10s);
        ASSERT_TRUE(status.has_value()) << "the second designer ends after its message";
        EXPECT_NE(*status, 0) << "the file was not handed over: a failure";
    }
    EXPECT_EQ(BytesOf(file), bytes) << "the file is as it was";
    std::this_thread::sleep_for(1s);  // the first designer catches up with what waited for it
    EXPECT_EQ(gui::WindowName(*main), "VPX Statewright") << "the file was not opened";

    auto third = Start({file.string()});
    EXPECT_EQ(third->WaitForExit(15s), 0) << "the continued designer takes the file";
    EXPECT_TRUE(gui::WaitForWindow(running->pid(), "^VPX Statewright - Handed", 10s).has_value());
    EXPECT_EQ(gui::MessageLog(messageLog_).Lines().size(), 1u)
        << "the one message, nothing opened twice: " << gui::MessageLog(messageLog_).Text();
}

// A document handed over from the desktop while another is open is refused, and the open
// diagram keeps its model: it still compiles with its initial state.
TEST_F(DesignerWork, ADocumentRefusedAsSecondLeavesTheOpenDiagramWhole) {
    const std::filesystem::path open =
        RegisteredDocument("Kept", {{{100, 100, 220, 170}, "Welcome", true}});
    const std::filesystem::path other = RegisteredDocument("Other");
    auto program = Start({open.string()});
    const std::string main = Open(*program, "Kept");
    ASSERT_FALSE(main.empty());

    auto second = Start({other.string()});
    EXPECT_EQ(second->WaitForExit(15s), 0) << "the second designer hands over and ends";
    Answer(*program, "Only one application can be opened at one time.", "Return");
    EXPECT_TRUE(gui::WindowName(main).starts_with("VPX Statewright - Kept"));

    // The compile finds the open diagram's initial state and stops only at the next check (a
    // lone box has no transitions); a wiped model would have no initial state.
    Menu(main, "t", "c");
    Answer(*program, "Unable to compile. Found state(s) without to/from transitions.", "Return");
    gui::Screenshot("work-refused-second-compiled");
    EXPECT_EQ(MessagesHolding("No initial state"), 0u) << gui::MessageLog(messageLog_).Text();
    EXPECT_EQ(MessagesHolding("Only one application"), 1u);
}

// Another designer's Enable/Disable dialog holds the application's row in an open transaction
// while this designer compiles it: the compile waits out the data source's Timeout (10 s), says
// that another designer holds the rows, and writes nothing; once the other designer lets go, the
// same compile writes the application's transitions.
TEST_F(DesignerWork, ACompileThatWaitedOutAnotherDesignerSaysSoAndWritesNothing) {
    const std::filesystem::path file = RegisteredDocument(
        "Held", {{{100, 100, 200, 160}, "Hi", true}, {{300, 250, 400, 310}, "Bye", false}},
        vpx::ole::Rect{150, 130, 350, 280});
    auto program = Start({file.string()});
    const std::string main = Open(*program, "Held");
    ASSERT_FALSE(main.empty());
    const auto written = std::filesystem::last_write_time(file);
    gui::Keys(main, "ctrl+s");
    ASSERT_TRUE(
        gui::WaitFor([&] { return std::filesystem::last_write_time(file) != written; }, 10s))
        << "the opened document is saved, so the compile needs no save first";

    vpx::odbc::Connection other;
    other.open(doc::ConfigConnectionString());
    const auto transitions = [&] {
        vpx::odbc::ResultSet rows = other.query("select count(*) from state_transition");
        return rows.next() ? rows.integer(0).value_or(-1) : -1;
    };
    {
        vpx::odbc::Transaction held(other);
        other.execute("update SMS_Application set App_Status = 'd' where App_name = 'Held'");
        Menu(main, "t", "c");
        ASSERT_TRUE(gui::MessageLog(messageLog_)
                        .WaitForLine("Another designer holds the application's rows", 30s))
            << "the compile names the cause: " << gui::MessageLog(messageLog_).Text();
        EXPECT_EQ(gui::MessageLog(messageLog_).Lines().back(),
                  "VPX Statewright\tnone\tok\tUnable to compile. Another designer holds "
                  "the application's rows in the configuration database. Please try again later.");
        held.rollback();
    }
    Answer(*program, "Another designer holds", "Return");
    gui::Screenshot("work-compile-held-by-another-designer");
    EXPECT_EQ(transitions(), 0) << "nothing written";

    Menu(main, "t", "c");
    EXPECT_TRUE(gui::WaitFor([&] { return transitions() > 0; }, 20s))
        << "once the other designer let go, the compile writes: "
        << gui::MessageLog(messageLog_).Text();
    EXPECT_EQ(MessagesHolding("Another designer holds"), 1u) << gui::MessageLog(messageLog_).Text();
}

}  // namespace

// Each dialog the no-document menus open, and both new-application dialogs: it fits the screen and
// opens over the main window, wholly inside it.
TEST_F(DesignerWork, EveryDialogFitsTheScreenAndOpensOverTheMainWindow) {
    auto program = Start();
    auto main = ReadyMainWindow(*program);
    ASSERT_TRUE(main.has_value());
    const std::optional<gui::Geometry> frame = gui::WindowGeometry(*main);
    ASSERT_TRUE(frame.has_value());
    const gui::Geometry screen = gui::ScreenGeometry();
    ASSERT_GT(screen.width, 0);
    auto inside = [](const gui::Geometry& inner, const gui::Geometry& outer) {
        return inner.x >= outer.x && inner.y >= outer.y &&
               inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    };
    auto check = [&](const std::string& dialog, const std::string& title) {
        std::this_thread::sleep_for(300ms);  // shown and laid out
        const std::optional<gui::Geometry> at = gui::WindowGeometry(dialog);
        ASSERT_TRUE(at.has_value()) << title;
        std::string shot = "dialog-" + title;
        std::replace(shot.begin(), shot.end(), ' ', '-');
        gui::Screenshot(shot);
        EXPECT_TRUE(inside(*at, screen)) << title << " fits the screen: " << at->x << "," << at->y
                                         << " " << at->width << "x" << at->height;
        EXPECT_TRUE(inside(*at, *frame)) << title << " opens over the main window: " << at->x << ","
                                         << at->y << " " << at->width << "x" << at->height;
    };
    struct Case {
        std::vector<std::string> keys;  // from the main window
        std::string title;
    };
    const Case cases[] = {
        {{"alt+a", "e"}, "Enable or Disable Compiled Applications"},
        {{"alt+a", "s"}, "Manage Access Mode of Compiled Applications"},
        {{"alt+a", "Down Down Right Return"}, "Edit Compiled Applications"},
        {{"alt+a", "Down Down Right Down Return"}, "Edit Uncompiled Applications"},
        {{"alt+a", "Down Down Down Right Return"}, "Delete Compiled Applications"},
        {{"alt+a", "Down Down Down Right Down Return"}, "Delete Uncompiled Applications"},
        {{"alt+u", "a"}, "Add New User"},
        {{"alt+u", "p"}, "User Application Provisioning"},
        {{"alt+u", "d"}, "Delete Users"},
        {{"alt+h", "a"}, "About Statewright"},
    };
    for (const Case& c : cases) {
        gui::Focus(*main);
        for (const std::string& keys : c.keys) {
            gui::Keys(keys);
        }
        auto dialog = gui::WaitForWindow(program->pid(), "^" + c.title + "$", 10s);
        ASSERT_TRUE(dialog.has_value()) << c.title << " opens";
        check(*dialog, c.title);
        gui::Keys(*dialog, "Escape");
        ASSERT_TRUE(gui::WaitForNoWindow(program->pid(), "^" + c.title + "$", 10s)) << c.title;
    }

    gui::Keys(*main, "ctrl+n");
    auto database = gui::WaitForWindow(program->pid(), "^Application Database Details$", 10s);
    ASSERT_TRUE(database.has_value());
    check(*database, "Application Database Details");
    gui::Focus(*database);
    gui::Type(Dsn);
    gui::Keys("Tab");
    gui::Type("appuser");
    gui::Keys("Return");
    auto details = gui::WaitForWindow(program->pid(), "^Application Details$", 10s);
    ASSERT_TRUE(details.has_value());
    check(*details, "Application Details");
    EXPECT_EQ(gui::MessageLog(messageLog_).Text(), "");
}
