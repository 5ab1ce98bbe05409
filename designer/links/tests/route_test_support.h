// Shared by the routing tests: a listener that ignores the calls, random boxes, and two boxes as
// text for failure messages.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "vpx/links/link_routing.h"

struct NullListener : vpx::links::RouteListener {
    void RefreshTrackers(vpx::links::RoutedLink&) override {}
    void UpdateConnectorList(vpx::links::RoutedLink&) override {}
};

inline vpx::LinkRect RandomBox(std::mt19937& rng) {
    std::uniform_int_distribution<int32_t> pos(-400, 400);
    std::uniform_int_distribution<int32_t> size(20, 200);
    vpx::LinkRect r{pos(rng), pos(rng), 0, 0};
    r.right = r.left + size(rng);
    r.bottom = r.top + size(rng);
    return r;
}

inline std::string Boxes(const vpx::LinkRect& s, const vpx::LinkRect& e) {
    auto text = [](const vpx::LinkRect& r) {
        return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
               std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
    };
    return "start box " + text(s) + ", end box " + text(e);
}
