#include "reporting/thread/report_thread.h"

#include "core/db/connection.h"
#include "core/db/sql.h"
#include "core/lib/exception_engine.h"
#include "core/session/core_thread.h"
#include "platform/errors.h"
#include "reporting/result/result_form.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message RaporHazirlaniyor{1027};
constexpr Message RaporTamamlandi{-833};
constexpr Message Sure{-786};
constexpr Message ArdindakiIslemYapilamadi{14589};
} // namespace msg

/// Lives as long as its result window.
class TRaporThread : public TCoreThread {
public:
    TRaporThread(TRaporForm& result, ReportWork work, std::function<void()> then)
        : result_(result), work_(std::move(work)), then_(std::move(then))
    {
        setParent(&result);
        result.Report.SetStatus(msg::RaporHazirlaniyor);
        result.OnStop += [this] { Stop(); };
        connect(
            this, &QThread::finished, this, [this] { Guarded([this] { ShowReport(); }); }, Qt::QueuedConnection);
        elapsed_.start();
    }

private:
    void InternalIPSExecute() override
    {
        const ConnectionPtr connection = ThreadConnection();
        // A stop that finds the report between two statements ends it at its next one.
        const ConnectionRun run(connection);
        SetConnection(connection);
        const auto release = qScopeGuard([this] { SetConnection(nullptr); });
        work_(result_.Report);
        result_.Report.Finish();
        const QTime taken = QTime(0, 0).addMSecs(int(elapsed_.elapsed()));
        result_.Report.SetStatus(msg::RaporTamamlandi.Text() + "  -  " + msg::Sure.Text() + ' ' + taken.toString());
    }

    void ShowReport()
    {
        if (stopped_)
            return;
        if (const std::exception_ptr error = FatalException())
            return result_.ReportFailed(error);
        const std::function<void()> then = std::move(then_);
        result_.RapFormat();
        if (!then)
            return;
        // What follows the report, such as preparing a file from it, tells a server's refusal in the program's words,
        // as the report does, with the server's text folded away.
        try {
            then();
        } catch (...) {
            std::rethrow_exception(InProgramWords(msg::ArdindakiIslemYapilamadi, std::current_exception()));
        }
    }

    void Stop()
    {
        stopped_ = true;
        requestInterruption();
        // Again and again: the stop may come before the report holds its connection, or reach the server just
        // before a statement does, and the report may be waiting for us to show a message.
        do {
            if (const std::lock_guard lock(mutex_); connection_)
                connection_->Cancel();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        } while (!wait(20));
    }

    void SetConnection(ConnectionPtr connection)
    {
        const std::lock_guard lock(mutex_);
        connection_ = std::move(connection);
    }

    TRaporForm& result_;
    ReportWork work_;
    std::function<void()> then_;
    QElapsedTimer elapsed_;
    std::mutex mutex_;
    ConnectionPtr connection_;
    bool stopped_ = false;
};

} // namespace

void RunReport(TRaporForm& result, ReportWork work, std::function<void()> then)
{
    (new TRaporThread(result, std::move(work), std::move(then)))->start();
}

} // namespace tavelmor
