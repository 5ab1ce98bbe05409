#include "vpx/admin/setup_check.h"

#include "vpx/admin/admin_rules.h"
#include "vpx/document/config_db.h"
#include "vpx/document/messages.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"

namespace vpx::admin {

bool SchemionSetUp() {
    if (!document::GetConfigDsn().empty()) {
        return true;
    }
    ui::ShowMessage(NotSetUpMessage, StatewrightCaption, ui::Icon::Information);
    return false;
}

}  // namespace vpx::admin
