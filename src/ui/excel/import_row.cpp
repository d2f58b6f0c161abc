/*
 * Makes the rows of an import, keeps their status and writes a row as JSON for the window. NewRow
 * ties a row to its shared layout and numbers it; from then on SetStatus reports through the
 * layout's event. JsonData lists the layout's included columns that have a control, then the extra
 * entries in ExJSon.
 */
#include "ui/excel/import_row.h"

#include "core/db/record_json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tavelmor {

namespace {

// Indexed by TImportDataStatus, so the entries keep its order, from dsInitial at 0 to dsIgnore at
// 6.
constexpr Message statusMessages[] = {Message{-4756}, Message{-188},  Message{-5289}, Message{-6033},
                                      Message{-6032}, Message{-6040}, Message{-6181}};

enum TypeKind { integerKind = 1, charKind = 2, floatKind = 4, stringKind = 5 };

/// As the user would type it; nothing for a kind of value that no control takes.
std::optional<QString> ExtraValue(const QJsonObject& column)
{
    const QJsonValue value = column["RefControlValue"];
    // The mask drops bit 7, so 132 counts as kind 4.
    switch (column["TypeKind"].toInt() & 0x7F) {
    // An empty or missing value becomes "0" here, but an empty text for the other kinds.
    case integerKind: return QString::number(value.toVariant().toLongLong());
    case floatKind:
        if (value.isDouble())
            return Variant(Decimal::FromDouble(value.toDouble())).AsString();
        return value.toVariant().toString();
    case charKind:
    case stringKind:
    case 9:
    case 10:
    case 11:
    case 18: return value.toVariant().toString();
    default: return {};
    }
}

} // namespace

std::unique_ptr<TBaseExcel> ImportLayout::NewRow()
{
    auto row = make_();
    row->layout_ = shared_from_this();
    row->ListIndex = ++rowsMade_;
    // Comes last, so that listeners to the status get a row that has its layout and number.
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
    // Told last, when status, text and Ignore already agree.
    if (layout_)
        layout_->OnStatusChanged(*this);
}

bool TBaseExcel::CanImport() const
{
    // Ignore is tested as well because it is public and can be set without a change of status.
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
    for (const QJsonValue extra : ExJSon["Controls"].toArray()) {
        QJsonObject control{{"Name", extra["RefControlName"]}};
        // A kind that ExtraValue does not take still gives an entry, with a name but no value.
        if (const std::optional<QString> value = ExtraValue(extra.toObject()))
            control["Value"] = *value;
        controls += control;
    }
    // Some windows look for "Name":"SubeKodu" in the text, so it stays compact; and ASCII, as every link is.
    return AsciiJson({{"Controls", controls}});
}

} // namespace tavelmor
