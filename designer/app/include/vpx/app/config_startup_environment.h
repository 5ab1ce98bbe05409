// The program's start-up environment: the recorded configuration database, a connection of its
// own to it, the instance lock and the hosted-control class registry.
#pragma once

#include <functional>
#include <memory>

#include "vpx/odbc/connection.h"
#include "vpx/app/instance_lock.h"
#include "vpx/app/startup.h"

namespace vpx::app {

class ConfigStartupEnvironment : public StartupEnvironment {
  public:
    ConfigStartupEnvironment();

    // Either hive of the registry store that cannot be read.
    std::optional<std::string> RegistryProblem() override;
    std::string ConfigDsn() override;
    std::optional<std::string> OpenStartupConnection() override;
    std::optional<std::string> ProbeApplications() override;
    void CloseStartupConnection() override;
    bool LockInstance(std::chrono::milliseconds wait) override;
    // Controls are created by class id from the registry store's class registry: it must be
    // there and writable for the hosted controls to be found.
    bool InitializeOle() override;
    // What HandOffToRunningDesigner does; unset, nothing is handed over.
    void SetHandOff(std::function<HandOff()> handOff) { handOff_ = std::move(handOff); }
    HandOff HandOffToRunningDesigner() override {
        return handOff_ ? handOff_() : HandOff::NotTaken;
    }

    // Held from start-up until the program ends.
    InstanceLock& instanceLock() { return lock_; }

  private:
    std::unique_ptr<odbc::Connection> connection_;
    InstanceLock lock_;
    std::function<HandOff()> handOff_;
};

}  // namespace vpx::app
