// The kinds of a document's items, kept from one look to the next. An item's kind comes from its
// control's class identifier, which a control may make afresh on every call; the loops that the
// view runs over every item at a scroll step or a paint ask the controls only for the items that
// are new in their place or hold another control since the last look (a control of another
// class counts as another even where it took the place of a deleted one in memory).
#pragma once

#include <span>
#include <typeinfo>
#include <vector>

#include "vpx/document/document.h"

namespace vpx::editor {

class ItemKinds {
  public:
    // The kind of every item of document, in document order.
    std::span<const document::ItemKind> Of(const document::CStatewrightDoc& document);

  private:
    struct Seen {
        const document::CStatewrightCntrItem* item;
        const ole::Control* control;
        const std::type_info* type;  // the control's class
    };
    std::vector<Seen> seen_;
    std::vector<document::ItemKind> kinds_;
};

// Whether an item of that kind is a box (a Message Box or a Query Box).
inline bool IsBoxKind(document::ItemKind kind) {
    return kind == document::ItemKind::MessageBox || kind == document::ItemKind::QueryBox;
}

}  // namespace vpx::editor
