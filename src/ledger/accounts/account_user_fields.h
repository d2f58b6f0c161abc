#pragma once

#include "platform/data/data_source.h"
#include "platform/data/memory_data_set.h"
#include "ui/userfields/user_field_panel.h"

namespace tavelmor {

/// The user-defined fields of the account on show. Changing one edits the account, and saving that saves them.
class AccountUserFields : public TFrame {
public:
    explicit AccountUserFields(TDataSource& accounts);

    /// Draws the fields and follows the accounts from now on; without any it hides.
    void Attach();
    /// The account's last check, which raises for an empty mandatory field.
    void BeforePost();
    void AfterPost();
    /// Writes the fields of the account on show now, as they stand, and shows them as stored; the account's own
    /// changes wait for its save.
    void Write();

private:
    void Load();
    TUretCustCtrlItemArray Checked();
    void RefuseWhatTheirColumnsCannotHold(const TUretCustCtrlItemArray& items);

    TDataSource& accounts_;
    TMemoryDataSet& kullanicitanim_inq = Add<TMemoryDataSet>("kullanicitanim_inq");
    TDataSource& kullanicitanim_ds = Add<TDataSource>("kullanicitanim_ds", kullanicitanim_inq);
    /// What the post under way will write; the card may show another account by the time it has succeeded.
    QString postedCode_;
    TUretCustCtrlItemArray posted_;
    bool loading_ = false;

public:
    TPnlCRMKulAlan& Fields;
};

} // namespace tavelmor
