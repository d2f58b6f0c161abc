#include "ui/tags/tags.h"

#include "core/lib/rights.h"
#include "services_fixture.h"
#include "ui/tags/tag_editor.h"

#include <QClipboard>
#include <QTest>

namespace tavelmor {
namespace {

using testing::ElementsAre;
using Tags = WindowServices;

TEST_F(Tags, AreStoredAsTypedAndSeenByTheNextUser)
{
    Books().Grant(AddUser("AYSE"), 4, rightAll);
    Books().Grant(AddUser("CAN"), 4, rightQuery);
    const QString odd = R"(<b>O'Şen</b> a\b)";
    {
        TDocumentForm document;
        InDialog([&](TBasisKovForm& wizard) { TypeText(wizard, "acil," + odd + ";ACİL,"); });
        ShowTagEditor(document, nttData);
        InDialog([](TBasisKovForm& wizard) { TypeText(wizard, "acil,"); });
        ShowTagEditor(document, nttMenu);
    }
    EXPECT_EQ(Sql("SELECT TAGTYPE, TAGGEDDATA, PARAMVALUE FROM HASHTAG WHERE TAG = 'acil' ORDER BY 1"),
              R"(D|2025#$$#3#$$#7|{"DisplayText":"2025 3 7"}; M|Fiş|{"DisplayText":"Fi\u015f"})");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM HASHTAGTRATABLEVIEW"), "4");

    LoginAs("AYSE");
    {
        TDocumentForm document;
        InDialog([&](TBasisKovForm& wizard) {
            EXPECT_THAT(wizard.Find<TTagEditor>("TagEditControl")->Tags(), testing::UnorderedElementsAre("acil", odd));
            PressKey(wizard, "Backspace");
            PressKey(wizard, "Backspace");
        });
        ShowTagEditor(document, nttData);
    }
    EXPECT_EQ(Sql("SELECT TAG FROM HASHTAGMAS"), "acil") << "the menu entry still has it";

    LoginAs("CAN");
    TDocumentForm document;
    EXPECT_THROW(ShowTagEditor(document, nttData), EKovrelWarning);
}

TEST_F(Tags, SavingAUseAgainDoublesNothing)
{
    TKovrelTagDetailItem use{12, 4};
    use.PrepareData({"", "1"}, {{"TBLTAVMAS", "TAVMAS"}});
    TKovrelTag{"x", {use}}.SaveOrUpdate();
    TKovrelTag{"x", {use}}.SaveOrUpdate();
    const auto tag = TKovrelTag::GetTag("x");
    ASSERT_TRUE(tag && tag->Items.size() == 1);
    EXPECT_EQ(tag->Items[0].TaggedData, "1");
    EXPECT_EQ(tag->Items[0].TableViewList.size(), 1);
    EXPECT_FALSE(TKovrelTag::GetTag("x", 12, 5));
}

TEST_F(Tags, TheEditorTakesKeysClipboardAndMouse)
{
    TKovForm window;
    auto& editor = window.Add<TTagEditor>("Etiketler");
    Form{editor}.AttachTo(window);
    window.Show();
    editor.SetFocus();
    TypeText(window, " a,b c;A,");
    EXPECT_THAT(editor.Tags(), ElementsAre("a", "b", "c"));

    QTest::mousePress(&editor, Qt::LeftButton, {}, editor.CloseMarkRect(0).center());
    QTest::mouseRelease(&editor, Qt::LeftButton, {}, editor.CloseMarkRect(1).center());
    QTest::mouseClick(&editor, Qt::LeftButton, {}, editor.CloseMarkRect(1).center());
    EXPECT_THAT(editor.Tags(), ElementsAre("a", "c"));
    TypeText(window, "d");
    QTest::mouseClick(&editor, Qt::LeftButton, {}, editor.TagRect(0).center());
    EXPECT_THAT(editor.Tags(), ElementsAre("a", "c", "d"));
    PressKey(window, "End");
    PressKey(window, "Backspace");
    EXPECT_THAT(editor.Tags(), ElementsAre("a", "c"));
    QTest::mouseClick(&editor, Qt::LeftButton, {}, QPoint(1, 1));

    editor.SetTags({"iki söz", "a\"b"});
    PressKey(window, "Ctrl+X");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), R"("iki söz","a""b")");
    PressKey(window, "Ctrl+V");
    EXPECT_THAT(editor.Tags(), ElementsAre("iki söz", "a\"b"));

    const QStringList many(6, "uzunca-bir-etiket");
    editor.SetTags(many);
    EXPECT_TRUE(editor.CloseMarkRect(0).isEmpty());
    EXPECT_LT(editor.TagRect(5).right(), editor.width());
    editor.SetLook({.MultiLine = true, .AutoHeight = true});
    EXPECT_GT(editor.TagRect(5).top(), editor.TagRect(0).bottom());
    EXPECT_GT(editor.height(), editor.TagRect(5).bottom());
}

} // namespace
} // namespace tavelmor
