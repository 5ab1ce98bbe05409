// The Query Editor in a real window under the test display, opened by the primary verb of a
// Query Box hosted by class id: a refused Run shows its message, a good Run asks for the
// substitution value and shows the result page, Exit closes, and the document keeps the run. A
// Run that waits for another connection's lock on MariaDB shows the engine's timeout text, and a
// value holding a NUL shows its page whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "vpx/odbc/connection.h"
#include "vpx/odbc/testing.h"
#include "vpx/ole/control_factory.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/shared/index_info.h"
#include "vpx/ui/testing/x_driver.h"

namespace {

using namespace vpx::ole;
namespace fs = std::filesystem;
namespace x = vpx::ui::testing;
using namespace std::chrono_literals;

std::string Text(Control& control, const char* member) {
    MemberId id = DispIdUnknown;
    control.GetDispatch()->GetIdOfName(member, &id);
    Variant result;
    control.GetDispatch()->Invoke(id, InvokePropertyGet, {}, &result, nullptr, nullptr);
    return result.Text();
}

void Put(Control& control, const char* member, const std::string& text) {
    MemberId id = DispIdUnknown;
    control.GetDispatch()->GetIdOfName(member, &id);
    Variant value = Variant::String(text);
    MemberId put = DispIdPropertyPut;
    Variant ignored;
    control.GetDispatch()->Invoke(id, InvokePropertyPut, {&value, 1, &put, 1}, &ignored, nullptr,
                                  nullptr);
}

bool Tested(Control& control) {
    MemberId id = DispIdUnknown;
    control.GetDispatch()->GetIdOfName("GetStatus", &id);
    Variant result;
    control.GetDispatch()->Invoke(id, InvokeMethod, {}, &result, nullptr, nullptr);
    return result.boolValue();
}

// The size of a window in pixels.
std::pair<int, int> Size(const std::string& window) {
    const std::string geometry = x::Shell("xdotool getwindowgeometry --shell " + window);
    const auto value = [&geometry](const std::string& key) {
        const auto at = geometry.find(key + "=");
        return at == std::string::npos ? 0 : std::stoi(geometry.substr(at + key.size() + 1));
    };
    return {value("WIDTH"), value("HEIGHT")};
}

// The window that `window` is a transient dialog of (0 when none).
unsigned long TransientFor(const std::string& window) {
    const std::string line = x::Shell("xprop -id " + window + " WM_TRANSIENT_FOR");
    const auto at = line.find("# 0x");
    return at == std::string::npos ? 0 : std::stoul(line.substr(at + 2), nullptr, 16);
}

// An ODBC folder of the test's own with one SQLite data source "qb_gui" holding ITEMS (item 3's
// name is Latin-1 bytes).
fs::path MakeDataSource(const fs::path& folder) {
    const char* shared = std::getenv("ODBCSYSINI");
    if (shared == nullptr || !fs::exists(fs::path(shared) / "odbcinst.ini")) {
        return {};
    }
    const fs::path odbc = folder / "odbc";
    fs::create_directories(odbc);
    fs::copy_file(fs::path(shared) / "odbcinst.ini", odbc / "odbcinst.ini");
    const fs::path data = folder / "app.db";
    std::ofstream(odbc / "odbc.ini")
        << "[qb_gui]\nDriver=SQLite3\nDatabase=" << data.string() << "\nTimeout=10000\n";
    std::ofstream(odbc / "odbc-user.ini");
    x::Shell("sqlite3 " + x::Quote(data.string()) + " " +
             x::Quote("CREATE TABLE ITEMS (ID INTEGER, NAME VARCHAR(40));"
                      "INSERT INTO ITEMS VALUES (1, 'Tea');INSERT INTO ITEMS VALUES (2, 'Cake');"
                      "INSERT INTO ITEMS VALUES (3, CAST(X'436166E9' AS TEXT));"));
    return odbc;
}

class QueryEditorGuiTest : public ::testing::Test {
  protected:
    // Registers the module, makes the data source and, unless the test first writes a document
    // of its own, opens the Query Editor of a new box.
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GUI tests run under scripts/test (Xvfb)";
        odbc = MakeDataSource(registry.path());
        if (odbc.empty()) {
            GTEST_SKIP() << "no ODBC driver set-up (scripts/test starts the test database)";
        }
        ASSERT_EQ(RegisterServer(INQUIRET_MODULE), HrOk);
        if (!OwnDocument()) {
            StartHost();
            OpenEditor();
        }
    }

    virtual bool OwnDocument() const { return false; }

    // Starts the host, which hands the box the data source and the account.
    void StartHost(const std::string& dsn = "qb_gui", const std::string& user = "author",
                   const std::string& password = "not-shown") {
        host = std::make_unique<x::Program>(
            x::Launch{.program = QUERYBOX_HOST,
                      .args = {document, dsn, user},
                      .env = {{"ODBCSYSINI", odbc.string()},
                              {"ODBCINI", (odbc / "odbc-user.ini").string()},
                              {"QUERYBOX_HOST_PASSWORD", password},
                              {x::MessageLogVariable, messages.path().string()}},
                      .standardOutput = out});
        frame = x::WaitForWindow(host->pid(), "^Query Box Host$", 15s);
        ASSERT_TRUE(frame) << "the host window did not appear";
    }

    void OpenEditor() {
        x::Click(*frame, 150, 120, 2);
        editor = x::WaitForWindow(host->pid(), "^Query Editor$", 15s);
        ASSERT_TRUE(editor) << "the primary verb did not open the Query Editor";
    }

    // Writes the document with one Query Box whose texts `fill` puts.
    void WriteDocument(const std::function<void(Control&)>& fill) {
        HResult hr = HrFail;
        auto control = CreateControl(*Guid::Parse("{7F13710B-2CC7-11D6-920A-0050FC330321}"), &hr);
        ASSERT_TRUE(control) << HResultText(hr);
        fill(*control);
        MemoryStorage root;
        ASSERT_EQ(SaveControl(*control, root.CreateStorage("Embedding 1"), true), HrOk);
        WriteCompoundFile(document, root);
    }

    bool Printed(const std::string& line) const {
        return x::ReadFile(out).find(line) != std::string::npos;
    }

    // Closes the editor, saves the document and loads the box back from it.
    std::unique_ptr<Control> ExitSaveAndLoad() {
        x::Keys(*editor, "Escape");  // Exit right after a good run: no question
        EXPECT_TRUE(x::WaitFor([&] { return Printed("verb 0x00000000 modified"); }))
            << x::ReadFile(out) << messages.Text();
        x::Screenshot("querybox-drawn", *frame);
        x::Keys(*frame, "ctrl+s");
        EXPECT_TRUE(x::WaitFor([&] { return Printed("saved"); })) << "the document was not saved";
        auto root = ReadCompoundFile(document);
        const Storage* item = root->OpenStorage("Embedding 1");
        HResult hr = HrFail;
        auto control = item != nullptr ? LoadControl(*item, &hr) : nullptr;
        EXPECT_TRUE(control) << HResultText(hr);
        return control;
    }

    vpx::registry::testing::ScopedRegistryFolder registry;
    fs::path odbc;
    const std::string document = (registry.path() / "host.sdg").string();
    const std::string out = (registry.path() / "host.out").string();
    x::MessageLog messages{registry.path() / "messages.log"};
    std::unique_ptr<x::Program> host;
    std::optional<std::string> frame;
    std::optional<std::string> editor;
};

TEST_F(QueryEditorGuiTest, OpeningTheEditorRaisesNoToolkitAssertion) {
    x::Screenshot("querybox-editor-opened", *editor);
    EXPECT_FALSE(Printed("assertion")) << x::ReadFile(out);
}

TEST_F(QueryEditorGuiTest, RunShowsTheResultAndTheBoxKeepsTheTestedStatement) {
    EXPECT_EQ(TransientFor(*editor), std::stoul(*frame)) << "the editor belongs to the host";
    // The statement has the focus; Tab goes on to the result and navigation messages.
    x::Type(*editor, "select NAME from ITEMS where ID = &id");
    x::Keys(*editor, "Tab");
    x::Type(*editor, "You chose &");
    x::Keys(*editor, "Tab");
    x::Screenshot("querybox-editor-filled", *editor);
    x::Keys(*editor, "Return");  // Run, with no navigation message yet
    ASSERT_TRUE(messages.WaitForLine("Please specify a message that informs the user", 15s))
        << messages.Text();
    const auto refusal = x::WaitForWindow(host->pid(), "^Inquiret$", 15s);
    ASSERT_TRUE(refusal);
    x::Keys(*refusal, "Return");
    ASSERT_TRUE(x::WaitForNoWindow(host->pid(), "^Inquiret$", 15s));

    x::Type(*editor, "Send 1 for menu");
    x::Keys(*editor, "Return");
    const auto values =
        x::WaitForWindow(host->pid(), "^Input Values for Substitution Variables$", 15s);
    ASSERT_TRUE(values) << "Run did not ask for the value of &id";
    x::Type(*values, "2");
    x::Screenshot("querybox-substitution", *values);
    x::Click(*values, 310, 216);  // Continue, under the grid on the right
    const auto result = x::WaitForWindow(host->pid(), "^Query Result$", 15s);
    ASSERT_TRUE(result) << "no result page; messages: " << messages.Text();
    EXPECT_EQ(TransientFor(*result), std::stoul(*frame));
    x::Screenshot("querybox-result", *result);
    x::Keys(*result, "Escape");
    ASSERT_TRUE(x::WaitForNoWindow(host->pid(), "^Query Result$", 15s));

    auto control = ExitSaveAndLoad();
    ASSERT_TRUE(control);
    EXPECT_EQ(Text(*control, "QueryForControl"), "select NAME from ITEMS where ID = &id");
    EXPECT_EQ(Text(*control, "QueryForDB"), "select NAME from ITEMS where ID = &");
    EXPECT_EQ(Text(*control, "NavMsgForControl"), "Send 1 for menu");
    EXPECT_EQ(Text(*control, "ResFormatForControl"), "You chose &");
    EXPECT_TRUE(Tested(*control));
    EXPECT_EQ(messages.Lines().size(), 1U) << messages.Text();
    EXPECT_EQ(messages.Text().find("not-shown"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(QueryEditorGuiTest, StoreColumnValuesKeepsTheChosenColumnRecords) {
    x::Type(*editor, "select ID, NAME from ITEMS where ID = 1");
    x::Keys(*editor, "Tab");
    x::Type(*editor, "Item &");
    x::Keys(*editor, "Tab");
    x::Type(*editor, "Send 1");
    x::Keys(*editor, "Tab space shift+Tab Return");  // tick Store Column Values, then Run
    const auto columns = x::WaitForWindow(host->pid(), "^Store Column Values$", 15s);
    ASSERT_TRUE(columns) << "Run did not open Store Column Values; " << messages.Text();
    // Store ID without sending it, store and send NAME; each with its identifier.
    x::Click(*columns, 247, 54);
    x::Click(*columns, 560, 54);
    x::Type(*columns, "ItemId");
    x::Keys(*columns, "Return");
    x::Click(*columns, 247, 78);
    x::Click(*columns, 406, 78);
    x::Click(*columns, 560, 78);
    x::Type(*columns, "name");
    x::Keys(*columns, "Return");
    x::Screenshot("querybox-store-columns", *columns);
    const auto [width, height] = Size(*columns);
    x::Click(*columns, width - 146, height - 27);  // OK
    const auto result = x::WaitForWindow(host->pid(), "^Query Result$", 15s);
    ASSERT_TRUE(result) << "no result page; messages: " << messages.Text();
    x::Screenshot("querybox-store-columns-result", *result);
    x::Keys(*result, "Escape");
    ASSERT_TRUE(x::WaitForNoWindow(host->pid(), "^Query Result$", 15s));

    auto control = ExitSaveAndLoad();
    ASSERT_TRUE(control);
    EXPECT_TRUE(Tested(*control));
    // The designer reads the records in place, through the list's address.
    MemberId id = DispIdUnknown;
    control->GetDispatch()->GetIdOfName("GetIndexInfoList", &id);
    Variant address;
    address.SetTypeTag(VtByRefVariant);
    Variant arg = Variant::RefTo(&address);
    Variant ok;
    control->GetDispatch()->Invoke(id, InvokeMethod, {&arg, 1, nullptr, 0}, &ok, nullptr, nullptr);
    const auto* list = static_cast<const vpx::IndexInfoList*>(address.address());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(*list,
              (vpx::IndexInfoList{{"ID", "0", "itemid", 0, 1}, {"NAME", "1", "name", 1, 1}}));
    EXPECT_TRUE(messages.Lines().empty()) << messages.Text();
}

}  // namespace

namespace {

// A box whose texts the test writes into the document before the host opens it.
class OwnDocumentGuiTest : public QueryEditorGuiTest {
  protected:
    bool OwnDocument() const override { return true; }
};

TEST_F(OwnDocumentGuiTest, TooLongStatementIsRefusedWithItsLength) {
    const std::string statement =
        "select NAME from ITEMS where NAME <> '" + std::string(4100, 'x') + "'";
    ASSERT_EQ(statement.size(), 4139U);
    WriteDocument([&statement](Control& box) {
        Put(box, "Label", "Query_Box_1");
        Put(box, "QueryForControl", statement);
        Put(box, "NavMsgForControl", "Nav");
        Put(box, "ResFormatForControl", "Found &");
    });
    StartHost();
    OpenEditor();
    x::Screenshot("querybox-too-long-editor", *editor);
    x::Keys(*editor, "Tab Tab Return");  // to the navigation message, then Run
    ASSERT_TRUE(messages.WaitForLine(
        "The Database Query field can hold at most 4000 bytes, but it has 4139.", 15s))
        << messages.Text();
    const auto refusal = x::WaitForWindow(host->pid(), "^Inquiret$", 15s);
    ASSERT_TRUE(refusal);
    x::Screenshot("querybox-too-long-message", *refusal);
    x::Keys(*refusal, "Return");
    ASSERT_TRUE(x::WaitForNoWindow(host->pid(), "^Inquiret$", 15s));
    EXPECT_FALSE(x::WaitForWindow(host->pid(), "^Query Result$", 1s)) << "nothing ran";
}

// A SELECT of a text column holding a very long message: the page shows at once and whole, Copy
// gives all of it back, and Message Length counts all of its characters.
TEST_F(OwnDocumentGuiTest, APageWithAVeryLongValueShowsAtOnceAndWhole) {
    // 50,000 characters of words, then one word of 50,000.
    x::Shell("sqlite3 " + x::Quote((registry.path() / "app.db").string()) + " " +
             x::Quote("INSERT INTO ITEMS VALUES (4, replace(hex(zeroblob(6250)), '0', 'tea ') || "
                      "replace(hex(zeroblob(25000)), '0', 'x'));"));
    std::string page;
    for (int i = 0; i < 12500; ++i) {
        page += "tea ";
    }
    page += std::string(50000, 'x') + " Send 1 ";
    WriteDocument([](Control& box) {
        Put(box, "Label", "Query_Box_1");
        Put(box, "QueryForControl", "select NAME from ITEMS where ID = 4");
        Put(box, "NavMsgForControl", "Send 1");
        Put(box, "ResFormatForControl", "&");
    });
    StartHost();
    OpenEditor();
    x::Keys(*editor, "Tab Tab Return");  // Run
    const auto result = x::WaitForWindow(host->pid(), "^Query Result$", 15s);
    ASSERT_TRUE(result) << "no result page in time; messages: " << messages.Text();
    x::Screenshot("querybox-long-value", *result);

    // The page holds the dialog's first focus: the keys go to it, as the copy below shows.
    x::Keys(*result, "ctrl+End");
    x::Screenshot("querybox-long-value-end", *result);
    x::Keys(*result, "ctrl+a ctrl+c");
    const std::string copied = x::Shell("xclip -o -selection clipboard -t UTF8_STRING");
    EXPECT_EQ(copied.size(), page.size());
    const auto differs = std::mismatch(copied.begin(), copied.end(), page.begin(), page.end());
    EXPECT_TRUE(copied == page) << "the copied page differs from character "
                                << (differs.first - copied.begin()) << " on";
    x::Keys(*result, "Tab ctrl+a ctrl+c");  // Message Length
    EXPECT_EQ(x::Shell("xclip -o -selection clipboard -t UTF8_STRING"), "100008");
    x::Keys(*result, "Escape");
    ASSERT_TRUE(x::WaitForNoWindow(host->pid(), "^Query Result$", 15s));
    EXPECT_TRUE(messages.Lines().empty()) << messages.Text();
}

TEST_F(OwnDocumentGuiTest, Latin1TextsShowAndGoBackUnchanged) {
    const std::string label = "Caf\xE9";
    const std::string statement = "select NAME from ITEMS where NAME = 'Caf\xE9'";
    WriteDocument([&](Control& box) {
        Put(box, "Label", label);
        Put(box, "QueryForControl", statement);
        Put(box, "NavMsgForControl", "Nav");
        Put(box, "ResFormatForControl", "Found &");
    });
    StartHost();
    std::this_thread::sleep_for(1s);  // the first paint
    x::Screenshot("querybox-latin1-box", *frame);
    OpenEditor();
    x::Screenshot("querybox-latin1-editor", *editor);
    x::Keys(*editor, "Tab Tab Return");  // Run the statement as it was shown
    const auto result = x::WaitForWindow(host->pid(), "^Query Result$", 15s);
    ASSERT_TRUE(result) << "the statement did not run; messages: " << messages.Text();
    x::Screenshot("querybox-latin1-result", *result);
    x::Keys(*result, "Escape");
    ASSERT_TRUE(x::WaitForNoWindow(host->pid(), "^Query Result$", 15s));

    auto control = ExitSaveAndLoad();
    ASSERT_TRUE(control);
    EXPECT_EQ(Text(*control, "QueryForControl"), statement) << "written back byte for byte";
    EXPECT_EQ(Text(*control, "Label"), label);
    EXPECT_TRUE(Tested(*control));
    EXPECT_TRUE(messages.Lines().empty()) << messages.Text();
}

}  // namespace

namespace {

using vpx::odbc::testing::TestDb;

// A MariaDB mode and the text its engine gives a statement that its time limit cancelled.
struct MariaDbMode {
    const char* name;
    vpx::odbc::Dialect dialect;
    const char* timeoutText;
};

void PrintTo(const MariaDbMode& c, std::ostream* out) {
    *out << c.name;
}

const MariaDbMode kMariaDbModes[] = {
    {"SqlServer", vpx::odbc::Dialect::SqlServer, "Query timeout expired"},
    {"Oracle", vpx::odbc::Dialect::Oracle, "ORA-01013: user requested cancel of current operation"},
};

// The data source "qb_maria" of the case's mode on a scratch account's database holding ITEMS,
// with a Timeout of 2000 ms.
class MariaDbGuiTest : public OwnDocumentGuiTest, public ::testing::WithParamInterface<MariaDbMode> {
  protected:
    static constexpr auto kTimeout = 2s;

    void SetUp() override {
        OwnDocumentGuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (!TestDb::Available()) {
            GTEST_SKIP() << "the test database is not running (scripts/test starts it)";
        }
        account = std::make_unique<vpx::odbc::testing::ScratchAccount>("qbgui");
        const fs::path shared = fs::path(std::getenv("ODBCSYSINI")) / "odbc.ini";
        std::ofstream(odbc / "odbc.ini", std::ios::app)
            << "\n[qb_maria]\n"
            << vpx::odbc::testing::OdbcIniSection(shared.string(), TestDb::Dsn(GetParam().dialect))
            << "DATABASE=" << account->name()
            << "\nTimeout=" << std::chrono::milliseconds(kTimeout).count() << "\n";
        holder.open(TestDb::AdminConnectionString(vpx::odbc::Dialect::SqlServer));
        const std::string items = account->name() + ".ITEMS";
        Execute("CREATE TABLE " + items + " (ID INTEGER, NAME VARCHAR(40))");
        Execute("INSERT INTO " + items + " VALUES (1, 'Tea')");
    }

    void Execute(const std::string& sql) { holder.execute(sql, {}, vpx::odbc::Rewrite::AsWritten); }

    // The host ends before its account and database go.
    void TearDown() override { host.reset(); }

    std::unique_ptr<vpx::odbc::testing::ScratchAccount> account;
    vpx::odbc::Connection holder;
};

// What the page's text box and its Message Length hold, through the clipboard.
std::pair<std::string, std::string> CopiedPageAndLength(const std::string& result) {
    x::Keys(result, "ctrl+a ctrl+c");
    std::string page = x::Shell("xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null");
    x::Keys(result, "Tab ctrl+a ctrl+c");
    return {page, x::Shell("xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null")};
}

// A text value holding a NUL: the page shows whole, the NUL as the symbol for null, and Copy and
// Message Length agree with what is shown.
TEST_P(MariaDbGuiTest, AValueWithANulShowsTheWholePageWithTheNulMarked) {
    WriteDocument([](Control& box) {
        Put(box, "Label", "Query_Box_1");
        Put(box, "QueryForControl", "select CONCAT('abc', CHAR(0), 'def') AS V");
        Put(box, "NavMsgForControl", "Send 1");
        Put(box, "ResFormatForControl", "Value: &");
    });
    StartHost("qb_maria", account->name(), account->password());
    OpenEditor();
    x::Keys(*editor, "Tab Tab Return");  // Run
    const auto result = x::WaitForWindow(host->pid(), "^Query Result$", 15s);
    ASSERT_TRUE(result) << "no result page; messages: " << messages.Text();
    x::Screenshot("querybox-nul-value-" + std::string(GetParam().name), *result);
    const auto [page, length] = CopiedPageAndLength(*result);
    EXPECT_EQ(page, "Value: abc\xE2\x90\x80" "def Send 1 ");
    EXPECT_EQ(length, "22");
    x::Keys(*result, "Escape");
    ASSERT_TRUE(x::WaitForNoWindow(host->pid(), "^Query Result$", 15s));
    EXPECT_TRUE(messages.Lines().empty()) << messages.Text();
}

INSTANTIATE_TEST_SUITE_P(MariaDbModes, MariaDbGuiTest, ::testing::ValuesIn(kMariaDbModes),
                         [](const ::testing::TestParamInfo<MariaDbMode>& info) {
                             return std::string(info.param.name);
                         });

// The same data source, whose ITEMS the test's own connection keeps locked: the server runs and
// answers, so a statement that waits for the lock runs out of time and its connection lives.
class LockedTableGuiTest : public MariaDbGuiTest {
  protected:
    void SetUp() override {
        MariaDbGuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        Execute("LOCK TABLES " + account->name() + ".ITEMS WRITE");
    }
};

TEST_P(LockedTableGuiTest, ARunWaitingForTheLockShowsTheEnginesTimeoutAndTheEditorGoesOn) {
    StartHost("qb_maria", account->name(), account->password());
    OpenEditor();
    const std::string statement = "update ITEMS set NAME = 'Scone' where ID = 1";
    x::Type(*editor, statement);
    x::Keys(*editor, "Tab Tab");  // past the result message, which an UPDATE does not need
    x::Type(*editor, "Send 1");
    const auto start = std::chrono::steady_clock::now();
    x::Keys(*editor, "Return");  // Run
    const auto line = messages.WaitForLine("The database returned the following error:", 15s);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(line) << "no message; " << messages.Text();
    EXPECT_EQ(*line,
              std::string("Inquiret\terror\tok\tAn exception was raised as a result of running "
                          "the query against the specified database. The database returned the "
                          "following error: ") +
                  GetParam().timeoutText);
    EXPECT_EQ(line->find("does not exist"), std::string::npos) << "the server is running";
    EXPECT_LE(took, kTimeout + 3s) << took.count() << " s";
    const auto shown = x::WaitForWindow(host->pid(), "^Inquiret$", 15s);
    ASSERT_TRUE(shown) << "the message box did not show";
    x::Screenshot("querybox-lock-timeout-" + std::string(GetParam().name), *shown);
    x::Keys(*shown, "Return");
    ASSERT_TRUE(x::WaitForNoWindow(host->pid(), "^Inquiret$", 15s));

    holder.close();              // the lock goes with its connection
    x::Keys(*editor, "Return");  // Run again
    const auto result = x::WaitForWindow(host->pid(), "^Query Result$", 15s);
    ASSERT_TRUE(result) << "no result page once the lock went; messages: " << messages.Text();
    x::Keys(*result, "Escape");
    ASSERT_TRUE(x::WaitForNoWindow(host->pid(), "^Query Result$", 15s));
    auto control = ExitSaveAndLoad();
    ASSERT_TRUE(control);
    EXPECT_EQ(Text(*control, "QueryForControl"), statement);
    EXPECT_TRUE(Tested(*control));
    EXPECT_EQ(messages.Lines().size(), 1U) << messages.Text();
}

INSTANTIATE_TEST_SUITE_P(MariaDbModes, LockedTableGuiTest, ::testing::ValuesIn(kMariaDbModes),
                         [](const ::testing::TestParamInfo<MariaDbMode>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

TEST_F(OwnDocumentGuiTest, HostAskingForThePropertyPagesGetsTheGeneralPage) {
    StartHost();
    x::Keys(*frame, "ctrl+p");
    const auto sheet = x::WaitForWindow(host->pid(), "^Inquiret Control Properties$", 15s);
    ASSERT_TRUE(sheet) << x::ReadFile(out);
    EXPECT_EQ(TransientFor(*sheet), std::stoul(*frame)) << "the pages belong to the host";
    x::Screenshot("querybox-property-pages", *sheet);
    x::Keys(*sheet, "Escape");
    ASSERT_TRUE(x::WaitForNoWindow(host->pid(), "^Inquiret Control Properties$", 15s));
    EXPECT_TRUE(x::WaitFor([&] { return Printed("properties 0x00000000"); })) << x::ReadFile(out);
    EXPECT_TRUE(messages.Lines().empty()) << messages.Text();
}

}  // namespace
