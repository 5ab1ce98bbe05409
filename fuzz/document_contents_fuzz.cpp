// The designer document's "Contents" stream from any bytes, beside the item storages of a
// document saved with the real control modules. A stream that does not read throws
// DocumentFormatError and leaves no items; one that reads holds every box within
// kBoxCoordinateLimit and every link and centre within kCoordinateLimit, and is stored again and
// that copy reads back as the same items.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "document_sample.h"
#include "fuzz_check.h"
#include "vpx/shared/link_rect.h"

using vpx::fuzz::Check;
namespace document = vpx::document;
namespace ole = vpx::ole;

namespace {

using ItemFacts = std::tuple<std::uint32_t, document::ItemKind, int, int, int, int, int>;

std::vector<ItemFacts> FactsOf(const document::CStatewrightDoc& doc) {
    std::vector<ItemFacts> facts;
    for (const auto& item : doc.Items()) {
        facts.emplace_back(item->ItemNumber(), item->Kind(), item->m_rect.left, item->m_rect.top,
                           item->m_rect.right, item->m_rect.bottom, item->m_bSelfLoop);
    }
    return facts;
}

bool WithinLimits(const document::CStatewrightCntrItem& item) {
    const ole::Rect& r = item.m_rect;
    const std::int32_t limit = item.IsLink() ? vpx::kCoordinateLimit : vpx::kBoxCoordinateLimit;
    return vpx::RectWithin({r.left, r.top, r.right, r.bottom}, limit) &&
           vpx::PointWithin({item.m_ptStartCentre.x, item.m_ptStartCentre.y},
                            vpx::kCoordinateLimit) &&
           vpx::PointWithin({item.m_ptEndCentre.x, item.m_ptEndCentre.y}, vpx::kCoordinateLimit);
}

ole::MemoryStorage& Root() {
    static const std::unique_ptr<ole::MemoryStorage> root =
        vpx::fuzz::SampleDocument("Fuzzed", 3.0F);
    return *root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ole::MemoryStorage& root = Root();
    root.WriteStream(document::ContentsStreamName, ole::Bytes(data, data + size));
    document::ResetAppState();
    std::vector<ItemFacts> first;
    {
        document::CStatewrightDoc doc;
        try {
            doc.Load(root);
        } catch (const document::DocumentFormatError&) {
            Check(doc.Items().empty(), "a refused document keeps items");
            return 0;
        }
        for (const auto& item : doc.Items()) {
            Check(WithinLimits(*item), "a loaded item lies beyond the coordinate limits");
        }
        first = FactsOf(doc);
        ole::MemoryStorage copy;
        doc.m_fVersionWritten = doc.m_fVersionRead == 3.0F ? 3.0F : 3.1F;
        doc.Store(copy);
        document::CStatewrightDoc again;
        try {
            again.Load(copy);
        } catch (const document::DocumentFormatError& e) {
            Check(false, std::string("a stored document does not read back: ") + e.what());
        }
        Check(FactsOf(again) == first, "a stored document reads back as other items");
    }
    document::ResetAppState();
    return 0;
}
