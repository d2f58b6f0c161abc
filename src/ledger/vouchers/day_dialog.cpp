/*
 * Runs a small modal dialog that reads a day within a fixed month, or a whole date, and hands back
 * GOTarih, which starts as the caller's date and changes only when a field is left holding a valid
 * one.
 */
#include "ledger/vouchers/day_dialog.h"

#include "core/lib/local_calendar.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {

namespace {

using namespace LocalizationConvert;

class TGunOkuForm : public TKovForm {
public:
    TGunOkuForm(QDate date, bool wholeDate) : GOTarih(date)
    {
        SetCaption("Gün Okuma");
        SetCanDoSaveFormLayout(false);
        Form{wholeDate ? Field{533, Trh, golge_text} : Field{533, gun, SabitTarih, golge_text}}.AttachTo(*this);

        const QString year = GetLocalYearFromDateTime(date);
        const QString month = GetLocalMonthFromDateTime(date);
        SabitTarih.SetCaption(LocalizationTavelmor::GetYilAyTextForCulture(year.toInt(), month.toInt()));
        gun.SetText(GetLocalDayFromDateTime(date));
        Trh.SetValue(date);
        // The handler outlives the constructor, so year and month are captured by value; the typed
        // day is joined to the month the dialog opened with.
        gun.OnExit += [this, year, month] { Accept(gun, EnCodeToLocalDate(year, month, gun.Text())); };
        Trh.OnExit += [this] { Accept(Trh, Trh.AsDate()); };
        // Entering this last field ends the dialog, so no button is needed.
        golge_text.OnEnter += [this] { Close(ModalResult::Ok); };
    }

    QDate GOTarih;

private:
    void Accept(TCustomEdit& edit, QDate date)
    {
        if (date.isValid()) {
            GOTarih = date;
        } else {
            // GOTarih keeps its former value here.
            edit.SetFocus();
            edit.SelectAll();
        }
    }

    TKovEdit& gun = Add<TKovEdit>("gun", {.MaxLength = 2, .Width = 3});
    TLabel& SabitTarih = Add<TLabel>("SabitTarih");
    TDateEdit& Trh = Add<TDateEdit>("Trh");
    TShadowEdit& golge_text = Add<TShadowEdit>("golge_text");
};

} // namespace

QDate GunTarihOku(QDate date, bool wholeDate)
{
    TGunOkuForm dialog(date, wholeDate);
    dialog.ShowModal();
    return dialog.GOTarih;
}

} // namespace tavelmor
