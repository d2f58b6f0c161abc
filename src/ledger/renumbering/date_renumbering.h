#pragma once

// Renumbers the journal vouchers of one month consecutively in the order of their dates, branch by branch.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavelmor {

/// What the window asks for; the run fills in the branch it works on.
struct TTarihBaziFisNoParamData {
    int month = 0; ///< As typed; compared with AY_KODU.
    int year = 0;
    QString firstNumber;
    qint64 currentFirstNumber = 0;
    /// Voucher types one after another, in `typeOrder`: the names of the types as the window shows them.
    bool typeOrdered = false;
    QStringList typeOrder;
    /// The number that a voucher leaves goes into its second description; with `onlyIfBlank` only where that is blank.
    bool writeOldNumber = false;
    bool onlyIfBlank = false;
    /// All branches in one sequence, from the head office or at holding level.
    bool includeBranches = false;
    bool headquartersOnly = false;
    QString orderingStatement;
    /// "old=new", in the order of renumbering.
    QStringList numberMap;
    int branchCode = 0;

    bool IncludesBranches() const;
    /// The head office of books kept per branch renumbers every branch in turn, each under its own prefix.
    bool MovesOtherBranches() const;
};

/// The days outside the month of the lines of the vouchers that a run with these parameters renumbers. A voucher takes
/// every line to its new number: the date lock holds for each of those days as for the month's own.
QList<QDate> LineDaysOutsideTheMonth(const TTarihBaziFisNoParamData& parameters);

/// The special parameters that choose how a month is renumbered.
struct TTarihBaziFisNoOzelPrmHelper {
    static constexpr const char* kKey = "TARIHBAZI_YENIDEN_NUMARALANDIRMA_ALTERNATIF_YONTEM";

    /// All branches in one transaction, checked before it is committed; else each branch is a transaction of its own.
    static bool AlternatifYontemKullanilsin();
    /// The value 999: the number map passes through a data file.
    static bool AlternatifYontemDBSunucuUzerindeCalisacak();
};

struct TXTavTarihBaziProcessInfo {
    int done = 0;
    QString number;
    int control = 0;
    int total = 0;
};

/// A maintenance run with its logs: `Process` runs the steps, and turns a failure of the work into an error that names
/// the process.
class TXTavBase {
public:
    virtual ~TXTavBase() = default;

    void Process();
    const QString& Status() const { return status_; }

    /// After the status text changed.
    std::function<void()> OnStatus;

protected:
    virtual QString GetProcessName() const = 0;
    virtual void Initialize() {}
    virtual void Execute() {}
    virtual void BeforeExecute();
    virtual void AfterExecute();

    void SetStatus(const QString& text);

private:
    QString status_;
};

class TXTavTarihBaziNumaralandirma : public TXTavBase {
public:
    explicit TXTavTarihBaziNumaralandirma(TTarihBaziFisNoParamData& parameters);

    /// Ends a run that did its work with message 657.
    bool showCompletion = true;
    /// Each record, and then a call without one.
    std::function<void(const TXTavTarihBaziProcessInfo*)> OnProgress;
    /// Between two branches and two steps of moving; it stops the run by raising an `EAbort`, which undoes the
    /// branch at hand, or with the checked method the whole run.
    std::function<void()> BetweenSteps;
    /// While the run waits for another station's work on the month's numbers, as a voucher's save, another
    /// renumbering or the journal book: true before the wait, and false once it has the numbers.
    std::function<void(bool waiting)> OnWaiting;
    /// The branches whose vouchers are renumbered and committed, also when a later one failed or was stopped.
    const QList<int>& Renumbered() const { return renumbered_; }

    /// The ordering of a branch's vouchers: by type in the user's order where asked, by date, and by number.
    QString OrderingStatement(int branch) const;

protected:
    QString GetProcessName() const override;
    void BeforeExecute() override;
    void AfterExecute() override {}
    void Execute() override;

private:
    friend class TTarihBaziFisNoManager;

    QList<int> Branches() const;
    /// Refuses the month where the e-ledger holds it of the session's branch, or of a branch whose lines the pass of
    /// `branch` would give new numbers: a head office that renumbers a branch's vouchers is bound by the e-ledger
    /// that the branch produced of its own.
    void RequireMonthsOpen(int branch) const;
    void DeleteEmptyHeaders();
    /// Holds the month's numbers until the transaction ends, waiting for another station's work on them.
    void HoldNumbers();
    /// Reads the branch's vouchers into the number map, numbered from `counter` on.
    void FillNumberMap(int branch, qint64 counter);
    /// Refuses a branch whose vouchers, numbered on up to `last`, would leave the numbers that the branch may have.
    void RequireNumbersFit(int branch, qint64 last) const;
    /// A branch's vouchers, read and moved in one transaction of their own; false when it has none. The branches in
    /// `renumbered` are done already.
    bool RenumberEachBranch(int branch, qint64 counter, const QList<int>& renumbered);
    /// Carries out the number map in steps, telling after each how far it is.
    void Move(const QStringList& map);
    /// The checked method leaves every number of the map before it takes the new ones, also the number that a voucher
    /// keeps: with the old number asked for, that voucher's second description receives its own number, as any other
    /// voucher's receives the number that it leaves. The other method does not touch a voucher that keeps its number.
    void NoteKeptNumbers(const QStringList& map);
    void Progress(const TXTavTarihBaziProcessInfo& info) const;

    void Between() const;

    TTarihBaziFisNoParamData& parameters_;
    QList<int> renumbered_;
};

} // namespace tavelmor
