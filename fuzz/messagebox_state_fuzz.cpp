// The Message Box control's saved state from any bytes: a truncated stream or an unknown version
// throws StorageError; the control loading it answers HrFail and keeps its state. A state that
// loads is saved and loaded back unchanged.
#include <cstdint>

#include "fuzz_check.h"
#include "vpx/controls/messagebox.h"
#include "vpx/ole/storage.h"

using vpx::fuzz::Check;
using namespace vpx::controls;
namespace ole = vpx::ole;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ole::Bytes bytes(data, data + size);
    std::optional<MessageBoxState> state;
    try {
        state = LoadMessageBoxState(bytes);
    } catch (const ole::StorageError&) {
    }

    ole::MemoryStorage storage;
    storage.WriteStream(MessageBoxStream, bytes);
    MessageBoxControl control(nullptr);
    const ole::HResult loaded = control.Load(storage);
    if (!state) {
        Check(loaded == ole::HrFail, "the control accepted a state that does not load");
        Check(control.state() == MessageBoxState{}, "a failed load changed the control's state");
        return 0;
    }
    Check(loaded == ole::HrOk, "the control refused a state that loads");
    Check(control.state() == *state, "the control loaded a different state");
    Check(LoadMessageBoxState(SaveMessageBoxState(*state)) == *state,
          "a saved state loads back differently");
    return 0;
}
