#pragma once

#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

namespace tavelmor::pages {

/// Copies one month's row of the older VAT parameters (KDVBEYAN) to another month, of this company or of another of
/// the installation; the target month must not have a row yet. Raises with the database's answer when it has.
/// False when this company keeps no row for the source month.
bool CopyMonthParameters(const QString& table, int sourceMonth, const QString& targetMonth, const QString& company);

/// 12/241: the month copy of the older VAT and withholding parameters.
class TKdvCopyFrm : public TFormChild {
public:
    explicit TKdvCopyFrm(const ProgramContext& context);

    void SirketExit();
    void SourceAyExit();
    void TargetAyExit();
    void btnMuhTamamClick();

    TKovEdit& Sirket = Add<TKovEdit>("Sirket", {.MaxLength = 30, .Width = 24});
    /// The user's password in another company, which the copy writes into.
    TKovEdit& Sifre = Add<TKovEdit>("Sifre", {.MaxLength = 100, .Width = 24, .Password = true});
    TKovEdit& SourceAy = Add<TKovEdit>("SourceAy", {.TypeOfField = taInteger, .MaxLength = 2, .Width = 4, .Text = "1"});
    TKovEdit& TargetAy = Add<TKovEdit>("TargetAy", {.TypeOfField = taInteger, .MaxLength = 2, .Width = 4, .Text = "1"});
    TRadioGroup& kdvmuh = Add<TRadioGroup>("kdvmuh", {.Items = {631, 1469}, .ItemIndex = 0, .Columns = 2});
    TKovBitButton& btnMuhTamam = Add<TKovBitButton>("btnMuhTamam", Caption(-44), nbtnOk);
    TKovBitButton& btnMuhIptal = Add<TKovBitButton>("btnMuhIptal", Caption(-25), nbtnCancel);
};

} // namespace tavelmor::pages
