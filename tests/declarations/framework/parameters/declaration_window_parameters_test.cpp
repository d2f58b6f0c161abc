/*
 * Drives a declaration window through its value buttons: filling it, clearing it, stopping a fill
 * and copying definitions from another declaration. SampleWindow joins one amount field and one
 * grid to their buttons; the tests store definitions first and then open the window on the sample
 * declaration. TumVerileriGetir starts a run and returns, so a test calls WaitForRun before it
 * reads what the fill left.
 */
#include "core/db/sql.h"
#include "core/session/core_thread.h"
#include "declarations/framework/declaration_form.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/parameters/parameter_attachment.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/framework/parameters/parameter_copy_dialog.h"
#include "declarations/framework/parameters/sample_declaration.h"
#include "platform/table/table_view.h"
#include "platform/widgets/guarded.h"
#include "support/other_station.h"
#include "support/printers.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>

namespace tavelmor {
namespace {

const FieldRow kIndirimKDV{.control = "txtIndirimKDV", .kind = ValueKind::Amount, .parameters = kTumParametreler};
const GridRow kTevkifat{.name = "grdTevkifat",
                        .columns = {{.name = "clAciklama", .kind = ValueKind::Text},
                                    {.name = "clTutar", .kind = ValueKind::Amount, .parameters = kSabitScriptSql}},
                        .parameters = {TParamTanimTipi::pttSql}};

/// A family's window with an amount field and a grid, each with its parameter buttons from its version's rows.
class SampleWindow : public TFrmBeyannameBase {
public:
    explicit SampleWindow(const QString& number)
        : TFrmBeyannameBase(ProgramContext{.caption = "XXX Beyannamesi"}, TBeyannameBaseData::Read(number)),
          grid(grdTevkifat, kTevkifat, {.Parameters = &cells})
    {
        Form{Row{txtIndirimKDV, *AddParameterButtons(*this, txtIndirimKDV, kIndirimKDV)},
             Row{grdTevkifat, AddGridButtons(*this, grdTevkifat, kTevkifat, &grid)}}
            .AttachTo(*this);
    }

    TKovEdit& txtIndirimKDV = Add<TKovEdit>("txtIndirimKDV");
    TableView& grdTevkifat = Add<TableView>("grdTevkifat");
    // Members are built in the order written here, and the grid is built with the table and the
    // address of these cells, so both have to stand above it.
    DeclarationCellParameters cells{*this, [this] { return Data().BeyannameNo; }};
    DeclarationGrid grid;
};

class DeclarationWindowParameters : public SampleDeclarationTest {
protected:
    void Define(const QString& field, TBynTanimTip kind, const QString& text,
                const QList<TBynParamTanimTra>& lines = {})
    {
        TBynParamTanim tanim = Definition(field, kind, text, lines);
        TBynParamTanimEngine().Kaydet(tanim);
    }
};

TEST_F(DeclarationWindowParameters, FetchingAllValuesPressesEveryValueButtonAndClearingEmptiesTheGrids)
{
    Define("txtIndirimKDV", TBynTanimTip::atHesapKodu, {}, {{.HesapKodu = "191%"}});
    Define("grdTevkifat", TBynTanimTip::atSql, "SELECT 'Satır ' || g FROM generate_series(1, 2) AS g ORDER BY g");
    // The two numbers count from 1, so #2#2 is ValueAt(1, 1) below. The first row's amount has no
    // definition and stays null.
    Define("grdTevkifat#2#2", TBynTanimTip::atSabitDeger, "18");
    SampleWindow window(kSample);
    window.Show();
    window.TumVerileriGetir();
    window.WaitForRun();
    EXPECT_EQ(window.txtIndirimKDV.Text(), "650");
    ASSERT_EQ(window.grdTevkifat.RecordCount(), 2);
    EXPECT_EQ(window.grdTevkifat.ValueAt(0, 1).AsString(), "Satır 2");
    EXPECT_EQ(window.grdTevkifat.ValueAt(1, 1).AsDecimal(), 18);
    EXPECT_TRUE(window.grdTevkifat.ValueAt(1, 0).IsNull());

    window.FormuTemizle();
    EXPECT_EQ(window.grdTevkifat.RecordCount(), 0);
    EXPECT_EQ(window.txtIndirimKDV.Text(), "");
    window.Close();
}

TEST_F(DeclarationWindowParameters, CancelStopsTheFillWithinASecondAndLeavesTheWindowAsItWas)
{
    Define("txtIndirimKDV", TBynTanimTip::atHesapKodu, {}, {{.HesapKodu = "191%"}});
    SampleWindow window(kSample);
    window.Show();
    // A typed value, by which the test can see that the stopped fill changed nothing.
    window.txtIndirimKDV.SetText("5");
    EXPECT_FALSE(window.btnIptal.isVisible());
    // Another station holds the definitions, so that the fill waits for them until it is stopped.
    std::atomic<bool> holding = false;
    std::atomic<bool> release = false;
    TCoreThread other([&] {
        Transaction transaction;
        // This lock mode shuts out plain reads as well, so the fill has to wait as soon as it
        // looks up a definition.
        Execute("LOCK TABLE TBLBEYANNAMEPRMTANIM IN ACCESS EXCLUSIVE MODE");
        holding = true;
        while (!release)
            QThread::msleep(5);
    });
    other.start();
    for (const QDeadlineTimer deadline(10'000); !holding && !deadline.hasExpired();)
        QThread::msleep(5);
    ASSERT_TRUE(holding);
    window.TumVerileriGetir();
    // The cancel has to meet a query that is already waiting for the lock; an earlier click might
    // stop the run before it reached the database.
    ASSERT_TRUE(WaitForLockWaiters(database));
    EXPECT_TRUE(window.btnIptal.isVisible());
    QElapsedTimer clock;
    clock.start();
    window.btnIptal.Click();
    window.WaitForRun();
    EXPECT_LT(clock.elapsed(), 1000);
    // Set after the run has ended, so the run cannot have finished because the lock was freed.
    release = true;
    EXPECT_NO_THROW(other.Join());
    EXPECT_TRUE(messages.Told(Message(3672)));
    EXPECT_EQ(window.txtIndirimKDV.Text(), "5");
    EXPECT_FALSE(window.btnIptal.isVisible());

    // With the lock gone, a second fill shows that the stopped run left the window able to start
    // another.
    window.TumVerileriGetir();
    window.WaitForRun();
    EXPECT_EQ(window.txtIndirimKDV.Text(), "650");
    // Queued beforehand, because the question comes up while Close is running.
    messages.AnswerNext(Answer::No);
    window.Close();
}

TEST_F(DeclarationWindowParameters, CopyingParametersAsksForTheSourceAndCopiesIt)
{
    Sql("INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI) VALUES ('000000000000002', 7)");
    TBynParamTanim source = Definition("txtIndirimKDV", TBynTanimTip::atSabitDeger, "12");
    // Definition fills in the sample's number, so the source's own has to replace it before
    // saving.
    source.BeyannameNo = "000000000000002";
    TBynParamTanimEngine().Kaydet(source);
    SampleWindow window(kSample);
    window.Show();
    // The dialog is modal: it is answered from the event loop.
    RunLater(qApp, [] {
        // The second RunLater puts the answer one turn later, to let the dialog become the active
        // window. If another window is active, the cast gives null and ASSERT_TRUE leaves just
        // this lambda, not the test.
        RunLater(qApp, [] {
            auto* dialog = dynamic_cast<TParamCopyForm*>(TBasisKovForm::Active());
            ASSERT_TRUE(dialog);
            dialog->txtKaynakBeyanname.SetText("000000000000002");
            dialog->btnTamamClick();
        });
    });
    window.ParametreKopyala();
    EXPECT_TRUE(messages.Told(Message(3654, 16)));
    // The source keeps its row, and the sample declaration gains one with the same value.
    EXPECT_EQ(Sql("SELECT BEYANNAMENO, DEGER FROM BEYANNAMEPRMTANIM ORDER BY 1"),
              "000000000000001|12; 000000000000002|12");
    window.Close();
}

} // namespace
} // namespace tavelmor
