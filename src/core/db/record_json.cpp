/*
 * Turns the current record of a data set into a JSON object and fills a query's fields from one.
 * Both directions match members to fields by name and pass each value through a pair of
 * converters, which are not exact mirrors: bytes travel as Base64 text and are decoded again only
 * for blob fields. Filling sets field values but posts nothing, so saving is left to the caller.
 * The text form is compact and pure ASCII.
 */
#include "core/db/record_json.h"

#include "core/db/query.h"
#include "platform/errors.h"

#include <QJsonDocument>

namespace tavelmor {

namespace {

QJsonValue ToJson(const Variant& value)
{
    switch (value.GetType()) {
    case Variant::Type::Null: return {};
    case Variant::Type::Bool: return value.AsBool();
    case Variant::Type::Integer: return value.AsInt64();
    case Variant::Type::Double: return value.AsDouble();
    case Variant::Type::Bytes: return QString::fromLatin1(value.AsBytes().toBase64());
    case Variant::Type::Decimal:
        // A decimal becomes a number only if it survives the trip through a double. One with more
        // digits than a double holds, such as 12345678901234567.89, falls through and is written
        // as text.
        if (Decimal::FromDouble(value.AsDouble()) == value.AsDecimal())
            return value.AsDouble();
        [[fallthrough]];
    default: return value.AsInvariantString();
    }
}

Variant FromJson(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    // `toInteger(0)` gives 0 for a fraction, so 5 becomes an integer and 2.5 a decimal. Zero
    // itself also takes the decimal branch.
    if (value.isDouble())
        return value.toInteger(0) != 0 ? Variant(value.toInteger()) : Variant(Decimal::FromDouble(value.toDouble()));
    return value.isString() ? Variant(value.toString()) : Variant();
}

bool IsDate(const Variant& value)
try {
    // 30 December 1899 itself does not count as a date, nor does anything before it.
    return value.AsDate() > QDate(1899, 12, 30);
} catch (const EConvertError&) {
    return false;
}

} // namespace

QJsonObject QueryRecordToJsonObject(const TDataSet& query, const QStringList& fields)
{
    QJsonObject record;
    for (const TField* field : query.Fields())
        if (fields.isEmpty() || fields.contains(field->FieldName(), Qt::CaseInsensitive))
            record[field->FieldName()] = ToJson(field->Value());
    return record;
}

void QueryRecordFromJson(TXQuery& query, const QJsonObject& record)
{
    for (auto member = record.begin(); member != record.end(); ++member) {
        TField* field = query.FindField(member.key());
        // Key columns are skipped, so a record can be copied onto another row without changing
        // that row's key.
        if (!field || query.MasterFields().contains(member.key(), Qt::CaseInsensitive))
            continue;
        const Variant value = FromJson(member.value());
        // A date field keeps its present value when the member holds no usable date.
        if (field->DataType() == ftBlob && value.IsText())
            field->SetValue(QByteArray::fromBase64(value.AsBytes()));
        else if (!IsDateFieldType(field->DataType()) || IsDate(value))
            field->SetValue(value);
    }
}

QString AsciiJson(const QJsonObject& object, HexCase digits)
{
    QString ascii;
    // Goes by UTF-16 units, so a character beyond U+FFFF becomes two escapes, a surrogate pair, as
    // JSON expects. In compact JSON non-ASCII characters occur only inside strings, where escapes
    // are allowed.
    for (const QChar character : QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))) {
        if (character.unicode() < 128)
            ascii += character;
        else if (digits == HexCase::Upper)
            ascii += QString::asprintf("\\u%04X", character.unicode());
        else
            ascii += QString::asprintf("\\u%04x", character.unicode());
    }
    return ascii;
}

QString QueryRecordToJsonString(const TDataSet& query)
{
    return AsciiJson(QueryRecordToJsonObject(query));
}

} // namespace tavelmor
