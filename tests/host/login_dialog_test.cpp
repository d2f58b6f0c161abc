/*
 * Drives the login dialog from outside, through its child widgets, on a test database. Each test
 * first writes the company, branches and users it needs, then builds the dialog with the key it
 * starts from. Widgets are found by type and position, so the checks depend on the order in which
 * the dialog creates them.
 */
#include "host/administration.h"
#include "host/windows/login_dialog.h"
#include "support/test_database.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// The room that the list leaves for the chosen item's text.
int TextRoom(const QComboBox& list)
{
    QStyleOptionComboBox option;
    option.initFrom(&list);
    // The style takes the frame and the arrow off the list's width, so this is less than width().
    return list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list).width();
}

TEST(LoginDialog, ShowsTheWholeCompanyWithItsYearAndTheWholeBranch)
{
    TestDatabase database;
    FoundTestCompany(database);
    Administration books(database.Admin());
    books.AddCompany({"KIRTASIYE_TOPTAN", "Anadolu Kırtasiye ve Büro Malzemeleri Ticaret A.Ş.", 2026});
    books.AddBranch("KIRTASIYE_TOPTAN", {1, "İzmir Alsancak Satış Mağazası"});

    LoginDialog dialog(database.Settings(), {"KIRTASIYE_TOPTAN", 1, firstAdministrator}, [](const UserKey&) {});
    dialog.show();
    // Pending show and layout events are handled first, so that the widths measured below are
    // settled.
    QApplication::processEvents();
    const QList<QComboBox*> lists = dialog.findChildren<QComboBox*>();
    ASSERT_EQ(lists.size(), 2);
    for (const QComboBox* list : lists) {
        for (int item = 0; item < list->count(); ++item) {
            SCOPED_TRACE(qUtf8Printable(list->itemText(item)));
            EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(item)), TextRoom(*list));
        }
    }
    EXPECT_TRUE(lists[0]->currentText().endsWith("(2026)"));
}

TEST(LoginDialog, NamesTheBranchWhenAUserOfAnotherBranchIsRefused)
{
    TestDatabase database;
    FoundTestCompany(database);
    Administration books(database.Admin());
    books.AddBranch(testCompany, {1, "İzmir Şubesi"});
    // MEHMET exists in branch 1 alone. The dialog below starts with the same name in branch 0,
    // where even the right password must be refused.
    books.AddUser({testCompany, 1, "MEHMET"});
    books.SetPassword({testCompany, 1, "MEHMET"}, "Gizli.2026");

    bool entered = false;
    LoginDialog dialog(database.Settings(), {testCompany, headOfficeBranch, "MEHMET"},
                       [&](const UserKey&) { entered = true; });
    dialog.findChildren<QLineEdit*>().back()->setText("Gizli.2026");
    dialog.findChild<QPushButton*>()->click();
    QStringList shown;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        shown << label->text();
    EXPECT_FALSE(entered);
    EXPECT_TRUE(shown.join('|').contains("0 kodlu şubede kullanıcı adı ya da şifre yanlış"))
        << qUtf8Printable(shown.join('|'));

    // Item 1 of the second list is branch 1; name and password stay the same, so the branch alone
    // decides.
    dialog.findChildren<QComboBox*>()[1]->setCurrentIndex(1);
    dialog.findChildren<QLineEdit*>().back()->setText("Gizli.2026");
    dialog.findChild<QPushButton*>()->click();
    EXPECT_TRUE(entered);
}

} // namespace
} // namespace tavelmor
