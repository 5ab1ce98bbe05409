/*
 * Returns a kind for each item of the document, by index. The kind is recomputed only when the
 * item pointer, its control pointer or the control's dynamic type at that index differs from the
 * last call; otherwise the cached kind is returned. The span views kinds_, which has exactly one
 * entry per item.
 */
#include "vpx/editor/item_kinds.h"

#include "vpx/document/cntr_item.h"

namespace vpx::editor {

std::span<const document::ItemKind> ItemKinds::Of(const document::CStatewrightDoc& document) {
    const auto& items = document.Items();
    seen_.resize(items.size(), Seen{nullptr, nullptr, nullptr});
    kinds_.resize(items.size(), document::ItemKind::Unknown);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const document::CStatewrightCntrItem* item = items[i].get();
        const ole::Control* control = item->GetControl();
        const std::type_info* type = control != nullptr ? &typeid(*control) : nullptr;
        if (seen_[i].item != item || seen_[i].control != control || seen_[i].type != type) {
            seen_[i] = {item, control, type};
            kinds_[i] = item->Kind();
        }
    }
    return kinds_;
}

}  // namespace vpx::editor
