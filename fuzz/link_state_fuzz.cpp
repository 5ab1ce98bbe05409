// The link control's saved state from any bytes: a truncated stream, an unknown version, a
// segment count the stream cannot hold, a point beyond kCoordinateLimit or a bad flag throws
// StorageError; the control loading it answers HrFail and keeps its state. A state that loads can be drawn and hit-tested, and is
// saved by the control (always as 3.1, through the connector it builds from the state) and loads
// back the same.
#include <cstdint>

#include "fuzz_check.h"
#include "vpx/controls/link.h"
#include "vpx/ole/recording_draw_context.h"
#include "vpx/ole/storage.h"

using vpx::fuzz::Check;
using namespace vpx::controls;
namespace ole = vpx::ole;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ole::Bytes bytes(data, data + size);
    std::optional<LinkState> state;
    try {
        state = LoadLinkState(bytes);
    } catch (const ole::StorageError&) {
    }

    ole::MemoryStorage storage;
    storage.WriteStream(LinkStream, bytes);
    LinkControl control(nullptr);
    const ole::HResult loaded = control.Load(storage);
    if (!state) {
        Check(loaded == ole::HrFail, "the control accepted a state that does not load");
        Check(control.state() == LinkState{}, "a failed load changed the control's state");
        Check(control.ownList() == nullptr, "a failed load gave the control a connector");
        return 0;
    }
    for (const LinkSegmentRecord& s : state->segments) {
        Check(vpx::RectWithin({s.x1, s.y1, s.x2, s.y2}, vpx::kCoordinateLimit),
              "a loaded segment lies beyond the coordinate limit");
    }
    Check(loaded == ole::HrOk, "the control refused a state that loads");
    Check(control.state() == *state, "the control loaded a different state");
    Check(!control.IsModified(), "a freshly loaded link counts as changed");
    // The loaded connector is drawn and hit-tested as the designer does with an opened document.
    ole::RecordingDrawContext dc;
    control.Draw(dc, {0, 0, 100, 100});
    for (const LinkSegmentRecord& s : state->segments) {
        Check(HitsLink(s.x1, s.y1, LinkArrowKind::Normal, control.ownList(), {}),
              "a segment's end point does not hit its link");
    }

    ole::MemoryStorage saved;
    Check(control.Save(saved, true) == ole::HrOk, "the control could not save a loaded state");
    const std::optional<ole::Bytes> written = saved.ReadStream(LinkStream);
    Check(written.has_value(), "the control saved no state stream");
    LinkState expected = *state;
    expected.version = LinkStateVersion31;
    Check(LoadLinkState(*written) == expected, "a saved state loads back differently");
    Check(LoadLinkState(SaveLinkState(expected)) == expected,
          "the state writer's output loads back differently");
    return 0;
}
