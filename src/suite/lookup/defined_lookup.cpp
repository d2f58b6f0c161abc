// Shows the lists of a lookup definition in the ordinary lookup window.

#include "core/db/db_errors.h"
#include "core/db/sql.h"
#include "core/lib/lookup.h"
#include "core/lib/lookup_definition.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/services.h"
#include "platform/turkish_text.h"

#include <QRegularExpression>

namespace tavelmor {

namespace msg {
constexpr Message BaskaSunucudanRehber{14799};
constexpr Message RehberSutunuYok{15106};
constexpr Message RehberCalismadi{15107};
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
        request.Columns.push_back({column.Adi, column.Baslik, TFieldType(column.SahaTipi), column.Arama});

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

bool ColumnMissing(const EKovDataBaseError& error)
{
    return error.Failure.State == "42703" || error.Failure.State == "42S22";
}

/// A statement that the server cannot read as written: a name it does not know, or words out of place. A right
/// refused or a lost connection is told in its own words.
bool Unreadable(const EKovDataBaseError& error)
{
    return error.Failure.State.startsWith("42") && error.Failure.State != "42501";
}

/// The columns that a list names besides its statement, as it names them: its columns, the one it returns and those
/// it is first ordered by, each without a direction. An expression names none.
QStringList NamedColumns(const TRehberType& list)
{
    static const QRegularExpression plain("^[A-Za-z_][A-Za-z0-9_]*$");
    QStringList names;
    for (const TKolonType& column : list.Kolonlar.Kolon)
        names += column.Adi.trimmed();
    names += list.Kolonlar.GeriyeDonus.trimmed();
    for (const QString& order : list.Kolonlar.IlkSiralama.split(QRegularExpression("[;,]")))
        names += order.trimmed().section(u' ', 0, 0);
    return names.filter(plain);
}

/// A list that the server could not read is told in the program's words, naming the list and, where it is one, the
/// column that the list or its statement names and its tables lack; the server's own words go in the details.
[[noreturn]] void RaiseUnreadable(const TRehberType& list, const EKovDataBaseError& failure)
{
    QString missing;
    if (ColumnMissing(failure))
        missing = QRegularExpression("\"([^\"]+)\"").match(failure.Failure.Text).captured(1);
    try {
        const DbColumns columns = SelectReadOnly("SELECT * FROM (" + list.SQL + "\n) REHBER WHERE 1 = 0").Columns();
        for (const QString& name : NamedColumns(list)) {
            if (columns.IndexOf(name) < 0) {
                missing = name;
                break;
            }
        }
    } catch (const EKovDataBaseError& error) {
        if (!Unreadable(error))
            throw;
    }
    const QString title = list.Baslik.trimmed().isEmpty() ? list.Numara : list.Baslik;
    EKovrelWarning warning(missing.isEmpty() ? msg::RehberCalismadi.Format(title)
                                             : msg::RehberSutunuYok.Format(title, missing));
    warning.Details = failure.Failure.Text;
    throw warning;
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
        QString answer;
        try {
            answer = RehberCagir(RequestFor(*list));
        } catch (const EKovDataBaseError& error) {
            if (!Unreadable(error) || dynamic_cast<const EConnectionError*>(&error))
                throw;
            RaiseUnreadable(*list, error);
        }
        return {answer.isEmpty() ? QStringList() : QStringList{answer}};
    }
};

const Provide<DefinedLookupService, DefinedLookups> provide;

} // namespace
} // namespace tavelmor
