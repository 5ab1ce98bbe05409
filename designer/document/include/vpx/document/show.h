// The designer's message boxes: each carries the designer's caption.
#pragma once

#include <string_view>

#include "vpx/shared/captions.h"
#include "vpx/ui/message.h"

namespace vpx::odbc {
class DbError;
}
namespace vpx::registry {
class StoreError;
}

namespace vpx::document {

inline void Show(std::string_view text, ui::Icon icon = ui::Icon::None) {
    ui::ShowMessage(text, StatewrightCaption, icon);
}

// An information notice (a few administration messages carry StatewrightCaptionStop).
inline void Notice(std::string_view text, std::string_view caption = StatewrightCaption) {
    ui::ShowMessage(text, caption, ui::Icon::Information);
}

// A database error's driver text.
void ShowDbError(const odbc::DbError& error);
// A registry store that cannot be read, in its words that name the file (error icon).
void ShowStoreError(const registry::StoreError& error);

}  // namespace vpx::document
