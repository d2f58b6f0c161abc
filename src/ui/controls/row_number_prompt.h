#pragma once

#include "ui/controls/edit.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {

/// Asks at which row a voucher line is to be inserted. Leaving the edit with a number closes it.
class TfrmSiraOku : public TKovForm {
public:
    TfrmSiraOku();

    /// 0 when the user gave none.
    int GetSira() const;

private:
    void SiraExit();

    TKovEdit& Sira = Add<TKovEdit>("Sira", {.TypeOfField = taInteger, .MaxLength = 7, .Width = 12});
    TShadowEdit& golge_text = Add<TShadowEdit>("golge_text");
    int sira_ = 0;
};

} // namespace tavelmor
