// The administration lists: their columns, sized for the font in use, and their rows, which show
// the texts the database stored and keep those bytes for the statements that match them.
#pragma once

#include <wx/listctrl.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vpx/admin/admin_rules.h"
#include "vpx/admin/delete_users.h"

namespace vpx::admin {

// A column: its header and the width it is given.
struct ListColumn {
    const char* header;
    int width;
};

// The columns of every application list.
inline constexpr std::array<ListColumn, 3> AppListColumns{
    {{"Name", 70}, {"Keyword", 70}, {"Synopsis", 200}}};

void AddListColumns(wxListCtrl& list, std::span<const ListColumn> columns);

// Widens the columns towards their headers and longest entries, never below their given widths
// and only into the room the list has beyond them, so that every column stays in view. A row
// whose text is cut shows all its texts as the tooltip while the mouse rests on it.
void FitListColumns(wxListCtrl& list, std::span<const ListColumn> columns);

// Puts a row of stored texts at `at`, each shown as DisplayText shows it; the bytes stay with
// the row, and so does the key of the database row it shows, when given. Returns the row.
long InsertStoredRow(wxListCtrl& list, long at, const std::vector<std::string>& texts,
                     std::optional<std::int64_t> key = std::nullopt);
// The bytes a cell of a row put by InsertStoredRow came from.
std::string StoredText(const wxListCtrl& list, long row, int column);
// The key kept with a row put by InsertStoredRow; none when it was given none.
std::optional<std::int64_t> StoredKey(const wxListCtrl& list, long row);

long InsertAppRow(wxListCtrl& list, long at, const AppRow& app);
AppRow StoredAppRow(const wxListCtrl& list, long row);
// A user's row keeps his key: the actions on the row work on him, not on another user of the
// same number.
long InsertUserRow(wxListCtrl& list, long at, const UserRow& user);
UserRow StoredUserRow(const wxListCtrl& list, long row);

}  // namespace vpx::admin
