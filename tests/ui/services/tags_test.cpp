/*
 * Tests tags from the editor's keys and mouse down to the rows in the `HASHTAG` tables.
 * `ShowTagEditor` opens the window for a record or a menu entry, and what was typed there is
 * stored when it closes. `TKovrelTag` is also used without a window, to check saving, finding,
 * deleting and sorting. Tags are compared by Turkish case folding throughout, where `I` pairs with
 * `ı` and `İ` with `i`, and many of the expected values rest on that.
 */
#include "ui/tags/tags.h"

#include "core/lib/rights.h"
#include "services_fixture.h"
#include "ui/tags/tag_editor.h"

#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace tavelmor {
namespace {

using testing::ElementsAre;
using Tags = WindowServices;

TEST_F(Tags, AreStoredAsTypedAndSeenByTheNextUser)
{
    Books().Grant(AddUser("AYSE"), 4, rightAll);
    Books().Grant(AddUser("CAN"), 4, rightQuery);
    // Markup, a quote, a Turkish letter, a blank and a backslash, to show that none is altered on
    // the way. It has no comma or semicolon, since those end a tag.
    const QString odd = R"(<b>O'Şen</b> a\b)";
    {
        TDocumentForm document;
        // Three entries but two tags: `ACİL` folds to `acil`, which is already there.
        InDialog([&](TBasisKovForm& wizard) { TypeText(wizard, "acil," + odd + ";ACİL,"); });
        ShowTagEditor(document, nttData);
        InDialog([](TBasisKovForm& wizard) { TypeText(wizard, "acil,"); });
        ShowTagEditor(document, nttMenu);
    }
    // The record's use is stored as `D` with its key, and the menu entry's as `M` with its
    // caption.
    EXPECT_EQ(Sql("SELECT TAGTYPE, TAGGEDDATA, PARAMVALUE FROM HASHTAG WHERE TAG = 'acil' ORDER BY 1"),
              R"(D|2025#$$#3#$$#7|{"DisplayText":"2025 3 7"}; M|Fiş|{"DisplayText":"Fi\u015f"})");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM HASHTAGTRATABLEVIEW"), "4");

    LoginAs("AYSE");
    {
        TDocumentForm document;
        InDialog([&](TBasisKovForm& wizard) {
            EXPECT_THAT(wizard.Find<TTagEditor>("TagEditControl")->Tags(), testing::UnorderedElementsAre("acil", odd));
            // Each press takes one tag off the record. The odd one then has no use left and
            // disappears from `HASHTAGMAS`, while `acil` is kept by the menu entry.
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

TEST_F(Tags, APastedTagThatTheRecordHasInAnotherCaseIsNotShownTwice)
{
    // Shown twice, the removal of one took the record's tag while the other still showed it.
    TDocumentForm document;
    InDialog([](TBasisKovForm& wizard) {
        TypeText(wizard, "acil,");
        auto& editor = *wizard.Find<TTagEditor>("TagEditControl");
        QTest::mouseClick(&editor, Qt::LeftButton, {}, editor.TagRect(0).center());
        QGuiApplication::clipboard()->setText("ACİL,yeni");
        PressKey(wizard, "Ctrl+V");
        // `ACİL` from the clipboard is the tag already shown, which keeps its own case, so the
        // paste adds `yeni` alone.
        EXPECT_THAT(editor.Tags(), ElementsAre("acil", "yeni"));
        QTest::mouseClick(&editor, Qt::LeftButton, {}, editor.CloseMarkRect(0).center());
        EXPECT_THAT(editor.Tags(), ElementsAre("yeni"));
    });
    ShowTagEditor(document, nttData);
    EXPECT_EQ(Sql("SELECT TAG FROM HASHTAG"), "yeni");
}

TEST_F(Tags, TheWindowScrollsToWhatIsTypedBelowTheRowsItHasRoomFor)
{
    TDocumentForm document;
    InDialog([](TBasisKovForm& wizard) {
        for (int number = 1; number <= 16; ++number)
            TypeText(wizard, QString("etiket numarası %1,").arg(number));
        // Lets the event loop lay the window out and scroll before the position is measured.
        QTest::qWait(20);
        const auto* typing = wizard.Find<TTagEditor>("TagEditControl")->findChild<QLineEdit*>();
        ASSERT_TRUE(typing && typing->hasFocus());
        // A visible height equal to the full height means that no part of the input is cut off.
        EXPECT_EQ(typing->visibleRegion().boundingRect().height(), typing->height());
    });
    ShowTagEditor(document, nttData);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM HASHTAG"), "16");
}

TEST_F(Tags, SavingAUseAgainDoublesNothing)
{
    TKovrelTagDetailItem use{12, 4};
    // The empty key part is left out: the stored data is `1`, without a separator.
    use.PrepareData({"", "1"}, {{"TBLTAVMAS", "TAVMAS"}});
    TKovrelTag{"x", {use}}.SaveOrUpdate();
    TKovrelTag{"x", {use}}.SaveOrUpdate();
    const auto tag = TKovrelTag::GetTag("x");
    ASSERT_TRUE(tag && tag->Items.size() == 1);
    EXPECT_EQ(tag->Items[0].TaggedData, "1");
    EXPECT_EQ(tag->Items[0].TableViewList.size(), 1);
    // The tag exists, but its use is in program 4, so asking for program 5 finds nothing.
    EXPECT_FALSE(TKovrelTag::GetTag("x", 12, 5));
}

TEST_F(Tags, AreOneTagWhateverTheirCaseAsTurkishFoldsIt)
{
    TKovrelTagDetailItem first{12, 4};
    first.PrepareData({"1"}, {});
    TKovrelTagDetailItem second{12, 4};
    second.PrepareData({"2"}, {});
    // Saved with record 1 here and, in another case, with record 2 below. Three pairs meet in one
    // tag each; `irmak` and `IRMAK` do not, as the small form of `I` is `ı`.
    for (const char* text : {"Kira", "ŞUBE2", "ılık", "irmak"})
        TKovrelTag{text, {first}}.SaveOrUpdate();
    for (const char* text : {"kira", "şube2", "ILIK", "IRMAK"})
        TKovrelTag{text, {second}}.SaveOrUpdate();
    // A tag takes the case in which it was typed last; I is the capital of ı, and İ of i.
    EXPECT_EQ(Sql("SELECT TAG FROM HASHTAGMAS ORDER BY TAGID"), "kira; şube2; ILIK; irmak; IRMAK");

    // An empty string means that the tag is not found: `KIRA` folds to `kıra`, which is not
    // `kira`.
    const struct {
        const char* text;
        const char* records;
    } cases[] = {{"KİRA", "1 2"}, {"kira", "1 2"}, {"KIRA", ""},  {"Şube2", "1 2"},
                 {"Ilık", "1 2"}, {"İRMAK", "1"},  {"ırmak", "2"}};
    for (const auto& [text, records] : cases) {
        QStringList found;
        if (const auto tag = TKovrelTag::GetTag(text))
            for (const TKovrelTagDetailItem& use : tag->Items)
                found << use.TaggedData;
        EXPECT_EQ(found.join(QChar(u' ')), QString(records)) << text;
    }

    // Deletes the tag saved as `kira`, with neither the same case nor its uses given.
    TKovrelTag{"KİRA"}.Delete();
    EXPECT_EQ(Sql("SELECT TAG FROM HASHTAGMAS ORDER BY TAGID"), "şube2; ILIK; irmak; IRMAK");
}

TEST_F(Tags, AreListedInTurkishOrder)
{
    TKovrelTagDetailItem use{12, 4};
    use.PrepareData({"1"}, {});
    for (const char* text : {"Kira", "avans", "şube2", "Zeki", "çek", "ılık", "İade"})
        TKovrelTag{text, {use}}.SaveOrUpdate();
    QStringList listed;
    for (const TKovrelTag& tag : TKovrelTag::GetTags({.taggedData = use.TaggedData}))
        listed << tag.TagValue;
    // `ç` follows the a, `ı` comes before `i`, and `ş` stands before `z`. Sorting by character
    // codes would put these letters after `Zeki`.
    EXPECT_EQ(listed.join(", "), "avans, çek, ılık, İade, Kira, şube2, Zeki");
}

TEST_F(Tags, TheEditorTakesKeysClipboardAndMouse)
{
    TKovForm window;
    auto& editor = window.Add<TTagEditor>("Etiketler");
    Form{editor}.AttachTo(window);
    window.Show();
    editor.SetFocus();
    // In this bare editor a blank ends a tag too, so `b c` gives two; the window of
    // `ShowTagEditor` keeps blanks inside a tag. `A` repeats `a` and is dropped.
    TypeText(window, " a,b c;A,");
    EXPECT_THAT(editor.Tags(), ElementsAre("a", "b", "c"));

    // Pressed on one close mark and released on another, nothing is removed. The full click after
    // it removes `b`.
    QTest::mousePress(&editor, Qt::LeftButton, {}, editor.CloseMarkRect(0).center());
    QTest::mouseRelease(&editor, Qt::LeftButton, {}, editor.CloseMarkRect(1).center());
    QTest::mouseClick(&editor, Qt::LeftButton, {}, editor.CloseMarkRect(1).center());
    EXPECT_THAT(editor.Tags(), ElementsAre("a", "c"));
    TypeText(window, "d");
    // `d` was typed without a separator; the click elsewhere in the editor completes it.
    QTest::mouseClick(&editor, Qt::LeftButton, {}, editor.TagRect(0).center());
    EXPECT_THAT(editor.Tags(), ElementsAre("a", "c", "d"));
    PressKey(window, "End");
    PressKey(window, "Backspace");
    EXPECT_THAT(editor.Tags(), ElementsAre("a", "c"));
    QTest::mouseClick(&editor, Qt::LeftButton, {}, QPoint(1, 1));

    editor.SetTags({"iki söz", "a\"b"});
    PressKey(window, "Ctrl+X");
    // Tags are copied in quotes with inner quotes doubled, so that pasting them back does not
    // split at the blank.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), R"("iki söz","a""b")");
    PressKey(window, "Ctrl+V");
    EXPECT_THAT(editor.Tags(), ElementsAre("iki söz", "a\"b"));

    // `SetTags` keeps the equal tags, so there are six to fit. On one line they are narrowed until
    // the close mark has no room.
    const QStringList many(6, "uzunca-bir-etiket");
    editor.SetTags(many);
    EXPECT_TRUE(editor.CloseMarkRect(0).isEmpty());
    EXPECT_LT(editor.TagRect(5).right(), editor.width());
    // With several lines the tags wrap, and the editor grows until the last row fits.
    editor.SetLook({.MultiLine = true, .AutoHeight = true});
    EXPECT_GT(editor.TagRect(5).top(), editor.TagRect(0).bottom());
    EXPECT_GT(editor.height(), editor.TagRect(5).bottom());
}

} // namespace
} // namespace tavelmor
