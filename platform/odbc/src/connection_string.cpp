#include "vpx/odbc/connection_string.h"

#include <cctype>

namespace vpx::odbc {
namespace {

bool NeedsBraces(std::string_view value) {
    if (value.empty()) {
        return false;
    }
    if (std::isspace(static_cast<unsigned char>(value.front())) ||
        std::isspace(static_cast<unsigned char>(value.back()))) {
        return true;
    }
    return value.find_first_of(";{}=") != std::string_view::npos;
}

}  // namespace

std::string QuoteConnectionValue(std::string_view value) {
    if (!NeedsBraces(value)) {
        return std::string(value);
    }
    std::string quoted = "{";
    for (char c : value) {
        quoted += c;
        if (c == '}') {
            quoted += '}';
        }
    }
    quoted += '}';
    return quoted;
}

std::string MakeConnectionString(std::string_view dsn, std::string_view uid, std::string_view pwd) {
    return "DSN=" + QuoteConnectionValue(dsn) + ";UID=" + QuoteConnectionValue(uid) +
           ";PWD=" + QuoteConnectionValue(pwd);
}

std::string RedactConnectionString(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t eq = text.find('=', i);
        if (eq == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        std::string_view name = text.substr(i, eq - i);
        size_t end = eq + 1;
        if (end < text.size() && text[end] == '{') {
            // A braced value ends at a single '}' ("}}" stands for one brace).
            for (++end; end < text.size(); ++end) {
                if (text[end] == '}') {
                    if (end + 1 < text.size() && text[end + 1] == '}') {
                        ++end;
                    } else {
                        ++end;
                        break;
                    }
                }
            }
        }
        end = text.find(';', end);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string upper;
        for (char c : name) {
            upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (upper != "PWD" && upper != "PASSWORD") {
            if (!out.empty()) {
                out += ';';
            }
            out.append(text.substr(i, end - i));
        }
        i = end + 1;
    }
    return out;
}

}  // namespace vpx::odbc
