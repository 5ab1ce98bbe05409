// The compile command as the designer runs it (its checks of the diagram, then its writes)
// against two baselines in the same run: generated applications of 10, 100, 1,000 and 10,000
// states (Message and Query Boxes, two links leaving each, the Query Boxes using a session
// variable that the Query Boxes leading into them store) compiled on "Access" (the SQLite file)
// and on a MariaDB engine ("SQL Server"), and the same rows written through the same driver with
// prepared statements in one transaction, and with a commit per row. The controls' answers come
// from a stand-in that answers at once. Needs the test database (eval "$(scripts/start-test-db)").
// Prints the compile's ratio to each baseline.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "schema_statements.h"
#include "vpx/compiler/compile_checks.h"
#include "vpx/compiler/compiled_writer.h"
#include "vpx/compiler/transition_list.h"
#include "vpx/document/app_state.h"
#include "vpx/document/cntr_item.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/editor/diagram_node.h"
#include "vpx/odbc/access_file.h"
#include "vpx/odbc/connection.h"
#include "vpx/odbc/testing.h"
#include "vpx/registry.h"

namespace {

using namespace vpx;
// Must stay 1: AddApplication inserts its rows with App_id 1, and InsertRows deletes and updates
// with a literal App_id 1 while binding this constant into its inserts.
constexpr std::int64_t AppId = 1;
// Register and Ratios both walk this array, so the runs and the printed ratios come out in the
// same engine order.
const char* const Engines[] = {document::EngineAccess, document::EngineSqlServer};

// ---- the configuration databases -------------------------------------------------------------

struct Setting {
    std::string dsn, user, password;
};
// A function-local static, filled by the Databases constructor; UseEngine reads it with at(), so
// selecting an engine before that constructor has run throws std::out_of_range.
std::map<std::string, Setting>& Settings() {
    static std::map<std::string, Setting> settings;
    return settings;
}

// Writes the engine's DSN, its name and its account into four values under the designer's key.
// Every place in this file calls this before it opens a connection from
// document::ConfigConnectionString or compiles.
void UseEngine(const std::string& engine) {
    const Setting& s = Settings().at(engine);
    using registry::Hive;
    registry::WriteString(Hive::LocalMachine, document::DesignerRegistryKey, document::UserDsnValue,
                          s.dsn);
    registry::WriteString(Hive::LocalMachine, document::DesignerRegistryKey,
                          document::DatabaseServerValue, engine);
    registry::WriteString(Hive::LocalMachine, document::DesignerRegistryKey,
                          document::AccountNameValue, s.user);
    registry::WriteString(Hive::LocalMachine, document::DesignerRegistryKey,
                          document::AccountPasswordValue, s.password);
}

// Adds application 1, named 'Bench', to the configuration database of the engine selected now.
// Compile relies on that name, and the baselines rely on that id.
void AddApplication() {
    odbc::Connection db;
    db.open(document::ConfigConnectionString());
    db.execute(
        "insert into SMS_App_DataBase (App_Db_Id, APP_DB_USERID, App_DSN, APP_DB_PASSWORD) "
        "values (1, 'u', 'd', 'p')");
    db.execute(
        "insert into SMS_Application (App_id, App_name, App_Db_Id, App_Synopsis, "
        "App_KeyWord, App_Status, Compiled, Access_Mode) values (1, 'Bench', 1, 's', "
        "'bench', 'e', 'n', 0)");
}

// Made once, before any other ODBC call of the process.
struct Databases {
    // The members are built before this body runs: folder first, then the account named "bench".
    // The body makes the SQLite file, appends both DSNs to the private odbc.ini, creates the
    // MariaDB schema and adds the application on each engine. It leaves Access selected.
    Databases() : account("bench") {
        const std::string file = folder.path() + "/bench.mdb";
        odbc::CreateAccessDatabase(file);
        const std::string ini = folder.path() + "/odbc.ini";
        const std::string mariaDb = odbc::testing::OdbcIniSection(
            ini, odbc::testing::TestDb::Dsn(odbc::Dialect::SqlServer));
        // bench_access opens the SQLite file with foreign keys on. bench_sqlserver copies the test
        // database's section and adds a DATABASE line naming the scratch account's database, so
        // its writes go there.
        std::ofstream(ini, std::ios::app) << "\n[bench_access]\nDriver=SQLite3\nDatabase=" << file
                                          << "\nFKSupport=1\nTimeout=10000\n\n[bench_sqlserver]\n"
                                          << mariaDb << "DATABASE=" << account.name() << "\n";
        Settings()[document::EngineAccess] = {"bench_access", document::DefaultAccountName,
                                              document::DefaultAccountPassword};
        Settings()[document::EngineSqlServer] = {"bench_sqlserver", account.name(),
                                                 account.password()};
        // MariaDB is selected first because its schema must be created before AddApplication can
        // insert into its tables.
        UseEngine(document::EngineSqlServer);
        odbc::Connection db;
        db.open(document::ConfigConnectionString());
        for (const std::string& statement : odbc::test::SqlServerSchema()) {
            db.execute(statement);
        }
        db.close();
        AddApplication();
        // Access gets only the application rows here, because no schema statements are run on it.
        // Each benchmark selects its own engine anyway, so leaving Access selected does not
        // matter.
        UseEngine(document::EngineAccess);
        AddApplication();
    }
    // Declared before account, so it is built first and destroyed last; the constructor body uses
    // its path for both the file and the ini.
    odbc::testing::PrivateOdbcFolder folder;
    odbc::testing::ScratchAccount account;
};

// ---- the generated application ---------------------------------------------------------------

class Answers : public compiler::BoxAnswers {
  public:
    // Every box gets the same fixed answers, and IsTested and IsUniqueIdDefined always answer yes,
    // so the compile's checks have nothing to reject.
    std::string Keyword(document::CStatewrightCntrItem&) override { return "keyword"; }
    // For a box that was never filled, operator[] adds an empty list, which is what Message Boxes
    // get. The returned pointer stays valid because std::map nodes never move.
    IndexInfoList* IndexInfoListOf(document::CStatewrightCntrItem& box) override {
        return &lists[&box];
    }
    std::string Label(document::CStatewrightCntrItem&) override { return "label"; }
    bool IsTested(document::CStatewrightCntrItem&) override { return true; }
    bool IsUniqueIdDefined(document::CStatewrightCntrItem&, const std::string&) override {
        return true;
    }
    // Keyed by the document item's address. MakeApplication fills it for Query Boxes, and
    // InsertRows reads the same lists so the baselines store the same columns.
    std::map<const document::CStatewrightCntrItem*, IndexInfoList> lists;
};

// Where the compile's output lines go; the last one says whether it compiled.
class PaneLines : public compiler::CompileOutput {
  public:
    // Close empties the lines, so Compiled reports false after a Close.
    void Append(const std::string& line) override { lines.push_back(line); }
    void Show() override {}
    void Close() override { lines.clear(); }
    // False on an empty pane. Otherwise only the last line is searched for "compiled
    // successfully".
    bool Compiled() const {
        return !lines.empty() && lines.back().find("compiled successfully") != std::string::npos;
    }
    std::vector<std::string> lines;
};

struct Application {
    document::CStatewrightDoc doc;
    Answers answers;
    // Filled by compiler::BuildTransitionList as a chain of triples: current state, user input,
    // next state.
    std::unique_ptr<compiler::TransitionCheckNode> transitions;
};

// Even states are Message Boxes, odd ones Query Boxes with three result columns, two stored, and
// a query that uses a session variable; state i links to i + 2 on "1" and to i + 4 on "2", so
// that only Query Boxes lead into Query Boxes. The nodes are made as the designer makes them:
// running state ids, links wired to both boxes.
std::unique_ptr<Application> MakeApplication(int states) {
    // Held on the heap so the Application is never moved. The diagram nodes and the answers keep
    // raw pointers to items in doc, and those must stay valid.
    auto app = std::make_unique<Application>();
    // The node list is global, so nodes left by a previous benchmark would otherwise be compiled
    // or written with this application's. Compile and Baseline also clear it when they finish.
    editor::ClearDiagramNodeList();
    std::vector<editor::DiagramNode*> boxes;
    for (int i = 0; i < states; ++i) {
        // Boxes take the state ids 0 to states - 1, and links continue from states.
        auto node = std::make_unique<editor::DiagramNode>(&app->doc.NewItem());
        node->stateId = i;
        node->label = "State " + std::to_string(i);
        node->item->m_strLabel = node->label;
        if (i % 2 == 0) {
            node->kind = editor::MessageBoxKind;
            node->text = "Reply 1 or 2 (" + std::to_string(i) + ")";
        } else {
            node->kind = editor::QueryBoxKind;
            node->query = "select city, temp, wind from weather where id = " + std::to_string(i) +
                          " and city <> '^|^city^|^'";
            node->navigationMessage = "Reply 1 for the next";
            node->resultFormat = "%1 is %2";
            app->answers.lists[node->item] = {{"CITY", "0", "City", 1, 1},
                                              {"TEMP", "1", "Temp", 0, 0},
                                              {"WIND", "2", "Wind", 0, 1}};
        }
        boxes.push_back(&editor::AppendDiagramNode(std::move(node)));
    }
    std::int32_t nextId = states;
    for (int i = 0; i < states; ++i) {
        for (int step : {1, 2}) {
            editor::DiagramNode& from = *boxes[static_cast<std::size_t>(i)];
            // States i + 2 and i + 4, wrapped. For example, with 10 states, state 9 links to 1 on
            // "1" and to 3 on "2". Every size is even, so the wrap keeps odd targets odd.
            editor::DiagramNode& to = *boxes[static_cast<std::size_t>((i + 2 * step) % states)];
            auto link = std::make_unique<editor::DiagramNode>(&app->doc.NewItem());
            link->kind = editor::ArrowLinkKind;
            // With 10 states the links take ids 10 to 29.
            link->stateId = nextId++;
            link->text = std::to_string(step);
            link->startBox = from.item;
            link->endBox = to.item;
            // The link is wired on the editor node and on the document items: the leaving list of
            // both the box's node and its item, and the entering list of the target item, as the
            // designer does.
            link->item->m_pStartBox = from.item;
            link->item->m_pEndBox = to.item;
            from.leavingLinks.push_back(link->item);
            from.item->m_leavingLinks.push_back(link->item);
            to.item->m_enteringLinks.push_back(link->item);
            editor::AppendDiagramNode(std::move(link));
        }
    }
    app->doc.SetModifiedFlag(false);
    // Reads the global node list just built, so it must come after every AppendDiagramNode.
    compiler::BuildTransitionList(app->transitions);
    return app;
}

// ---- the baselines: plain ODBC on the same data source ---------------------------------------

struct Odbc {
    // Owns one environment and one connection, connected to the data source the last UseEngine
    // selected. Construction connects and destruction disconnects, so a baseline's loop times
    // both.
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    Odbc() {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        std::string text = document::ConfigConnectionString();
        Check(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                               nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    }
    ~Odbc() {
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    // Aborts the process on any failure. SQL_NO_DATA is let through because a searched delete that
    // matches no rows returns it, as the first delete on empty tables does.
    static void Check(SQLRETURN rc) {
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
            std::fprintf(stderr, "ODBC call failed\n");
            std::abort();
        }
    }
    // Takes the text by value because SQLExecDirect needs a non-const SQLCHAR pointer.
    void Run(std::string sql) {
        SQLHSTMT stmt;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        Check(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS));
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    }
    // With autocommit off, every statement stays in one transaction until Commit; with it on, each
    // statement commits by itself.
    void Autocommit(bool on) {
        Check(SQLSetConnectAttr(
            dbc, SQL_ATTR_AUTOCOMMIT,
            reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0));
    }
    void Commit() { Check(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT)); }
};

// One prepared insert with up to seven bound parameters (integers and texts).
class Prepared {
  public:
    // SQLBindParameter binds by address, and the driver reads the buffers at SQLExecute. Each
    // parameter's value and length therefore live in the members below, and each must be set again
    // through Integer or Text before each Execute.
    Prepared(Odbc& odbc, std::string sql) {
        SQLAllocHandle(SQL_HANDLE_STMT, odbc.dbc, &stmt_);
        Odbc::Check(SQLPrepare(stmt_, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS));
    }
    ~Prepared() { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }
    void Integer(int n, std::int64_t value) {
        ints_[n] = value;
        lengths_[n] = 0;
        // The parameter number is n + 1, since ODBC counts parameters from 1 and the slots count
        // from 0.
        SQLBindParameter(stmt_, static_cast<SQLUSMALLINT>(n + 1), SQL_PARAM_INPUT, SQL_C_SBIGINT,
                         SQL_BIGINT, 0, 0, &ints_[n], 0, &lengths_[n]);
    }
    // The text is copied into its slot and bound again from that copy, since the assignment may
    // move its buffer. An empty text is bound with column size 1 and length 0.
    void Text(int n, const std::string& value) {
        texts_[n] = value;
        lengths_[n] = static_cast<SQLLEN>(texts_[n].size());
        SQLBindParameter(stmt_, static_cast<SQLUSMALLINT>(n + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                         SQL_VARCHAR, texts_[n].empty() ? 1 : texts_[n].size(), 0, texts_[n].data(),
                         lengths_[n], &lengths_[n]);
    }
    void Execute() { Odbc::Check(SQLExecute(stmt_)); }

  private:
    SQLHSTMT stmt_ = SQL_NULL_HSTMT;
    // Seven slots, so n must lie in 0..6, matching the seven placeholders of the STATES insert.
    SQLBIGINT ints_[7] = {};
    std::string texts_[7];
    SQLLEN lengths_[7] = {};
};

// The compile's rows, written by prepared statements: the old ones deleted, then Stored_Columns,
// STATE_TRANSITION, STATES and the COMPILED flag.
void InsertRows(Odbc& odbc, Application& app, bool oneTransaction) {
    // With one transaction, autocommit is turned off until the Commit at the end; per row, each
    // delete, insert and the update commits on its own.
    odbc.Autocommit(!oneTransaction);
    // The deletes run in the reverse of the inserts' order below.
    for (const char* table : {"STATES", "STATE_TRANSITION", "Stored_Columns"}) {
        odbc.Run(std::string("delete from ") + table + " where App_id = 1");
    }
    {
        Prepared insert(odbc,
                        "insert into Stored_Columns (App_Id, State_Id, Col_Index, "
                        "Unique_id, Send_To_User) values (?, ?, ?, ?, ?)");
        for (const auto& node : editor::DiagramNodeList()) {
            if (node->kind != editor::QueryBoxKind) {
                continue;
            }
            // Counts every column, stored or not, so Col_Index is the column's place among all
            // three: CITY is 0 and WIND is 2.
            std::int64_t position = 0;
            for (const IndexInfo& info : app.answers.lists[node->item]) {
                if (info.StoreColumnValue == 1) {
                    insert.Integer(0, AppId);
                    insert.Integer(1, node->stateId);
                    insert.Integer(2, position);
                    insert.Text(3, info.UniqueID);
                    insert.Text(4, info.SendToUser == 1 ? "y" : "n");
                    insert.Execute();
                }
                ++position;
            }
        }
    }
    {
        Prepared insert(odbc,
                        "insert into state_transition (Current_State_ID, User_Input, "
                        "App_id, Next_State_ID) values (?, ?, ?, ?)");
        // Each triple gives the current state, the user input in the next member and the next
        // state in the member after that; nextTriple links the triples.
        for (auto* head = app.transitions.get(); head != nullptr; head = head->nextTriple.get()) {
            insert.Integer(0, head->value);
            insert.Integer(1, head->nextMember->value);
            insert.Integer(2, AppId);
            insert.Integer(3, head->nextMember->nextMember->value);
            insert.Execute();
        }
    }
    {
        Prepared insert(odbc,
                        "insert into STATES (State_ID, State_Name, App_id, Contents_Type, "
                        "Message, Query, Result_Format) values (?, ?, ?, ?, ?, ?, ?)");
        for (const auto& node : editor::DiagramNodeList()) {
            // Links are skipped. Query Boxes get Contents_Type 0 and their navigation message, and
            // Message Boxes get 1 and their text, with an empty query and result format.
            const bool query = node->kind == editor::QueryBoxKind;
            if (!query && node->kind != editor::MessageBoxKind) {
                continue;
            }
            insert.Integer(0, node->stateId);
            insert.Text(1, "keyword");
            insert.Integer(2, AppId);
            insert.Integer(3, query ? 0 : 1);
            insert.Text(4, query ? node->navigationMessage : node->text);
            insert.Text(5, node->query);
            insert.Text(6, node->resultFormat);
            insert.Execute();
        }
    }
    // Runs in the same transaction as the inserts when oneTransaction is set, and so is committed
    // together with them.
    odbc.Run("UPDATE SMS_APPLICATION SET COMPILED = 'y' WHERE APP_ID = 1");
    if (oneTransaction) {
        odbc.Commit();
    }
}

// The rows one compile writes: states, transitions and stored columns.
std::int64_t RowsOf(Application& app) {
    // Counts the rows a compile writes: one per Message Box, three per Query Box (its state and
    // two stored columns) and one per transition triple. For example, 10 states give 5 + 5 × 3 =
    // 20 before the transitions. The COMPILED update is not counted.
    std::int64_t rows = 0;
    for (const auto& node : editor::DiagramNodeList()) {
        if (node->kind == editor::MessageBoxKind) {
            ++rows;
        } else if (node->kind == editor::QueryBoxKind) {
            rows += 1 + 2;  // two of its three columns are stored
        }
    }
    for (auto* head = app.transitions.get(); head != nullptr; head = head->nextTriple.get()) {
        ++rows;
    }
    return rows;
}

// ---- the benchmarks ----------------------------------------------------------------------------

constexpr int Sizes[] = {10, 100, 1000, 10000};
// Writing row by row takes too long beyond this size.
constexpr int MostStatesCommittedPerRow = 1000;

// Iterations of one repetition: fewer for the larger applications.
int IterationsOf(int states, bool perRow) {
    // For example: 10,000 states give 1; 1,000 per row gives 1; 1,000 otherwise gives 3; per row
    // below 1,000 gives 3; the rest get 10. Register and RunName must both call this, since the
    // count appears in the run's name.
    if (states >= 10000 || (perRow && states >= 1000)) {
        return 1;
    }
    if (states >= 1000 || perRow) {
        return 3;
    }
    return 10;
}

// The whole compile command, checks and writes, as the designer's Compile runs it.
void Compile(benchmark::State& state, const char* engine) {
    // Selecting the engine, building the diagram and counting the rows happen outside the timed
    // loop.
    UseEngine(engine);
    auto app = MakeApplication(static_cast<int>(state.range(0)));
    document::CurrentAppName = "Bench";
    const std::int64_t rows = RowsOf(*app);
    for (auto _ : state) {
        // A fresh pane and view state each iteration, so Compiled sees only this compile's lines.
        PaneLines pane;
        compiler::CompileViewState view;
        compiler::CompileApplication(app->doc, app->answers, pane, view);
        if (!pane.Compiled()) {
            state.SkipWithError("the compile failed");
            break;
        }
    }
    // Items are rows, and the baselines use the same RowsOf, so the rates compare row for row.
    state.SetItemsProcessed(state.iterations() * rows);
    editor::ClearDiagramNodeList();
}

void Baseline(benchmark::State& state, const char* engine, bool oneTransaction) {
    UseEngine(engine);
    auto app = MakeApplication(static_cast<int>(state.range(0)));
    const std::int64_t rows = RowsOf(*app);
    for (auto _ : state) {
        // Connecting is inside the timed loop, as the compile opens its own connections.
        Odbc odbc;
        InsertRows(odbc, *app, oneTransaction);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    editor::ClearDiagramNodeList();
}

std::string EngineName(const char* engine) {
    // Compares contents, not pointers; any engine other than Access is named SqlServer.
    return engine == std::string(document::EngineAccess) ? "Access" : "SqlServer";
}

// The name Google Benchmark prints for one run of name at states.
std::string RunName(const std::string& name, int states, bool perRow) {
    // The reporter matches ratios to runs by this name, so it must follow Google Benchmark's form
    // name/arg/iterations:N/real_time exactly.
    return name + "/" + std::to_string(states) +
           "/iterations:" + std::to_string(IterationsOf(states, perRow)) + "/real_time";
}

void Register() {
    for (const char* engine : Engines) {
        const std::string name = EngineName(engine);
        for (int states : Sizes) {
            // perRow only sets the iteration count; the lambda is called at once, so capturing
            // states by reference is fine.
            const auto add = [&](benchmark::internal::Benchmark* b, bool perRow) {
                b->Arg(states)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(IterationsOf(states, perRow));
            };
            add(benchmark::RegisterBenchmark(("Compile/" + name).c_str(), Compile, engine), false);
            add(benchmark::RegisterBenchmark(("OneTransaction/" + name).c_str(), Baseline, engine,
                                             true),
                false);
            // Committing row by row is registered only up to 1,000 states; Ratios skips the same
            // sizes.
            if (states <= MostStatesCommittedPerRow) {
                add(benchmark::RegisterBenchmark(("CommitPerRow/" + name).c_str(), Baseline, engine,
                                                 false),
                    true);
            }
        }
    }
}

// The compile's rate against each baseline's, at every size and on both engines.
std::vector<bench::Ratio> Ratios() {
    std::vector<bench::Ratio> ratios;
    for (const char* engine : Engines) {
        const std::string name = EngineName(engine);
        for (int states : Sizes) {
            const std::string compile = RunName("Compile/" + name, states, false);
            const std::string what = name + ", " + std::to_string(states) + " states";
            // Each ratio pairs the compile's run with a baseline run of the same engine and size.
            ratios.push_back({"compile / one transaction, " + what, compile,
                              RunName("OneTransaction/" + name, states, false),
                              states >= 1000 ? 2.0 : 0.0, true});
            if (states <= MostStatesCommittedPerRow) {
                ratios.push_back({"compile / commit per row, " + what, compile,
                                  RunName("CommitPerRow/" + name, states, true), 0.0, true});
            }
        }
    }
    return ratios;
}

}  // namespace

// Exits with 1 when the test database is not running. The registry folder is created and named in
// VPX_REGISTRY_DIR before any registry write, since the Databases constructor writes settings
// through UseEngine.
int main(int argc, char** argv) {
    if (!odbc::testing::TestDb::Available()) {
        std::fprintf(stderr,
                     "bench_compile: start the test database first: "
                     "eval \"$(scripts/start-test-db)\"\n");
        return 1;
    }
    // mkdtemp replaces the XXXXXX in place, so folder then holds the real path.
    char folder[] = "/tmp/vpx-bench-registry-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        return 1;
    }
    setenv("VPX_REGISTRY_DIR", folder, 1);
    int status = 0;
    {
        // Scoped so the private ODBC folder and the scratch account are gone before the registry
        // folder is removed.
        Databases databases;
        Register();
        status = bench::RunWithRatios(argc, argv, Ratios());
    }
    std::filesystem::remove_all(folder);
    return status;
}
