#include "core/lib/rights.h"
#include "platform/widgets/user_input.h"
#include "support/ledger_fixture.h"
#include "ui/forms/base_form.h"
#include "ui/forms/form_registry.h"

#include <QPointer>
#include <QTimer>

namespace tavelmor {
namespace {

class KeyTableQuery : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        Sql(R"(INSERT INTO TBLDAGITIM (ISLEMSIRANO, KAYNAKKODU, DAGITIMKODU, ALACAKKODU, MIKTAR, MIKTARGETIRSQL)
               VALUES (1, '770', '770-01-001', '770-01-001', 3, 'SELECT 12'))");
        Books().Grant(AddUser("AYSE"), 7, rightAll);
    }

    /// Runs the command of the row's statement on the row, as code that does not open the menu reaches it, and
    /// confirms the statement in the dialog should one open; whether one opened.
    static bool EnterStatement(TBasisKovForm& window, const QString& row, const QString& statement)
    {
        EnterValue(*window.FindComponent("ISLEMSIRANO"), row);
        bool opened = false;
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            TBasisKovForm* dialog = TBasisKovForm::Active();
            if (!dialog || !dialog->IsModal())
                return;
            opened = true;
            dialog->FindComponent("SQL")->SetText(statement);
            ClickComponent(*dialog->FindComponent("OKBtn"));
            if (dialog->Showing())
                dialog->Close();
        });
        window.FindComponent("miSQLGirisi")->Click();
        return opened;
    }
};

/// The menu offers the command to administrators alone, yet the statement runs for every user who fetches the row's
/// value: a user who may keep the keys but is no administrator is refused however he reaches it, on a stored row and
/// on a new one, and the stored statement stays.
TEST_F(KeyTableQuery, OnlyAnAdministratorStoresTheStatement)
{
    LoginAs("AYSE");
    QPointer<TBasisKovForm> window = ProgramRegistration::Find("TdagitimForm")->Run({12, 7}, false);
    ASSERT_TRUE(window);
    for (const QString row : {"1", "2"}) {
        EXPECT_FALSE(EnterStatement(*window, row, "SELECT 99")) << row.toStdString();
        EXPECT_TRUE(messages.Told(Message(15072))) << row.toStdString();
    }
    window->Close();
    EXPECT_EQ(Sql("SELECT ISLEMSIRANO, MIKTAR, MIKTARGETIRSQL FROM DAGITIM"), "1|3|SELECT 12");
}

/// The total shown beside a row is its source's: the account with its project where projects are kept, so that a
/// row of project P1 shows the 85 % its project's rows hold and not the 30 % of P2's beside them, nor a stored row
/// with no project at all.
TEST_F(KeyTableQuery, TheTotalIsThatOfTheRowsSourceAndProject)
{
    Session().ProjeUygulamasi = true;
    Sql(R"(INSERT INTO TBLDAGITIM (ISLEMSIRANO, KAYNAKKODU, KAYNAKPROJE, DAGITIMKODU, ALACAKKODU, ORAN)
           VALUES (2, '770', 'P1', '770-01-001', '770-01-001', 60), (3, '770', 'P1', '770-01-001', '770-01-001', 25),
                  (4, '770', 'P2', '770-01-001', '770-01-001', 30), (5, '770', NULL, '770-01-001', '770-01-001', 5))");
    QPointer<TBasisKovForm> window = ProgramRegistration::Find("TdagitimForm")->Run({12, 7}, false);
    ASSERT_TRUE(window);
    const struct {
        const char* row;
        const char* total;
    } cases[] = {{"2", "85,00"}, {"4", "30,00"}, {"5", "5,00"}};
    for (const auto& c : cases) {
        EnterValue(*window->FindComponent("ISLEMSIRANO"), c.row);
        EXPECT_EQ(window->FindComponent("TOPLAMORAN")->Text(), QString(c.total)) << c.row;
    }
    window->Close();
}

} // namespace
} // namespace tavelmor
