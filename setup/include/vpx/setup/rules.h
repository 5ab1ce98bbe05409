// Small rules of Schemion's dialogs and messages.
#pragma once

#include <string>
#include <string_view>

#include "vpx/setup/texts.h"

namespace vpx::setup {

// The engine dialog's refusal when `recorded` ("DataBase Server") names another engine than
// `chosen`; nullptr when the choice may stand.
const char* EngineChoiceConflict(Engine chosen, std::string_view recorded);

// True when the file name of `path` (without folder) is "data.mdb", ignoring case.
bool IsDataMdbFile(std::string_view path);

// `pattern` with its "%s" replaced by `text`.
std::string FormatMessage(std::string_view pattern, std::string_view text);

// The message for a failed connection on Oracle (and for registering an existing schema).
std::string ConnectMessage(std::string_view errorText);

// The name "DataBase Server" records for an engine.
const char* EngineName(Engine engine);

// The attribute list of the Access data source: "NAME=value" pairs separated by a zero byte,
// ended by two zero bytes. Holds no password.
std::string AccessDsnAttributeList(std::string_view dataFile, std::string_view accountName);

}  // namespace vpx::setup
