/*
 * Exercises a window's named controls and the file-dialog filters through their public calls. The
 * component tests add controls to a TestWindow under a name, place them with a Form and show the
 * window before reading positions or sending input. They then look controls up by name and check
 * what captions, menus and accessibility tools make of them. The filter tests need no window and
 * run tables of cases, one of them through a replaced file presenter that has to be put back.
 */
#include "platform/errors.h"
#include "platform/widgets/file_dialogs.h"
#include "support/printers.h"
#include "support/test_window.h"
#include "ui/controls/controls.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

struct RangeFrame : TFrame {
    TKovEdit& Ilk = Add<TKovEdit>("Ilk");
};

TEST(Components, AreFoundInAnyCaseAlsoInsideFrames)
{
    TestWindow window;
    auto& edit = window.Add<TKovEdit>("FisNo");
    auto& frame = window.Add<RangeFrame>("Aralik");
    EXPECT_EQ(window.FindComponent("FISNO"), &edit);
    // A dotted name goes through the frame, while the bare name on the next line reaches into the
    // frame as well.
    EXPECT_EQ(window.FindComponent("aralik.ilk"), &frame.Ilk);
    EXPECT_EQ(window.FindComponent("ILK"), &frame.Ilk);
    // Both names exist, but Ilk is not inside FisNo, so a dotted path must not fall back to a
    // search for its last part.
    EXPECT_EQ(window.FindComponent("FisNo.Ilk"), nullptr);
    EXPECT_EQ(edit.ClassName(), "TKovEdit");
    EXPECT_THROW(window.Add<TKovEdit>("fisno"), Exception);
    // The frame takes its Ilk with it, so neither reference may be used after this; the search
    // must have forgotten the nested name too.
    delete &frame;
    EXPECT_EQ(window.FindComponent("Ilk"), nullptr);
}

TEST(Components, CaptionsLineUpAndFollowTheirControls)
{
    TestWindow window;
    auto& from = window.Add<TKovEdit>("kod__1", {.MaxLength = 4});
    auto& to = window.Add<TKovEdit>("kod__2", {.MaxLength = 4});
    auto& name = window.Add<TKovEdit>("ad");
    auto& panel = window.Add<TPanel>("panel");
    Form{Field{"Kod", from, to}, Panel{panel, Field{"Uzun bir başlık", name}}}.AttachTo(window);
    window.show();
    // The fields stand in different containers under captions of different length, so equal
    // positions mean that the caption width is shared across the panel's border.
    EXPECT_EQ(from.mapTo(&window, QPoint()).x(), name.mapTo(&window, QPoint()).x());

    // The pair kod__1 and kod__2 has one caption, kod_L, which is disabled here although from
    // stays enabled.
    to.SetEnabled(false);
    EXPECT_FALSE(window.FindComponent("kod_L")->Enabled());
    EXPECT_THROW(EnterValue(to, "1"), Exception);
    name.SetVisible(false);
    EXPECT_FALSE(window.FindComponent("ad_L")->Visible());
    // Enabling the panel also enables the controls in it, even one that was disabled by itself.
    name.SetEnabled(false);
    panel.SetEnabled(true);
    EXPECT_TRUE(name.Enabled());
}

TEST(Components, AMenuItemIsClickedAsItsMenuWouldOfferIt)
{
    TestWindow window;
    int runs = 0;
    bool allowed = false;
    auto& menu = window.Add<TPopupMenu>("menu", {{"miBas", "Bas", [&] { ++runs; }, "document-print", "Ctrl+P"}, {}});
    // Whichever state the item starts in, one of the two clicks below can only come out as
    // expected if ClickComponent runs this handler before it looks at the item.
    menu.OnPopup += [&] { menu.Item("miBas").SetEnabled(allowed); };
    Form{window.Add<TKovEdit>("edit")}.AttachTo(window);
    window.show();
    QCoreApplication::processEvents();

    EXPECT_THROW(ClickComponent(*window.FindComponent("MIBAS")), Exception);
    allowed = true;
    ClickComponent(*window.FindComponent("MIBAS"));
    window.Key("Ctrl+P");
    EXPECT_EQ(runs, 2);
}

TEST(Components, AccessibilityToolsFindAControlByItsName)
{
    TestWindow window;
    auto& edit = window.Add<TKovEdit>("edtTutar");
    auto& button = window.Add<TKovBitButton>("btnTamam", Caption("Tamam"));
    auto& check = window.Add<TKovCheckBox>("chkSifir", Caption("Sıfırları göster"));
    auto& blank = window.Add<TKovCheckBox>("chkBos");
    Form{edit, button, check, blank}.AttachTo(window);
    window.show();
    // The check box with a caption is announced by it and the one without falls back to its
    // component name, but the button keeps its component name despite its caption.
    const std::pair<QWidget*, const char*> cases[] = {
        {&edit, "edtTutar"}, {&button, "btnTamam"}, {&check, "Sıfırları göster"}, {&blank, "chkBos"}};
    for (const auto& [widget, name] : cases) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << name;
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), name);
    }

    edit.SetText("12");
    QAccessibleInterface* value = QAccessible::queryAccessibleInterface(&edit);
    EXPECT_EQ(value->text(QAccessible::Value), "12");
    EXPECT_FALSE(value->state().disabled);
    edit.SetEnabled(false);
    EXPECT_TRUE(value->state().disabled);
}

TEST(FileDialogs, AFilterAcceptsTheExtensionsItLists)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"Excel|*.xls; *.xlsx", "/a/b.XLSX", true},
        {"Excel|*.xls;*.xlsx", "b.csv", false},
        {"Excel|*.xls", "a.xls/b", false},
        {"Resim|*.gif|Metin|*.txt", "b.GİF", true},
        {"Tümü|*.*", "b.csv", true},
        {"", "b.exe", true},
    };
    for (const auto& [filter, file, accepted] : cases)
        EXPECT_EQ(FilterAccepts(filter, file), accepted) << filter << " " << file;
}

/// The entry that the user chose comes back with the path; an answer that names none chose the entry of its
/// extension, or the first, where the dialog starts.
TEST(FileDialogs, ASaveDialogTellsTheChosenEntryOfItsFilter)
{
    // Entries count from 1. The dots in "Muavin 31.03.2025" leave 2025 as an ending that no entry
    // lists, so the first case keeps its given 2 and the third falls back to 1; b.PDF matches
    // *.pdf in either case and gives 2.
    const std::tuple<const char*, FileAnswer, int> cases[] = {
        {"Excel|*.xlsx|PDF|*.pdf", {"/a/Muavin 31.03.2025", 2}, 2},
        {"Excel|*.xlsx|PDF|*.pdf", {"/a/b.PDF"}, 2},
        {"Excel|*.xlsx|PDF|*.pdf", {"/a/Muavin 31.03.2025"}, 1},
        {"", {"/a/b.pdf"}, 0},
    };
    for (const auto& [filter, answer, chosen] : cases) {
        SetFilePresenter([&answer](const FileRequest&) { return answer; });
        const FileAnswer given = AskSaveFileAndFilter({.Filter = filter});
        EXPECT_EQ(std::pair(given.Path, given.FilterIndex), std::pair(answer.Path, chosen)) << filter;
    }
    // The last presenter holds a reference to an answer of the finished loop, so it must not stay
    // installed for later tests.
    SetFilePresenter({});
}

} // namespace
} // namespace tavelmor
