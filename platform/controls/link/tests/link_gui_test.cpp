// The link control in a real window under the test display: a double click on the link asks
// for its transition value, which takes digits only and at most two of them; a double click off
// the link asks nothing; the value is saved into the document.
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

TEST(LinkGuiTest, DoubleClickOnTheLinkAsksForItsValue) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GUI tests run under scripts/test (Xvfb)";
    vpx::registry::testing::ScopedRegistryFolder registry;
    ASSERT_EQ(RegisterServer(LINK_MODULE), HrOk);
    const std::string document = (registry.path() / "host.sdg").string();
    const std::string log = (registry.path() / "host.log").string();
    const auto logged = [&log](const std::string& line) {
        return x::ReadFile(log).find(line) != std::string::npos;
    };
    x::Program host(x::Launch{.program = LINK_HOST, .args = {document}, .standardOutput = log});
    const std::optional<std::string> window = x::WaitForWindow(host.pid(), "^Link Host$", 15s);
    ASSERT_TRUE(window.has_value()) << "the host window did not appear";

    x::Click(*window, 200, 200, 2);  // between the boxes, off the link
    ASSERT_TRUE(x::WaitFor([&] { return logged("hit FALSE"); })) << x::ReadFile(log);
    EXPECT_FALSE(logged("asked"));

    x::Click(*window, 91, 180, 2);  // on the link's first segment
    const std::optional<std::string> input =
        x::WaitForWindow(host.pid(), "^Transition Value$", 15s);
    ASSERT_TRUE(input.has_value()) << "no input of the value; host said: " << x::ReadFile(log);
    x::Type(*input, "1a2b3");  // letters are refused and a third digit does not fit
    x::Screenshot("link-value-input");
    x::Keys(*input, "Return");
    ASSERT_TRUE(x::WaitFor([&] { return logged("changed 12"); })) << x::ReadFile(log);
    x::Screenshot("link-drawn");

    x::Keys(*window, "ctrl+s");
    ASSERT_TRUE(x::WaitFor([&] { return logged("saved"); })) << "the document was not saved";
    ASSERT_TRUE(host.Running());

    auto root = ReadCompoundFile(document);
    const Storage* item = root->OpenStorage("Embedding 1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ClassId().ToString(), "{B14ADBC6-203F-11D6-91E8-0050FC330321}");
    HResult hr = HrFail;
    auto control = LoadControl(*item, &hr);
    ASSERT_TRUE(control) << HResultText(hr);
    MemberId id = DispIdUnknown;
    control->GetDispatch()->GetIdOfName("TransitionValue", &id);
    Variant value;
    control->GetDispatch()->Invoke(id, InvokePropertyGet, {}, &value, nullptr, nullptr);
    EXPECT_EQ(value.Text(), "12");
}

}  // namespace
