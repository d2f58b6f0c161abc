/*
 * Checks a program menu's text form, which follows Delphi's form files, and the search for a
 * program in the menu tree. GetMenuText and ParseMenuText are held against each other, and the
 * search reads module and program from the item's name.
 */
#include "ui/forms/program_menu.h"

#include "platform/errors.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

TEST(ProgramMenu, IsWrittenAsHostsReadIt)
{
    const ProgramMenuItem menu{
        .Name = "TuzoMenu",
        .Items = {{.Name = "Kayit_Mi",
                   .Tag = -225,
                   .Items = {{"HesapPlan1__12__2", "Şirket'in Planı", 34, "0117", 54, false, false}}}}};
    // Properties left at their defaults are not written. Characters outside ASCII and the
    // apostrophe stand outside the quotes by number: Ş is #350, ı is #305.
    EXPECT_EQ(GetMenuText(menu), "object TuzoMenu: TMainMenu\r\n"
                                 "  object Kayit_Mi: TMenuItem\r\n"
                                 "    Tag = -225\r\n"
                                 "    object HesapPlan1__12__2: TMenuItem\r\n"
                                 "      Tag = 34\r\n"
                                 "      Caption = #350'irket'#39'in Plan'#305\r\n"
                                 "      Enabled = False\r\n"
                                 "      Hint = '0117'\r\n"
                                 "      ImageIndex = 54\r\n"
                                 "      Visible = False\r\n"
                                 "    end\r\n"
                                 "  end\r\n"
                                 "end\r\n");
    // Comparing the texts shows any property that parsing loses as a missing line.
    EXPECT_EQ(GetMenuText(ParseMenuText(GetMenuText(menu))), GetMenuText(menu));
}

TEST(ProgramMenu, AnyCaptionSurvivesTheText)
{
    // The captions hold the format's own signs, its closing word, and 220 characters that end in a
    // blank.
    for (const QString& caption : {QString("a = 'b' #35 +"), QString("end"), QString("Çok uzun + ").repeated(20)}) {
        const QString text = GetMenuText({.Name = "Menu", .Items = {{"Item", caption}}});
        EXPECT_EQ(ParseMenuText(text).Items.at(0).Caption, caption);
    }
    EXPECT_THROW(ParseMenuText("object Menu: TMainMenu\r\n  Tag = 1\r\n"), EConvertError);
}

TEST(ProgramMenu, FindsOnlyWhatIsVisibleAndEnabled)
{
    const ProgramMenuItem menu{.Items = {
                                   {.Name = "Gizli__12__4", .Visible = false, .Items = {{"Alt__12__04"}}},
                                   {.Name = "Kapali__12__5", .Enabled = false},
                                   {.Name = "Modul__6"},
                               }};
    // The hidden parent bears 12 and 4 itself but is passed over, while its child is still
    // searched, and "04" counts as 4.
    EXPECT_EQ(FindProgramMenuItem(menu, {12, 4})->Name, "Alt__12__04");
    // In turn: a disabled item, a name with one number only, a module not in the menu, and
    // negative numbers.
    for (const ProgramNumber number : {ProgramNumber{12, 5}, {6, 6}, {11, 4}, {-1, -1}})
        EXPECT_EQ(FindProgramMenuItem(menu, number), nullptr);
}

} // namespace
} // namespace tavelmor
