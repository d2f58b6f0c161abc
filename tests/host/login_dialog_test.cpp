#include "host/administration.h"
#include "host/windows/login_dialog.h"
#include "support/test_database.h"

#include <QApplication>
#include <QComboBox>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// The room that the list leaves for the chosen item's text.
int TextRoom(const QComboBox& list)
{
    QStyleOptionComboBox option;
    option.initFrom(&list);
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

} // namespace
} // namespace tavelmor
