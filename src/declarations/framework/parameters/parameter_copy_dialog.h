#pragma once

#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {

/// Asks from which company and declaration of the same type the open declaration takes its field parameters: the
/// "Parametre Kopyala" of every declaration window.
class TParamCopyForm : public TKovForm {
public:
    TParamCopyForm(const ProgramContext& context, QString beyannameNo, int beyannameTipi);

    QString GetKaynakSirket() const;
    QString GetKaynakBeyannameNo() const;

    /// Closes with Ok when the chosen company holds a declaration of that number and type other than the open one;
    /// otherwise the number keeps the focus, and the dialog stays.
    void btnTamamClick();
    void rhbKaynakBeyannameClick();
    /// Whether the chosen company's declarations may be read: this company's always, another's only by its user
    /// whose password there `Sifre` holds, with the right to see the family's declarations there. Otherwise the user
    /// is told, and the password is emptied and focused.
    bool SourceAllowed();

    TKovComboBox& cbKaynakSirket = Add<TKovComboBox>("cbKaynakSirket", {.Width = 24});
    TKovEdit& txtKaynakBeyanname = Add<TKovEdit>("txtKaynakBeyanname", {.MaxLength = 15, .Width = 16});
    TKovSpeedButton& rhbKaynakBeyanname = Add<TKovSpeedButton>("rhbKaynakBeyanname", Caption(), nbtnRehber);
    /// The user's password in another company, whose declaration's parameters are copied.
    TKovEdit& Sifre = Add<TKovEdit>("Sifre", {.MaxLength = 100, .Width = 24, .Password = true});
    TKovBitButton& btnTamam = Add<TKovBitButton>("btnTamam", Caption(-44), nbtnOk);

private:
    QString beyannameNo_;
    int beyannameTipi_;
};

} // namespace tavelmor
