// The SMS pages of a Query Box test run from any result message and record. The first byte
// gives the number of values a page shows, the second the number of columns (0-7), the third
// and fourth which stored-column records store and send their column, the fifth how many records
// there are (none for no list); the rest is cut at '\x01' bytes into the result message and each
// column's name and value ("\x02" for NULL). A page takes at most the values shown, from the
// columns a page visits, and fills exactly the placeholders the message counts; the page as the
// result dialog shows it is text the dialog's box takes (UTF-8 without NULs) with as many
// characters as the page, holds the page's own text, and only breaks and zero-width spaces besides.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "vpx/querybox/query_run.h"
#include "vpx/querybox/result_page.h"
#include "vpx/querybox/shown_page.h"
#include "vpx/shared/display_text.h"

using vpx::fuzz::Check;
using namespace vpx::querybox;

namespace {

constexpr std::size_t kHeader = 5;

std::vector<std::string> Fields(std::string_view text) {
    std::vector<std::string> fields;
    for (std::size_t cut = text.find('\x01'); cut != std::string_view::npos;
         cut = text.find('\x01')) {
        fields.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut + 1);
    }
    fields.emplace_back(text);
    return fields;
}

// The message with escapes read and the placeholders left as they are.
std::size_t PageSize(const std::string& message, const std::vector<std::string>& values) {
    std::size_t size = FillPage(message, {}).size() - values.size();
    for (const std::string& value : values) {
        size += value.size();
    }
    return size;
}

void CheckShown(const std::string& page) {
    const std::string text = ShownCharacters(page);
    Check(vpx::CharacterCount(text) == vpx::CharacterCount(page),
          "the page shows another number of characters than it has");
    const ShownPage shown = ShowPage(text);
    // The text box refuses, and shows nothing of, a text that is not UTF-8 or holds a NUL.
    Check(vpx::IsValidUtf8(shown.text) && shown.text.find('\0') == std::string::npos,
          "the shown page is not text the text box takes");
    Check(PageText(shown, 0, shown.text.size()) == text, "the shown page is not the page's own");
    // Each added character, by its place among the shown text's characters.
    std::size_t character = 0;
    auto next = shown.added.begin();
    for (std::size_t at = 0; at < shown.text.size() && next != shown.added.end(); ++at) {
        if ((static_cast<unsigned char>(shown.text[at]) & 0xC0) == 0x80) {
            continue;
        }
        if (character++ == *next) {
            ++next;
            const bool known = shown.text[at] == '\n' ||
                               shown.text.compare(at, kZeroWidthSpace.size(), kZeroWidthSpace) == 0;
            Check(known, "the shown page adds other characters than breaks and zero-width spaces");
        }
    }
    Check(next == shown.added.end(), "the shown page's added places are out of order");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) {
        return 0;
    }
    const int shown = static_cast<std::int8_t>(data[0]);
    const std::size_t columns = data[1] & 7U;
    const std::size_t recordCount = data[4] & 15U;
    std::vector<std::string> fields = Fields(vpx::fuzz::AsText(data + kHeader, size - kHeader));
    fields.resize(1 + 2 * columns);
    const std::string& message = fields[0];

    std::vector<std::string> names;
    std::vector<ResultCell> row;
    vpx::IndexInfoList list;
    for (std::size_t c = 0; c < columns; ++c) {
        names.push_back(fields[1 + 2 * c]);
        const std::string& value = fields[2 + 2 * c];
        row.push_back(value == "\x02" ? ResultCell{} : ResultCell{value});
    }
    for (std::size_t r = 0; r < recordCount; ++r) {
        vpx::IndexInfo record;
        record.ColumnName = r < columns && (r & 1) == 0 ? names[r] : "OTHER";
        record.StoreColumnValue = (data[2] >> (r & 7)) & 1;
        record.SendToUser = (data[3] >> (r & 7)) & 1;
        list.push_back(record);
    }
    const vpx::IndexInfoList* records = recordCount == 0 ? nullptr : &list;

    const std::vector<std::string> values = PageValues(row, names, records, shown);
    Check(static_cast<int>(values.size()) <= std::max(shown, 0), "a page takes more values than shown");
    const std::size_t visited = VisitedColumns(names, records, shown);
    Check(visited <= columns, "a page visits columns the record does not have");
    Check(values.size() == PageValues(std::vector<ResultCell>(row.begin(), row.begin() + visited),
                                      names, records, shown)
                               .size(),
          "a page takes values from columns it does not visit");

    const int placeholders = CountPlaceholders(message);
    const std::string page = FillPage(message, values);
    if (static_cast<int>(values.size()) <= placeholders) {
        Check(page.size() == PageSize(message, values),
              "a page fills other places than the placeholders counted");
    }
    CheckShown(page);
    return 0;
}
