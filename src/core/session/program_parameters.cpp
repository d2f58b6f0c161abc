#include "core/session/program_parameters.h"

#include "core/db/sql.h"
#include "core/session/session.h"
#include "platform/clock.h"

namespace tavelmor {
namespace {

QString RowsOf(int programId)
{
    return " WHERE PRGID = " + QString::number(programId) + (programId == 0 ? " AND" + Session().WhereXValue() : "");
}

} // namespace

KovPrgParams::KovPrgParams(int programId) : programId_(programId)
{
    for (const DbRow& row : Select("SELECT ANAHTAR, DEGER FROM TBLPRGPRM" + RowsOf(programId)))
        values_.insert(row["ANAHTAR"].AsString(), row["DEGER"].AsString());
}

QString KovPrgParams::GetParam(const QString& key) const
{
    return values_.value(key);
}

void KovPrgParams::SaveParam(const QString& key, const QString& value)
{
    const TBasisClass& session = Session();
    const Params params = {
        {"anahtar", key}, {"deger", value}, {"kullanici", session.GetKullaniciAdi()}, {"simdi", Now()}};
    if (!Execute("UPDATE TBLPRGPRM SET DEGER = :deger, DUZELTMEYAPANKUL = :kullanici, DUZELTMETARIHI = :simdi" +
                     RowsOf(programId_) + " AND ANAHTAR = :anahtar",
                 params)) {
        Execute(QString(R"(INSERT INTO TBLPRGPRM (PRGID, %1, ANAHTAR, DEGER, KAYITYAPANKUL, KAYITTARIHI)
                           VALUES (%2, %3, :anahtar, :deger, :kullanici, :simdi))")
                    .arg(session.GetLogicalSegmentName(), QString::number(programId_),
                         programId_ == 0 ? session.GetValueState() : "-1"),
                params);
    }
    values_.insert(key, value);
}

} // namespace tavelmor
