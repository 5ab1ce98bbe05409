// The Message Box control in a real window under the test display: a double click opens its
// editor over the box, the typed text is kept with Enter or the host's Escape and saved into the
// document.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "vpx/ole/control_factory.h"
#include "vpx/registry/testing/temp_dir.h"
#include "vpx/ui/testing/x_driver.h"

namespace {

using namespace vpx::ole;
namespace fs = std::filesystem;
namespace x = vpx::ui::testing;
using namespace std::chrono_literals;

std::string Text(Control& control, const char* member) {
    MemberId id = DispIdUnknown;
    control.GetDispatch()->GetIdOfName(member, &id);
    Variant result;
    control.GetDispatch()->Invoke(id, InvokePropertyGet, {}, &result, nullptr, nullptr);
    return result.Text();
}

TEST(MessageBoxGuiTest, DoubleClickEditsTheMessageTextInPlace) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GUI tests run under scripts/test (Xvfb)";
    vpx::registry::testing::ScopedRegistryFolder registry;
    ASSERT_EQ(RegisterServer(MESSAGE_BOX_MODULE), HrOk);
    const std::string document = (registry.path() / "host.sdg").string();

    const std::string log = (registry.path() / "host.log").string();
    // Whether the host's log holds `line` at least `times` times.
    const auto logged = [&log](const std::string& line, int times = 1) {
        const std::string text = x::ReadFile(log);
        int found = 0;
        for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
            ++found;
        }
        return found >= times;
    };
    // The host's standard output goes to the log.
    x::Program host(
        x::Launch{.program = MESSAGE_BOX_HOST, .args = {document}, .standardOutput = log});
    const std::optional<std::string> window =
        x::WaitForWindow(host.pid(), "^Message Box Host$", 15s);
    ASSERT_TRUE(window.has_value()) << "the host window did not appear";

    // Double click inside the box (the panel fills the frame's client area); once more when a
    // busy display took the two clicks for single ones.
    const auto doubleClickOpensEditor = [&](int times) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            x::Click(*window, 120, 120, 2);
            if (x::WaitFor([&] { return logged("verb 0x00000000", times); }, 5s)) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(doubleClickOpensEditor(1)) << "the primary verb did not open the editor";
    x::Type("Send 1 for news");
    x::Screenshot("messagebox-editing");
    x::Keys("Return");
    ASSERT_TRUE(x::WaitFor([&] { return logged("deactivated"); }))
        << "Enter did not close the editor";
    x::Screenshot("messagebox-drawn");

    // The host's Escape closes the editor keeping what was typed: the control leaves the key
    // to its host.
    ASSERT_TRUE(doubleClickOpensEditor(2));
    x::Type(" and more");
    x::Keys("Escape");
    ASSERT_TRUE(x::WaitFor([&] { return logged("deactivated", 2); })) << "Escape did not close it";
    x::Keys("ctrl+s");
    ASSERT_TRUE(x::WaitFor([&] { return fs::exists(document); })) << "the document was not saved";
    ASSERT_TRUE(host.Running());

    auto root = ReadCompoundFile(document);
    const Storage* item = root->OpenStorage("Embedding 1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ClassId().ToString(), "{191080E5-9496-4877-9166-961C63B1C955}");
    HResult hr = HrFail;
    auto control = LoadControl(*item, &hr);
    ASSERT_TRUE(control) << HResultText(hr);
    EXPECT_EQ(Text(*control, "MessageTextForDB"), "Send 1 for news and more");
    EXPECT_EQ(Text(*control, "Label"), "Message_Box_1");
}

}  // namespace
