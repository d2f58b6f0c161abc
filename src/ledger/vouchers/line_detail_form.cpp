// What the grid of either voucher window does not show of a line.

#include "core/db/sql.h"
#include "ledger/vouchers/voucher_tools.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {

namespace {

constexpr Message kLineDetail{622};

class TTavYevDtForm : public TKovForm {
public:
    TTavYevDtForm(const ProgramContext& context, const DbRow& line) : TKovForm(context)
    {
        SetCaption(WithoutAccelerator(kLineDetail.Text()));
        // Makes one edit, named after the column it reads, so each name must be a column of the
        // row. It forces read-only and sets the width itself, 40 for text and 20 for other types,
        // whatever the passed options hold. The returned reference goes straight into the layout.
        const auto shown = [&](const QString& column, EditOptions options = {}) -> TKovEdit& {
            options.ReadOnly = true;
            options.Width = options.TypeOfField == taString ? 40 : 20;
            TKovEdit& edit = Add<TKovEdit>(column, options);
            edit.SetValue(line[column]);
            return edit;
        };
        TButton& tamambtn = Add<TButton>("tamambtn", 402, nbtnOk);
        tamambtn.OnClick += [this] { Close(ModalResult::Ok); };
        // A braced list is evaluated from left to right, so the edits are created in the order
        // listed, after the button.
        Form{
            Field{580, shown("DOVIZTIP")},
            Field{637, shown("DOVIZTUT", AmountEdit(ndstDovTutar))},
            Field{717, shown("FIRMADOVTIP")},
            Field{719, shown("FIRMADOVTUT", AmountEdit(ndstFirmaDovTut))},
            Field{539, shown("REF_KOD")},
            Field{638, shown("YONTEM")},
            Field{504, shown("HESAPISMI")},
            Field{639, shown("ENTEGREFKEY")},
            Field{629, shown("EVRAKTARIHI")},
            Field{640, shown("DUZELTMETARIHI")},
            Buttons{tamambtn},
        }
            .AttachTo(*this);
    }
};

} // namespace

void ShowLineDetail(TBasisKovForm& owner, const VoucherKey& key, int line)
{
    // The line is read from the database by voucher key and line number, not taken from the
    // caller's grid. Where no row matches, no window opens and nothing is reported.
    if (const DbRow row = SelectRow(QString("SELECT * FROM TAVFIS") + kWhereLines + "AND SIRA = :sira",
                                    key.ToParams({{"sira", line}})))
        TTavYevDtForm(owner.OwnedContext(), row).ShowModal();
}

} // namespace tavelmor
