/*
 * Tests and runs a user's SQL query for one number, and shows the dialog in which it is edited.
 * Both paths share one check, Refusal, which runs the query and returns a message or nothing. On a
 * message the dialog warns and stays open, while FetchQuantity raises it.
 */
#include "ledger/distribution/quantity_query.h"

#include "core/db/sql.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/memo.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message TekSelect{1691};
constexpr Message SorguHatali{1692};
constexpr Message TekSutun{1693};
constexpr Message SayiDegil{1694};
} // namespace msg

/// Why a query cannot give a row its value; nothing when it can.
std::optional<QString> Refusal(const QString& query)
{
    DbRows rows;
    try {
        rows = SelectReadOnly(query, {}, 1);
    } catch (const EDatabaseError& error) {
        return error.Message + "\n" + msg::SorguHatali.Text();
    } catch (const EKovrelWarning&) {
        return msg::TekSelect.Text();
    }
    // Tested before the row count, so a query of two columns is refused even when it returns no
    // row.
    if (rows.Columns().Count() != 1)
        return msg::TekSutun.Text();
    try {
        // An empty result passes, and FetchQuantity turns it into 0. The converted value is
        // dropped; only a failure to convert matters here.
        if (!rows.IsEmpty())
            rows[0][0].AsDecimal();
    } catch (const Exception&) {
        return msg::SayiDegil.Text();
    }
    return std::nullopt;
}

class TfrmMiktarSQL : public TKovForm {
public:
    TfrmMiktarSQL(const ProgramContext& context, int operation) : TKovForm(context)
    {
        SetCaption("Miktar SQL Girişi");
        Form{SQL, OkCancel{"OKBtn", [this] { Confirm(); }, "CancelBtn", [this] { Close(ModalResult::Cancel); }}}
            .AttachTo(*this);
        starting_ = SelectValue("SELECT MIKTARGETIRSQL FROM DAGITIM WHERE ISLEMSIRANO = :islem", {{"islem", operation}})
                        .AsString();
        SQL.SetText(starting_);
    }

    QString Text() const { return SQL.Text(); }

private:
    void Confirm()
    {
        // Blank text skips the check and closes with Ok, so the caller receives the blank text,
        // not the nullopt of a cancel.
        if (!SQL.Text().trimmed().isEmpty()) {
            if (const std::optional<QString> refusal = Refusal(SQL.Text())) {
                Warn(*refusal);
                SQL.SetFocus();
                return;
            }
        }
        Close(ModalResult::Ok);
    }

    QString starting_;
    TMemo& SQL = Add<TMemo>("SQL", {.Lines = 10, .Width = 70, .Code = true});
};

} // namespace

Decimal FetchQuantity(const QString& query)
{
    if (const std::optional<QString> refusal = Refusal(query))
        RaiseWarning(*refusal);
    // The query runs a second time, since Refusal hands back only a message.
    const DbRows rows = SelectReadOnly(query, {}, 1);
    if (rows.IsEmpty())
        return 0;
    return rows[0][0].AsDecimal();
}

std::optional<QString> AskQuantityQuery(const ProgramContext& context, int operation)
{
    TfrmMiktarSQL dialog(context, operation);
    if (dialog.ShowModal() != ModalResult::Ok)
        return std::nullopt;
    return dialog.Text();
}

} // namespace tavelmor
