/*
 * Runs a modal dialog that asks for two code prefixes and hands them back trimmed. Its button
 * handler closes it with ModalResult::Ok once both boxes hold more than spaces; with another
 * result the caller gets nullopt.
 */
#include "ledger/accounts/reference_prefix_form.h"

#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {

namespace {

class TFrmReferansKodOnEk : public TKovForm {
public:
    explicit TFrmReferansKodOnEk(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("Referans Kodu Ön Ek Tanımı");
        Form{
            Field{"Ana Referans Kodu Ön Eki", neAnaReferansKodOnEk},
            Field{"Grup Referans Kodu Ön Eki", neGrupReferansKodOnEk},
            Buttons{btnOk},
        }
            .AttachTo(*this);
        btnOk.OnClick += [this] { btnOkClick(); };
    }

    // Trims as btnOkClick does, so what passed the check there is not empty here, and spaces round
    // a prefix do not reach the caller.
    TReferencePrefixResultData Prefixes() const
    {
        return {neAnaReferansKodOnEk.Text().trimmed(), neGrupReferansKodOnEk.Text().trimmed()};
    }

private:
    void btnOkClick()
    {
        // The main prefix is checked first: the first blank box gets the message and the focus,
        // and the dialog stays open.
        for (TKovEdit* prefix : {&neAnaReferansKodOnEk, &neGrupReferansKodOnEk}) {
            if (prefix->Text().trimmed().isEmpty()) {
                Tell(prefix->Name() + " Boş olamaz!");
                prefix->SetFocus();
                return;
            }
        }
        Close(ModalResult::Ok);
    }

    TKovEdit& neAnaReferansKodOnEk = Add<TKovEdit>("neAnaReferansKodOnEk", {.MaxLength = 10});
    TKovEdit& neGrupReferansKodOnEk = Add<TKovEdit>("neGrupReferansKodOnEk", {.MaxLength = 10});
    TKovBitButton& btnOk = Add<TKovBitButton>("btnOk", "&Tamam", nbtnOk);
};

} // namespace

std::optional<TReferencePrefixResultData> ShowReferencePrefixForm(const ProgramContext& context)
{
    TFrmReferansKodOnEk dialog(context);
    if (dialog.ShowModal() != ModalResult::Ok)
        return std::nullopt;
    return dialog.Prefixes();
}

} // namespace tavelmor
