// Program 12/265: picks the journal lines whose document data the user corrects by hand, and opens their grid.

#include "core/db/sql.h"
#include "core/lib/local_calendar.h"
#include "core/lib/rights.h"
#include "core/lib/standard_lookups.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/eledger/journal_detail.h"
#include "ledger/eledger/journal_detail_window.h"
#include "ledger/lists/list_criteria.h"
#include "ledger/posting/account_codes.h"
#include "platform/message_box.h"
#include "ui/controls/changed_since_entered.h"
#include "ui/controls/controls.h"
#include "ui/controls/period_edits.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message YevmiyeDetay{2106};
} // namespace msg

// Position of the second choice in Tarih_Fis_Araligi, the one under which the two range edits hold
// voucher numbers. ByNumber() is false for the other positions, so the first and the third choice
// both read the edits as days of the month.
constexpr int kByNumber = 1;

// Collects the criteria and passes them on as one TYevmiyeDetayData. The year, the month and the
// choice in Tarih_Fis_Araligi decide together what the two range edits mean, so the handlers build
// a fresh Range() instead of keeping one. Leaving an edit corrects it early, and btnokClick
// corrects the range once more before it reads it.
class TFrmTavInfoChange : public TFormChild {
public:
    explicit TFrmTavInfoChange(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption(msg::YevmiyeDetay);
        Form{
            rdghestip,
            Field{"Hesap Kodu Aralığı", edtheskod, RehberBtn1, edtheskodalt, RehberBtn2},
            Field{"Hesap Kodu Maskesi", hesapMaskesi},
            Field{"Hesap Hariç Aralığı", hsHaric__1, Reh_Tav3, hsHaric__2, Reh_Tav4},
            Field{"Grup Kodu Aralığı", grup__1, grup__2},
            Row{Field{"Yıl Kodu", yilkodu}, Field{"Ay Kodu", Ay_kodu}, Field{"Kullanıcı No", Kullanici, rbKul},
                Stretch{}},
            Tarih_Fis_Araligi,
            Row{Field{"Aralık", bas_aralik, lbl_bas, Bit_aralik, lbl_bit}, Stretch{}},
            // Side by side, so that the window fits a laptop's screen.
            Row{RGFisTip, Group{"Kaynak Belge Bilgileri", cbBelgeTur, cbBelgeNo, cbOdemeTur}},
            OkCancel{"btnok", [this] { btnokClick(); }, "btncancel", [this] { Close(); }},
        }
            .AttachTo(*this);
        // The year and the month have to be set before PrepareRange() below, which takes the last
        // day of the month from them.
        yilkodu.SetDateValue(Session().GetEntegrasyonTarihi());
        Ay_kodu.SetDateValue(Session().GetEntegrasyonTarihi());
        // Without user_sor neither the edit nor its lookup can be used, and KullNo goes into the
        // selection as the edit then stands.
        Kullanici.SetEnabled(Session().user_sor);
        rbKul.SetEnabled(Session().user_sor);
        PrepareRange();

        // A new choice or a new month prepares the range afresh. A new year only renews the
        // captions, so the days typed stay; btnokClick measures them against the new year's month.
        Tarih_Fis_Araligi.OnClick += [this] { PrepareRange(); };
        Ay_kodu.OnExit += [this] { PrepareRange(); };
        yilkodu.OnExit += [this] { ShowMonth(); };
        bas_aralik.OnExit += [this] { StartExit(); };
        Bit_aralik.OnExit += [this] { Range().Correct(Bit_aralik); };
        // The pointer is captured by value because the loop variable is gone when the handler
        // runs, while the edit lives as long as the form. The mask and the group codes are left
        // out: they are not looked up as accounts.
        for (TKovMaskEdit* account : {&edtheskod, &edtheskodalt, &hsHaric__1, &hsHaric__2})
            account->OnExit += [this, account] { AccountExit(*account); };
    }

private:
    bool ByNumber() const { return Tarih_Fis_Araligi.ItemIndex() == kByNumber; }

    // Ties the two edits to the present choice and to the last day of the chosen month, such as 29
    // for February 2024. It has to be asked for again after any of these changes, because the last
    // day is worked out at the call.
    DayOrNumberRange Range()
    {
        return {bas_aralik, Bit_aralik, ByNumber(),
                LocalizationConvert::GetLastDayOfMonth(yilkodu.AsTextYearCode(), Ay_kodu.AsTextMonthCode())};
    }

    // The captions beside the two edits complete a day with its month and year. Voucher numbers
    // belong to no month, so the captions are hidden for them.
    void ShowMonth()
    {
        for (TLabel* rest : {&lbl_bas, &lbl_bit}) {
            rest->SetCaption(
                LocalizationTavelmor::GetYilAyTextForCulture(yilkodu.AsTextYearCode(), Ay_kodu.AsTextMonthCode()));
            rest->SetVisible(!ByNumber());
        }
    }

    /// The whole month, as days or as voucher numbers; no range is checked yet.
    void PrepareRange()
    {
        Range().Prepare();
        ShowMonth();
    }

    void StartExit()
    {
        // A voucher number typed as the start is the end too, until the end is typed; passing through the start
        // leaves the end as it is.
        const bool typed = startChanged_();
        // The correction comes before the copy, so that the end receives the corrected number.
        // Whether the user typed was asked earlier, because the correction may itself change the
        // text.
        Range().Correct(bas_aralik);
        if (ByNumber() && typed)
            Bit_aralik.SetText(bas_aralik.Text());
    }

    /// An account code that the chart's levels do not fit, or that names no account, keeps the focus. A code with its
    /// "-" is looked up as it stands: an account opened before the levels were changed keeps its code, which the
    /// levels may no longer write.
    void AccountExit(TKovMaskEdit& account)
    {
        // The focus has already moved when this runs, so a user on the way to the cancel button is
        // let go whatever the edit holds. An empty code is let through without a lookup.
        if (ActiveControl() == Find<Control>("btncancel") || account.Text().trimmed().isEmpty())
            return;
        // The check works on a copy, so a refused code stays in the edit as it was typed.
        // AccountCodeAsKept has to come first in the condition: the query takes the code as that
        // call leaves it, and a code that it refuses is not queried.
        QString code = account.Text().trimmed();
        if (!AccountCodeAsKept(code) || !Exists("SELECT 1 FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", code}})) {
            account.SetFocus();
            return;
        }
        account.SetText(code);
    }

    // The edit holds only the day; the year and the month come from their own edits. With 2024, 3
    // and 15 the result is 15 March 2024.
    QDate DayOf(const TKovMaskEdit& day) const
    {
        return TypedDate(yilkodu.Text(), Ay_kodu.Text(), QString::number(DayOrNumberRange::NumberIn(day)));
    }

    void btnokClick()
    {
        // The last day is taken from the year and month as they now stand. An end of 29 left from
        // February 2024 is thus measured against 28 once the year is 2023. Both corrections must
        // precede the selection, which copies the texts.
        const DayOrNumberRange range = Range();
        range.Correct(bas_aralik);
        range.Correct(Bit_aralik);
        TYevmiyeDetayData selection{.HesapTuru = THesapTuru(rdghestip.ItemIndex()),
                                    .AltTavKodu = edtheskod.Text(),
                                    .UstTavKodu = edtheskodalt.Text(),
                                    .TavKodMaske = hesapMaskesi.Text(),
                                    .AltHaricTavKodu = hsHaric__1.Text(),
                                    .UstHaricTavKodu = hsHaric__2.Text(),
                                    .AltGrupKodu = grup__1.Text(),
                                    .UstGrupKodu = grup__2.Text(),
                                    .AyKodu = QString::number(Ay_kodu.AsDBMonthCode()),
                                    .Tarih_Fis_Aralik = Tarih_Fis_Araligi.ItemIndex(),
                                    .BasAralik = bas_aralik.Text(),
                                    .BitAralik = Bit_aralik.Text(),
                                    .KullNo = Kullanici.Text(),
                                    .FisTip = RGFisTip.ItemIndex(),
                                    .BelgeTurBos = cbBelgeTur.Checked(),
                                    .BelgeNoBos = cbBelgeNo.Checked(),
                                    .OdemeTurBos = cbOdemeTur.Checked(),
                                    .YilKodu = QString::number(yilkodu.AsYearCode())};
        // The texts of the range go along under each choice, the dates only for days.
        if (!ByNumber()) {
            selection.BasTrh = DayOf(bas_aralik);
            selection.BitTrh = DayOf(Bit_aralik);
        }
        // Voucher numbers have no date: the lock is asked about none.
        if (!HakVeTarihKilidiKontrol(nmTavelmor, KovPrgNo(), Access::Add, selection.BasTrh)) {
            // A refusal leaves the form open with its entries, so that another range can be
            // chosen.
            Tell("Seçilen fiş tarih aralığı tarih kilidine uygun değil.");
            return;
        }
        // The form stays open as the owner of the grid; closing it here would take the grid along.
        OpenJournalDetailWindow(*this, selection);
    }

    // The position of an item is cast straight to THesapTuru in btnokClick, so the order of the
    // items has to follow that enumeration. This is also why htHepsi can serve as the starting
    // position.
    TRadioGroup& rdghestip = Add<TRadioGroup>(
        "rdghestip", {.Caption = "Hesap Türü", .Items = {510, 511, 512, 705}, .ItemIndex = htHepsi, .Columns = 4});
    TKovMaskEdit& edtheskod = Add<TKovMaskEdit>("edtheskod", EditOptions{.MaxLength = 35, .Width = 16});
    // A lookup button is given its edit when it is made, so the edit has to be declared above it.
    TRehberBtn& RehberBtn1 = Add<TRehberBtn>("RehberBtn1", edtheskod, AccountLookup());
    TKovMaskEdit& edtheskodalt = Add<TKovMaskEdit>("edtheskodalt", EditOptions{.MaxLength = 35, .Width = 16});
    TRehberBtn& RehberBtn2 = Add<TRehberBtn>("RehberBtn2", edtheskodalt, AccountLookup());
    TKovMaskEdit& hesapMaskesi = Add<TKovMaskEdit>("hesapMaskesi", EditOptions{.MaxLength = 35, .Width = 16});
    TKovMaskEdit& hsHaric__1 = Add<TKovMaskEdit>("hsHaric__1", EditOptions{.MaxLength = 35, .Width = 16});
    TRehberBtn& Reh_Tav3 = Add<TRehberBtn>("Reh_Tav3", hsHaric__1, AccountLookup());
    TKovMaskEdit& hsHaric__2 = Add<TKovMaskEdit>("hsHaric__2", EditOptions{.MaxLength = 35, .Width = 16});
    TRehberBtn& Reh_Tav4 = Add<TRehberBtn>("Reh_Tav4", hsHaric__2, AccountLookup());
    TKovMaskEdit& grup__1 = Add<TKovMaskEdit>("grup__1", EditOptions{.MaxLength = 35, .Width = 16});
    TKovMaskEdit& grup__2 = Add<TKovMaskEdit>("grup__2", EditOptions{.MaxLength = 35, .Width = 16});
    TKovEdit& Kullanici = Add<TKovEdit>("Kullanici", {.Width = 8});
    TRehberBtn& rbKul = Add<TRehberBtn>("rbKul", Kullanici, UserLookup());
    TKovrelYilKodu& yilkodu = Add<TKovrelYilKodu>("yilkodu");
    TKovrelAyKodu& Ay_kodu = Add<TKovrelAyKodu>("Ay_kodu");
    TRadioGroup& Tarih_Fis_Araligi = Add<TRadioGroup>("Tarih_Fis_Araligi", {.Items = {700, 701, 1516}, .Columns = 3});
    TKovMaskEdit& bas_aralik = Add<TKovMaskEdit>("bas_aralik");
    // Has to stay below bas_aralik: members are initialised in the order of their declaration, and
    // this one is bound to that edit.
    const ChangedSinceEntered startChanged_{bas_aralik};
    TKovMaskEdit& Bit_aralik = Add<TKovMaskEdit>("Bit_aralik");
    TLabel& lbl_bas = Add<TLabel>("lbl_bas");
    TLabel& lbl_bit = Add<TLabel>("lbl_bit");
    // No voucher type is chosen at the start, and -1 reaches the selection as it is unless the
    // user picks one.
    TRadioGroup& RGFisTip = Add<TRadioGroup>(
        "RGFisTip", {.Caption = "Fiş Türü", .Items = {704, 702, 703, 1353, 1358, 705}, .ItemIndex = -1, .Columns = 3});
    TKovCheckBox& cbBelgeTur = Add<TKovCheckBox>("cbBelgeTur", "Belge Türü Boş Olanlar Listelensin");
    TKovCheckBox& cbBelgeNo = Add<TKovCheckBox>("cbBelgeNo", "Belge No Boş Olanlar Listelensin");
    TKovCheckBox& cbOdemeTur = Add<TKovCheckBox>("cbOdemeTur", "Ödeme Türü Boş Olanlar Listelensin");
};
REGISTER_FORM(TFrmTavInfoChange);

} // namespace
} // namespace tavelmor
