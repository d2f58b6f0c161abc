// User-defined fields as columns of a spreadsheet import.

#include "platform/dates.h"
#include "platform/formats.h"
#include "platform/turkish_text.h"
#include "ui/excel/import_row.h"
#include "ui/userfields/user_field.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message BosOlamaz{-6779};
constexpr Message TipiUygunDegil{-6780};
constexpr Message DegerlerdenBiriOlmali{-6781};
constexpr Message DegerListedeYok{15111};
} // namespace msg

constexpr int kIntegerKind = 1;
constexpr int kFloatKind = 4;
/// A longer list is not spelled out in a message.
constexpr int kMostListedValues = 5;

bool IsTextKind(int kind)
{
    return QList{2, 5, 9, 10, 11, 18}.contains(kind);
}

bool IsDate(const QJsonObject& element)
{
    return element["TypeKind"].toInt() == kFloatKind && SameText(element["TypeName"].toString(), "TDateTime");
}

bool IsEmpty(const QJsonObject& element, const QString& text)
{
    const int kind = element["TypeKind"].toInt();
    if (IsTextKind(kind) || IsDate(element))
        return text.isEmpty();
    return (kind == kIntegerKind || kind == kFloatKind) && (text.isEmpty() || ParseNumber(text) == Decimal());
}

bool HasItsType(const QJsonObject& element, const QString& text, const TCRMKulAlanNesne* field)
{
    const int kind = element["TypeKind"].toInt();
    if (text.isEmpty())
        return true;
    if (kind == kIntegerKind) {
        bool whole = false;
        text.toInt(&whole);
        return whole;
    }
    if (kind == kFloatKind)
        return IsDate(element) ? ParseDateTime(text).isValid() : ParseNumber(text).has_value();
    // A check list is written as its items, and a check box stores its values cut to its column: their list decides,
    // where the type's length would refuse a check box's own "Evet".
    const bool listed =
        field && (field->EkranKontrolTipi == CustCtrlChListBox || field->EkranKontrolTipi == CustCtrlChBox);
    const int size = field && !listed ? field->Type().Size : 0;
    return !IsTextKind(kind) || size == 0 || text.size() <= size;
}

bool IsOffered(const TCRMKulAlanNesne& field, const QString& text)
{
    if (field.EkranKontrolTipi != CustCtrlChListBox)
        return field.Items.contains(text);
    static const QRegularExpression part(R"re("([^"]*)"|([^,\s][^,]*))re");
    bool any = false;
    for (const QRegularExpressionMatch& match : part.globalMatch(text)) {
        if (!field.Items.contains(match.captured(match.lastCapturedIndex()).trimmed()))
            return false;
        any = true;
    }
    return any;
}

Caption Refusal(const QJsonObject& element, const TCRMKulAlanNesne* field)
{
    const QString title = element["Title"].toString();
    const QString text = ImportedText(element);
    const bool empty = IsEmpty(element, text);
    if (empty && !element["Optional"].toBool())
        return msg::BosOlamaz.Format(title);
    // A date given as 0 or less is no date: a field that may stay empty is left empty by an empty cell only.
    const QJsonValue given = element["RefControlValue"];
    const bool noDate = IsDate(element) && text.isEmpty() && (given.isDouble() || !given.toString().isEmpty());
    if (noDate || !HasItsType(element, text, field))
        return msg::TipiUygunDegil.Format(title);
    if (empty || !field || !field->HasValueList() || IsOffered(*field, text))
        return {};
    // A longer list is not spelled out: the message names the value refused instead, as the one it refuses.
    if (field->Items.size() > kMostListedValues)
        return msg::DegerListedeYok.Format(title, text);
    return msg::DegerlerdenBiriOlmali.Format(title, field->Items.join(','));
}

} // namespace

QJsonObject UserFieldTemplate(const TCRMKulAlanListe& fields)
{
    QJsonArray controls;
    for (TCRMKulAlanNesne field : fields) {
        // A check list is stored as bits, but written as its items.
        if (field.EkranKontrolTipi == CustCtrlChListBox)
            field.AlanTipi = CustFldKarDiz;
        const UserFieldType& type = field.Type();
        controls << QJsonObject{{"Title", field.Baslik},
                                {"RefControlName", field.CtrlName},
                                {"TypeKind", type.TypeKind},
                                {"TypeName", type.TypeName},
                                {"RefControlValue", IsTextKind(type.TypeKind) ? QJsonValue("") : QJsonValue(0)},
                                {"Optional", !field.Zorunlu},
                                {"IncludedField", true},
                                {"Visible", true}};
    }
    return {{"Controls", controls}};
}

QString ImportedText(const QJsonObject& element)
{
    const QJsonValue value = element["RefControlValue"];
    if (!value.isDouble())
        return IsDate(element) && value.toString() == "0" ? QString() : value.toString();
    if (IsDate(element))
        return value.toDouble() > 0 ? FormatDateTime(SerialToDateTime(value.toDouble())) : QString();
    return FormatPlain(Variant(value.toDouble()).AsDecimal());
}

bool ValidateImportedFields(const TCRMKulAlanListe& fields, TBaseExcel& row)
{
    for (const QJsonValue entry : row.ExJSon.value("Controls").toArray()) {
        const QJsonObject element = entry.toObject();
        if (!element["IncludedField"].toBool())
            continue;
        const auto field = std::ranges::find_if(fields, [&](const TCRMKulAlanNesne& candidate) {
            return SameText(candidate.CtrlName, element["RefControlName"].toString());
        });
        if (const Caption refusal = Refusal(element, field == fields.end() ? nullptr : &*field); !refusal.IsEmpty()) {
            row.SetStatus(dsFail, refusal);
            return false;
        }
    }
    return true;
}

} // namespace tavelmor
