/*
 * Writes and reads one IndexInfo record as three strings and two longs, in the same field order
 * both ways. Writing lower-cases UniqueID in the caller's record itself before saving it, so the
 * saved identifier and the caller's copy match.
 */
#include "vpx/querybox/index_info_archive.h"

#include "vpx/shared/text_case.h"

namespace vpx::querybox {

void WriteIndexInfo(ole::ArchiveWriter& out, IndexInfo& record) {
    record.UniqueID = ToLower(record.UniqueID);
    out.String(record.UniqueID);
    out.String(record.ColumnName);
    out.String(record.ColumnIndex);
    out.Long(record.StoreColumnValue);  // the two flags go in the reverse of their member order
    out.Long(record.SendToUser);
}

IndexInfo ReadIndexInfo(ole::ArchiveReader& in) {
    IndexInfo record;
    record.UniqueID = in.String();
    record.ColumnName = in.String();
    record.ColumnIndex = in.String();
    record.StoreColumnValue = in.Long();
    record.SendToUser = in.Long();
    return record;
}

}  // namespace vpx::querybox
