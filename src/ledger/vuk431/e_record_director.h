#pragma once

// Gathers the electronic records of a run: each kind on a worker thread of its own, which writes only into its own
// kind's pool and never touches a window.

#include "ledger/vuk431/e_records.h"

#include <QMap>

#include <memory>

namespace tavelmor {

class TCoreThread;
class TVUK431ProgressDataList;

/// Gathers a kind into the set's pool of that kind, after emptying it; kind 0 the four document kinds in order.
/// A failure is raised as "E-kayıtların oluşturulması esnasında hata ile karşılaşıldı. ..." with its cause; the
/// kinds done before it keep their records.
/// With a list, each kind adds its six steps to it and moves the first four; recipe serial numbers have none.
void ProcessKind(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind, EKayitSet& records,
                 TVUK431ProgressDataList* progress = nullptr);

/// One run of several kinds at once.
class EKayitGathering {
public:
    EKayitGathering(const TVUK431FilterData& filter, const QList<TVUK431DetayKayitTipi>& kinds);
    /// Waits for the threads.
    ~EKayitGathering();

    void Start();
    /// Waits for every kind; their failures are then in `Errors`.
    void Wait();
    bool Finished() const;

    const EKayitSet& Records() const { return records_; }
    QMap<TVUK431DetayKayitTipi, QString> Errors;

private:
    TVUK431FilterData filter_;
    QList<TVUK431DetayKayitTipi> kinds_;
    EKayitSet records_;
    std::vector<std::unique_ptr<TCoreThread>> threads_;
};

/// Whether a worker of the electronic records still runs in this process.
bool VUK431ThreadsRunning();

} // namespace tavelmor
