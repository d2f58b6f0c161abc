// The standard descriptions that voucher entry offers.

#include "core/db/query.h"
#include "core/db/sql.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/query_grid.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Aciklama{541};
constexpr Message Sira{542};
} // namespace msg

} // namespace

class TTavAcikForm : public TFormChild {
public:
    explicit TTavAcikForm(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption("Açıklama Tanımlamaları");
        Form{Field{msg::Sira, sira}, Field{msg::Aciklama, aciklama}, golge_text, Tavacik_grid}.AttachTo(*this);
        SetDesignedSize(80, 22);
        Tavacik_grid.SetColumns({{"AID", msg::Sira}, {"ACIKLAMA", msg::Aciklama}});
        Tavacik_grid.SetSourceQuery(&TavAcik_Inq);
        sira.SetEnabled(false);

        golge_text.OnEnter += [this] {
            // A row that holds nothing typed has nothing to save, and passing it must not tell a user who may only
            // look that he may not add one.
            if ((TavAcik_Inq.State() == dsEdit || TavAcik_Inq.State() == dsInsert) && TavAcik_Inq.Modified())
                TavAcik_Inq.Post();
        };
        TavAcik_Inq.BeforePost += [this] {
            if (TavAcik_Inq.State() == dsInsert)
                TavAcik_Inq["AID"] = SelectValue("SELECT COALESCE(MAX(AID), 0) + 1 FROM TAVACIK");
        };
        TavAcik_Inq.AfterPost += [this] { aciklama.SetFocus(); };
        TavAcik_Inq.AfterDelete += [this] { aciklama.SetFocus(); };
        BindNavigator(tavacik_ds);
        TavAcik_Inq.Open();
    }

private:
    TXQuery& TavAcik_Inq = AddQuery("TavAcik_Inq", "TAVACIK", {"AID"});
    TDataSource& tavacik_ds = AddDataSource("tavacik_ds", TavAcik_Inq);
    TDBNEdit& sira = Add<TDBNEdit>("sira", tavacik_ds, "AID");
    TDBNEdit& aciklama = Add<TDBNEdit>("aciklama", tavacik_ds, "ACIKLAMA");
    TShadowEdit& golge_text = Add<TShadowEdit>("golge_text");
    TKovrelGrid2& Tavacik_grid = Add<TKovrelGrid2>("Tavacik_grid");
};
REGISTER_FORM(TTavAcikForm);

} // namespace tavelmor
