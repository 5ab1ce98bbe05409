// The check that the list dialogs make before anything else: a configuration data source must be
// recorded, or the dialog tells the user to run Schemion and closes before it is shown.
#pragma once

namespace vpx::admin {

// True when GetConfigDsn() names a data source; otherwise shows NotSetUpMessage
// (information icon, "VPX Statewright"), or the words of a registry store that cannot be read,
// and returns false.
bool SchemionSetUp();

}  // namespace vpx::admin
