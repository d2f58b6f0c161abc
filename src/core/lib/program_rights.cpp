#include "core/lib/program_rights.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "platform/dates.h"

namespace tavelmor {
namespace {

int MaskOf(const DbRow& row)
{
    const auto bit = [&](const char* column, RightBit right) { return row[column].AsString() == "E" ? right : 0; };
    return bit("SORGU", rightQuery) | bit("KAYIT", rightAdd) | bit("DUZELTME", rightChange) | bit("SILME", rightDelete);
}

/// The earlier start and the later end. A row without a start or an end leaves the other row's as it stands,
/// whichever comes first, so that a user's own row that grants rights or only moves the end does not lift the lock
/// her group holds.
void Widen(DateLock& lock, const DateLock& other)
{
    if (other.start.isValid() && (!lock.start.isValid() || other.start < lock.start))
        lock.start = other.start;
    if (other.end > lock.end)
        lock.end = other.end;
}

} // namespace

ProgramRights& ProgramRights::Instance()
{
    return Session().Owned<ProgramRights>();
}

void ProgramRights::Load()
{
    const std::lock_guard lock(mutex_);
    entries_ = ReadEntries({});
}

std::optional<ProgramRights::Entry> ProgramRights::FindIt(int modul, int program)
{
    const std::lock_guard lock(mutex_);
    if (!entries_)
        Load();
    const auto found = entries_->constFind({modul, program});
    return found == entries_->cend() ? std::nullopt : std::optional(*found);
}

std::optional<ProgramRights::Entry> ProgramRights::Read(int modul, int program)
{
    const Entries entries = ReadEntries(QString(" AND MODUL_NO = %1 AND PROGRAM_NO = %2").arg(modul).arg(program));
    return entries.isEmpty() ? std::nullopt : std::optional(entries.value({modul, program}));
}

ProgramRights::Entries ProgramRights::ReadEntries(const QString& condition)
{
    Entries entries;
    for (const DbRow& row :
         Select("SELECT * FROM TBLKULLANPROGP" + OwnRightsRows() + condition + " ORDER BY KULLANICI_NO")) {
        const int modul = row["MODUL_NO"].AsInteger();
        entries[{modul, -1}].mask |= MaskOf(row);
        Entry& entry = entries[{modul, row["PROGRAM_NO"].AsInteger()}];
        entry.mask |= MaskOf(row);
        Widen(entry.lock,
              StoredDateLock(row[spare::kullanprogp::TarihKilidiBaslangic], row[spare::kullanprogp::TarihKilidiBitis]));
    }
    return entries;
}

QString OwnRightsRows()
{
    return QString(" WHERE %1 AND (KULLANICI_NO = %2"
                   " OR KULLANICI_NO = (SELECT GRUPKODU FROM TBLKULLANP WHERE KULLANICI_NO = %2 AND %1))")
        .arg(Session().WhereXValue(), QString::number(Session().GetKullaniciNo()));
}

DateLock StoredDateLock(const Variant& start, const Variant& end)
{
    const auto bound = [](const Variant& value) { return IsEmptyDate(value.AsDate()) ? QDate() : value.AsDate(); };
    return {bound(start), bound(end)};
}

} // namespace tavelmor
