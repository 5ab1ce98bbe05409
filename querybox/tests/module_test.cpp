// libinquiret.so as a host meets it: registered by the registry tool, created by class id,
// called by name, saved into an item's storage and loaded back by the class id it carries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "vpx/ole/control_factory.h"
#include "vpx/registry.h"
#include "vpx/registry/testing/hive_file.h"
#include "vpx/registry/testing/spoiled_hive.h"
#include "vpx/registry/testing/temp_dir.h"

namespace vpx::ole {
namespace {

// The class id that the registry entries and the saved storage are checked against. Parse's result
// is dereferenced without a check, so the literal must stay a well-formed GUID.
const Guid kQueryBox = *Guid::Parse("{7F13710B-2CC7-11D6-920A-0050FC330321}");

// Looks the member up by name and invokes it as a method with one string argument per text. When
// the name lookup fails, its HResult is returned and nothing is invoked.
HResult CallText(Control& c, const char* name, std::vector<std::string> texts,
                 Variant* result = nullptr) {
    MemberId id = DispIdUnknown;
    if (HResult hr = c.GetDispatch()->GetIdOfName(name, &id); Failed(hr)) {
        return hr;
    }
    std::vector<Variant> args;
    // The texts are pushed last-first. The dispatch argument array is read in that order, as the
    // reversed out list passed to GetProperties further down also shows.
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        args.push_back(Variant::String(*it));
    }
    // When the caller passes no result, the method's return value lands here and is dropped.
    Variant ignored;
    return c.GetDispatch()->Invoke(id, InvokeMethod,
                                   {args.data(), static_cast<unsigned>(args.size()), nullptr, 0},
                                   result ? result : &ignored, nullptr, nullptr);
}

// Registers with the registry tool, checks the written entries, creates the property page and the
// box, saves and loads the box, then unregisters and checks that the entries are gone.
TEST(InquiretModule, RegistersAndRoundTripsAQueryBoxThroughItsStorage) {
    // Declared before any registration so that it outlives every registry access in the test.
    registry::testing::ScopedRegistryFolder folder;
    // Tool and module paths both come from compile-time macros. A nonzero status fails the test
    // and prints the whole command.
    const std::string command = std::string(VPX_REGSVR) + " " + INQUIRET_MODULE;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto path = RegisteredModulePath(kQueryBox);
    ASSERT_TRUE(path.found());
    // equivalent compares the files themselves, so a registered path that is spelt differently but
    // names the same module still passes.
    EXPECT_TRUE(std::filesystem::equivalent(*path, INQUIRET_MODULE)) << *path;
    EXPECT_EQ(registry::ReadString(registry::Hive::LocalMachine, ClassKeyPath(kQueryBox), ""),
              "Inquiret Control");
    // One expected registry string: key path, value name (empty for the key's default value) and
    // expected text.
    struct Value {
        std::string key;
        const char* name;
        const char* text;
    };
    const std::string classes = "Software\\Classes\\";
    const std::string typeLib = classes + "TypeLib\\{7F137108-2CC7-11D6-920A-0050FC330321}\\1.0";
    const std::string dispatch = classes + "Interface\\{7F137109-2CC7-11D6-920A-0050FC330321}";
    const std::string events = classes + "Interface\\{7F13710A-2CC7-11D6-920A-0050FC330321}";
    // The table covers the program id in both directions, the property page's program id, the type
    // library, and the dispatch and event interfaces with their type library links.
    for (const Value& v : {
             Value{ClassKeyPath(kQueryBox) + "\\ProgID", "", "INQUIRET.InquiretCtrl.1"},
             Value{ClassKeyPath(kQueryBox) + "\\MiscStatus", "", "131473"},
             Value{classes + "INQUIRET.InquiretCtrl.1\\CLSID", "",
                   "{7F13710B-2CC7-11D6-920A-0050FC330321}"},
             Value{classes + "INQUIRET.InquiretPropPage.1\\CLSID", "",
                   "{7F13710C-2CC7-11D6-920A-0050FC330321}"},
             Value{typeLib, "", "Inquiret ActiveX Control module"},
             Value{typeLib, "Name", "INQUIRETLib"},
             Value{typeLib, "HelpFile", "Inquiret.hlp"},
             Value{dispatch, "", "_DInquiret"},
             Value{dispatch, "HelpString", "Dispatch interface for Inquiret Control"},
             Value{dispatch + "\\TypeLib", "", "{7F137108-2CC7-11D6-920A-0050FC330321}"},
             Value{dispatch + "\\TypeLib", "Version", "1.0"},
             Value{events, "", "_DInquiretEvents"},
             Value{events, "HelpString", "Event interface for Inquiret Control"},
             Value{events + "\\TypeLib", "", "{7F137108-2CC7-11D6-920A-0050FC330321}"},
         }) {
        // The key and the name are streamed so that a failure names the row that differed.
        EXPECT_EQ(registry::ReadString(registry::Hive::LocalMachine, v.key, v.name), v.text)
            << v.key << " " << v.name;
    }
    // Only the presence of the locale's entry under the type library is checked, not its text.
    EXPECT_TRUE(
        registry::ReadString(registry::Hive::LocalMachine, typeLib + "\\409\\linux", "").found())
        << "the locale 0x409";

    HResult pageHr = HrOk;
    // The property page is created by its own class id, apart from the box.
    std::unique_ptr<Control> page =
        CreateControl(*Guid::Parse("{7F13710C-2CC7-11D6-920A-0050FC330321}"), &pageHr);
    ASSERT_NE(page, nullptr) << "the property page is creatable: " << HResultText(pageHr);
    Variant caption;
    // Member -518 is read as a property with no arguments and must give the page's caption text.
    ASSERT_EQ(page->GetDispatch()->Invoke(-518, InvokePropertyGet, {}, &caption, nullptr, nullptr),
              HrOk);
    EXPECT_EQ(caption.str(), "General");

    HResult hr = HrOk;
    std::unique_ptr<Control> box = CreateControl(kQueryBox, &hr);
    ASSERT_NE(box, nullptr) << HResultText(hr);
    ASSERT_EQ(CallText(*box, "UpdateLabel", {"Query_Box_1"}), HrOk);
    ASSERT_EQ(CallText(*box, "SetDBInfo", {"shop", "clerk", "secret"}), HrOk);
    // The six texts go in as label, keyword, comment, result format, navigation message and query,
    // the order that GetProperties gives them back in at the end.
    ASSERT_EQ(CallText(*box, "SetProperties",
                       {"Query_Box_1", "menu", "tip", "&", "Send 1", "select A from T"}),
              HrOk);
    EXPECT_TRUE(box->IsModified());

    MemoryStorage item;
    ASSERT_EQ(SaveControl(*box, item, true), HrOk);
    EXPECT_EQ(item.ClassId(), kQueryBox);
    EXPECT_EQ(item.StreamNames(), std::vector<std::string>{"Contents"});
    EXPECT_FALSE(box->IsModified());

    // The database info is changed after saving. The equal streams compared at the end show that
    // the load replaced this change with the saved settings.
    ASSERT_EQ(CallText(*box, "SetDBInfo", {"other", "x", "y"}), HrOk);
    std::unique_ptr<Control> loaded = LoadControl(item, &hr);
    ASSERT_NE(loaded, nullptr) << HResultText(hr);
    Variant label, keyword, comment, format, nav, query;
    MemberId id = DispIdUnknown;
    loaded->GetDispatch()->GetIdOfName("GetProperties", &id);
    // The six by-reference outs are listed query first and label last, the last-first order of the
    // argument array.
    std::vector<Variant> outs{Variant::RefTo(&query),   Variant::RefTo(&nav),
                              Variant::RefTo(&format),  Variant::RefTo(&comment),
                              Variant::RefTo(&keyword), Variant::RefTo(&label)};
    Variant result;
    ASSERT_EQ(loaded->GetDispatch()->Invoke(id, InvokeMethod, {outs.data(), 6, nullptr, 0}, &result,
                                            nullptr, nullptr),
              HrOk);
    // The texts are joined with bars so that one comparison reports all six, in SetProperties
    // order.
    EXPECT_EQ(label.str() + "|" + keyword.str() + "|" + comment.str() + "|" + format.str() + "|" +
                  nav.str() + "|" + query.str(),
              "Query_Box_1|menu|tip|&|Send 1|select A from T");

    // Loading put the saved settings back for every box: the first box now saves them too.
    MemoryStorage again;
    ASSERT_EQ(SaveControl(*box, again, true), HrOk);
    // The two Contents streams must match byte for byte.
    EXPECT_EQ(again.ReadStream("Contents"), item.ReadStream("Contents"));

    const std::string unregister = std::string(VPX_REGSVR) + " -u " + INQUIRET_MODULE;
    ASSERT_EQ(std::system(unregister.c_str()), 0);
    EXPECT_TRUE(RegisteredModulePath(kQueryBox).missing());
    EXPECT_TRUE(registry::ReadString(registry::Hive::LocalMachine,
                                     "Software\\Classes\\INQUIRET.InquiretCtrl.1\\CLSID", "")
                    .missing());
    // Unregistering must also remove the type library and both interface keys, not only the class
    // and program id keys.
    for (const std::string& key : {typeLib, dispatch, events}) {
        EXPECT_TRUE(registry::ReadString(registry::Hive::LocalMachine, key, "").missing()) << key;
    }
}

TEST(InquiretModule, UnregisteringFromAStoreThatCannotBeReadFailsAndLeavesItAlone) {
    registry::testing::ScopedRegistryFolder folder;
    // Registers in-process, with no registry tool, so that the hive file exists before it is
    // damaged.
    ASSERT_EQ(RegisterServer(INQUIRET_MODULE), HrOk);
    const std::filesystem::path hive = registry::testing::LocalMachineFile(folder.path());
    // DamageHive returns the bytes it left in the file. The file is compared with them after the
    // failed unregistration to show that nothing was rewritten.
    const std::string garbage = registry::testing::DamageHive(hive);
    EXPECT_TRUE(Failed(UnregisterServer(INQUIRET_MODULE)));
    EXPECT_EQ(registry::testing::FileBytes(hive), garbage);
}

// A store that refuses one of the control's writes after its class key was written: none of
// the control's keys stays behind, its program id's included, whether it was registered before
// or not.
TEST(InquiretModule, RegistrationWritesAllOfTheControlsKeysOrNone) {
    const std::string progKey = "Software\\Classes\\INQUIRET.InquiretCtrl.1";
    // Each entry gives a label, a condition on the store's key or value table matched against
    // lower-case folded names, the path of the refused write, and the value name (nullptr when a
    // key is refused).
    const registry::testing::RefusedWrite refusals[] = {
        {"its program id", "reg_keys WHEN NEW.folded LIKE '%\\{7f13710b-%\\progid'",
         ClassKeyPath(kQueryBox) + "\\ProgID", nullptr},
        {"its program id's class id", "reg_keys WHEN NEW.folded LIKE '%.inquiretctrl.1\\clsid'",
         progKey + "\\CLSID", nullptr},
        {"its status bits", "reg_keys WHEN NEW.folded LIKE '%\\miscstatus'",
         ClassKeyPath(kQueryBox) + "\\MiscStatus", nullptr},
        {"its threading model", "reg_values WHEN NEW.folded = 'threadingmodel'",
         ClassKeyPath(kQueryBox) + "\\InprocServer32", "ThreadingModel"},
    };
    for (const registry::testing::RefusedWrite& r : refusals) {
        // Each refusal is tried both on a fresh store and on one that already holds the
        // registration. The refusal is then of a first write or of a rewrite.
        for (const bool before : {false, true}) {
            SCOPED_TRACE(std::string(r.label) + (before ? ", registered before" : ", new"));
            // The folder is made inside the loop, so each case starts from its own empty store.
            registry::testing::ScopedRegistryFolder folder;
            if (before) {
                ASSERT_EQ(RegisterServer(INQUIRET_MODULE), HrOk);
            }
            ASSERT_TRUE(registry::testing::ArmRefusal(
                registry::testing::LocalMachineFile(folder.path()), r, before));
            // The exact HResult is expected whichever write was refused.
            EXPECT_EQ(RegisterServer(INQUIRET_MODULE), static_cast<HResult>(0x80040201U));
            // Both the class key and the program id key must be absent, even in the case that
            // registered successfully beforehand.
            for (const std::string& gone : {ClassKeyPath(kQueryBox), progKey}) {
                registry::Key key;
                EXPECT_EQ(registry::OpenKey(registry::Hive::LocalMachine, gone, &key),
                          registry::Status::NotFound)
                    << gone;
            }
        }
    }
}

}  // namespace
}  // namespace vpx::ole
