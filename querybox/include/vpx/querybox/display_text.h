// The Query Box shows and writes back its byte-string texts by the rules of
// vpx/shared/display_text.h.
#pragma once

#include "vpx/shared/display_text.h"

namespace vpx::querybox {

using vpx::CharacterCount;
using vpx::DisplayText;
using vpx::EncodeLike;
using vpx::IsValidUtf8;
using vpx::StoredText;

}  // namespace vpx::querybox
