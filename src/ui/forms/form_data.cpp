/*
 * Keeps named values in a map under upper-cased names; storing, finding and testing convert the
 * name in the same way, so "Flag" and "FLAG" share one entry.
 */
#include "ui/forms/form_data.h"

#include "platform/errors.h"
#include "platform/turkish_text.h"

namespace tavelmor {

Variant TKovFormData::GetData(const QString& name) const
{
    const auto found = values_.find(AsciiUpper(name));
    if (found == values_.end())
        throw Exception(QString(name + " value is not in form data list"));
    return *found;
}

void TKovFormData::SetData(const QString& name, const Variant& value)
{
    values_[AsciiUpper(name)] = value;
}

bool TKovFormData::Contains(const QString& name) const
{
    return values_.contains(AsciiUpper(name));
}

void TKovFormData::Clear()
{
    values_.clear();
}

// The keys come out in upper case, as stored: "ImportDataFlag" becomes "IMPORTDATAFLAG". Null is
// tested first; what is neither bool nor number is written as invariant text.
QJsonObject TKovFormData::ToJson() const
{
    QJsonObject json;
    for (const auto& [name, value] : values_.asKeyValueRange()) {
        if (value.IsNull())
            json[name] = QJsonValue::Null;
        else if (value.GetType() == Variant::Type::Bool)
            json[name] = value.AsBool();
        else if (value.IsNumber())
            json[name] = value.AsDouble();
        else
            json[name] = value.AsInvariantString();
    }
    return json;
}

} // namespace tavelmor
