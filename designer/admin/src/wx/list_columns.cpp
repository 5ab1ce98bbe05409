/*
 * Manages the administration list controls: their columns, their column widths and the bytes
 * behind their rows. Each list filled through InsertStoredRow owns a StoredRows object as its
 * client object. Each row's item data is that row's index into the object, so the original texts
 * and database key can be read back whatever position the row was inserted at. FitListColumns
 * widens columns within the room the list has, using FitColumnWidths. It also binds a mouse
 * handler that shows every text of a row as a tooltip when one of its texts is cut off.
 */
#include "list_columns.h"

#include <wx/clntdata.h>

#include <algorithm>

#include "vpx/admin/column_widths.h"
#include "vpx/shared/display_text.h"

namespace vpx::admin {
namespace {

// The bytes of the list's rows and the keys of the database rows they show, by the index each
// row carries as its item data.
class StoredRows : public wxClientData {
  public:
    struct Row {
        std::vector<std::string> texts;
        // Present only for rows inserted with a key, such as users.
        std::optional<std::int64_t> key;
    };
    std::vector<Row> rows;
};

StoredRows* StoreOf(const wxListCtrl& list) {
    // Null when the list has no client object or has one of another type.
    return dynamic_cast<StoredRows*>(list.GetClientObject());
}

// The stored row behind a list row; null when the list keeps none for it.
const StoredRows::Row* StoredRowOf(const wxListCtrl& list, long row) {
    const StoredRows* store = StoreOf(list);
    // The item data is the index into rows. It is bounds-checked because a row added without the
    // store has item data that does not point into it.
    const auto index = static_cast<std::size_t>(list.GetItemData(row));
    return store != nullptr && index < store->rows.size() ? &store->rows[index] : nullptr;
}

// Room between a cell's text and its column's edge.
constexpr int CellMargin = 12;

// Every text of the row, one "header: text" a line, when one of them is cut; else "".
wxString CutRowTip(wxListCtrl& list, long row) {
    bool cut = false;
    wxString tip;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        const wxString text = list.GetItemText(row, column);
        // A cell counts as cut when its text plus the margin is wider than the column. For
        // example, a 190 px text in a 200 px column needs 202 px, so it is cut.
        cut = cut || list.GetTextExtent(text).x + CellMargin > list.GetColumnWidth(column);
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(column, header);
        tip += (column > 0 ? "\n" : "") + header.GetText() + ": " + text;
    }
    return cut ? tip : wxString();
}

// The list's rows draw in a window of their own: it carries the tooltip.
void ShowCutRowTip(wxMouseEvent& event) {
    // Skip lets the list handle the motion as usual.
    event.Skip();
    auto* rows = dynamic_cast<wxWindow*>(event.GetEventObject());
    // The event comes from the window the rows are drawn in; its parent is the list.
    auto* list = rows != nullptr ? dynamic_cast<wxListCtrl*>(rows->GetParent()) : nullptr;
    if (list == nullptr) {
        return;
    }
    int flags = 0;
    const long row = list->HitTest(event.GetPosition(), flags);
    const wxString tip = row >= 0 ? CutRowTip(*list, row) : wxString();
    // The tooltip is changed only when its text differs, so moving within one row does not reset
    // it.
    if (tip != rows->GetToolTipText()) {
        if (tip.empty()) {
            rows->UnsetToolTip();
        } else {
            rows->SetToolTip(tip);
        }
    }
}

}  // namespace

void AddListColumns(wxListCtrl& list, std::span<const ListColumn> columns) {
    for (const ListColumn& column : columns) {
        list.AppendColumn(column.header, wxLIST_FORMAT_LEFT, column.width);
    }
}

void FitListColumns(wxListCtrl& list, std::span<const ListColumn> columns) {
    std::vector<int> given, wanted;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        // The given width comes from the column table, or is the current width for columns beyond
        // the table.
        given.push_back(static_cast<std::size_t>(column) < columns.size()
                            ? columns[static_cast<std::size_t>(column)].width
                            : list.GetColumnWidth(column));
        // A column wants the wider of its content size and its header size. Both are measured by
        // autosizing, and the final widths set below replace these measured ones.
        list.SetColumnWidth(column, wxLIST_AUTOSIZE);
        const int content = list.GetColumnWidth(column);
        list.SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
        wanted.push_back(std::max(content, list.GetColumnWidth(column)));
    }
    const std::vector<int> widths = FitColumnWidths(given, wanted, list.GetClientSize().x);
    for (std::size_t column = 0; column < widths.size(); ++column) {
        list.SetColumnWidth(static_cast<int>(column), widths[column]);
    }
    for (wxWindow* child : list.GetChildren()) {
        child->Unbind(wxEVT_MOTION, &ShowCutRowTip);  // bound once however often it is fitted
        child->Bind(wxEVT_MOTION, &ShowCutRowTip);
    }
}

long InsertStoredRow(wxListCtrl& list, long at, const std::vector<std::string>& texts,
                     std::optional<std::int64_t> key) {
    StoredRows* store = StoreOf(list);
    if (store == nullptr) {
        // The store is created lazily on the first insert, and the list deletes it.
        store = new StoredRows;
        list.SetClientObject(store);  // the list owns it
    } else if (list.GetItemCount() == 0) {
        // An emptied list, for example after DeleteAllItems, starts a fresh store. Rows removed
        // one at a time with DeleteItem keep their entries.
        store->rows.clear();
    }
    store->rows.push_back({texts, key});
    const long row =
        list.InsertItem(at, texts.empty() ? wxString() : wxString::FromUTF8(DisplayText(texts[0])));
    for (std::size_t column = 1; column < texts.size(); ++column) {
        list.SetItem(row, static_cast<int>(column), wxString::FromUTF8(DisplayText(texts[column])));
    }
    // The index of the entry just pushed. It stays correct even when `at` is 0 and the list shifts
    // the rows below.
    list.SetItemData(row, static_cast<wxUIntPtr>(store->rows.size() - 1));
    return row;
}

std::string StoredText(const wxListCtrl& list, long row, int column) {
    const StoredRows::Row* stored = StoredRowOf(list, row);
    // Falls back to the shown text when the row has no stored row, or when the column lies beyond
    // its stored texts.
    if (stored == nullptr || static_cast<std::size_t>(column) >= stored->texts.size()) {
        return list.GetItemText(row, column).utf8_string();
    }
    return stored->texts[static_cast<std::size_t>(column)];
}

std::optional<std::int64_t> StoredKey(const wxListCtrl& list, long row) {
    const StoredRows::Row* stored = StoredRowOf(list, row);
    return stored != nullptr ? stored->key : std::nullopt;
}

long InsertAppRow(wxListCtrl& list, long at, const AppRow& app) {
    // Application rows are stored without a key.
    return InsertStoredRow(list, at, {app.name, app.keyword, app.synopsis});
}

AppRow StoredAppRow(const wxListCtrl& list, long row) {
    return {StoredText(list, row, 0), StoredText(list, row, 1), StoredText(list, row, 2)};
}

long InsertUserRow(wxListCtrl& list, long at, const UserRow& user) {
    return InsertStoredRow(list, at, {user.firstName, user.lastName, user.mobileNo}, user.id);
}

UserRow StoredUserRow(const wxListCtrl& list, long row) {
    return {StoredText(list, row, 0), StoredText(list, row, 1), StoredText(list, row, 2),
            StoredKey(list, row)};
}

}  // namespace vpx::admin
