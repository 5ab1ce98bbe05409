// The values of Tunewell's four property pages, as the configuration files hold them.
#pragma once

#include <cstdint>
#include <string>

namespace vpx::servercfg {

// Application manager page; the texts hold digits only (or are empty).
struct AppManSettings {
    std::string sessionTimeout;
    std::string maxSessions;
    bool reload = false;
    std::string reloadPeriod;
    bool emulator = false;
    bool sessionTerminationMessage = false;

    // What the page takes when its file gives no usable lines.
    static AppManSettings Defaults();
    bool operator==(const AppManSettings&) const = default;
};

struct GsmSettings {
    std::string smscAddress;
    std::string baudRate;
    std::string serialPort;

    static GsmSettings Defaults();
    bool operator==(const GsmSettings&) const = default;
};

struct TraceSettings {
    bool tracing = false;

    static TraceSettings Defaults() { return {}; }
    bool operator==(const TraceSettings&) const = default;
};

struct SmsPushSettings {
    bool smsPush = false;
    bool storePushedMessages = false;
    std::uint32_t pollInterval = 0;  // seconds
    std::uint32_t expiryTime = 0;    // hours
    std::uint32_t pullFactor = 0;

    static SmsPushSettings Defaults();
    bool operator==(const SmsPushSettings&) const = default;
};

// The four pages together, as the program keeps them from start to end.
struct ConfigPages {
    AppManSettings appMan;
    GsmSettings gsm;
    TraceSettings trace;
    SmsPushSettings smsPush;
};

}  // namespace vpx::servercfg
