#include "ui/excel/import_row.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tavelmor {

namespace {

constexpr Message statusMessages[] = {Message{-4756}, Message{-188},  Message{-5289}, Message{-6033},
                                      Message{-6032}, Message{-6040}, Message{-6181}};

enum TypeKind { integerKind = 1, floatKind = 4 };

/// As the user would type it.
QString ExtraValue(const QJsonObject& column)
{
    const QJsonValue value = column["RefControlValue"];
    const int kind = column["TypeKind"].toInt() & 0x7F;
    if (kind == integerKind)
        return QString::number(value.toVariant().toLongLong());
    if (kind == floatKind && value.isDouble())
        return Variant(Decimal::FromDouble(value.toDouble())).AsString();
    return value.toVariant().toString();
}

} // namespace

std::unique_ptr<TBaseExcel> ImportLayout::NewRow()
{
    auto row = make_();
    row->layout_ = shared_from_this();
    row->ListIndex = ++rowsMade_;
    row->SetStatus(dsInitial);
    return row;
}

TBaseExcel::~TBaseExcel() = default;

TImportDataStatus TBaseExcel::Status() const
{
    return status_;
}

void TBaseExcel::SetStatus(TImportDataStatus status, const Caption& message)
{
    status_ = status;
    StatusMessage = message.IsEmpty() ? GetDurumMessage(status).Text() : message.Text();
    Ignore = status == dsIgnore;
    if (layout_)
        layout_->OnStatusChanged(*this);
}

bool TBaseExcel::CanImport() const
{
    return status_ == dsInitial && !Ignore;
}

Message TBaseExcel::GetDurumMessage(TImportDataStatus status)
{
    return statusMessages[status];
}

QString TFormExcelData::JsonData() const
{
    QJsonArray controls;
    if (layout_) {
        for (const TKovFieldProperties& column : layout_->Columns) {
            if (column.InculededField && !column.RefControlName.isEmpty())
                controls += QJsonObject{{"PropName", column.ControlPropName},
                                        {"Value", column.Get(*this).AsString()},
                                        {"Name", column.RefControlName}};
        }
    }
    for (const QJsonValue extra : ExJSon["Controls"].toArray())
        controls += QJsonObject{{"Value", ExtraValue(extra.toObject())}, {"Name", extra["RefControlName"]}};
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"Controls", controls}}).toJson(QJsonDocument::Compact));
}

} // namespace tavelmor
