// Several designers registering new applications on one configuration database at once, on
// every engine: each registration succeeds, and each application keeps its own data-source row.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "config_db_fixture.h"
#include "designers_at_once.h"
#include "vpx/document/app_state.h"
#include "vpx/document/config_db.h"
#include "vpx/document/document.h"
#include "vpx/document/registration.h"

namespace vpx::document {
namespace {

class ConcurrentDesigners : public testing::ConfigDbTest {
  protected:
    // Registers `count` applications named prefix + n, each with the data source of its own
    // name. Returns how many registrations succeeded.
    static int RegisterMany(const std::string& prefix, int count) {
        int registered = 0;
        for (int n = 0; n < count; ++n) {
            const std::string name = prefix + std::to_string(n);
            registered += testing::RegisterApplication(name, "k" + name) ? 1 : 0;
        }
        return registered;
    }

    // Every application row names the data-source row of its own name; there are `count`.
    void ExpectOwnDataSources(int count) {
        odbc::Connection connection = Connect();
        odbc::ResultSet rows = connection.query(
            "select a.App_name, d.App_DSN from SMS_Application a, SMS_App_DataBase d "
            "where a.App_Db_Id = d.App_Db_Id");
        int checked = 0;
        while (rows.next()) {
            EXPECT_EQ(rows.textOrEmpty(1), rows.textOrEmpty(0));
            ++checked;
        }
        EXPECT_EQ(checked, count);
        EXPECT_EQ(CountDataSourceRows(), count);
    }
};

// Two designers register at the same time: each application row still names its own
// data-source row.
TEST_P(ConcurrentDesigners, EachApplicationKeepsItsOwnDataSource) {
    constexpr int kCount = 60;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ui::ScriptedMessages quiet;
        _exit(RegisterMany("c", kCount) == kCount ? 0 : 1);
    }
    int parentRegistered = RegisterMany("p", kCount);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other designer's registrations failed";
    EXPECT_EQ(parentRegistered, kCount) << ::testing::PrintToString(messages.texts());
    ExpectOwnDataSources(2 * kCount);
}

// Four designers save new applications at the same moment, again and again: no one is refused
// for another's work (no registration fails, no message is shown), and each application names
// its own data-source row.
TEST_P(ConcurrentDesigners, FourRegisteringAtOnceAreNeverRefused) {
    constexpr int kDesigners = 4;
    constexpr int kCount = 60;
    testing::DesignersAtOnce designers(kDesigners, [](int i) {
        return RegisterMany("d" + std::to_string(i) + "a", kCount) == kCount ? 0 : 1;
    });
    designers.Go();
    const std::vector<testing::DesignersAtOnce::Outcome> outcomes = designers.Finish();
    ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(kDesigners));
    for (int i = 0; i < kDesigners; ++i) {
        SCOPED_TRACE("designer " + std::to_string(i));
        EXPECT_EQ(outcomes[i].status, 0) << "some of his registrations failed";
        EXPECT_EQ(outcomes[i].messages, std::vector<std::string>{});
    }
    ExpectOwnDataSources(kDesigners * kCount);
}

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentDesigners, testing::AllEngines(),
                         testing::EngineTestName);

}  // namespace
}  // namespace vpx::document
