// Insert Object: a fresh state box of the chosen class; anything that cannot become a state box
// is refused with the creation message and leaves no item behind.
#include <cstdint>
#include <limits>

#include "editor_fixture.h"
#include "vpx/document/control_ids.h"
#include "vpx/ole/control_factory.h"

namespace vpx::editor::testing {
namespace {

constexpr const char* FailedText =
    "Failed to create object.  Make sure the object is entered in the system registry.";

class InsertObject : public EditorTest {};

TEST_F(InsertObject, AMessageBoxIsANewStateBoxWithTheNextLabel) {
    MessageBox({100, 100, 200, 160});
    doc->SetModifiedFlag(false);
    const std::size_t items = doc->Items().size();

    document::CStatewrightCntrItem* box = editor->InsertObject(document::MessageBoxClassId);
    ASSERT_NE(box, nullptr) << (messages.texts().empty() ? "" : messages.texts()[0]);
    EXPECT_EQ(doc->Items().size(), items + 1);
    EXPECT_EQ(box->Kind(), document::ItemKind::MessageBox);
    EXPECT_EQ(box->m_strLabel, "Message_Box_2");
    EXPECT_NE(FindDiagramNode(box), nullptr) << "the new box is a node of the diagram";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(messages.texts().empty());
}

// A document may hold a box counter at the type's end; the next box starts again at 1 rather
// than overflow.
TEST_F(InsertObject, ACounterAtTheTypesEndStartsAgainAtOne) {
    doc->m_nMessageBoxCount = std::numeric_limits<std::int32_t>::max();
    document::CStatewrightCntrItem* box = editor->InsertObject(document::MessageBoxClassId);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_strLabel, "Message_Box_1");
    EXPECT_EQ(doc->m_nMessageBoxCount, 1);
}

struct Refused {
    const char* name;
    ole::Guid clsid;
};

class InsertRefused : public InsertObject, public ::testing::WithParamInterface<Refused> {};

TEST_P(InsertRefused, WithTheCreationMessageAndNoItem) {
    MessageBox({100, 100, 200, 160});
    ASSERT_EQ(ole::RegisterControlClass(*ole::Guid::Parse("{00000000-1111-2222-3333-444444444444}"),
                                        "Broken", "/nonexistent/libbroken.so"),
              ole::HrOk);
    const std::size_t items = doc->Items().size();
    EXPECT_EQ(editor->InsertObject(GetParam().clsid), nullptr);
    EXPECT_EQ(doc->Items().size(), items) << "the half-made item is deleted";
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0], FailedText);
}

INSTANTIATE_TEST_SUITE_P(
    InsertObject, InsertRefused,
    ::testing::Values(
        Refused{"ModuleDoesNotLoad", *ole::Guid::Parse("{00000000-1111-2222-3333-444444444444}")},
        Refused{"NotRegistered", *ole::Guid::Parse("{99999999-1111-2222-3333-444444444444}")},
        Refused{"LinkIsNoStateBox", document::LinkClassId}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vpx::editor::testing
