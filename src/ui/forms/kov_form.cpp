#include "ui/forms/kov_form.h"

#include "core/db/db_errors.h"
#include "core/db/query.h"
#include "ui/forms/lookup_keys.h"

namespace tavelmor {

TKovForm::TKovForm(const ProgramContext& context) : TBasisKovForm(context) {}

void TKovForm::PreviewKey(KeyStroke& key)
{
    TBasisKovForm::PreviewKey(key);
    RunLookupKeys(*this, key);
}

TFormChild::TFormChild(const ProgramContext& context) : TKovForm(context) {}

bool TFormChild::SaveChangedRow(TXQuery& query, const QString& codeField, Control& codeEdit)
{
    if (query.State() != dsEdit)
        return true;
    TField& code = query[codeField];
    const bool ownCode = code.AsString() == code.OldValue().AsString();
    code = code.OldValue();
    const auto changed = [](const TField* field) { return field->IsEdited() && field->Value() != field->OldValue(); };
    if (std::ranges::none_of(query.Fields(), changed))
        return true;
    // Its own code left as it was names the row being changed, which stays as the user is changing it.
    if (ownCode)
        return false;
    // Saving puts the focus back into the code, where the user has gone on from it.
    Control* next = ActiveControl();
    query.Post();
    if (next && next != &codeEdit)
        next->SetFocus();
    return true;
}

void TFormChild::SaveBegunRow(TXQuery& query, const QString& codeField, const QString& begun, const QString& code,
                              const QStringList& own)
{
    if (query.State() != dsInsert || begun.isEmpty() || begun == code)
        return;
    const auto typed = [&own](const TField* field) {
        return field->IsEdited() && field->Value() != field->OldValue() &&
               !own.contains(field->FieldName(), Qt::CaseInsensitive);
    };
    if (std::ranges::none_of(query.Fields(), typed))
        return;
    query[codeField] = begun;
    try {
        query.Post();
    } catch (const EDuplicateKeyError&) {
        // Another station has saved its code meanwhile, so the row can never be kept under it: it takes the code
        // typed, as the refusal of its own code asks the user to type another.
        query[codeField] = code;
    }
}

void TFormChild::SaveTypedBegunRow(TXQuery& query, const QString& codeField, const QString& begun, const QString& code,
                                   const QStringList& typed)
{
    QStringList own;
    for (const TField* field : query.Fields()) {
        if (!typed.contains(field->FieldName(), Qt::CaseInsensitive))
            own << field->FieldName();
    }
    Control* next = ActiveControl();
    SaveBegunRow(query, codeField, begun, code, own);
    if (next && ActiveControl() != next)
        next->SetFocus();
}

} // namespace tavelmor
