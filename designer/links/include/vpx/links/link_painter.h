// The painter interface lives with the connector records, since the link control draws through
// it too.
#pragma once

#include "vpx/shared/link_painter.h"
