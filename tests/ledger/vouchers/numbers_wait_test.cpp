#include "ledger/vouchers/numbers_wait.h"

#include "core/db/sql.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"
#include "ui/forms/kov_form.h"

#include <QCoreApplication>


namespace tavelmor {
namespace {

using NumbersWait = LedgerTest;

constexpr Period kMarch{2025, 3};

/// The voucher window's wait, on a window of its own: what it showed, and how it ended.
struct Waiting {
    TKovForm window{{.module = 12, .program = 4}};
    QStringList shown;
    WindowRun run{window, [this](const QString& text) { shown << text; }};
    bool freed = false;
    bool ended = false;

    void Start()
    {
        AwaitVoucherNumbers(
            run, kMarch, [this] { freed = true; }, [this] { ended = true; });
    }
    /// Serves the window until the wait's progress has shown.
    void AwaitShown()
    {
        for (int turn = 0; turn < 100 && shown.isEmpty(); ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

/// While another station holds the month's numbers the wait says so, and once they are free it is followed up as
/// worked, telling nothing and keeping none of them; İptal ends it told as stopped and not followed up; a lost
/// connection is told in its own words, not under those of a step that could not be done.
TEST_F(NumbersWait, SaysSoUntilTheNumbersAreFreeAndEndsByStopOrALostConnection)
{
    {
        Waiting wait;
        Transaction held;
        LockVoucherNumbers(kMarch);
        wait.Start();
        ASSERT_TRUE(WaitForLockWaiters(database));
        wait.AwaitShown();
        held.Commit();
        wait.run.WaitFor();
        EXPECT_EQ(wait.shown, QStringList({kVoucherNumbersAwaited.Text(), ""}));
        EXPECT_TRUE(wait.freed);
        EXPECT_TRUE(wait.ended);
        EXPECT_TRUE(messages.unclaimed.isEmpty());
        Transaction after;
        EXPECT_TRUE(LockVoucherNumbersIfFree(kMarch));
    }
    {
        Waiting wait;
        Transaction held;
        LockVoucherNumbers(kMarch);
        wait.Start();
        ASSERT_TRUE(WaitForLockWaiters(database));
        wait.run.Stop();
        wait.run.WaitFor();
        EXPECT_FALSE(wait.freed);
        EXPECT_TRUE(wait.ended);
        EXPECT_TRUE(messages.Told(WindowRun::Stopped));
    }
    {
        Waiting wait;
        Transaction held;
        LockVoucherNumbers(kMarch);
        wait.Start();
        ASSERT_TRUE(WaitForLockWaiters(database));
        database.Admin().Execute(R"(SELECT COUNT(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity
                                    WHERE datname = current_database() AND wait_event_type = 'Lock')");
        wait.run.WaitFor();
        EXPECT_FALSE(wait.freed);
        EXPECT_TRUE(wait.ended);
        ASSERT_EQ(messages.unclaimed.size(), 1);
        EXPECT_TRUE(
            messages.unclaimed.first().text.startsWith("Veritabanı sunucusuyla bağlantı kurulamadı ya da kesildi"))
            << Describe(messages.unclaimed.first()).toStdString();
        messages.unclaimed.clear();
    }
}

} // namespace
} // namespace tavelmor
