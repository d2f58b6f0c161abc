#include "core/lib/program_choices.h"

#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/session/modules.h"

#include <algorithm>

namespace tavelmor {
namespace {

constexpr std::pair<const char*, bool TWidgetRights::*> rights[] = {
    {"Kayit", &TWidgetRights::Kayit},
    {"Silme", &TWidgetRights::Silme},
    {"Duzeltme", &TWidgetRights::Duzeltme},
    {"Operasyon", &TWidgetRights::Operasyon},
};

} // namespace

QString TWidgetRights::ModInfo() const
{
    return QString::number(ModNo) + '-' + ModName;
}

TModuleEngine::TModuleEngine(bool useLogMapping, const std::function<bool(int, int)>& accepts)
{
    QString sql = "SELECT M.MODUL_NO, M.MODUL_AD, P.PROGRAM_NO, P.PROGRAM_AD FROM " +
                  GetDBTableName("KOVREL", "MODUL") + " M JOIN " + GetDBTableName("KOVREL", "PROGRAM") +
                  " P ON P.MODUL_NO = M.MODUL_NO";
    if (useLogMapping)
        sql +=
            " WHERE EXISTS (SELECT 1 FROM KOVRELLOG_MAPPING L WHERE L.MODUL_NO = P.MODUL_NO AND L.PROGRAM_NO = P.PROGRAM_NO)";

    for (const DbRow& row : Select(sql + " ORDER BY M.MODUL_NO, P.PROGRAM_NO")) {
        const int modul = row["MODUL_NO"].AsInteger();
        const int program = row["PROGRAM_NO"].AsInteger();
        if (accepts && !accepts(modul, program))
            continue;
        List << TWidgetRights{modul, GetModulMesaj(row["MODUL_AD"].AsInteger(), nmKullanici), program,
                              GetModulMesaj(row["PROGRAM_AD"].AsInteger(), nmKullanici)};
        PrognameDictionary.insert(QString("%1#%2").arg(modul).arg(program), List.last().ProgName);
    }
}

void TModuleEngine::SelectAll(bool selected)
{
    for (int index = 0; index < List.size(); ++index)
        SelectRow(selected, index);
}

void TModuleEngine::SelectCol(bool selected, const QString& column)
{
    for (const auto& [name, right] : rights) {
        if (column != name)
            continue;
        for (TWidgetRights& entry : List)
            entry.*right = selected;
    }
}

void TModuleEngine::SelectRow(bool selected, int index)
{
    for (const auto& right : rights)
        List[index].*right.second = selected;
}

bool TModuleEngine::CheckControl() const
{
    return std::ranges::any_of(List, [](const TWidgetRights& entry) {
        return entry.Kayit || entry.Silme || entry.Duzeltme || entry.Operasyon;
    });
}

} // namespace tavelmor
