/*
 * Fetches the report drafts attached to modules with one query and groups them by the module they
 * are attached to. The statement is built in steps: the base join, a rights filter for those who
 * are not administrators, then the order. Because rows arrive by INCKEYNO, each module's list is
 * in that order too.
 */
#include "core/lib/attached_reports.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/whole_characters.h"

namespace tavelmor {

QMap<int, QList<TModulSerbestRaporu>> LoadModulSerbestRaporlari(int module)
{
    constexpr int longestDescription = 50;
    const TBasisClass& session = Session();
    // The condition on :modul holds for every row when it is -1, and otherwise only for drafts
    // attached to that module.
    QString sql = QString(R"(SELECT RT.INCKEYNO, RFD.SIRANO, RT.MODUL_NO, RT.PROGRAM_NO, RFD.ACIKLAMA,
                                    RT.RAPORUNA_EKLENEN_MODULNO, RT.RAPORUNA_EKLENEN_PROGNO
                             FROM RAPORTASLAK RT JOIN %1 RFD ON RT.RAPFORDATA_SIRANO = RFD.SIRANO
                             WHERE RT.MODUL_RAPORUNA_EKLE = 'E' AND :modul IN (-1, RT.RAPORUNA_EKLENEN_MODULNO))")
                      .arg(GetDBTableName("KOVREL", "RAPFORDATA"));
    // YETKI_TIPI is 1 for everyone, 2 for the listed groups and 3 for the listed users.
    if (!session.GetAdminKullanici()) {
        // The outer parentheses keep these alternatives from undoing the conditions before them. A
        // user's own draft passes whatever its YETKI_TIPI.
        sql += QString(R"( AND (RT.KULNO = :kullanici OR RT.YETKI_TIPI = 1 OR EXISTS (
                       SELECT 1 FROM RAPORTASLAKYETKILILER RTY
                       WHERE RTY.RAPORTASLAKBILGI_ID = RT.INCKEYNO AND RTY.%1 = :sube
                         AND (RT.YETKI_TIPI = 3 AND RTY.YETKILI = :yetkilikullanici OR RT.YETKI_TIPI = 2 AND RTY.YETKILI = :yetkiligrup))))")
                   .arg(spare::raportaslakyetkili::Sube);
    }
    // An administrator's statement does not name the last four, yet they are passed all the same.
    const Params params = {{"modul", module},
                           {"kullanici", session.GetKullaniciNo()},
                           // YETKILI holds the number as text.
                           {"yetkilikullanici", QString::number(session.GetKullaniciNo())},
                           {"yetkiligrup", QString::number(session.GetKullaniciGrupNo())},
                           {"sube", session.GetValue()}};

    QMap<int, QList<TModulSerbestRaporu>> reports;
    for (const DbRow& row : Select(sql + " ORDER BY RT.INCKEYNO", params)) {
        const int attachedTo = row["RAPORUNA_EKLENEN_MODULNO"].AsInteger();
        // The values are matched to the fields of TModulSerbestRaporu by position. Most are
        // numbers, so a change in the order of fields would mix them up without a compile error.
        reports[attachedTo].append({row["INCKEYNO"].AsInteger(), row["SIRANO"].AsInteger(), row["MODUL_NO"].AsInteger(),
                                    row["PROGRAM_NO"].AsInteger(),
                                    FirstCharacters(row["ACIKLAMA"].AsString(), longestDescription), attachedTo,
                                    row["RAPORUNA_EKLENEN_PROGNO"].AsInteger()});
    }
    return reports;
}

} // namespace tavelmor
