// The hosted controls by class id. An item's kind is its control's class id, nothing else.
#pragma once

#include <array>

#include "vpx/ole/guid.h"

namespace vpx::document {

enum class ItemKind { MessageBox, Link, QueryBox, Unknown };

struct ControlClassId {
    ItemKind kind;
    ole::Guid clsid;
};

inline constexpr ole::Guid MessageBoxClassId{
    0x191080E5, 0x9496, 0x4877, {0x91, 0x66, 0x96, 0x1C, 0x63, 0xB1, 0xC9, 0x55}};
inline constexpr ole::Guid LinkClassId{
    0xB14ADBC6, 0x203F, 0x11D6, {0x91, 0xE8, 0x00, 0x50, 0xFC, 0x33, 0x03, 0x21}};
inline constexpr ole::Guid QueryBoxClassId{
    0x7F13710B, 0x2CC7, 0x11D6, {0x92, 0x0A, 0x00, 0x50, 0xFC, 0x33, 0x03, 0x21}};

inline constexpr std::array<ControlClassId, 3> ControlClassIds{{
    {ItemKind::MessageBox, MessageBoxClassId},
    {ItemKind::Link, LinkClassId},
    {ItemKind::QueryBox, QueryBoxClassId},
}};

ItemKind KindOfClassId(const ole::Guid& clsid);

}  // namespace vpx::document
