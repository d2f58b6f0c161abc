#pragma once

#include "core/db/query.h"
#include "ledger/accounts/party_fields.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {

/// Who prepares the full certification of the taxpayer of this business unit and branch.
class TFrmBformMasEk : public TKovForm {
public:
    TFrmBformMasEk(const ProgramContext& context, int unit, int branch);

private:
    void btnKaydetDekClick();

    int unit_;
    int branch_;
    TXQuery& XQMASEK = AddQuery("XQMASEK", "BFORMMASEK", {"ISLETME_KODU", "SUBE_KODU"});
    TDataSource& DSMASEK = AddDataSource("DSMASEK", XQMASEK);
    TTodayDateEdit& neSozTarihi = Add<TTodayDateEdit>("neSozTarihi");
    TKovBitButton& btnKaydetDek = Add<TKovBitButton>("btnKaydetDek", "&Kaydet", nbtnOk);
};

} // namespace tavelmor
