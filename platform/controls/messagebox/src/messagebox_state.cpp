/*
 * Writes and reads the Message Box's saved form and parses its class id text. Load reads the
 * fields back in exactly the order Save writes them, so any new field must go in the same place in
 * both.
 */
#include "vpx/controls/messagebox.h"
#include "vpx/ole/archive.h"

namespace vpx::controls {

ole::Guid MessageBoxClassId() {
    return *ole::Guid::Parse(MessageBoxClassIdText);
}

ole::Bytes SaveMessageBoxState(const MessageBoxState& state) {
    ole::ArchiveWriter w;
    w.Float(MessageBoxStateVersion);
    w.String(state.label);
    w.String(state.keyword);
    w.String(state.comment);
    w.String(state.messageText);
    w.Dword(state.initialState ? 1 : 0);
    return w.Take();
}

MessageBoxState LoadMessageBoxState(const ole::Bytes& bytes) {
    ole::ArchiveReader r(bytes);
    const float version = r.Float();
    // This is an exact compare; 1.0 is exactly representable as a float, so a stream written by
    // Save matches it.
    if (version != MessageBoxStateVersion) {
        throw ole::StorageError("unknown Message Box state version " + std::to_string(version));
    }
    MessageBoxState state;
    state.label = r.String();
    state.keyword = r.String();
    state.comment = r.String();
    state.messageText = r.String();
    // Any nonzero value reads as the initial state, not only the 1 that Save writes.
    state.initialState = r.Dword() != 0;
    return state;
}

}  // namespace vpx::controls
