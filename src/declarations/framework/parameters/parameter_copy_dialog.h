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

    TKovComboBox& cbKaynakSirket = Add<TKovComboBox>("cbKaynakSirket", {.Width = 24});
    TKovEdit& txtKaynakBeyanname = Add<TKovEdit>("txtKaynakBeyanname", {.MaxLength = 15, .Width = 16});
    TKovSpeedButton& rhbKaynakBeyanname = Add<TKovSpeedButton>("rhbKaynakBeyanname", Caption(), nbtnRehber);
    TKovBitButton& btnTamam = Add<TKovBitButton>("btnTamam", Caption(-44), nbtnOk);

private:
    QString beyannameNo_;
    int beyannameTipi_;
};

} // namespace tavelmor
