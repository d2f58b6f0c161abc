#include "core/db/connection.h"
#include "core/db/db_errors.h"
#include "core/db/sql.h"
#include "ledger/vouchers/voucher_form.h"
#include "platform/widgets/user_input.h"
#include "stress/server_control.h"
#include "support/ledger_fixture.h"
#include "ui/forms/data_module.h"
#include "ui/forms/form_registry.h"

namespace tavelmor {
namespace {

class LostServer : public LedgerTest {
protected:
    /// Through the module's own connection, which the test's other one does not outlive a stop of the server.
    static QString Rows(const QString& sql, int columns)
    {
        QStringList rows;
        for (const DbRow& row : Select(sql)) {
            QStringList cells;
            for (int column = 0; column < columns; ++column)
                cells << row[column].AsString();
            rows << cells.join(u'|');
        }
        return rows.join("; ");
    }

    void Keys(QWidget& window, const QStringList& keys)
    {
        for (const QString& key : keys)
            PressKey(window, key);
    }
};

/// A server that crashed sends no word of it. While it is away, a statement tells of the lost connection in the words
/// meant for users; once it is back, the next statement connects anew. One that went away and came back while the
/// connection was idle is not even noticed: nothing was under way.
TEST_F(LostServer, IsToldWhileAwayAndUnnoticedOnceBack)
{
    EXPECT_EQ(SelectValue("SELECT 1").AsInteger(), 1);
    StopServerImmediately();
    try {
        SelectValue("SELECT 1");
        ADD_FAILURE() << "a statement went through while the server was away";
    } catch (const EConnectionError& error) {
        EXPECT_EQ(error.Message, "Veritabanı sunucusuyla bağlantı kurulamadı ya da kesildi. Sunucuyu ve ağı "
                                 "denetleyip işlemi yeniden deneyin.");
    }
    RestartServer();
    EXPECT_EQ(SelectValue("SELECT session_branch()").AsInteger(), 0);

    StopServerImmediately();
    RestartServer();
    EXPECT_EQ(SelectValue("SELECT session_branch()").AsInteger(), 0);

    // Within a unit of work the loss is told, and the unit is not carried on over a new connection.
    {
        Transaction transaction;
        Execute("INSERT INTO MUGRUP (GRUP_KOD, GRUP_ISIM) VALUES ('99', 'Yarım')");
        StopServerImmediately();
        RestartServer();
        EXPECT_THROW(Execute("INSERT INTO MUGRUP (GRUP_KOD, GRUP_ISIM) VALUES ('98', 'Yarım')"), EConnectionError);
        EXPECT_THROW(transaction.Commit(), EConnectionError);
    }
    EXPECT_FALSE(Exists("SELECT 1 FROM MUGRUP WHERE GRUP_ISIM = 'Yarım'"));
}

/// A voucher window whose server stops while a line is typed says so, keeps the line, and saves it once the server is
/// back: one voucher, under one number.
TEST_F(LostServer, KeepsTheTypedLineAndSavesItOnceTheServerIsBack)
{
    const TBasGFrmDM module(12, false);
    TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
    Keys(window, {"Enter", "Enter", "Enter"});
    TypeText(window, "31");
    Keys(window, {"Enter", "Enter"});
    TypeText(window, "Kasa");
    Keys(window, {"Enter", "Enter", "Enter"});
    ASSERT_TRUE(EnterValue(*window.FindComponent("HES_KOD"), "100-01-001"));
    auto& amount = *window.Find<Control>("TUTAR");
    ASSERT_TRUE(Reveal(amount));
    amount.SetFocus();
    TypeText(window, "250");

    StopServerImmediately();
    PressKey(window, "F5");
    ASSERT_FALSE(messages.unclaimed.isEmpty());
    const QString told = messages.unclaimed.first().text;
    EXPECT_TRUE(messages.Told("Veritabanı sunucusuyla bağlantı")) << told.toStdString();
    EXPECT_FALSE(told.contains("SQL") || told.contains("PG-")) << told.toStdString();
    EXPECT_EQ(window.FindComponent("HES_KOD")->Text(), "100-01-001");
    EXPECT_EQ(window.FindComponent("TUTAR")->Text(), "250");

    RestartServer();
    PressKey(window, "F5");
    EXPECT_TRUE(messages.unclaimed.isEmpty());
    EXPECT_EQ(Rows("SELECT MAS_FISNO, MASACIK1 FROM TAVMAS", 2), "000000000000001|Kasa");
    EXPECT_EQ(Rows("SELECT FISNO, SIRA, HES_KOD, TUTAR FROM TAVFIS", 4), "000000000000001|1|100-01-001|250");

    // A server that was away while nobody typed goes unnoticed: the next line is saved at once.
    StopServerImmediately();
    RestartServer();
    ASSERT_TRUE(EnterValue(*window.FindComponent("HES_KOD"), "600-01-001"));
    ASSERT_TRUE(Reveal(amount));
    amount.SetFocus();
    TypeText(window, "250");
    PressKey(window, "F5");
    EXPECT_TRUE(messages.unclaimed.isEmpty());
    EXPECT_EQ(Rows("SELECT FISNO, SIRA, HES_KOD FROM TAVFIS ORDER BY SIRA", 3),
              "000000000000001|1|100-01-001; 000000000000001|2|600-01-001");
}

} // namespace
} // namespace tavelmor
