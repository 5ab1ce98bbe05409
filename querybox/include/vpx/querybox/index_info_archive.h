// A stored-column record as the Query Box saves it in its state.
#pragma once

#include "vpx/ole/archive.h"
#include "vpx/shared/index_info.h"

namespace vpx::querybox {

// Writes the record; the identifier is lower-cased in the record first, so a saved record
// holds it in lower case.
void WriteIndexInfo(ole::ArchiveWriter& out, IndexInfo& record);

// Reads one record; throws ole::StorageError when the archive ends early.
IndexInfo ReadIndexInfo(ole::ArchiveReader& in);

}  // namespace vpx::querybox
