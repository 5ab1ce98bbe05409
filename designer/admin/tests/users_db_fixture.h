// A configuration database of its own for each test on "Oracle", "SQL Server" and "Access", with
// the rows the user dialogs work on: users, applications (compiled or not) and provisioning.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_db_fixture.h"
#include "vpx/admin/user_lookup.h"
#include "vpx/document/config_db.h"
#include "vpx/odbc/connection.h"
#include "vpx/ui/message.h"

namespace vpx::admin::testing {

class UsersDbTest : public document::testing::ConfigDbTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    bool sqlServerOrAccess() const { return engine() != document::EngineOracle; }

    // Inserts an APP_USER row the way the engine assigns its key; returns the key.
    std::int64_t AddUserRow(const std::string& first, const std::string& last,
                            const std::string& mobile);
    // The same with the texts' bytes as a client writing Latin-1 sends them: the Access file
    // keeps the bytes, MariaDB keeps the characters that they are in Latin-1.
    std::int64_t AddUserRowAsLatin1(const std::string& first, const std::string& last,
                                    const std::string& mobile);
    // Two users of one number, Ann One and Bob Two, as the lists read them: both have 5550 on
    // "SQL Server" and "Access", whose schemas let them share it. The "Oracle" schema refuses
    // that (checked here); Bob has 5551 there.
    struct Twins {
        UserRow ann;
        UserRow bob;
    };
    Twins AddTwins();
    // Registers an application (and its data-source row); `compiled` gives it a transition.
    std::int64_t AddApplication(const std::string& name, const std::string& keyword, bool compiled,
                                const std::optional<std::string>& synopsis = {});
    void Provision(std::int64_t appId, std::int64_t userId, const std::string& isDefault);

    std::int64_t Count(const std::string& sql, const odbc::Params& params = {});
    // The users column of APP_RELOAD (NULL as "").
    std::string UsersReload();
    // The whole APP_RELOAD row as "appkeyword|reload|users|access_mode".
    std::string ReloadRow();
    // "name=flag" for each of the user's provisioning rows, by application name.
    std::vector<std::string> Provisioned(const std::string& mobile);
    // The same for the user with this id.
    std::vector<std::string> ProvisionedTo(std::int64_t userId);

    // "name|keyword|synopsis|status|dsn|user|password" of the application whose App_Db_Id is
    // admin::EditAppDbId.
    std::string Rows();

    // How many statements opening a connection runs on this engine (the session's set-up), for
    // aiming an injected failure at a statement after an open.
    long ExecsPerOpen();

    std::vector<std::string> Shown() const;
    // The message texts with caption and icon: "caption|icon|text".
    std::vector<std::string> ShownFull() const;
    // The same of the messages a script of the test's own has recorded.
    static std::vector<std::string> ShownFull(const ui::ScriptedMessages& script);

    std::unique_ptr<odbc::Connection> db_;  // stands for the shared administration connection

  private:
    std::int64_t AddUserRowOn(odbc::Connection& on, const std::string& first,
                              const std::string& last, const std::string& mobile);

    odbc::Connection check_;
};

}  // namespace vpx::admin::testing
