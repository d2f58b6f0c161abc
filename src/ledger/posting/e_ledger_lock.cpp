/*
 * Decides whether a date may still be changed, by comparing its year and month with the last month
 * found in TBLEDEFTER. The settings come first: with the control off that table is not queried and
 * every date is open. They are read from BFORMMAS at each request, unless a pin has left a copy in
 * the session, which then answers instead. Free functions that test a date build a new lock when
 * they need one, while BranchELedgerLocks keeps one for each branch asked about.
 */
#include "ledger/posting/e_ledger_lock.h"

#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/message_box.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace tavelmor {

namespace msg {
constexpr Message DonemDegistirilemez{-6231};
constexpr Message DonemKapali{-6311};
constexpr Message AyinDefteriOlusturulmus{-6312};
} // namespace msg

namespace {

struct PinnedParameters {
    std::mutex mutex;
    std::optional<TBFormMasPrm> parameters;
};

TBFormMasPrm ReadParameters()
{
    // Other products get the defaults, with the control off, and so no month is closed for them.
    if (Session().GetUrunTipi() != ptCommercial)
        return {};
    const DbRow row = SelectRow("SELECT EDEFTERBELGEKONTROL, MKHDONEMBAS, MKHDONEMBIT FROM BFORMMAS");
    return {row["EDEFTERBELGEKONTROL"].AsString().startsWith(u'E'), row["MKHDONEMBAS"].AsDate(),
            row["MKHDONEMBIT"].AsDate()};
}

} // namespace

bool TBFormMasPrm::CheckModProg(int modul, int program)
{
    static constexpr std::pair<int, int> programs[] = {{12, 4},  {11, 2},  {12, 26}, {12, 28}, {12, 23},
                                                       {12, 17}, {12, 8},  {12, 9},  {12, 21}, {5, 134},
                                                       {5, 135}, {5, 136}, {12, 320}};
    return std::ranges::count(programs, std::pair(modul, program)) > 0;
}

TBFormMasPrm GetBFormMasPrm()
{
    {
        // The inner block gives the mutex up before the database is asked.
        auto& pinned = Session().Owned<PinnedParameters>();
        const std::lock_guard lock(pinned.mutex);
        if (pinned.parameters)
            return *pinned.parameters;
    }
    return ReadParameters();
}

BFormMasPrmPin::BFormMasPrmPin()
{
    // Read before the mutex is taken, because GetBFormMasPrm locks it too and one thread must not
    // lock a std::mutex twice. A nested pin thus copies the settings of the outer one.
    const TBFormMasPrm now = GetBFormMasPrm();
    auto& pinned = Session().Owned<PinnedParameters>();
    const std::lock_guard lock(pinned.mutex);
    outer_ = std::exchange(pinned.parameters, now);
}

BFormMasPrmPin::~BFormMasPrmPin()
{
    auto& pinned = Session().Owned<PinnedParameters>();
    const std::lock_guard lock(pinned.mutex);
    // Puts back what the constructor found, so nested pins must end in the reverse order of their
    // making.
    pinned.parameters = outer_;
}

ELedgerLock::ELedgerLock() : ELedgerLock(Session().GetSubeKodu()) {}

ELedgerLock::ELedgerLock(int branch)
{
    if (!GetBFormMasPrm().EDefterBelgelerKontrolEdilsin)
        return;
    // Year and month make one number so that MAX finds the latest month: 2024 and 3 give 202403. A
    // null SUBELERDAHIL counts as covering all branches.
    QString sql = "SELECT MAX(YIL_KODU * 100 + AY_KODU) FROM " + GetDBTableName("KOVREL", "TBLEDEFTER") +
                  " WHERE ISLETME_KODU = :isletme AND UPPER(SIRKET) = :sirket";
    // Another branch's e-ledger closes this one's books only if it covered all branches.
    if (Session().SubeliTavelmor)
        sql += " AND (SUBE_KODU = :sube OR COALESCE(SUBELERDAHIL, 1) <> 0)";
    const Variant last =
        SelectValue(sql, {{"isletme", Session().Isletme_Kodu}, {"sirket", Session().CompanyKey()}, {"sube", branch}});
    // MAX over no rows is null, which leaves every month open; otherwise 202403 splits into 2024
    // and 3.
    if (!last.IsNull())
        lastClosed_ = Period{last.AsInteger() / 100, last.AsInteger() % 100};
}

bool ELedgerLock::IsOpen(QDate date) const
{
    // With March 2024 closed, 31.03.2024 is refused and 01.04.2024 is open. An invalid QDate has
    // year and month 0 and is refused once a month is closed.
    return !lastClosed_ || Period{date.year(), date.month()} > *lastClosed_;
}

void ELedgerLock::RequireOpen(QDate date) const
{
    if (!IsOpen(date))
        RaiseWarning(ClosedPeriodText(date));
}

std::optional<Period> ELedgerLock::LastClosed() const
{
    return lastClosed_;
}

bool BranchELedgerLocks::Controlled()
{
    if (!controlled_)
        controlled_ = GetBFormMasPrm().EDefterBelgelerKontrolEdilsin;
    return *controlled_;
}

const ELedgerLock& BranchELedgerLocks::Of(int branch)
{
    auto lock = locks_.find(branch);
    // Read once and then kept, so a month closed later goes unseen by this object.
    if (lock == locks_.end())
        lock = locks_.emplace(branch, ELedgerLock(branch)).first;
    return lock->second;
}

bool BranchELedgerLocks::IsOpen(QDate date, int branch)
{
    return Of(branch).IsOpen(date);
}

void BranchELedgerLocks::RequireOpen(QDate date, int branch)
{
    Of(branch).RequireOpen(date);
}

bool EDefterDonemAcikMi(QDate date)
{
    return ELedgerLock().IsOpen(date);
}

bool EDefterTarihKontrol(int modul, int program, bool showMessage, QDate date)
{
    if (!TBFormMasPrm::CheckModProg(modul, program) || EDefterDonemAcikMi(date))
        return true;
    if (showMessage)
        MesajGoster(msg::DonemDegistirilemez, MessageKind::Remark);
    return false;
}

void RequireMonthOpen(QDate date)
{
    RequireMonthOpen(date, Session().GetSubeKodu());
}

void RequireMonthOpen(QDate date, int branch)
{
    if (!ELedgerLock(branch).IsOpen(date))
        RaiseWarning(msg::DonemDegistirilemez);
}

bool EDefterDonemKontrolMesaj(QString& message, QDate date)
{
    if (EDefterDonemAcikMi(date))
        return true;
    message = msg::DonemKapali.Text();
    return false;
}

Caption ClosedPeriodText(QDate date)
{
    return msg::AyinDefteriOlusturulmus.Format(MonthName(date.month()));
}

} // namespace tavelmor
