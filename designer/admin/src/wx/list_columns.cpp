#include "list_columns.h"

#include <algorithm>

namespace vpx::admin {

void FitListColumns(wxListCtrl& list) {
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        const int given = list.GetColumnWidth(column);
        list.SetColumnWidth(column, wxLIST_AUTOSIZE);
        const int content = list.GetColumnWidth(column);
        list.SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
        const int header = list.GetColumnWidth(column);
        list.SetColumnWidth(column, std::max({given, content, header}));
    }
}

}  // namespace vpx::admin
