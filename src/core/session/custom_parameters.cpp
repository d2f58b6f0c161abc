/*
 * Keeps named values in a list, in order of arrival, with a hash from each name to its place
 * there. The first entry under a name stays, because `Add` ignores later ones; loading relies on
 * this and has the database sort the most specific rows first. The typed getters fetch the text
 * through `Get_Value` and convert it after the lock is gone. Readers share the lock and writers
 * hold it alone; `Add` takes none, so its callers must already hold it.
 */
#include "core/session/custom_parameters.h"

#include "core/db/sql.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/formats.h"

#include <mutex>

namespace tavelmor {

namespace msg {
constexpr Message ParametreTamSayiDegil{14846};
constexpr Message ParametreSayiDegil{14847};
constexpr Message ParametreTarihDegil{14848};
} // namespace msg
namespace {

[[noreturn]] void RaiseMalformed(const QString& group, const QString& key, const QString& value, Message kind)
{
    throw EConvertError(kind.Format(group, key, value));
}

/// The rows of the session's own branch and unit come before those for all (-1).
QString MostSpecificFirst()
{
    QStringList columns;
    if (Session().GetUrunTipi() == ptCommercial) {
        for (const auto& scope : Session().GetParamScopeList()) {
            // A scope without a column would leave a bare " DESC" in the clause. Descending order
            // puts a branch 3 ahead of -1.
            if (!scope.first.isEmpty())
                columns << scope.first + " DESC";
        }
    }
    return columns.isEmpty() ? QString() : " ORDER BY " + columns.join(", ");
}

} // namespace

void TOzelPrgParam::LoadPrgItems()
{
    const DbRows rows = Select("SELECT GRUPKOD, ANAHTAR, DEGER FROM " + GetDBTableName("KOVREL", "PRGOZELPRM") +
                               BuildParamWhere() + MostSpecificFirst());
    // Locked only after the query, so readers don't wait for the database, and a query that throws
    // leaves the old items in place.
    const std::unique_lock lock(mutex_);
    items_.clear();
    positions_.clear();
    for (const DbRow& row : rows) {
        const Item item{row["GRUPKOD"].AsString(), row["ANAHTAR"].AsString(), row["DEGER"].AsString()};
        Add(LookupKey(item.group, item.key), item);
    }
}

void TOzelPrgParam::AddPrgItem(const QString& group, const QString& key, const QString& value)
{
    const std::unique_lock lock(mutex_);
    Add(LookupKey(group, key), {group, key, value});
}

bool TOzelPrgParam::FindGrpVal(const QString& group, const QString& key) const
{
    const std::shared_lock lock(mutex_);
    return positions_.contains(LookupKey(group, key));
}

QString TOzelPrgParam::Get_GrpStrValue(const QString& group, const QString& key) const
{
    return Get_Value(LookupKey(group, key));
}

int TOzelPrgParam::Get_GrpIntVal(const QString& group, const QString& key) const
{
    const QString text = Get_GrpStrValue(group, key);
    bool valid = false;
    // An absent pair gives empty text, which fails here just as "12a" does.
    const int value = text.toInt(&valid);
    if (!valid)
        RaiseMalformed(group, key, text, msg::ParametreTamSayiDegil);
    return value;
}

Decimal TOzelPrgParam::Get_GrpDblVal(const QString& group, const QString& key) const
{
    const QString text = Get_GrpStrValue(group, key);
    // A decimal comma is accepted: "12,5" is parsed as "12.5".
    const std::optional<Decimal> value = Decimal::Parse(QString(text).replace(u',', u'.').trimmed());
    if (!value)
        RaiseMalformed(group, key, text, msg::ParametreSayiDegil);
    return *value;
}

QDate TOzelPrgParam::Get_GrpDateVal(const QString& group, const QString& key) const
{
    const QString text = Get_GrpStrValue(group, key);
    const QDate value = ParseDate(text);
    if (!value.isValid())
        RaiseMalformed(group, key, text, msg::ParametreTarihDegil);
    return value;
}

QString TOzelPrgParam::Get_Value(const QString& name) const
{
    const std::shared_lock lock(mutex_);
    // An unknown name gives position -1, for which the list returns a default item and so an empty
    // value.
    return items_.value(positions_.value(name, -1)).value;
}

void TOzelPrgParam::Set_Value(const QString& name, const QString& value)
{
    const std::unique_lock lock(mutex_);
    // Gives a new name an item with empty group and key; a known one keeps its item and place, and
    // only its value changes.
    Add(name, {});
    items_[positions_[name]].value = value;
}

QString TOzelPrgParam::LookupKey(const QString& group, const QString& key)
{
    // The separator keeps pairs apart that would otherwise join alike, such as "A", "BC" and "AB",
    // "C".
    return group + u'\x1B' + key;
}

QList<TOzelPrgParam::Item> TOzelPrgParam::Items() const
{
    const std::shared_lock lock(mutex_);
    return items_;
}

void TOzelPrgParam::Add(const QString& name, const Item& item)
{
    if (positions_.contains(name))
        return;
    // The size before the append is the new item's index, so this must come first.
    positions_.insert(name, items_.size());
    items_ << item;
}

} // namespace tavelmor
