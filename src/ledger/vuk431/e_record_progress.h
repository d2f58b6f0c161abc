#pragma once

// The six steps in which one kind of electronic record is gathered, and their states and times. Steps change in the
// worker that gathers the kind; their events fire there, and whoever listens passes the change on to the window.

#include "ledger/vuk431/e_records.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <vector>

namespace tavelmor {

enum TStepStatusType { pstWaiting, pstContinue, pstCompleted, pstError };

/// hh:mm:ss:zzz from one time to another, whole days dropped; 00:00:00:000 unless both are set.
QString DurationText(const QDateTime& start, const QDateTime& end);

class TVUK431ProgressData {
public:
    TVUK431ProgressData(int sequenceNo, QString caption, TStepStatusType status, QString description);

    int SequenceNo;
    QString Caption;
    QString Description;
    /// Null until the step starts or ends.
    QDateTime StartTime;
    QDateTime EndTime;
    std::function<void(TVUK431ProgressData&)> OnProgressDataStatusChanged;

    TStepStatusType ProgressStatusType() const { return status_; }
    /// Fires the event, also when the state stays the same.
    void SetProgressStatusType(TStepStatusType status);
    /// In milliseconds; 0 unless both times are set.
    qint64 Duration() const;
    /// hh:mm:ss:zzz of the duration, whole days dropped.
    QString DurationAsStr() const;

private:
    TStepStatusType status_;
};

/// The steps of one run, in the order added; it owns them.
class TVUK431ProgressDataList {
public:
    std::function<void(TVUK431ProgressData&)> OnProgressDataAdded;
    std::function<void(TVUK431ProgressDataList&)> OnProgressListCompleted;

    void AddProgressData(std::unique_ptr<TVUK431ProgressData> step, bool isLast);
    /// The first with that number, or null.
    TVUK431ProgressData* GetProgressData(int sequenceNo) const;
    int ProgressCount() const { return int(steps_.size()); }
    void ClearProgressDatas() { steps_.clear(); }
    auto begin() const { return steps_.begin(); }
    auto end() const { return steps_.end(); }

private:
    std::vector<std::unique_ptr<TVUK431ProgressData>> steps_;
};

/// Adds a kind's six steps to a list, which it does not own, and moves them through their states.
class TVUK431ProgressHelper {
public:
    static constexpr int kStepCount = 6;
    /// The steps that the window, not the gathering, moves.
    static constexpr int kGridStep = 5;
    static constexpr int kHtmlStep = 6;

    TVUK431ProgressHelper(TVUK431DetayKayitTipi kind, TVUK431ProgressDataList& list);

    /// Starting a step sets its start time, completing it its end time; the step must exist.
    void ChangeProgressStatus(int sequenceNo, TStepStatusType status);
    void SetProgressTime(int sequenceNo, bool isEnd, const QDateTime& time);

private:
    TVUK431ProgressDataList& list_;
};

} // namespace tavelmor
