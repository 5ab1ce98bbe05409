/*
 * Tests the registration and creation of controls against a registry folder private to each test.
 * Registering a module records its class under a class-id key, with the module's absolute path
 * under InprocServer32. CreateControl looks that path up, loads the module and asks it for the
 * class. SaveControl and LoadControl carry a control through a storage tagged with its class id.
 * Later tests run the registration tool as a child process, and damage the store's file or refuse
 * writes to it. They show that a store that cannot be read or written fails instead of looking
 * empty or being left half-written.
 */
#include "vpx/ole/control_factory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "vpx/registry.h"
#include "vpx/registry/testing/hive_file.h"
#include "vpx/registry/testing/spoiled_hive.h"
#include "vpx/registry/testing/temp_dir.h"

namespace vpx::ole {
namespace {

const Guid kTestClass = *Guid::Parse("{0E1F2A3B-4C5D-4E6F-8091-A2B3C4D5E6F7}");

class ControlFactoryTest : public ::testing::Test {
  protected:
    // Each test gets its own registry folder for as long as the fixture lives, so the first
    // listing in a test finds nothing registered.
    registry::testing::ScopedRegistryFolder registry_;
};

// Puts value into property id the way a dispatch client does: one argument, marked by the single
// named argument DispIdPropertyPut.
HResult Put(Control& c, MemberId id, Variant value) {
    static const MemberId kPut = DispIdPropertyPut;
    DispParams p{&value, 1, &kPut, 1};
    return c.GetDispatch()->Invoke(id, InvokePropertyPut, p, nullptr, nullptr, nullptr);
}

// The HResult of the get is dropped; callers compare only the text.
std::string Get(Control& c, MemberId id) {
    Variant result;
    c.GetDispatch()->Invoke(id, InvokePropertyGet, DispParams{}, &result, nullptr, nullptr);
    return result.Text();
}

// Registering writes the class key, whose default value is the class name, and an InprocServer32
// subkey whose default value is the module path. Unregistering removes the path, after which
// creation reports the class as not registered.
TEST_F(ControlFactoryTest, SelfRegistrationRecordsTheModulePath) {
    ASSERT_EQ(RegisterServer(OLE_TEST_CONTROL_MODULE), HrOk);
    EXPECT_EQ(ClassKeyPath(kTestClass),
              "Software\\Classes\\CLSID\\{0E1F2A3B-4C5D-4E6F-8091-A2B3C4D5E6F7}");
    auto path = vpx::registry::ReadString(vpx::registry::Hive::LocalMachine,
                                          ClassKeyPath(kTestClass) + "\\InprocServer32", "");
    ASSERT_TRUE(path.found());
    // equivalent compares the files themselves, so a recorded path that is spelled differently but
    // names the same module still passes.
    EXPECT_TRUE(std::filesystem::equivalent(*path, OLE_TEST_CONTROL_MODULE)) << *path;
    EXPECT_EQ(
        vpx::registry::ReadString(vpx::registry::Hive::LocalMachine, ClassKeyPath(kTestClass), ""),
        "Test Control");

    HResult hr = HrFail;
    auto control = CreateControl(kTestClass, &hr);
    ASSERT_TRUE(control) << HResultText(hr);
    EXPECT_EQ(hr, HrOk);
    EXPECT_EQ(control->ClassId(), kTestClass);

    ASSERT_EQ(UnregisterServer(OLE_TEST_CONTROL_MODULE), HrOk);
    EXPECT_TRUE(RegisteredModulePath(kTestClass).missing());
    EXPECT_FALSE(CreateControl(kTestClass, &hr));
    EXPECT_EQ(hr, HrClassNotRegistered);
}

// Creation remembers the module path it found. It looks again only after a registration made in
// this process, or when the registry folder changes.
TEST_F(ControlFactoryTest, CreationLooksTheModulePathUpOnceUntilAClassRegistersInThisProcess) {
    ASSERT_EQ(RegisterServer(OLE_TEST_CONTROL_MODULE), HrOk);
    HResult hr = HrFail;
    ASSERT_TRUE(CreateControl(kTestClass, &hr)) << HResultText(hr);
    // A change made by another process is not looked up again for every control...
    const std::string serverKey = ClassKeyPath(kTestClass) + "\\InprocServer32";
    // Points the class at another module from outside the registration calls; creation still
    // succeeds, so the earlier lookup is reused.
    ASSERT_EQ(vpx::registry::WriteString(vpx::registry::Hive::LocalMachine, serverKey, "",
                                         "/elsewhere/module.so"),
              vpx::registry::Status::Ok);
    EXPECT_TRUE(CreateControl(kTestClass, &hr)) << HResultText(hr);
    // ...but a registration in this process is seen at once, and so is another registry folder.
    ASSERT_EQ(RegisterControlClass(kTestClass, "Test Control", "/moved/module.so"), HrOk);
    // A registration in this process drops the remembered path, so this creation tries the moved
    // module and fails to load it.
    EXPECT_FALSE(CreateControl(kTestClass, &hr));
    EXPECT_EQ(hr, HrFail) << "the moved module does not load";
    ASSERT_EQ(RegisterServer(OLE_TEST_CONTROL_MODULE), HrOk);
    EXPECT_TRUE(CreateControl(kTestClass, &hr)) << HResultText(hr);
    {
        // While the second folder lives, the class is not found there, so the path remembered for
        // the first folder is not used.
        registry::testing::ScopedRegistryFolder other;
        EXPECT_FALSE(CreateControl(kTestClass, &hr));
        EXPECT_EQ(hr, HrClassNotRegistered);
    }
    ASSERT_EQ(UnregisterServer(OLE_TEST_CONTROL_MODULE), HrOk);
    EXPECT_FALSE(CreateControl(kTestClass, &hr));
    EXPECT_EQ(hr, HrClassNotRegistered);
}

// Each way of failing has its own code. An unknown class gives HrClassNotRegistered, a module that
// does not load gives HrFail, and a module that loads but does not make the class gives
// HrNoInterface.
TEST_F(ControlFactoryTest, CreationFailures) {
    HResult hr = HrOk;
    const Guid unknown = *Guid::Parse("{00000000-1111-2222-3333-444444444444}");
    EXPECT_FALSE(CreateControl(unknown, &hr));
    EXPECT_EQ(hr, HrClassNotRegistered) << HResultText(hr);

    ASSERT_EQ(RegisterControlClass(unknown, "Gone", "/nonexistent/libgone.so"), HrOk);
    EXPECT_FALSE(CreateControl(unknown, &hr));
    EXPECT_EQ(hr, HrFail) << "a module that does not load";

    // The test module is registered for a class it does not make.
    ASSERT_EQ(RegisterControlClass(unknown, "Wrong", OLE_TEST_CONTROL_MODULE), HrOk);
    EXPECT_FALSE(CreateControl(unknown, &hr));
    EXPECT_EQ(hr, HrNoInterface);

    // A module that cannot be loaded cannot register itself.
    EXPECT_EQ(RegisterServer("/nonexistent/libgone.so"), HrFail);
}

// Listing keeps only class-id keys that carry a class name. 'A Control' is listed first, although
// its class was registered after Test Control.
TEST_F(ControlFactoryTest, RegisteredClassesAreListedByNameWithoutNamelessKeys) {
    const auto none = RegisteredControlClasses();
    // found() with an empty list tells an empty registry apart from one that could not be read.
    EXPECT_TRUE(none.found() && none->empty()) << "an empty registry lists nothing";
    const Guid zed = *Guid::Parse("{00000000-1111-2222-3333-444444444444}");
    ASSERT_EQ(RegisterServer(OLE_TEST_CONTROL_MODULE), HrOk);
    ASSERT_EQ(RegisterControlClass(zed, "A Control", "/nonexistent/liba.so"), HrOk);
    // A key without a class name, and one whose name is no class id, are not classes.
    ASSERT_EQ(vpx::registry::WriteString(vpx::registry::Hive::LocalMachine,
                                         "Software\\Classes\\CLSID\\{11111111-1111-2222-3333-"
                                         "444444444444}\\InprocServer32",
                                         "", "/x.so"),
              vpx::registry::Status::Ok);
    ASSERT_EQ(vpx::registry::WriteString(vpx::registry::Hive::LocalMachine,
                                         "Software\\Classes\\CLSID\\Interface", "", "named"),
              vpx::registry::Status::Ok);
    const auto listed = RegisteredControlClasses();
    ASSERT_TRUE(listed.found()) << listed.problem();
    const std::vector<RegisteredClass>& classes = *listed;
    // Only the two named classes are listed; the nameless key and the key named 'Interface' are
    // left out.
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].name, "A Control");
    EXPECT_EQ(classes[0].clsid, zed);
    EXPECT_EQ(classes[1].name, "Test Control");
    EXPECT_EQ(classes[1].clsid, kTestClass);
}

// SaveControl stamps the control's class id on the storage, and LoadControl, given only the
// storage, makes a control of that class and loads the saved state into it.
TEST_F(ControlFactoryTest, ControlsSaveAndLoadThroughTheirClassId) {
    ASSERT_EQ(RegisterServer(OLE_TEST_CONTROL_MODULE), HrOk);
    auto control = CreateControl(kTestClass);
    ASSERT_TRUE(control);
    ASSERT_EQ(Put(*control, 1, Variant::String("hello")), HrOk);
    EXPECT_TRUE(control->IsModified());

    MemoryStorage item;
    // With the last argument true, saving clears the control's modified flag, as the next check
    // expects.
    ASSERT_EQ(SaveControl(*control, item, true), HrOk);
    EXPECT_EQ(item.ClassId(), kTestClass) << "the storage takes the control's class id";
    EXPECT_FALSE(control->IsModified());

    HResult hr = HrFail;
    auto copy = LoadControl(item, &hr);
    ASSERT_TRUE(copy) << HResultText(hr);
    EXPECT_EQ(Get(*copy, 1), "hello");
    EXPECT_FALSE(copy->IsModified());

    // A class id alone is not enough: without the saved state, loading fails with HrFail rather
    // than reporting an unknown class.
    MemoryStorage empty;
    empty.SetClassId(kTestClass);
    EXPECT_FALSE(LoadControl(empty, &hr)) << "a storage without the control's state";
    EXPECT_EQ(hr, HrFail);
}

// Registering from the module's own folder under a './' path must still record an absolute path,
// so the control can be created from any working folder.
TEST_F(ControlFactoryTest, ModulesNamedRelativelyAreRecordedWithAnAbsolutePath) {
    const std::filesystem::path module = OLE_TEST_CONTROL_MODULE;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(module.parent_path());
    const HResult hr = RegisterServer("./" + module.filename().string());
    // The working folder is restored before the assertion, so a failed registration does not leave
    // later tests running in the module's folder.
    std::filesystem::current_path(previous);
    ASSERT_EQ(hr, HrOk);
    auto path = RegisteredModulePath(kTestClass);
    ASSERT_TRUE(path.found());
    EXPECT_TRUE(std::filesystem::path(*path).is_absolute()) << *path;
    EXPECT_TRUE(CreateControl(kTestClass)) << "created from another working folder";
}

// Runs the registration tool through the shell. A zero exit means the module was registered, or
// unregistered with -u. A module that cannot be loaded gives a non-zero exit, and its error output
// is discarded.
TEST_F(ControlFactoryTest, RegistrationTool) {
    const std::string tool = VPX_REGSVR;
    const std::string module = OLE_TEST_CONTROL_MODULE;
    EXPECT_EQ(std::system((tool + " " + module).c_str()), 0);
    EXPECT_TRUE(RegisteredModulePath(kTestClass).found());
    EXPECT_EQ(std::system((tool + " -u " + module).c_str()), 0);
    EXPECT_TRUE(RegisteredModulePath(kTestClass).missing());
    EXPECT_NE(std::system((tool + " /nonexistent/lib.so 2>/dev/null").c_str()), 0);
}

// The tool's exit code and what it printed.
std::pair<int, std::string> RunTool(const std::string& arguments) {
    // stderr is merged into the captured text so the tool's error reports can be searched. A
    // failed popen gives status -1, and -1 is also returned as the exit code when the tool did not
    // exit normally.
    const std::string command = std::string(VPX_REGSVR) + " " + arguments + " 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    std::string text;
    char buffer[256];
    while (out != nullptr && std::fgets(buffer, sizeof buffer, out) != nullptr) {
        text += buffer;
    }
    const int status = out != nullptr ? ::pclose(out) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// The LocalMachine hive's file in the given folder, which the cases delete, damage or compare.
std::filesystem::path HiveFile(const registry::testing::ScopedRegistryFolder& folder) {
    return registry::testing::LocalMachineFile(folder.path());
}

// One store condition. prepare sets up the hive file, unregister is the HResult expected from
// UnregisterControlClass, and toolExit is the exit code expected from the tool run with -u.
struct UnregisterCase {
    const char* label;
    void (*prepare)(const std::filesystem::path& hive);
    HResult unregister;
    int toolExit;  // vpx-regsvr -u
};

// Unregistering succeeds when the class is registered, when it is absent among other classes, and
// when there is no store file at all. Only a damaged store fails, both in this process and in the
// tool.
TEST_F(ControlFactoryTest, UnregisteringSucceedsOnlyWhenTheClassIsGoneOrWasNeverThere) {
    const UnregisterCase cases[] = {
        {"registered", [](const std::filesystem::path&) {
             ASSERT_EQ(RegisterServer(OLE_TEST_CONTROL_MODULE), HrOk);
         },
         HrOk, 0},
        {"never registered, other classes there", [](const std::filesystem::path&) {
             ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine,
                                             "Software\\Classes\\CLSID\\{00000000-0000-0000-0000-000000000001}",
                                             "", "Other"),
                       registry::Status::Ok);
         },
         HrOk, 0},
        {"no store yet", [](const std::filesystem::path&) {}, HrOk, 0},
        {"a damaged store", [](const std::filesystem::path& hive) {
             ASSERT_EQ(RegisterServer(OLE_TEST_CONTROL_MODULE), HrOk);
             registry::testing::DamageHive(hive);
         },
         HrFail, 1},
    };
    for (const UnregisterCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case runs twice, each time from a removed hive: once in this process and once
        // through the tool, so both start from the same store.
        const std::filesystem::path hive = HiveFile(registry_);
        std::filesystem::remove(hive);
        c.prepare(hive);
        EXPECT_EQ(UnregisterControlClass(kTestClass), c.unregister);
        if (c.unregister == HrOk) {
            EXPECT_TRUE(RegisteredModulePath(kTestClass).missing());
        }
        std::filesystem::remove(hive);
        c.prepare(hive);
        const auto [exit, said] = RunTool("-u " + std::string(OLE_TEST_CONTROL_MODULE));
        EXPECT_EQ(exit, c.toolExit) << said;
        // On failure the tool must quote the damage report for this hive, and registering must
        // fail as well. The file must still equal the fixed content compared here, so neither
        // failed run rewrote the store.
        if (c.toolExit != 0) {
            EXPECT_NE(said.find(registry::testing::DamagedReport(hive)), std::string::npos) << said;
            const auto [registerExit, registerSaid] = RunTool(OLE_TEST_CONTROL_MODULE);
            EXPECT_EQ(registerExit, 1) << registerSaid;
            EXPECT_EQ(registry::testing::FileBytes(hive), std::string(8192, '\x5a'))
                << "left as it was";
        }
    }
}

// A store that refuses one of the class's writes: none of the class's keys stays behind, its
// program id's included, whether the class was registered before or not.
TEST_F(ControlFactoryTest, RegistrationWritesAllOfAClassesKeysOrNone) {
    // Besides the module path, the class gets a program id, a ThreadingModel value under
    // InprocServer32 and an empty Control subkey. A refused write can therefore hit a class key, a
    // program-id key or a value.
    const ClassDetails details{
        "Test.Control.1", {{"InprocServer32", "ThreadingModel", "Apartment"}, {"Control", "", ""}}};
    const std::string progKey = "Software\\Classes\\Test.Control.1";
    // Each refusal holds a label, a condition on the store's key or value table that picks the
    // write to refuse, and the key and value name the refused write concerns.
    const registry::testing::RefusedWrite refusals[] = {
        {"the module path's key", "reg_keys WHEN NEW.folded LIKE '%\\inprocserver32'",
         ClassKeyPath(kTestClass) + "\\InprocServer32", nullptr},
        {"the program id's class id", "reg_keys WHEN NEW.folded LIKE '%\\test.control.1\\clsid'",
         progKey + "\\CLSID", nullptr},
        {"a value under the class's key", "reg_values WHEN NEW.folded = 'threadingmodel'",
         ClassKeyPath(kTestClass) + "\\InprocServer32", "ThreadingModel"},
    };
    for (const registry::testing::RefusedWrite& r : refusals) {
        // Each refusal is tried twice: on an empty store, and over a complete earlier registration
        // of the same class.
        for (const bool before : {false, true}) {
            SCOPED_TRACE(std::string(r.label) + (before ? ", registered before" : ", new"));
            std::filesystem::remove(HiveFile(registry_));
            if (before) {
                ASSERT_EQ(RegisterControlClass(kTestClass, "Test Control", OLE_TEST_CONTROL_MODULE,
                                               details),
                          HrOk);
            }
            // The refusal is armed after any earlier registration, so only the registration
            // checked below meets it.
            ASSERT_TRUE(registry::testing::ArmRefusal(HiveFile(registry_), r, before));
            EXPECT_EQ(
                RegisterControlClass(kTestClass, "Test Control", OLE_TEST_CONTROL_MODULE, details),
                HrFail);
            // Both the class key and the program id key must be absent, reported as NotFound
            // rather than as a failure to open.
            for (const std::string& gone : {ClassKeyPath(kTestClass), progKey}) {
                registry::Key key;
                EXPECT_EQ(registry::OpenKey(registry::Hive::LocalMachine, gone, &key),
                          registry::Status::NotFound)
                    << gone;
            }
        }
    }
}

// A store that cannot be read is never taken for one without the class: the lookups fail with
// the store's words, and creation fails as a failure, not as a class that is not registered.
TEST_F(ControlFactoryTest, LookupsOnAStoreThatCannotBeReadFailInsteadOfFindingNothing) {
    registry::testing::ScopedBusyTimeout busyWait;
    using registry::testing::HiveFault;
    // An empty optional is the readable case; each fault then spoils the same kind of store in its
    // own way.
    for (const std::optional<HiveFault> fault :
         {std::optional<HiveFault>(), std::optional(HiveFault::Damaged),
          std::optional(HiveFault::Busy), std::optional(HiveFault::Unopenable)}) {
        SCOPED_TRACE(fault ? registry::testing::HiveFaultName(*fault) : "class not registered");
        // A fresh folder per case keeps one fault's spoiled file from reaching the next case.
        registry::testing::ScopedRegistryFolder folder;
        // The class key exists with only an Other subkey and no module path, so in a readable
        // store the class is not registered.
        ASSERT_EQ(registry::WriteString(registry::Hive::LocalMachine,
                                        ClassKeyPath(kTestClass) + "\\Other", "", "x"),
                  registry::Status::Ok);
        // The store is spoiled after the write, so it holds the class key when the lookups meet
        // it.
        std::optional<registry::testing::SpoiledHive> spoiled;
        if (fault) {
            spoiled.emplace(registry::testing::LocalMachineFile(folder.path()), *fault);
        }
        // All three lookups run before any check, so each of them meets the spoiled store.
        const auto path = RegisteredModulePath(kTestClass);
        const auto classes = RegisteredControlClasses();
        HResult hr = HrOk;
        EXPECT_FALSE(CreateControl(kTestClass, &hr));
        if (!fault) {
            EXPECT_TRUE(path.missing());
            EXPECT_TRUE(classes.found() && classes->empty());
            EXPECT_EQ(hr, HrClassNotRegistered);
            continue;
        }
        // The lookup must report failed() rather than missing(), and its problem text must quote
        // the spoiled store's report.
        EXPECT_TRUE(path.failed());
        EXPECT_NE(path.problem().find(spoiled->Report()), std::string::npos) << path.problem();
        EXPECT_TRUE(classes.failed());
        EXPECT_NE(classes.problem().find(spoiled->Report()), std::string::npos)
            << classes.problem();
        EXPECT_EQ(hr, HrFail) << HResultText(hr);
        // The failed lookups must leave the spoiled store as it was.
        EXPECT_TRUE(spoiled->Untouched());
    }
}

}  // namespace
}  // namespace vpx::ole
