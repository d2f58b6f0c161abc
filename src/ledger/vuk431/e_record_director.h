#pragma once

// Gathers the electronic records of a run: each kind on a worker thread of its own, which writes only into its own
// kind's pool and never touches a window.

#include "ledger/vuk431/e_record_progress.h"
#include "ledger/vuk431/invoice_records.h"
#include "platform/message_box.h"

#include <QMap>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace tavelmor {

class TCoreThread;
class TKovrelBaseDbConnection;

/// Gathers a kind into the set's pool of that kind, after emptying it; kind 0 the four document kinds in order.
/// A failure is raised as "E-kayıtların oluşturulması esnasında hata ile karşılaşıldı. ..." with its cause; the
/// kinds done before it keep their records.
/// With a list, each kind adds its six steps to it and moves the first four; recipe serial numbers have none.
/// A document kind reads its period in as many as `ranges` ranges of dates at once.
void ProcessKind(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind, EKayitSet& records,
                 TVUK431ProgressDataList* progress = nullptr, int ranges = kInvoiceDateRanges);

/// What a step of a kind's gathering was when last seen.
struct EKayitStepState {
    int sequenceNo = 0;
    QString caption;
    QString description;
    TStepStatusType status = pstWaiting;
    QDateTime start;
    QDateTime end;
};

/// One run of several kinds at once: it starts a worker per kind, and stops them all.
class EKayitGathering {
public:
    EKayitGathering(const TVUK431FilterData& filter, const QList<TVUK431DetayKayitTipi>& kinds);
    /// Stops every kind.
    ~EKayitGathering();

    /// Once each kind has ended, `handler` runs in the thread of `context`, which must outlive the run. Where the
    /// stored restrictions could not be read as the run was made, every kind has failed with that cause, in
    /// `Errors`, and none starts.
    void Start(QObject* context = nullptr, std::function<void()> handler = {});
    /// Waits for every kind; their failures are then in `Errors`.
    void Wait();
    bool Finished() const;
    /// Whether the kind's worker has ended, while the others may still run; its failure is then in `Errors`.
    bool Ended(TVUK431DetayKayitTipi kind);
    /// A kind that has not begun does not; one that runs has its statement stopped and is waited for, and what it
    /// gathered is dropped.
    void Stop();
    bool Stopped() const { return stop_; }

    const EKayitSet& Records() const { return records_; }
    /// Once the kind has finished: its records, which it then no longer holds.
    EKayitPool TakePool(TVUK431DetayKayitTipi kind) { return std::move(records_.pools[kind]); }
    /// A copy, taken while the kind's worker may change them.
    std::vector<EKayitStepState> Steps(TVUK431DetayKayitTipi kind) const;
    /// Each failed kind's warning, the server's own words in its details.
    QMap<TVUK431DetayKayitTipi, Notice> Errors;

private:
    void Note(TVUK431DetayKayitTipi kind, const TVUK431ProgressData& step);
    /// Waits for the worker at `index`, and keeps its failure.
    void Join(size_t index);
    void CancelStatements();

    TVUK431FilterData filter_;
    QList<TVUK431DetayKayitTipi> kinds_;
    EKayitSet records_;
    std::vector<std::unique_ptr<TCoreThread>> threads_;
    std::atomic<bool> stop_{false};
    /// The kinds' threads that the host is told of as running: from their start until the run is stopped or let go,
    /// so also while the window takes the records of those that have ended.
    int counted_ = 0;
    /// Each kind's connection while its thread works, by the kind's place.
    std::mutex connectionsMutex_;
    std::vector<std::shared_ptr<TKovrelBaseDbConnection>> connections_;
    mutable std::mutex stepsMutex_;
    std::map<TVUK431DetayKayitTipi, std::vector<EKayitStepState>> steps_;
};

/// Whether a worker of the electronic records still runs in this process: one that has ended counts until the run
/// that started it is stopped or let go, as the window lets it go once it has taken its records.
bool VUK431ThreadsRunning();

} // namespace tavelmor
