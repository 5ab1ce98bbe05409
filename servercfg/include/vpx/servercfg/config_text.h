// The text of the server's configuration files: one setting per line, "KEY = value\r\n", or the
// key alone when the value is empty. Readers never fail: damaged or missing lines give defaults.
#pragma once

#include <string>
#include <string_view>

#include "vpx/servercfg/settings.h"

namespace vpx::servercfg {

// True when every character is a decimal digit; true for an empty text.
bool IsNumericText(std::string_view text);

// True for an SMS centre number: digits, optionally after one leading "+" (international form).
// A lone "+" is accepted too, since it is what a person has typed before the digits.
bool IsSmscAddressText(std::string_view text);

// The file's text up to its first zero byte.
std::string_view TextBeforeZero(std::string_view bytes);

// Readers of Appman.cfg (its first six lines, by position), GsmService.cfg, Trace.cfg, and of the
// push settings found by key anywhere in Appman.cfg. An empty text gives the defaults.
AppManSettings ParseAppManText(std::string_view text);
GsmSettings ParseGsmText(std::string_view text);
TraceSettings ParseTraceText(std::string_view text);
SmsPushSettings ParseSmsPushText(std::string_view text);

// Writers: the lines of each file, in file order.
std::string FormatAppManLines(const AppManSettings& page);
std::string FormatSmsPushLines(const SmsPushSettings& page);
std::string FormatGsmLines(const GsmSettings& page);
std::string FormatTraceLines(const TraceSettings& page);

}  // namespace vpx::servercfg
