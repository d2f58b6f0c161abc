#include "ledger/vuk431/e_record_director.h"

#include "core/db/connection.h"
#include "core/lib/exception_engine.h"
#include "core/session/core_thread.h"
#include "ledger/vuk431/e_record_progress.h"
#include "ledger/vuk431/e_record_restrictions.h"
#include "ledger/vuk431/invoice_records.h"
#include "ledger/vuk431/production_records.h"
#include "ledger/vuk431/stock_records.h"
#include "platform/data/data_set_error.h"
#include "platform/errors.h"

#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <utility>

namespace tavelmor {
namespace {

std::atomic<int> runningThreads{0};

/// How often a stop cancels the kinds' statements again until they have ended: a cancel that reaches the server just
/// before a statement does stops nothing.
constexpr unsigned long kStopRepeatMilliseconds = 20;

void Fill(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind, EKayitPool& pool, int ranges)
{
    switch (kind) {
    case vuk431detSatisFat:
    case vuk431detAlisFat:
    case vuk431detIthalat:
    case vuk431detIhracat: GatherInvoices(filter, kind, pool, ranges); return;
    case vuk431detStok:
    case vuk431detUretimGirdi:
    case vuk431detUretimCikti: GatherStock(filter, kind, pool); return;
    case vuk431detUretimRecete: GatherRecipes(filter, pool); return;
    // Without steps, and only the product of the filter when it names one.
    case vuk431detUretimReceteSeri: GatherRecipeSerials(filter, pool, true); return;
    case vuk431detNone: break;
    }
}

/// The first four of the kind's six steps are the gathering's; a failure leaves the running one as it is.
void Gather(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind, EKayitPool& pool,
            TVUK431ProgressDataList* progress, int ranges)
{
    pool = {};
    if (!progress || kind == vuk431detUretimReceteSeri) {
        Fill(filter, kind, pool, ranges);
        return;
    }
    TVUK431ProgressHelper steps(kind, *progress);
    steps.ChangeProgressStatus(1, pstContinue);
    steps.ChangeProgressStatus(1, pstCompleted);
    steps.ChangeProgressStatus(2, pstContinue);
    steps.ChangeProgressStatus(2, pstCompleted);
    steps.ChangeProgressStatus(3, pstContinue);
    Fill(filter, kind, pool, ranges);
    steps.ChangeProgressStatus(3, pstCompleted);
    steps.ChangeProgressStatus(4, pstContinue);
    steps.ChangeProgressStatus(4, pstCompleted);
}

constexpr const char* kFailure = "E-kayıtların oluşturulması esnasında hata ile karşılaşıldı. ";
constexpr const char* kCause = "\r\n Hata Detayı : ";

/// Runs a part of the gathering, raising its failure in the gathering's words. The server's own words, which may
/// quote any value that the gathering read and tell a user nothing, go into the details; a rule of the database, a
/// lost connection and the gathering's own refusals are told with them.
void AsGathering(const std::function<void()>& work)
{
    try {
        work();
    } catch (const EUnavailable&) {
        throw;
    } catch (const Exception& error) {
        Exception told(QString(kFailure) + kCause + error.Message);
        told.Details = error.Details;
        if (dynamic_cast<const EDatabaseError*>(&error) && !IsMeantForUser(error)) {
            const Notice notice = FailureNotice(Caption(QString(kFailure).trimmed()), error, kCause);
            told = Exception(notice.text);
            told.Details = notice.details;
        }
        throw told;
    } catch (const std::exception& error) {
        throw Exception(QString(kFailure) + kCause + QString::fromUtf8(error.what()));
    }
}

Notice FailureOf(const Exception& error)
{
    return {.text = error.Message, .kind = MessageKind::Warning, .details = error.Details};
}

} // namespace

void ProcessKind(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind, EKayitSet& records,
                 TVUK431ProgressDataList* progress, int ranges)
{
    const QList<TVUK431DetayKayitTipi> kinds =
        kind == vuk431detNone ? QList{vuk431detSatisFat, vuk431detAlisFat, vuk431detIthalat, vuk431detIhracat}
                              : QList{kind};
    AsGathering([&] {
        TVUK431FilterData run = filter;
        if (kinds.size() > 1 && !run.restrictions)
            HoldRestrictions(run);
        for (const TVUK431DetayKayitTipi one : kinds)
            Gather(run, one, records.pools[one], progress, ranges);
    });
}

EKayitGathering::EKayitGathering(const TVUK431FilterData& filter, const QList<TVUK431DetayKayitTipi>& kinds)
    : filter_(filter), kinds_(kinds)
{
    // The kinds start on threads of their own, each at its own moment: they share the restrictions read here. Where
    // they cannot be read, every kind fails with that cause, as it would have failed reading them itself, and none
    // starts.
    try {
        if (!filter_.restrictions)
            AsGathering([this] { HoldRestrictions(filter_); });
    } catch (const Exception& error) {
        for (const TVUK431DetayKayitTipi kind : kinds_)
            Errors[kind] = FailureOf(error);
    }
    // Every pool exists before a thread starts, so that each thread only writes into its own.
    for (const TVUK431DetayKayitTipi kind : kinds_)
        records_.pools[kind];
}

EKayitGathering::~EKayitGathering()
{
    Stop();
}

void EKayitGathering::Stop()
{
    stop_ = true;
    // The kinds' statements are stopped rather than waited for: a gathering may take a second or more.
    for (const auto& thread : threads_) {
        do {
            CancelStatements();
        } while (!thread->wait(kStopRepeatMilliseconds));
    }
    runningThreads -= std::exchange(counted_, 0);
}

void EKayitGathering::CancelStatements()
{
    const std::scoped_lock lock(connectionsMutex_);
    for (const ConnectionPtr& connection : connections_) {
        if (connection)
            connection->Cancel();
    }
}

void EKayitGathering::Start(QObject* context, std::function<void()> handler)
{
    // Every kind has failed already: the handler learns it as it would have learnt their end.
    if (!Errors.isEmpty()) {
        if (context && handler)
            QMetaObject::invokeMethod(context, std::move(handler), Qt::QueuedConnection);
        return;
    }
    // The document kinds gathered at once share the connections that read their ranges of dates.
    const auto documentKinds = std::ranges::count_if(
        kinds_, [](TVUK431DetayKayitTipi kind) { return kind >= vuk431detSatisFat && kind <= vuk431detIhracat; });
    const int ranges = std::max(1, kInvoiceDateRanges / int(std::max<qsizetype>(documentKinds, 1)));
    connections_.assign(size_t(kinds_.size()), nullptr);
    for (const TVUK431DetayKayitTipi kind : kinds_) {
        EKayitPool* pool = &records_.pools[kind];
        const size_t index = threads_.size();
        threads_.push_back(std::make_unique<TCoreThread>([this, kind, pool, ranges, index] {
            if (stop_)
                return;
            // A stop that finds the kind between two statements ends it at its next one, and the ranges read beside
            // it with it.
            const ConnectionPtr connection = ThreadConnection();
            const ConnectionRun run(connection);
            {
                const std::scoped_lock lock(connectionsMutex_);
                connections_[index] = connection;
            }
            // Another thread may take the connection over once this one has ended.
            const auto release = qScopeGuard([this, index] {
                const std::scoped_lock lock(connectionsMutex_);
                connections_[index] = nullptr;
            });
            if (stop_)
                return;
            TVUK431ProgressDataList steps;
            steps.OnProgressDataAdded = [this, kind](TVUK431ProgressData& step) {
                Note(kind, step);
                step.OnProgressDataStatusChanged = [this, kind](TVUK431ProgressData& changed) { Note(kind, changed); };
            };
            EKayitSet own;
            ProcessKind(filter_, kind, own, &steps, ranges);
            if (!stop_)
                *pool = std::move(own.pools[kind]);
        }));
        if (context && handler)
            QObject::connect(threads_.back().get(), &QThread::finished, context, handler);
        ++runningThreads;
        ++counted_;
        threads_.back()->start();
    }
}

void EKayitGathering::Note(TVUK431DetayKayitTipi kind, const TVUK431ProgressData& step)
{
    const std::scoped_lock lock(stepsMutex_);
    std::vector<EKayitStepState>& states = steps_[kind];
    auto found = std::ranges::find(states, step.SequenceNo, &EKayitStepState::sequenceNo);
    if (found == states.end())
        found = states.insert(states.end(), {.sequenceNo = step.SequenceNo});
    *found = {step.SequenceNo, step.Caption, step.Description, step.ProgressStatusType(), step.StartTime, step.EndTime};
}

std::vector<EKayitStepState> EKayitGathering::Steps(TVUK431DetayKayitTipi kind) const
{
    const std::scoped_lock lock(stepsMutex_);
    const auto found = steps_.find(kind);
    return found == steps_.end() ? std::vector<EKayitStepState>{} : found->second;
}

void EKayitGathering::Join(size_t index)
{
    try {
        threads_[index]->Join();
    } catch (const Exception& error) {
        Errors[kinds_[qsizetype(index)]] = FailureOf(error);
    } catch (const std::exception& error) {
        Errors[kinds_[qsizetype(index)]] = FailureOf(Exception(QString::fromUtf8(error.what())));
    }
}

void EKayitGathering::Wait()
{
    for (size_t i = 0; i < threads_.size(); ++i)
        Join(i);
}

bool EKayitGathering::Finished() const
{
    return std::ranges::all_of(threads_, [](const auto& thread) { return thread->isFinished(); });
}

bool EKayitGathering::Ended(TVUK431DetayKayitTipi kind)
{
    const qsizetype index = kinds_.indexOf(kind);
    // None started where the restrictions could not be read.
    if (index < 0 || size_t(index) >= threads_.size())
        return true;
    if (!threads_[size_t(index)]->isFinished())
        return false;
    Join(size_t(index));
    return true;
}

bool VUK431ThreadsRunning()
{
    return runningThreads.load() > 0;
}

} // namespace tavelmor
