/*
 * Supplies the values a page takes when its file gives no usable lines.
 */
#include "vpx/servercfg/settings.h"

namespace vpx::servercfg {

AppManSettings AppManSettings::Defaults() {
    return {.sessionTimeout = "300",
            .maxSessions = "10",
            .reload = true,
            .reloadPeriod = "120",
            .emulator = true,
            .sessionTerminationMessage = true};
}

GsmSettings GsmSettings::Defaults() {
    // FormatGsmLines gives the address no fallback, so an empty one is written as the key alone.
    return {.smscAddress = "", .baudRate = "9600", .serialPort = "com1"};
}

SmsPushSettings SmsPushSettings::Defaults() {
    return {.smsPush = false,
            .storePushedMessages = false,
            .pollInterval = 2,
            .expiryTime = 8,
            .pullFactor = 5};
}

}  // namespace vpx::servercfg
