/*
 * Reports whether a configuration data source name is stored. When it is not, the reason is shown:
 * a failed store read through ShowStoreError, or an empty name as the not-set-up notice.
 */
#include "vpx/admin/setup_check.h"

#include "vpx/admin/admin_rules.h"
#include "vpx/document/config_db.h"
#include "vpx/document/messages.h"
#include "vpx/document/show.h"
#include "vpx/registry.h"
#include "vpx/ui/message.h"
#include "vpx/shared/captions.h"

namespace vpx::admin {

bool SchemionSetUp() {
    try {
        if (!document::GetConfigDsn().empty()) {
            return true;
        }
    } catch (const registry::StoreError& error) {
        document::ShowStoreError(error);
        return false;
    }
    ui::ShowMessage(NotSetUpMessage, StatewrightCaption, ui::Icon::Information);
    return false;
}

}  // namespace vpx::admin
