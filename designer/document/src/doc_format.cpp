// The document file: the "Contents" stream and one "Embedding N" storage per item.
#include <bit>
#include <set>
#include <string>
#include <string_view>

#include "contents_reader.h"
#include "vpx/ole/control_factory.h"
#include "vpx/document/app_state.h"
#include "vpx/document/document.h"
#include "vpx/document/messages.h"
#include "vpx/shared/link_rect.h"

namespace vpx::document {
namespace {

// Starts the first item record, which names its class in full.
constexpr std::uint16_t NewClassTag = 0xFFFF;
constexpr std::uint16_t ClassIndexTag = 0x8001;  // 0x8000 with the archive's class index 1
// Follows the class tag in every item record; any other value marks the record as damaged.
constexpr std::uint32_t ClientItemMarker = 256;
// Written for a self-loop and for every other item respectively. On reading, any text other than
// Self means no self-loop.
constexpr const char* SelfLoopText = "Self";
constexpr const char* SimpleLinkText = "Simple";
// The smallest item record after the first: tag, client item data, an empty string, rectangle.
constexpr std::size_t MinItemRecordSize = 2 + 4 + 4 + 4 + 2 + 4 + 1 + 16;
// The largest "Contents" a document can need, allowing every string up to the longest with a
// WORD length (far beyond what the designer writes): the header, then per item its record with
// the class named, a string and the link centres. Every item has a storage of its own.
constexpr std::size_t MaxStringSize = 3 + 0xFFFD;
// The version, the signature and application-name strings, the two box counts and the item count.
constexpr std::size_t MaxHeaderSize = 4 + 2 * MaxStringSize + 4 + 4 + 4;
// The class tag with its name spelt out, the marker, number, advise aspects, moniker flag and draw
// aspect, then the loop string, the rectangle and two link centres.
constexpr std::size_t MaxItemRecordSize =
    2 + 2 + 2 + std::string_view(ItemClassName).size() + 4 + 4 + 4 + 2 + 4 + MaxStringSize + 16 +
    16;

// Item 7 is kept in the storage "Embedding 7"; the number alone ties a record to its storage.
std::string EmbeddingName(std::uint32_t itemNumber) {
    return "Embedding " + std::to_string(itemNumber);
}

void WriteRect(ole::ArchiveWriter& out, const ole::Rect& rect) {
    out.Long(rect.left);
    out.Long(rect.top);
    out.Long(rect.right);
    out.Long(rect.bottom);
}

void WritePoint(ole::ArchiveWriter& out, const ItemPoint& point) {
    out.Long(point.x);
    out.Long(point.y);
}

ole::Rect ReadRect(ContentsReader& in) {
    ole::Rect rect;
    rect.left = in.Long();
    rect.top = in.Long();
    rect.right = in.Long();
    rect.bottom = in.Long();
    return rect;
}

ItemPoint ReadPoint(ContentsReader& in) {
    ItemPoint point;
    point.x = in.Long();
    point.y = in.Long();
    return point;
}

// The first record names the class: 0xFFFF, schema 0, the name's length, then its bytes with no
// terminator. Later records refer back to it with ClassIndexTag.
void WriteClassTag(ole::ArchiveWriter& out, bool first) {
    if (!first) {
        out.Word(ClassIndexTag);
        return;
    }
    std::string_view name = ItemClassName;
    out.Word(NewClassTag);
    out.Word(0);  // schema
    out.Word(static_cast<std::uint16_t>(name.size()));
    out.Raw(reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
}

void ReadClassTag(ContentsReader& in, bool first) {
    std::uint16_t tag = in.Word();
    if (!first) {
        if (tag != ClassIndexTag) {
            throw DocumentFormatError("an item record has an unknown class tag");
        }
        return;
    }
    if (tag != NewClassTag) {
        throw DocumentFormatError("the first item record does not name its class");
    }
    if (in.Word() != 0) {
        throw DocumentFormatError("the item class has an unknown schema");
    }
    std::uint16_t length = in.Word();
    if (in.Chars(length) != ItemClassName) {
        throw DocumentFormatError("an item record is not of the item class");
    }
}

bool IsVersion30(float version) {
    return version == 3.0F;
}

// A place beyond the diagram's coordinates would overflow the sums that draw, route and track the
// item: such a file is refused as a damaged one.
void CheckItemPlace(const CStatewrightCntrItem& item) {
    const ole::Rect& r = item.m_rect;
    // Link rectangles are checked against kCoordinateLimit and box rectangles against
    // kBoxCoordinateLimit. Both centres are checked for every item, link or not.
    const std::int32_t limit = item.IsLink() ? kCoordinateLimit : kBoxCoordinateLimit;
    if (!RectWithin({r.left, r.top, r.right, r.bottom}, limit)) {
        throw DocumentFormatError("the rectangle of item " + std::to_string(item.ItemNumber()) +
                                  " is out of range");
    }
    for (const ItemPoint& centre : {item.m_ptStartCentre, item.m_ptEndCentre}) {
        if (!PointWithin({centre.x, centre.y}, kCoordinateLimit)) {
            throw DocumentFormatError("a box centre of link " +
                                      std::to_string(item.ItemNumber()) + " is out of range");
        }
    }
}

}  // namespace

// The header and the item records go into an in-memory writer. The stream is written to root only
// after every control has been saved, so a failed save puts no Contents stream into root.
void CStatewrightDoc::Store(ole::Storage& root) {
    // The signature is set only while it is written, then cleared again.
    m_strSignature = DocumentSignature;
    for (DesignView* view : views_) {
        // Stored coordinates are those of scroll position 0.
        view->ResetScrollOffset();
        view->RepaintNow();
    }
    m_bStored = 1;
    ole::ArchiveWriter out;
    // The version float is stored as its bit pattern in a DWORD.
    out.Dword(std::bit_cast<std::uint32_t>(m_fVersionWritten));
    out.String(m_strSignature);
    out.String(CurrentAppName);
    out.Long(m_nMessageBoxCount);
    out.Long(m_nQueryBoxCount);
    m_strSignature.clear();
    // Cleared before the items are written; PrepareFile puts the flag back if anything below
    // throws.
    SetModifiedFlag(false);
    StoreContents(out, root);
    root.WriteStream(ContentsStreamName, out.Take());
}

void CStatewrightDoc::StoreContents(ole::ArchiveWriter& out, ole::Storage& root) {
    std::uint32_t count = 0;
    // Blank items are neither counted nor written, so the count matches the records that follow.
    for (const auto& item : items_) {
        count += item->IsBlank() ? 0 : 1;
    }
    out.Dword(count);
    bool first = true;
    for (const auto& item : items_) {
        if (item->IsBlank()) {
            continue;
        }
        WriteClassTag(out, first);
        first = false;
        out.Dword(ClientItemMarker);
        out.Dword(item->ItemNumber());
        out.Dword(item->m_adviseAspects);
        out.Word(item->m_hasMoniker);
        out.Dword(item->m_drawAspect);
        ole::Storage& embedding = root.CreateStorage(EmbeddingName(item->ItemNumber()));
        ole::HResult hr = ole::SaveControl(*item->GetControl(), embedding, true);
        if (ole::Failed(hr)) {
            throw ole::StorageError("the control of item " + std::to_string(item->ItemNumber()) +
                                    " could not be saved (" + ole::HResultText(hr) + ")");
        }
        out.String(item->m_bSelfLoop ? SelfLoopText : SimpleLinkText);
        WriteRect(out, item->m_rect);
        // Only version 3.0 files carry the centres of a link's two boxes. A link without a start
        // or end box stores CentreOf of a default rectangle for that end.
        if (IsVersion30(m_fVersionWritten) && item->IsLink()) {
            const ole::Rect none{};
            WritePoint(out, CentreOf(item->m_pStartBox ? item->m_pStartBox->m_rect : none));
            WritePoint(out, CentreOf(item->m_pEndBox ? item->m_pEndBox->m_rect : none));
        }
    }
}

// Existing items are dropped first, and dropped again if loading fails, so a damaged file never
// leaves some of its items in the document.
void CStatewrightDoc::Load(const ole::Storage& root) {
    DeleteContents();
    const std::optional<std::size_t> size = root.StreamSize(ContentsStreamName);
    if (!size) {
        throw DocumentFormatError("the file has no \"Contents\" stream");
    }
    // Checked before the stream is copied, so that a damaged file is never held twice.
    if (*size > MaxHeaderSize + root.StorageNames().size() * MaxItemRecordSize) {
        throw DocumentFormatError("the \"Contents\" stream is larger than its items can fill");
    }
    std::optional<ole::Bytes> contents = root.ReadStream(ContentsStreamName);
    try {
        LoadContents(*contents, root);
    } catch (...) {
        DeleteContents();
        throw;
    }
}

void CStatewrightDoc::LoadContents(const ole::Bytes& contents, const ole::Storage& root) {
    m_strSignature = DocumentSignature;
    m_bStored = 0;
    ContentsReader in(contents);
    // Rebuilt from its bit pattern, as Store writes it.
    m_fVersionRead = std::bit_cast<float>(in.Dword());
    m_strSignature = in.String();
    CurrentAppName = in.String();
    m_nMessageBoxCount = in.Long();
    m_nQueryBoxCount = in.Long();
    // A file without an application name stops after the header with no items loaded;
    // OnOpenDocument then reports it as invalid.
    if (CurrentAppName.empty()) {
        return;
    }
    SetModifiedFlag(false);
    std::uint32_t count = in.Dword();
    // Each record takes at least MinItemRecordSize, which is 37 bytes. With 370 bytes left, a
    // count above 10 is refused before any record is read.
    if (count > in.remaining() / MinItemRecordSize) {
        throw DocumentFormatError("the item count is larger than the file");
    }
    std::set<std::uint32_t> numbers;
    for (std::uint32_t i = 0; i < count; ++i) {
        ReadClassTag(in, i == 0);
        if (in.Dword() != ClientItemMarker) {
            throw DocumentFormatError("an item record is damaged");
        }
        std::uint32_t number = in.Dword();
        // Refused because nextItemNumber_ becomes number + 1, which would wrap to 0.
        if (number == UINT32_MAX) {
            throw DocumentFormatError("an item number is out of range");
        }
        // Two records with the same number would both load the same Embedding storage.
        if (!numbers.insert(number).second) {
            throw DocumentFormatError("two items have the same number");
        }
        auto item = std::make_unique<CStatewrightCntrItem>(*this, number);
        item->m_adviseAspects = in.Dword();
        item->m_hasMoniker = in.Word();
        item->m_drawAspect = in.Dword();
        const ole::Storage* embedding = root.OpenStorage(EmbeddingName(number));
        if (embedding == nullptr) {
            throw DocumentFormatError("the file has no storage for item " + std::to_string(number));
        }
        ole::HResult hr = ole::HrOk;
        std::unique_ptr<ole::Control> control = ole::LoadControl(*embedding, &hr);
        if (!control) {
            throw DocumentFormatError(std::string(FailedToCreateObjectMessage) + " (" +
                                      embedding->ClassId().ToString() + ")");
        }
        // The control is attached before the rectangle is read: IsLink, which decides whether
        // centres follow, depends on the kind that attaching sets.
        item->AttachControl(std::move(control));
        std::string loopText = in.String();
        item->m_rect = ReadRect(in);
        if (IsVersion30(m_fVersionRead) && item->IsLink()) {
            item->m_ptStartCentre = ReadPoint(in);
            item->m_ptEndCentre = ReadPoint(in);
        }
        CheckItemPlace(*item);
        item->m_bSelfLoop = loopText == SelfLoopText ? 1 : 0;
        // Keeps the number for the next new item above every loaded one: loading items 3 and 9
        // leaves it at 10 or more.
        nextItemNumber_ = std::max(nextItemNumber_, number + 1);
        // An item is appended only after all its checks pass; one that throws is freed by its
        // unique_ptr and never reaches items_.
        items_.push_back(std::move(item));
        ItemsChanged();
    }
}

// The file is written and prepared but not yet installed. If any step throws, the modified flag
// that Store cleared is restored.
files::FileReplacement CStatewrightDoc::PrepareFile(const std::string& path) {
    bool wasModified = IsModified();
    try {
        ole::MemoryStorage root;
        Store(root);
        files::FileReplacement file(path);
        ole::WriteCompoundFile(file, root);
        file.Prepare();
        return file;
    } catch (...) {
        SetModifiedFlag(wasModified);
        throw;
    }
}

// If Install throws, the modified flag goes back to the value it had before the save began.
void CStatewrightDoc::WriteFile(const std::string& path) {
    bool wasModified = IsModified();
    files::FileReplacement file = PrepareFile(path);
    try {
        file.Install();
    } catch (...) {
        SetModifiedFlag(wasModified);
        throw;
    }
}

void CStatewrightDoc::ReadFile(const std::string& path) {
    std::unique_ptr<ole::MemoryStorage> root = ole::ReadCompoundFile(path);
    Load(*root);
}

}  // namespace vpx::document
