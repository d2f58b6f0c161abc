#include "ledger/accounts/account_user_fields.h"

#include "core/db/connection.h"
#include "core/db/db_errors.h"
#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/widgets/component.h"
#include "ui/controls/focus_on_page.h"

#include <QScopedValueRollback>
#include <QScrollArea>

namespace tavelmor {

AccountUserFields::AccountUserFields(TDataSource& accounts)
    : accounts_(accounts),
      Fields(Add<TPnlCRMKulAlan>("PnlKulAlan", kullanicitanim_ds,
                                 {.TableName = "TBLHESAPPLANIEK", .FieldDefModuleType = 1}))
{
    auto& header = Add<TCRMSeperator>("SepKulAlan", Fields, "Kullanıcı Tanımlı Sahalar");
    Column{header, Grow{Fields}}.AttachTo(*this);
}

void AccountUserFields::Attach()
{
    const DbRows empty = Select("SELECT * FROM TBLHESAPPLANIEK WHERE 1 = 2");
    std::vector<TFieldDef> columns;
    for (const DbColumn& column : empty.Columns())
        columns.push_back({column.Name, column.DataType, column.Size});
    kullanicitanim_inq.SetFieldDefs(columns);
    kullanicitanim_inq.Open();
    Fields.AttachOnBeforePost = false;
    Fields.DrawUserDefinedFields();
    SetVisible(!Fields.UserDefinedObj().empty());
    if (Fields.UserDefinedObj().empty())
        return;
    // The card's page scrolls as a whole where it must: the fields keep their whole height within it, rather than
    // shrinking into a scroll of their own.
    if (auto* area = Fields.findChild<QScrollArea*>()) {
        QSizePolicy policy = area->sizePolicy();
        policy.setVerticalPolicy(QSizePolicy::Minimum);
        area->setSizePolicy(policy);
    }

    accounts_.DataSet()->AfterInsert += [this] { Load(); };
    accounts_.OnDataChange += [this](TField* field) {
        if (!field && accounts_.State() == dsBrowse)
            Load();
    };
    kullanicitanim_inq.BeforeEdit += [this] {
        // A row in which nothing was written would not be posted.
        if (TField& code = (*accounts_.DataSet())["HESAP_KODU"]; !loading_)
            code = code.AsString();
    };
}

void AccountUserFields::Load()
{
    const QScopedValueRollback loading(loading_, true);
    const DbRow stored = SelectRow("SELECT * FROM TBLHESAPPLANIEK WHERE HESAPKODUEK = :kod",
                                   {{"kod", (*accounts_.DataSet())["HESAP_KODU"].AsString()}});
    kullanicitanim_inq.Cancel();
    kullanicitanim_inq.EmptyDataSet();
    kullanicitanim_inq.Append();
    if (stored) {
        for (TField* field : kullanicitanim_inq.Fields())
            *field = stored[field->FieldName()];
    }
    kullanicitanim_inq.Post();
}

void AccountUserFields::BeforePost()
{
    TUretCustCtrlItemArray items = Checked();
    postedCode_ = (*accounts_.DataSet())["HESAP_KODU"].AsString();
    posted_ = std::move(items);
}

void AccountUserFields::Write()
{
    // The account's save checks the right to change it; this write, which goes without that save, checks it here.
    if (Fields.UserDefinedObj().empty() ||
        !HakVeTarihKilidiKontrol(Session().GetModulNo(), Session().GetProgramNo(), Access::Change))
        return;
    KulTanSahaKaydet("TBLHESAPPLANIEK", "HESAPKODUEK", (*accounts_.DataSet())["HESAP_KODU"].AsString(), Checked());
    Load();
}

/// The values to write, once every mandatory field holds one and each fits its column.
TUretCustCtrlItemArray AccountUserFields::Checked()
{
    if (kullanicitanim_inq.Editing())
        kullanicitanim_inq.UpdateRecord();
    Fields.BeforePost();
    TUretCustCtrlItemArray items = Fields.GetNewCustCtrlItemsInstance();
    RefuseWhatTheirColumnsCannotHold(items);
    return items;
}

/// The fields are written after the account, which would stay saved without them: a value too large for its column's
/// digits is refused now, before either is written.
void AccountUserFields::RefuseWhatTheirColumnsCannotHold(const TUretCustCtrlItemArray& items)
{
    if (ThreadConnection()->DBType() != dtPostgreSQL)
        return;
    for (const TUretCustCtrlItem& item : items) {
        const Variant value = item.Value();
        if (value.IsNull())
            continue;
        const QString type = SelectValue(R"(SELECT format_type(atttypid, atttypmod) FROM pg_attribute
                                            WHERE attrelid = to_regclass('tblhesapplaniek') AND attname = lower(:name)
                                              AND NOT attisdropped)",
                                         {{"name", item.DbFieldName}})
                                 .AsString();
        if (type.isEmpty())
            continue;
        try {
            Transaction trial;
            Select(QString("SELECT CAST(:value AS %1)").arg(type), {{"value", value}});
        } catch (const EKovDataBaseError&) {
            for (const TCRMKulAlanNesne& field : Fields.UserDefinedObj()) {
                if (field.AlanAdi.compare(item.DbFieldName, Qt::CaseInsensitive) != 0 || !field.KulAlanObj)
                    continue;
                FocusOnItsPage(*field.KulAlanObj);
                RaiseWarning(RefusedValueText(field.Baslik, field.AlanAdi, item.CtrlValue));
            }
            RaiseWarning(RefusedValueText(QString(), item.DbFieldName, item.CtrlValue));
        }
    }
}

void AccountUserFields::AfterPost()
{
    if (posted_.empty())
        return;
    KulTanSahaKaydet("TBLHESAPPLANIEK", "HESAPKODUEK", postedCode_, std::exchange(posted_, {}));
    Load();
}

} // namespace tavelmor
