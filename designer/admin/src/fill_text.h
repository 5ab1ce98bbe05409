// A message text with each "%s" replaced, in order, by one of the values.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vpx::admin {

inline std::string FillText(std::string_view format,
                            std::initializer_list<std::string_view> values) {
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' &&
            next != values.end()) {
            out += *next++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace vpx::admin
