#include "vpx/admin/setup_check.h"

#include "vpx/admin/admin_rules.h"
#include "vpx/shell/config_db.h"
#include "vpx/shell/messages.h"
#include "vpx/ui/message.h"

namespace vpx::admin {

bool SchemionSetUp() {
    if (!shell::GetConfigDsn().empty()) {
        return true;
    }
    ui::ShowMessage(NotSetUpMessage, shell::StatewrightCaption, ui::Icon::Information);
    return false;
}

}  // namespace vpx::admin
