// Shows the lists of a lookup definition in the ordinary lookup window.

#include "core/db/sql.h"
#include "core/lib/lookup.h"
#include "core/lib/lookup_definition.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/services.h"
#include "platform/turkish_text.h"

namespace tavelmor {

namespace msg {
constexpr Message BaskaSunucudanRehber{14799};
} // namespace msg
namespace {

/// Null when the user cancels.
const TRehberType* ChooseList(const TKovrelRehberType& definition)
{
    if (definition.Rehber.size() < 2)
        return definition.Rehber.empty() ? nullptr : &definition.Rehber.front();
    QStringList rows;
    for (const TRehberType& list : definition.Rehber)
        rows += QString("SELECT %1 AS SIRA, %2 AS AD FROM DUAL").arg(rows.size() + 1).arg(SQLQuotedStr(list.Baslik));
    const int chosen = RehberCagir({.Table = "(" + rows.join(" UNION ALL ") + ") LISTELER",
                                    .Columns = {{"SIRA", "Sıra"}, {"AD", "Liste"}},
                                    .Title = definition.Baslik})
                           .toInt();
    return chosen > 0 ? &definition.Rehber[chosen - 1] : nullptr;
}

LookupRequest RequestFor(const TRehberType& list)
{
    LookupRequest request{.Table = "(" + list.SQL + "\n) REHBER",
                          .Title = list.Baslik,
                          .Restriction = list.Restriction,
                          .MasterFields = list.Kolonlar.IlkSiralama};
    for (const TKolonType& column : list.Kolonlar.Kolon)
        request.Columns.push_back({column.Adi, column.Baslik, TFieldType(column.SahaTipi)});

    // The window returns its first column.
    const QString& returned = list.Kolonlar.GeriyeDonus;
    const auto key = std::ranges::find_if(
        request.Columns, [&returned](const LookupColumn& column) { return SameText(column.FieldName, returned); });
    if (key != request.Columns.end())
        std::rotate(request.Columns.begin(), key, key + 1);
    else if (!returned.isEmpty())
        request.Columns.insert(request.Columns.begin(), {returned});
    if (request.Columns.empty())
        request.Columns = {{"*"}};
    return request;
}

struct DefinedLookups : DefinedLookupService {
    Choice DonusTipliYeniRehberAc(const QString& xml) override
    {
        const TKovrelRehberType definition = TKovrelRehberType::FromXml(xml);
        const TRehberType* list = ChooseList(definition);
        if (!list)
            return {};
        std::optional<ConnectionScope> company;
        if (const TVeriTabaniType& database = list->VeriTabani; !database.AktifVT) {
            if (!database.VTSunucuAdi.isEmpty() && !SameText(database.VTSunucuAdi, Session().GetDBHostName()))
                RaiseUnavailable(msg::BaskaSunucudanRehber);
            company.emplace(database.VTAdi);
        }
        const QString answer = RehberCagir(RequestFor(*list));
        return {answer.isEmpty() ? QStringList() : QStringList{answer}};
    }
};

const Provide<DefinedLookupService, DefinedLookups> provide;

} // namespace
} // namespace tavelmor
