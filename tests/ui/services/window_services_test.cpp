/*
 * Tests the services around a window: data import, background work, the message list, column
 * lookup, record links, dashboards and scripts. Most of it concerns work on a second thread, where
 * `TKovBackgroundWorker` is the plain worker and `WindowRun` ties a run to a window, its messages
 * and its log. These tests stop, close or delete at chosen moments and then compare three things:
 * the rows left in the database, the end that was told, and the time it took. Work that writes
 * does so in a transaction committed as its last step, so an interrupted run has to leave no rows.
 */
#include "ui/services/window_services.h"

#include "core/db/db_errors.h"
#include "core/db/sql.h"
#include "core/lib/environment.h"
#include "core/lib/text_helpers.h"
#include "core/session/session.h"
#include "platform/services.h"
#include "platform/table/table_view.h"
#include "services_fixture.h"
#include "ui/forms/data_import.h"
#include "ui/forms/unattended_report.h"
#include "ui/services/background_worker.h"
#include "ui/services/form_visuals.h"
#include "ui/services/message_list.h"
#include "ui/services/script_bridge.h"
#include "ui/services/window_run.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QScopeGuard>

#include <optional>

namespace tavelmor {
namespace {

using testing::ElementsAre;

// One row of the import. An entry in `Columns` binds a member to a title and to the control that
// takes its value: `No` goes to `FisNo` and `Tutar` to `Aciklama`.
struct TLineExcelData : TFormExcelData {
    int No = 0;
    Decimal Tutar;
    static ImportColumns Columns()
    {
        return {{"FNo", &TLineExcelData::No, "No", "FisNo"}, {"FTutar", &TLineExcelData::Tutar, "Tutar", "Aciklama"}};
    }
};

// `TDocumentForm` is the first base and so is constructed before `DataImportTarget`, which is
// given a reference to it.
struct TImportingForm : TDocumentForm, DataImportTarget {
    TImportingForm() : DataImportTarget(static_cast<TBasisKovForm&>(*this))
    {
        // Refuses 13 as a window's own check does, by taking the focus back when the control is
        // left. The import has to notice that the value was not accepted.
        FisNo.OnExit += [this] {
            if (FisNo.Text() == "13")
                FisNo.SetFocus();
        };
    }

    void DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done) override
    {
        ImportEachRow<TLineExcelData>(rows, done, [this](TLineExcelData& row) {
            // Row 99 runs a statement that the database is expected to refuse, so that a test can
            // see how a database error is reported for a row.
            if (row.No == 99)
                Execute("INSERT INTO KUR (SIRA) VALUES (:sira)", {{"sira", 45716}});
            // Puts the row into the window's controls. A refused value leaves the function here,
            // so the line below records accepted rows alone.
            SetControlValues(row.JsonData(), false);
            stored += FisNo.Text() + "=" + Aciklama.Text();
        });
    }

    QStringList stored;
};

TEST_F(WindowServices, AnImportTypesItsRowsAndStopsAtARefusedValue)
{
    TImportingForm window;
    window.Show();
    const auto layout = ImportLayout::Of<TLineExcelData>();
    // Replaces the column's own title by the caption of its control, `Fiş &No` without the mark of
    // the shortcut.
    window.DataImportAttriubteChange(layout->Columns[0]);
    EXPECT_EQ(layout->Columns[0].Title, "Fiş No");

    ImportRows rows;
    for (const int number : {1, 2, 13, 4}) {
        rows.push_back(layout->NewRow());
        layout->Columns[0].Set(*rows.back(), number);
        layout->Columns[1].Set(*rows.back(), 1234.5_d);
    }
    // A row set to be ignored is passed over: it does not appear in `stored`.
    rows[1]->SetStatus(dsIgnore);
    window.RunDataImport(rows);

    // The amount arrives as the user would type it, with a decimal comma.
    EXPECT_THAT(window.stored, ElementsAre("1=1234,5"));
    EXPECT_EQ(rows[0]->Status(), dsImportSuccess);
    EXPECT_EQ(rows[2]->Status(), dsImportFail);
    EXPECT_TRUE(rows[2]->StatusMessage.endsWith("Controlname = FisNo"));
    // The import stopped at 13, so the row after it was not tried and keeps its first status.
    EXPECT_EQ(rows[3]->Status(), dsInitial);
    // The flag that an import is running is down again even though the import failed.
    EXPECT_FALSE(window.ImportDataFlag());
}

TEST_F(WindowServices, ARowThatTheDatabaseRefusesSaysSoInTheProgramsWords)
{
    TImportingForm window;
    window.Show();
    const auto layout = ImportLayout::Of<TLineExcelData>();
    ImportRows rows;
    rows.push_back(layout->NewRow());
    layout->Columns[0].Set(*rows.back(), 99);
    window.RunDataImport(rows);

    EXPECT_EQ(rows[0]->Status(), dsImportFail);
    // The user gets the program's general text for a failed row, not the server's message.
    EXPECT_EQ(rows[0]->StatusMessage, TBaseExcel::GetDurumMessage(dsImportFail).Text());
}

TEST_F(WindowServices, TheWorkerReportsInOrderAndSurvivesAFailure)
{
    TKovBackgroundWorker worker;
    QStringList heard;
    // Switches the second run to failing. It is set in the completion handler below, when no run
    // is reading it.
    bool fails = false;
    worker.OnWork += [&] {
        if (fails)
            throw Exception("bozuk");
        EXPECT_EQ(worker.ThreadID(), QThread::currentThreadId());
        worker.ReportProgress(SelectValue("SELECT 50").AsInteger());
        // Waits until the feedback handler has run on the other side. That handler calls `Cancel`,
        // so the check on the next line is certain to see it.
        worker.ReportFeedbackWait(1, 2);
        if (worker.CancellationPending())
            worker.AcceptCancellation();
    };
    worker.OnWorkProgress += [&](int percent) { heard += QString::number(percent); };
    worker.OnWorkFeedback += [&](int, int) { worker.Cancel(); };
    worker.OnWorkComplete += [&](bool cancelled) {
        heard += cancelled ? "cancelled" : "done";
        // `exchange` returns false after the first run, which starts the second from inside the
        // handler, and true after that one, which ends the chain.
        if (!std::exchange(fails, true))
            worker.Execute();
    };
    worker.Execute();
    // A running worker cannot be started again, and progress may be reported from its own thread
    // alone; both calls are refused.
    EXPECT_THROW(worker.Execute(), EBackgroundWorker);
    EXPECT_THROW(worker.ReportProgress(1), EBackgroundWorker);
    worker.WaitFor();
    // The first run reports 50 and accepts its cancellation. The second throws at once, which
    // completes as cancelled too, and its text is told.
    EXPECT_THAT(heard, ElementsAre("50", "cancelled", "cancelled"));
    EXPECT_EQ(worker.ThreadID(), nullptr);
    EXPECT_TRUE(messages.Told("bozuk"));
}

TEST_F(WindowServices, StoppingAWorkerCancelsItsStatementAndUndoesItsTransaction)
{
    Execute("CREATE TABLE stop_probe (n integer)");
    TKovBackgroundWorker worker;
    bool statementCancelled = false;
    worker.OnWork += [&] {
        Transaction transaction;
        Execute("INSERT INTO stop_probe VALUES (1)");
        try {
            SelectValue("SELECT pg_sleep(30)");
        } catch (const EStatementCancelled&) {
            statementCancelled = true;
            // Has to go on to the worker, which learns from it that the work was cancelled. On the
            // way the transaction is left without a commit and undone.
            throw;
        }
        transaction.Commit();
    };
    // Empty until the completion handler has run, so that a missing call differs from one with
    // `false`.
    std::optional<bool> ended;
    worker.OnWorkComplete += [&](bool cancelled) { ended = cancelled; };
    worker.Execute();
    QElapsedTimer clock;
    // Gives the work time to get into its long statement before it is stopped.
    for (clock.start(); !clock.hasExpired(300);)
        QCoreApplication::processEvents();
    EXPECT_FALSE(worker.StopRequested());
    clock.restart();
    worker.Stop();
    worker.WaitFor();
    // The statement would sleep for 30 seconds, so ending within one shows that it was cancelled
    // and not waited for.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(worker.StopRequested());
    EXPECT_TRUE(statementCancelled);
    EXPECT_EQ(ended, true);
    EXPECT_EQ(SelectValue("SELECT COUNT(*) FROM stop_probe").AsInteger(), 0);

    // Between two steps, the work stops where it looks.
    int steps = 0;
    worker.OnWork.Clear();
    worker.OnWork += [&] {
        // The loop has no exit of its own: only the exception from `AbortIfCancelled` ends it.
        for (;; ++steps) {
            worker.AbortIfCancelled();
            QThread::msleep(5);
        }
    };
    ended.reset();
    worker.Execute();
    worker.Stop();
    worker.WaitFor();
    EXPECT_EQ(ended, true);
    // At 5 ms or more a step, a hundred steps would be at least half a second.
    EXPECT_LT(steps, 100);
}

TEST_F(WindowServices, AStopThatFindsARunBetweenTwoStatementsEndsItAtTheNextOneAndIsTold)
{
    Execute("CREATE TABLE stop_probe (n integer)");
    TDocumentForm window;
    WindowRun run(window, [](const QString&) {});
    bool reachedSecond = false;
    int stoppedStatements = 0;
    // The run neither looks at the stop nor shows progress: only its statements end it.
    const auto insertBetweenTwoStops = [&] {
        Transaction transaction;
        Execute("INSERT INTO stop_probe VALUES (1)");
        // The stop comes while the run waits for the window, with no statement at the server.
        run.OnWindowThread([&] { run.Stop(); });
        // Shows that the stop did not end the run inside the window call, but at the statement
        // after it.
        reachedSecond = true;
        try {
            Execute("INSERT INTO stop_probe VALUES (2)");
        } catch (const EStatementCancelled&) {
            ++stoppedStatements;
            throw;
        }
        transaction.Commit();
    };
    run.Start({.subject = {"Deneme"}, .run = insertBetweenTwoStops, .stopped = WindowRun::Stopped});
    run.WaitFor();
    EXPECT_TRUE(reachedSecond);
    // The second insert was refused before it could run, and the first went with the transaction.
    EXPECT_EQ(stoppedStatements, 1);
    EXPECT_TRUE(messages.Told(WindowRun::Stopped));
    EXPECT_FALSE(messages.Told(WindowRun::Done));
    EXPECT_EQ(SelectValue("SELECT COUNT(*) FROM stop_probe").AsInteger(), 0);
}

/// Once a run is asked to stop, its progress says so until it has ended, even where a step shows where it is after
/// the stop (one that undoes the run's work); the next run starts without it, so that closing a window whose run
/// waits says only that the window will close.
TEST_F(WindowServices, AStoppingRunSaysSoUntilItHasEndedAndNotInTheNextRun)
{
    TDocumentForm window;
    window.Show();
    QStringList shown;
    WindowRun run(window, [&shown](const QString& text) { shown << text; });
    // As the window's event loop serves the run, which `WaitFor` does not.
    const auto untilEnded = [&run] {
        while (run.Running())
            QCoreApplication::processEvents();
    };
    run.Start({.run =
                   [&run] {
                       run.OnWindowThread([&run] { run.Stop(); });
                       try {
                           // After the stop this call throws instead of showing its text, so the
                           // list of shown texts does not contain it.
                           run.Progress("Hesaplanıyor");
                       } catch (const EAbort&) {
                           // Called while the run is being undone. It does not replace the notice
                           // that the run is stopping.
                           run.Progress("Geri alınıyor");
                           throw;
                       }
                   },
               .stopped = WindowRun::Stopped});
    untilEnded();
    // The empty text at the end clears the progress.
    EXPECT_EQ(shown, QStringList({"Durduruluyor, lütfen bekleyin...", ""}));
    EXPECT_TRUE(messages.Told(WindowRun::Stopped));

    shown.clear();
    // With `closingWaits` the close is put off and the run is not stopped, so it ends as done and
    // not as stopped.
    run.Start({.run = [&] { run.OnWindowThread([&] { window.Close(); }); }, .closingWaits = true});
    untilEnded();
    EXPECT_EQ(shown, QStringList({"Pencere, gönderilen isteğin yanıtı gelince kapanacak.", ""}));
    EXPECT_TRUE(messages.Told(WindowRun::Done));
}

/// A line of the log that cannot be written at a run's end (the server has gone from the network meanwhile) is told
/// as such, but does not hide what the run did, nor keep the window from going on with it.
TEST_F(WindowServices, ARunsEndIsToldAndFollowedUpWhenItsLogLineFails)
{
    TDocumentForm window;
    WindowRun run(window, [](const QString&) {});
    // Lets the line for the start through and fails on the one for the end, as if the connection
    // had gone in between.
    const auto logLine = [](Message stage) -> QString {
        if (stage != WindowRun::Started)
            throw EConnectionError("Bağlantı kesildi.");
        return {};
    };
    bool followed = false;
    run.Start({.run = [] {}, .after = [&](bool worked) { followed = worked; }, .logLine = logLine});
    run.WaitFor();
    EXPECT_TRUE(messages.Told("İşlemin sonucu işlem günlüğüne yazılamadı. Bağlantı kesildi."));
    EXPECT_TRUE(messages.Told(WindowRun::Done));
    EXPECT_TRUE(followed);

    // The same failure after a stop: the end told beside it has to be the stop.
    run.Start({.run =
                   [&run] {
                       run.OnWindowThread([&run] { run.Stop(); });
                       run.AbortIfStopped();
                   },
               .stopped = WindowRun::Stopped,
               .logLine = logLine});
    run.WaitFor();
    EXPECT_TRUE(messages.Told("İşlemin sonucu işlem günlüğüne yazılamadı. Bağlantı kesildi."));
    EXPECT_TRUE(messages.Told(WindowRun::Stopped));
}

/// A run that ends with a silent refusal, which told the user why before it refused, is told nothing more, and is
/// followed up as one that failed, so that what the window set aside for the run's end is settled there.
TEST_F(WindowServices, ARunRefusedSilentlyIsFollowedUpAsFailed)
{
    TDocumentForm window;
    WindowRun run(window, [](const QString&) {});
    // Starts empty, so that a follow-up that never came would not pass for one with `false`.
    std::optional<bool> followed;
    run.Start({.run = [] { Abort(); }, .after = [&](bool worked) { followed = worked; }});
    run.WaitFor();
    EXPECT_EQ(followed, std::optional(false));
    // No message is left over: neither an error nor one of the run's ends was told.
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

/// A window whose run reads what the window holds, as a window's run reads its options, up to its end.
struct TRunningForm : TDocumentForm {
    explicit TRunningForm(TBasisKovForm* owner = nullptr)
        : TDocumentForm({.module = 12, .program = 4, .owner = owner, .caption = "Fiş"})
    {
    }

    /// Inserts two rows in one transaction, with a long wait between them, and once stopped reads the subject into
    /// `stoppedAt`.
    void Start(std::atomic<bool>& sleeping, QString* stoppedAt = nullptr)
    {
        run.Start({.subject = {subject},
                   .run =
                       [this, &sleeping, stoppedAt] {
                           try {
                               Transaction transaction;
                               Execute("INSERT INTO stop_probe VALUES (1, :subject)", {{"subject", subject}});
                               // Set after the first insert, so whoever sees it knows that the
                               // transaction already holds a row.
                               sleeping = true;
                               Execute("SELECT pg_sleep(30)");
                               Execute("INSERT INTO stop_probe VALUES (2, :subject)", {{"subject", subject}});
                               transaction.Commit();
                           } catch (...) {
                               // Reads a member of the window while the run is ending, which works
                               // only if the window still has its parts then.
                               if (stoppedAt)
                                   *stoppedAt = subject;
                               throw;
                           }
                       },
                   .stopped = WindowRun::Stopped});
        QElapsedTimer clock;
        // Waits without serving events, which is enough here because the run asks nothing of the
        // window before its long statement.
        for (clock.start(); !sleeping && !clock.hasExpired(5000);)
            QThread::msleep(5);
        ASSERT_TRUE(sleeping);
        // The flag is set just before the statement is sent; the pause gives it time to reach the
        // server.
        QThread::msleep(50);
    }

    WindowRun run{*this, [](const QString&) {}};
    // Declared after `run` and therefore destroyed before it. A run that reads it up to its end
    // has to be over before the window's members go.
    QString subject = "Deneme";
};

/// A shown window and a running one that it opened, freed when it is closed, as the windows that a window opens are.
struct OwnedRunningForm {
    OwnedRunningForm() : owner(new TDocumentForm)
    {
        owner->Show();
        window = new TRunningForm(owner);
        window->SetFreeOnClose(true);
        window->Show();
        gone = window;
    }

    // A plain pointer that is not freed here: the test deletes it, and the running window goes
    // with it.
    TDocumentForm* owner;
    TRunningForm* window;
    /// Empty once the running window has gone.
    QPointer<TRunningForm> gone;
};

// A window that goes without being closed stops its run and waits for it; one that goes with the window that opened
// it does so before any of its parts go, which the run may read up to its end, and tells it as closing it would.
TEST_F(WindowServices, AWindowThatGoesDuringItsRunStopsItAndUndoesItsTransaction)
{
    Execute("CREATE TABLE stop_probe (n integer, subject varchar(20))");
    std::atomic<bool> sleeping = false;
    QString stoppedAt;
    auto* window = new TRunningForm;
    // Without `stoppedAt`: on a direct delete `subject` is destroyed before `run` stops its work,
    // so the run must not read it while ending.
    window->Start(sleeping);
    QElapsedTimer clock;
    clock.start();
    delete window;
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM stop_probe"), "0");

    auto [owner, owned, gone] = OwnedRunningForm();
    // Has to be reset, or `Start` would take the first run's flag for the second one's and return
    // too early.
    sleeping = false;
    owned->Start(sleeping, &stoppedAt);
    clock.restart();
    // Deletes the running window as well. The text in `stoppedAt` shows that `subject` was still
    // whole when the run ended.
    delete owner;
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(stoppedAt, "Deneme");
    EXPECT_TRUE(messages.Told(WindowRun::Stopped));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM stop_probe"), "0");
}

// A run that writes in one transaction, asks the window between its statements and shows its progress, stopped by
// Cancel, by closing its window, or by its window going with the one that opened it, at every moment of it: it ends
// within a second, its rows are all there or none, and exactly one of its ends is told.
TEST_F(WindowServices, ARunEndedAtAnyMomentIsWhollyDoneOrWhollyUndoneAndToldOnce)
{
    Execute("CREATE TABLE stop_probe (n integer)");
    enum class End { Cancel, Close, Owner };
    for (const End end : {End::Cancel, End::Close, End::Owner}) {
        // 21 moments, 2 ms apart, for each of the three ways to end. The run sleeps 5 ms itself,
        // so the moments fall before, within and after its steps.
        for (int delay = 0; delay <= 40; delay += 2) {
            const std::string at = std::to_string(int(end)) + " after " + std::to_string(delay) + " ms";
            auto [owner, window, gone] = OwnedRunningForm();
            WindowRun* run = &window->run;
            run->Start({.run =
                            [run] {
                                Transaction transaction;
                                Execute("INSERT INTO stop_probe VALUES (1)");
                                run->Progress("1");
                                // An empty call that still has to be answered by the window's
                                // thread, so a stop can meet the run while it waits there.
                                run->OnWindowThread([] {});
                                Execute("SELECT pg_sleep(0.005)");
                                run->Post([] {});
                                Execute("INSERT INTO stop_probe VALUES (2)");
                                run->Progress("2");
                                transaction.Commit();
                            },
                        .stopped = WindowRun::Stopped});
            QElapsedTimer clock;
            // Events are served during the delay, because the run cannot get past its window call
            // otherwise.
            for (clock.start(); !clock.hasExpired(delay);)
                QCoreApplication::processEvents();
            clock.restart();
            if (end == End::Cancel) {
                run->Stop();
                run->WaitFor();
                window->Close();
            } else if (end == End::Close) {
                window->Close();
                // If the run was already over, closing may have freed the window and `run` with
                // it, so the pointer is used only while the window exists.
                if (gone)
                    run->WaitFor();
            } else {
                delete owner;
                // Makes the common `delete owner` below do nothing for this case.
                owner = nullptr;
            }
            EXPECT_LT(clock.elapsed(), 1000) << at;
            // A window freed on closing may be deleted by a posted event, which has to be
            // delivered before `gone` is checked.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(gone.isNull()) << at;
            delete owner;
            const QString rows = Sql("SELECT COUNT(*) FROM stop_probe");
            EXPECT_TRUE(rows == "0" || rows == "2") << at;
            // The message has to agree with the rows: two rows with the end as done, none with the
            // end as stopped. One row would mean a broken transaction.
            EXPECT_TRUE(messages.Told(rows == "2" ? WindowRun::Done : WindowRun::Stopped))
                << at << " " << rows.toStdString();
            // Leaves the table empty, as the next turn counts its rows from zero.
            Sql("DELETE FROM stop_probe");
        }
    }
}

// A run whose closing waits, as one that asks another system, is not stopped when its window goes with the window that
// opened it: it is waited for, and what it got is kept, as closing its window would.
TEST_F(WindowServices, AWindowThatGoesWithItsOwnerWaitsForARunWhoseClosingWaits)
{
    Execute("CREATE TABLE stop_probe (n integer, subject varchar(20))");
    auto [owner, owned, gone] = OwnedRunningForm();
    std::atomic<bool> sleeping = false;
    bool kept = false;
    // Like the run of `TRunningForm`, but with `closingWaits`, and with a wait short enough to be
    // sat out.
    owned->run.Start({.subject = {"Gönderim"},
                      .run =
                          [&sleeping] {
                              Transaction transaction;
                              Execute("INSERT INTO stop_probe VALUES (1, 'istek')");
                              sleeping = true;
                              Execute("SELECT pg_sleep(0.5)");
                              Execute("INSERT INTO stop_probe VALUES (2, 'yanit')");
                              transaction.Commit();
                          },
                      .after = [&kept](bool worked) { kept = worked; },
                      .closingWaits = true});
    QElapsedTimer clock;
    for (clock.start(); !sleeping && !clock.hasExpired(5000);)
        QThread::msleep(5);
    ASSERT_TRUE(sleeping);
    // Returns after the run has finished and its follow-up has been called, although the window is
    // on its way out.
    delete owner;
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM stop_probe"), "2");
    EXPECT_TRUE(kept);
    EXPECT_TRUE(messages.Told(WindowRun::Done));
}

TEST_F(WindowServices, AWorkerThatIsDestroyedEarlyStopsItsThread)
{
    {
        TKovBackgroundWorker worker;
        // Reports progress and waits for it in a loop, so the destructor may meet the worker
        // inside a call that expects an answer from this thread.
        worker.OnWork += [&] {
            while (!worker.CancellationPending())
                worker.ReportProgressWait(0);
        };
        // The completion handler must not be called for a worker that is being destroyed.
        worker.OnWorkComplete += [](bool) { ADD_FAILURE(); };
        worker.Execute();
    }
    EXPECT_TRUE(messages.Told("must be stopped"));
}

TEST_F(WindowServices, TheMessageListOpensOnItsFirstProblem)
{
    THataForm list;
    list.Ekle(true, 0, "Başladı", Severity::Information);
    // Information is listed but does not count as a problem.
    EXPECT_TRUE(list.Hatalar().isEmpty());

    // A success adds no entry: with the two problems below and the information above, the window
    // counts three.
    list.EkleOK(true, "Kaydedildi", {});
    list.Ekle(false, 7, "Hesap bulunamadı", Severity::Warning);
    list.EkleOK(false, {}, QString(250, u'x'));
    InDialog([](TBasisKovForm& dialog) {
        // Opens on the second entry, the warning, and passes over the information before it.
        EXPECT_EQ(dialog.FindComponent("HataNo_L")->Text(), "2 / 3");
        EXPECT_FALSE(dialog.FindComponent("hatakod2")->Visible());
        Click(dialog, "IleriBtn");
        // The text of 250 characters is cut to 200. It is the last entry, so there is no going on
        // from it.
        EXPECT_EQ(dialog.FindComponent("memAciklama")->Text().size(), 200);
        EXPECT_FALSE(dialog.FindComponent("IleriBtn")->Enabled());
        Click(dialog, "GeriBtn");
    });
    EXPECT_TRUE(list.Kontrol());

    THataForm silent(nullptr, true);
    silent.Ekle(true, 0, "Başladı", Severity::Information);
    silent.Ekle(true, 0, Message(-1598).Text() + "\nkural\nayrıntı", Severity::Error);
    // Under this message's heading the line with the rule is kept and the detail after it is
    // dropped.
    EXPECT_THAT(silent.HatalariGetir(), ElementsAre("(Info) Başladı.", "(Ikaz) " + Message(-1598).Text() + "\nkural"));
}

TEST_F(WindowServices, TheMessageListTellsAFailedStatementWithoutItsText)
{
    Execute("CREATE TABLE list_probe (n integer CHECK (n > 0))");
    // Returns a copy of the error that the statement raises, so that it can be examined after the
    // handler has ended.
    const auto failure = [](const QString& statement) {
        try {
            Execute(statement);
        } catch (const EKovDataBaseError& error) {
            return error;
        }
        ADD_FAILURE() << "the statement worked";
        return EKovDataBaseError("");
    };
    const EKovDataBaseError refused = failure("INSERT INTO list_probe VALUES (-4471)");
    ASSERT_FALSE(refused.SQL.isEmpty());

    SetDebugMode(true);
    // Turns the debug mode off again however the test is left, so that later tests do not run with
    // it.
    const auto quiet = qScopeGuard([] { SetDebugMode(false); });
    testing::internal::CaptureStderr();
    THataForm list(nullptr, true);
    EXPECT_FALSE(list.EkleOK(refused, "Kayıt eklenemedi"));
    const std::string trace = testing::internal::GetCapturedStderr();
    // The statement, with the value it quotes, is for the developers' trace; the list holds the server's reason.
    EXPECT_THAT(trace, testing::HasSubstr("INSERT INTO list_probe"));
    EXPECT_THAT(list.HatalariGetir(),
                ElementsAre("(Ikaz) " + ("NATIVE: \n" + refused.Message).left(200), "(Ikaz) Kayıt eklenemedi"));
    EXPECT_FALSE(refused.Message.contains("INSERT"));

    // Made by hand in the form of a rule's refusal whose detail is the statement itself, which
    // must not reach the user.
    EKovDataBaseError rule(Message(-1598).Text() + "\nkural\nINSERT INTO list_probe VALUES (-4471)");
    rule.SQL = "INSERT INTO list_probe VALUES (-4471)";
    list.EkleOK(rule);
    // An error without text adds nothing to what is fetched below.
    list.EkleOK(EKovDataBaseError(""));
    EXPECT_EQ(list.HataMesajiGetir(), Message(-1598).Text() + "\nkural\r\n");
}

TEST_F(WindowServices, TheColumnsOfAResultAreFoundByTheirTitlesAndDescribed)
{
    const QList<ResultColumn> columns{
        {"Hesap Adı", "hs_adi", 1}, {"Borç", "borc", 6}, {"Tarih", "tarih", 11}, {"Şube", "sube", 3}, {"Ünvan", "", 0}};
    // An empty field stands for no column, or for one without a field name. `Hesap Adi` and `Sube`
    // match without their Turkish letters, but `Subé` has a foreign one and `sube` differs in
    // case.
    const std::pair<QString, QString> titles[] = {{"Hesap Adı", "HS_ADI"}, {"Hesap Adi", "HS_ADI"}, {"Subé", ""},
                                                  {"Sube", "SUBE"},        {"Unvan", ""},           {"sube", ""}};
    for (const auto& [title, field] : titles) {
        const ResultColumn* column = FindColumnByTitle(columns, title);
        EXPECT_EQ(column ? column->FieldName.toUpper() : QString(), field) << title.toStdString();
    }
    // An unknown title falls back on the given name, in capitals.
    EXPECT_EQ(BaslikAlanAdiBul(columns, "Yok", "kod"), "KOD");
    try {
        // Without such a name, a column that has no field is an error that names the title.
        BaslikAlanAdiBul(columns, "Ünvan");
        ADD_FAILURE() << "a column without a field name";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message, "Ünvan " + Message(-7493).Text());
    }

    EXPECT_EQ(
        QJsonDocument(DescribeColumns(columns.mid(0, 3), false)).toJson(QJsonDocument::Compact),
        R"([{"name":"Hesap Adı","type":"Text"},{"name":"Borç","type":"Double"},{"name":"Tarih","type":"DateTime"}])");
    // The index counts within the list handed over: `Şube` is fourth in `columns` but first in
    // this part of it.
    EXPECT_EQ(QJsonDocument(DescribeColumns(columns.mid(3, 1), true)).toJson(QJsonDocument::Compact),
              R"([{"Caption":"Şube","FieldName":"sube","FieldType":"System.Int32","Index":0}])");
}

TEST_F(WindowServices, ALinkToTheRecordGoesToTheClipboard)
{
    TDocumentForm document;
    GenerateLink(document, true);
    EXPECT_TRUE(messages.Told(-6156));
    const QString text = QGuiApplication::clipboard()->text();
    ASSERT_TRUE(text.startsWith("kovrelapp://"));
    // What follows the scheme is Base64, which has no colon, so taking the part after the
    // separator does not cut it.
    const auto link = TKovFormLink::Deserilize(Base64Decode(text.section("://", 1)));
    ASSERT_TRUE(link && link->Controls.size() >= 3);
    EXPECT_EQ(link->ProgramNo, 4);
    // The third value is the number that the form's constructor typed into `FisNo`.
    EXPECT_EQ(link->Controls[2].CtrlValue, "7");
}

TEST_F(WindowServices, VisualsAreRestrictedByTheWindowsControls)
{
    // Keeps what it is given instead of opening anything: the window's controls for designing, the
    // chosen visuals for showing.
    struct : Dashboards {
        void DesignVisuals(TBasisKovForm&, const QStringList& controls) override { edits = controls; }
        void ShowVisuals(TBasisKovForm&, const VisualRestrictions& visuals) override { shown = visuals; }
        QStringList edits;
        VisualRestrictions shown;
    } dashboards;
    const ScopedService<Dashboards> service(dashboards);
    AddUser("AYSE");
    {
        TDocumentForm document;
        ShowDV(document);
        // Each control comes with its value, and an empty control is listed too.
        EXPECT_THAT(dashboards.edits, ElementsAre("FisNo|7", "Aciklama|"));
    }
    LoginAs("AYSE");
    {
        TDocumentForm document;
        ShowDV(document);
        // AYSE may not design, and no visual is assigned to the window yet, so she gets a message.
        EXPECT_TRUE(messages.Told(-7203));
    }
    // The query right on the designer's program is enough to design.
    dashboards.edits.clear();
    Sql(R"(INSERT INTO TBLKULLANPROGP (SUBE_KODU, KULLANICI_NO, MODUL_NO, PROGRAM_NO, SORGU, KAYIT, DUZELTME, SILME)
           SELECT SUBE_KODU, KULLANICI_NO, 22, 91, 'E', 'H', 'H', 'H' FROM TBLKULLANP WHERE KULLANICI_ISIM = 'AYSE')");
    LoginAs("AYSE");
    {
        TDocumentForm document;
        ShowDV(document);
        EXPECT_EQ(dashboards.edits.size(), 2);
    }
    // Takes the right away again, so that the calls below show visuals instead of designing them.
    Sql("DELETE FROM TBLKULLANPROGP WHERE MODUL_NO = 22");
    LoginAs("AYSE");
    TDocumentForm document;

    Sql(R"(INSERT INTO TBLDWVERISETI (INCKEYNO) VALUES (1);
           INSERT INTO TBLDWGORSEL VALUES (1, 'A', 'Aylık', 1), (2, 'B', 'Yıllık', 1), (3, 'C', 'Günlük', 1);
           INSERT INTO TBLFORMGORSEL (INCKEYNO, FORMNAME, GORSELID) SELECT INCKEYNO, 'TDocumentForm', INCKEYNO FROM TBLDWGORSEL;
           INSERT INTO TBLFORMGORSELKISIT VALUES (1, 1, 'NO', 'EQ', 0, 'FisNo'), (2, 1, 'YIL', 'GE', 1, '2020'))");
    // Ticks the first and the third of the three visuals. The second must be missing from the
    // result.
    InDialog([](TBasisKovForm& choice) {
        choice.Find<TableView>("Grd")->ClickCell(0, 0);
        choice.Find<TableView>("Grd")->ClickCell(0, 2);
        Click(choice, "btnTamam");
    });
    ShowDV(document);
    // The restriction of kind 0 names a control and gets its present value, 7, added; the one of
    // kind 1 carries its own value, 2020. The third visual has none.
    EXPECT_EQ(dashboards.shown, (VisualRestrictions{{1, {"NO|EQ|0|FisNo|7", "YIL|GE|1|2020"}}, {3, {}}}));

    struct : ReportDraftService {
        QList<MenuReportDraft> GetModulRaporTaslaklari(int) override { return {}; }
        bool UpdateNavigatorReport(int, const QJsonObject&) override { return false; }
        void SerbestRaporCalistir(int report, const QJsonObject& filters) override
        {
            ran = QString::number(report) + QJsonDocument(filters).toJson(QJsonDocument::Compact);
        }
        QString ran;
    } drafts;
    const ScopedService<ReportDraftService> draftService(drafts);
    // Leaves one visual and one restriction, and turns the visual into a report draft whose report
    // number is 41.
    Sql(R"(DELETE FROM TBLFORMGORSEL WHERE INCKEYNO > 1; DELETE FROM TBLFORMGORSELKISIT WHERE INCKEYNO > 1;
           UPDATE TBLFORMGORSEL SET DATATIP = 1; DROP VIEW IF EXISTS DWGORSELREH, RAPORTASLAK CASCADE;
           CREATE VIEW RAPORTASLAK AS SELECT 1 AS INCKEYNO, 41 AS RAPFORDATA_SIRANO;
           CREATE VIEW DWGORSELREH AS SELECT 1 AS GORSELID, 'T' AS KOD, 'Taslak' AS GORSELADI, 1 AS DATATIPI)");
    // With a single visual there is no choice to make, so no work is queued for a dialog.
    ShowDV(document);
    // The restriction reaches the report as a filter with the control's value.
    EXPECT_EQ(drafts.ran, R"(41{"FILTERS":[{"FIELDNAME":"NO","OPR":"EQ","VALUE":"7"}]})");
}

TEST_F(WindowServices, ScriptsGetTheWrapperOfTheNearestClass)
{
    struct Wrapper : ScriptObject {};
    const ScriptDescriptor widgets("KovPQWidget", [](QObject&) { return nullptr; });
    // The edit's class is nearer to `FisNo` than the general widget, so this one has to be taken
    // and not the one above, which makes nothing.
    const ScriptDescriptor edits("KovPTCustomEdit", [](QObject&) { return std::make_unique<Wrapper>(); });
    TDocumentForm document;
    // The control is named `FisNo`: its name is found without regard to case.
    EXPECT_TRUE(GetComponentObject(document, "fisno"));
    // A label is no edit, so it falls to the general descriptor and gets no object.
    EXPECT_FALSE(GetComponentObject(document, "FisNo_L"));
    EXPECT_EQ(GetComponentCaption(*document.FindComponent("FisNo_L")), "Fiş No(TLabel)");

    struct : ScriptEngine {
        int SetRunTimeScriptEngine(TBasisKovForm&) override { return 5; }
        void RemoveRunTimeScriptEngine(int id) override { removed += id; }
        QList<int> removed;
    } engine;
    const ScopedService<ScriptEngine> service(engine);
    // The window is a temporary and is destroyed at the end of its statement. The inactive turn
    // adds nothing to `removed`; the active one returns the number 5 that it was given.
    for (const bool active : {false, true}) {
        Session().ScriptSystemActive = active;
        TDocumentForm().AfterConstruction();
    }
    EXPECT_THAT(engine.removed, ElementsAre(5));
}

} // namespace
} // namespace tavelmor
