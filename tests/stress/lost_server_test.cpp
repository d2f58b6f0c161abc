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

/// A server that crashed sends no word of it: the first statement after it already tells of the lost connection, in
/// the words meant for users, and the next one connects anew.
TEST_F(LostServer, IsToldAtOnceAndTheNextStatementConnectsAgain)
{
    EXPECT_EQ(SelectValue("SELECT 1").AsInteger(), 1);
    StopServerImmediately();
    RestartServer();
    try {
        SelectValue("SELECT 1");
        ADD_FAILURE() << "a statement went through a connection that the server had dropped";
    } catch (const EConnectionError& error) {
        EXPECT_TRUE(error.Message.startsWith("Veritabanı sunucusuyla bağlantı")) << error.Message.toStdString();
    }
    EXPECT_FALSE(ThreadConnection()->InTransaction());
    EXPECT_EQ(SelectValue("SELECT session_branch()").AsInteger(), 0);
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
}

} // namespace
} // namespace tavelmor
