/*
 * Turns module and program numbers into names to show, for the product line of the calling
 * thread's session. A lookup first tries what the session's TModulProgManager has kept, then the
 * line's MODUL or PROGRAM table, whose row holds a message number, and NameText makes text of that
 * number from the catalogue chosen by GetKulMdlNo. Modules are kept as message numbers and
 * programs as finished text. A number that is not found is not kept, so it is queried again the
 * next time.
 */
#include "core/session/module_programs.h"

#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "core/session/user_programs.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Modul{-537};
constexpr Message Program{-557};
} // namespace msg

/// The product line's form of MODUL or PROGRAM; empty for a line that has none.
QString LineTable(const QString& table)
{
    switch (Session().GetUrunTipi()) {
    case ptCommercial: return GetDBTableName("KOVREL", table);
    case ptFixedAssets: return 'D' + table;
    case ptPayroll: return 'P' + table;
    case ptBusiness: return 'I' + table;
    case ptUserDefined: return "KDI" + table;
    default: return {};
    }
}

/// The commercial line's table also lists programs of the other lines.
bool BelongsToLine(int modul)
{
    const TBasisClass& session = Session();
    // For the commercial line, 50 (nmBildirim) passes as below 100, 201 (nDemirbas) is refused,
    // and 1000 (nmWidget) passes because it is named.
    return session.GetUrunTipi() != ptCommercial || modul < nmAMenu || modul == nmWidget ||
           modul == session.GetKDIPaketNo();
}

/// Empty for a row without a name.
QString NameText(int message)
{
    return message > 0 ? GetModulMesaj(message, GetKulMdlNo()) : QString();
}

} // namespace

TModulProgManager& TModulProgManager::Instance()
{
    return Session().Owned<TModulProgManager>();
}

int TModulProgManager::ModulFindIt(int modul)
{
    const std::lock_guard lock(mutex_);
    if (const QString table = LineTable("MODUL"); !modules_.contains(modul) && !table.isEmpty()) {
        if (const DbRow row =
                SelectRow("SELECT MODUL_AD FROM " + table + " WHERE MODUL_NO = :modul", {{"modul", modul}}))
            modules_.insert(modul, row[0].AsInteger());
    }
    return modules_.value(modul, -1);
}

QString TModulProgManager::ProgFindIt(int modul, int program)
{
    // The lock is recursive: ProgramNameHook runs while it is held and may ask for another name on
    // the same thread.
    const std::lock_guard lock(mutex_);
    const std::pair key(modul, program);
    if (const QString table = LineTable("PROGRAM");
        !programs_.contains(key) && !table.isEmpty() && BelongsToLine(modul)) {
        if (const DbRow row =
                SelectRow("SELECT PROGRAM_AD FROM " + table + " WHERE MODUL_NO = :modul AND PROGRAM_NO = :program",
                          {{"modul", modul}, {"program", program}}))
            programs_.insert(key, ProgramName(modul, program, row[0].AsInteger()).left(255));
    }
    return programs_.value(key);
}

QString TModulProgManager::ProgramName(int modul, int program, int message) const
{
    TBasisClass& session = Session();
    if (modul == session.GetKDIPaketNo())
        return session.KDIAktif ? session.Owned<TKDIPrgObj>().ProgramName(program) : QString();
    // A hook that returns an empty but non-null string blanks the name; only null falls through to
    // the catalogue.
    const QString hooked = ProgramNameHook ? ProgramNameHook(message) : QString();
    return hooked.isNull() ? NameText(message) : hooked;
}

int GetKulMdlNo()
{
    switch (Session().GetUrunTipi()) {
    case ptFixedAssets: return nDemirKul;
    case ptPayroll: return nPerKul;
    default: return nmKullanici;
    }
}

QString GetModulNameStr(int modul)
{
    return NameText(TModulProgManager::Instance().ModulFindIt(modul));
}

QString GetModulPrgramNameStr(int modul, int program)
{
    // One arg call fills all six places in a single pass, so a name that contains %1 is not
    // expanded again.
    return QString("%1: %2 (%3)\n%4: %5 (%6)")
        .arg(msg::Modul.Text(), GetModulNameStr(modul), QString::number(modul), msg::Program.Text(),
             TModulProgManager::Instance().ProgFindIt(modul, program), QString::number(program));
}

} // namespace tavelmor
