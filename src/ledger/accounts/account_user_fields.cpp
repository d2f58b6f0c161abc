#include "ledger/accounts/account_user_fields.h"

#include "core/db/sql.h"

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
    if (kullanicitanim_inq.Editing())
        kullanicitanim_inq.UpdateRecord();
    Fields.BeforePost();
    postedCode_ = (*accounts_.DataSet())["HESAP_KODU"].AsString();
    posted_ = Fields.GetNewCustCtrlItemsInstance();
}

void AccountUserFields::AfterPost()
{
    if (posted_.empty())
        return;
    KulTanSahaKaydet("TBLHESAPPLANIEK", "HESAPKODUEK", postedCode_, std::exchange(posted_, {}));
    Load();
}

} // namespace tavelmor
