// One stored result column of a Query Box and the list of them. The Query Box module owns each
// control's list and saves it in the control's state; the designer reads a control's list in
// place when it compiles and hands a list back when it undoes an edit. Both compile this one
// definition, so the records they pass by address are the same objects. The saved form of a record
// is the Query Box's (vpx/querybox/index_info_archive.h).
#pragma once

#include <cstdint>
#include <list>
#include <string>

namespace vpx {

struct IndexInfo {
    std::string ColumnName;   // as the driver reports it for the statement's result set
    std::string ColumnIndex;  // 0-based position in decimal
    std::string UniqueID;     // the session variable's identifier (letters and digits)
    std::int32_t SendToUser = 0;
    std::int32_t StoreColumnValue = 0;

    friend bool operator==(const IndexInfo&, const IndexInfo&) = default;
};

// The records in result-set order, held by value.
using IndexInfoList = std::list<IndexInfo>;

// The untyped list of addresses through which a host hands a control an IndexInfoList
// ("SetIndexInfoList"): its first element is the IndexInfoList's address.
using PointerList = std::list<void*>;

}  // namespace vpx
