// The commands of the voucher window's lines page.

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/packages.h"
#include "core/lib/rights.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/version.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "core/session/suite_services.h"
#include "ledger/accounts/account_detail_form.h"
#include "ledger/posting/integrated_documents.h"
#include "ledger/vouchers/line_numbers.h"
#include "ledger/vouchers/source_documents.h"
#include "ledger/vouchers/voucher_form.h"
#include "ledger/vouchers/voucher_guards.h"
#include "ledger/vouchers/voucher_tools.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "ui/controls/row_number_prompt.h"
#include "ui/links/form_link.h"
#include "ui/links/record_cards.h"

#include <QScopedValueRollback>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message EminMisiniz{-603};
constexpr Message TahsiliKapat{627};
constexpr Message TediyeyiKapat{948};
constexpr Message TediyeAciklamasi{1240};
constexpr Message TahsilAciklamasi{1241};
constexpr Message YeniSira{2088};
constexpr Message SatirlarKayacak{2089};
constexpr Message BasimYuklenemedi{1086, nmDekont};
constexpr Message IslemYetkisiYok{-22};
} // namespace msg

/// Opened from here, a report keeps its criteria apart from those of its menu entry.
struct Report {
    int program;
    const char* window;
    const char* criteriaKey;
};
constexpr Report kSubLedger{106, "TRMuavin", "D04B6812-8432-418E-B6CD-6CEB9BC5AFFE"};
constexpr Report kClassicVoucherList{220, "TKlasikYevmiyeFisi", "DAA5CB1F-FE78-4397-8A45-CE7CBF29E99A"};

constexpr int kJournalVoucherDesign = 31;
constexpr auto kVoucherPackages = "M";

void OpenReport(const Report& report, std::vector<TKovFormLinkControl> values)
{
    // The window opens the report itself, past the menu: a user who may not run it is refused it as the menu would.
    if (!HakVeTarihKilidiKontrol(nmTavelmor, report.program, Access::Query))
        return;
    ProgramContext context = ContextOfProgram(report.program);
    context.reportId = report.criteriaKey;
    const ProgramRegistration* registration = ProgramRegistration::Find(report.window);
    if (!registration)
        RaiseUnavailable(context.caption);
    registration->Run(context, false)->ApplyLink(TKovFormLink{.Controls = std::move(values)}.ToJson());
}

/// The account that closes a cash voucher of that type; empty for any other type, and when none is set.
QString CashAccountOf(VoucherType type)
{
    if (type != VoucherType::Receipt && type != VoucherType::Payment)
        return {};
    return TavSettings().TavParam[type == VoucherType::Receipt ? "KASA_TAHSIL" : "KASA_TEDIYE"].AsString().trimmed();
}

} // namespace

std::vector<MenuEntry> TTavYevForm::Commands()
{
    // Their keys work anywhere in the window, but the commands are about the lines.
    const auto run = [this](void (TTavYevForm::*command)()) {
        return [this, command] {
            if (YevPageControl.ActivePage() == &YevSheet2) {
                TavFis_Inq.UpdateRecord();
                (this->*command)();
            }
        };
    };
    using F = TTavYevForm;
    return {
        {"mnYeniFis", 480, run(&F::YeniFisClick), "document-new", "Ctrl+N"},
        {"ArayaSatrEkle1", 2090, run(&F::ArayaSatrEkle1Click), "edit-table-insert-row-above", "Alt+A"},
        {"SonSatrKopyalama1", 1302, run(&F::SonSatrKopyalama1Click), "edit-copy", "Alt+S"},
        {"mnFisSirala", "Fiş Satırları Sırala", run(&F::mnFisSiralaClick)},
        {},
        {"YevmiyeDetayzleme1", "Yevmiye Detay İzleme", run(&F::YevmiyeDetayzleme1Click)},
        {"HesapKart1", "Hesap Kartı", run(&F::HesapKart1Click)},
        {"HesapPlanDetay1", "Hesap Planı Detayı", run(&F::HesapPlanDetay1Click)},
        {"KdvIzleme", "Kdv Oran Tablosu", run(&F::KdvIzlemeClick)},
        {"BakiyeKapatma1", "Bakiye Kapatma", run(&F::BakiyeKapatma1Click), "accessories-calculator", "Alt+B"},
        {"Muavin1", "Muavin", run(&F::Muavin1Click)},
        {"KlasikYevmiyeFiListesi1", "Klasik Yevmiye Fişi Listesi", run(&F::KlasikYevmiyeFiListesi1Click)},
        {"YevmiyeKaynakzleme1", "Yevmiye Kaynak İzleme", run(&F::YevmiyeKaynakzleme1Click)},
        {"TahsilTediyeKasayaKapat1", "Tahsil/Tediye Kasaya Kapat", run(&F::KapamaBtnClick), {}, "Alt+C"},
        {"FisBasim", 1828, run(&F::FisBasimClick), "document-print", "Ctrl+P"},
        {"miTavelmorTarihce", "Tavelmor Tarihçesi İzleme", run(&F::miTavelmorTarihceClick), "view-history"},
        {"mnFisKopyalama", "Fiş Kopyala", run(&F::mnFisKopyalamaClick)},
        {"mnCariKart", "Cari Hesap Kayıtları", run(&F::mnCariKartClick)},
        {"miBelgeKayitGoster", "Belge Kaydını Göster", run(&F::miBelgeKayitGosterClick)},
    };
}

void TTavYevForm::SetUpTools()
{
    for (const auto& tool :
         {std::pair(&tbTavelmorTarihce, "miTavelmorTarihce"), std::pair(&tbArayaSatirEkle, "ArayaSatrEkle1"),
          std::pair(&tbSonSatirKopyala, "SonSatrKopyalama1"), std::pair(&tbBakiyeKapat, "BakiyeKapatma1")}) {
        TKovSpeedButton& button = *tool.first;
        TAction& command = PopupMenu1.Item(tool.second);
        if (!command.shortcut().isEmpty())
            button.SetCaption(QString("%1 (%2)").arg(button.GetCaption(), command.shortcut().toString()));
        button.SetShowCaption(true);
        button.OnClick += [&command] { command.OnExecute(); };
    }
    YeniFis.SetHint("Ctrl+N");
    KapamaBtn.SetHint("Alt+C");
    // Only a receipt or a payment voucher closes on its cash account; until one is shown the button has no caption.
    KapamaBtn.SetVisible(false);
    KapamaBtn.OnClick += [this] { KapamaBtnClick(); };
    PopupMenu1.OnPopup += [this] { PopupMenu1Popup(); };
    for (TLabel* heading : {&mas_fisno_lb, &FisTarihEdit, &FisTipEdit})
        heading->SetBold(true);

    tbTavelmorTarihce.SetVisible(EntegreBelgeKontrolAktif());
    TKovLabel& documentLink = *Find<TKovLabel>("Lbl_neBelgeNo");
    documentLink.SetKovFormLinkEnabled(!IsIfrs());
    documentLink.OnClick += [this] {
        if (IsIfrs())
            return;
        PostedLine line = PostedLine::Read(key_, TavFis_Inq["SIRA"].AsInteger());
        line.BELGE_NO = Find<TKovEdit>("neBelgeNo")->Text();
        FollowDocumentNumber(line);
    };
    pnlbform.SetVisible(PartyPanel::InForce());
    PopupMenu1.Item("HesapPlanDetay1").SetVisible(false);
    PopupMenu1.Item("FisBasim").SetVisible(IsVersionAtLeast(3, 0, 6));
    PopupMenu1.Item("mnFisSirala").SetVisible(!IsIfrs());
    PopupMenu1.Item("mnFisKopyalama").SetVisible(!IsIfrs() && IsVersionAtLeast(9, 0, 30));
    PopupMenu1.Item("mnCariKart").SetVisible(!IsIfrs() && IsVersionAtLeast(9, 0, 30));
    PopupMenu1.Item("miBelgeKayitGoster").SetVisible(!IsIfrs() && IsVersionAtLeast(9, 0, 47));
    if (SablonVarMi(kVoucherPackages))
        AddMenuCommand(WindowMenu(), "mnPaketCalistir", kPaketCalistirCaption, [] { PaketCalistir(kVoucherPackages); });
    EnableTools();
}

void TTavYevForm::EnableTools()
{
    const bool isNew = TavFis_Inq.State() == dsInsert;
    const bool isPosted = TavFis_Inq.Active() && !isNew && !TavFis_Inq["GUID"].Value().IsEmpty();
    tbArayaSatirEkle.SetEnabled(isNew && stored_ && IsVersionAtLeast(4, 0, 8));
    tbTavelmorTarihce.SetEnabled(isPosted);
    tbSonSatirKopyala.SetEnabled(!protected_);
    tbBakiyeKapat.SetEnabled(!protected_);
    PopupMenu1.Item("ArayaSatrEkle1").SetEnabled(tbArayaSatirEkle.Enabled());
    PopupMenu1.Item("SonSatrKopyalama1").SetEnabled(!protected_);
    PopupMenu1.Item("BakiyeKapatma1").SetEnabled(!protected_);
    PopupMenu1.Item("miTavelmorTarihce").SetVisible(isPosted && EntegreBelgeKontrolAktif());
    PopupMenu1.Item("FisBasim").SetEnabled(IsIfrs() || totals_.amount.Difference().IsZero());
}

void TTavYevForm::PopupMenu1Popup()
{
    EnableTools();
    const auto may = [](int program, Access access) {
        return HakVeTarihKilidiKontrol(nmTavelmor, program, access, {}, false);
    };
    const LineAccount picked = LineAccount::Read(PickedAccount());
    PopupMenu1.Item("mnCariKart").SetEnabled(picked.isDetail && picked.followsCurrentAccounts);
    PopupMenu1.Item("mnFisSirala").SetEnabled(may(kVoucherProgram, Access::Change));
    PopupMenu1.Item("Muavin1").SetEnabled(IsIfrs() || may(kSubLedger.program, Access::Query));
}

void TTavYevForm::ArayaSatrEkle1Click()
{
    TfrmSiraOku prompt;
    // The prompt ends only with a number; closed without one, it has asked nothing. A 0 is asked for as any other
    // number, and once confirmed takes back a row asked for before: the line then goes after the last one.
    const bool answered = prompt.ShowModal() == ModalResult::Ok;
    const int number = prompt.GetSira();
    if (!answered || number < 0 ||
        !Ask({QString("%1 %2\n%3\n%4")
                  .arg(msg::YeniSira.Text(), QString::number(number), msg::SatirlarKayacak.Text(),
                       msg::EminMisiniz.Text()),
              msg::YeniSira}))
        return;
    TavFis_Inq["SIRA"] = insertAt_ = std::min(number, kLastLineNumber);
}

void TTavYevForm::SonSatrKopyalama1Click()
{
    const DbRow last = SelectRow(QString("SELECT * FROM TAVFISEKR") + kWhereLines + "AND SIRA = :sira",
                                 key_.ToParams({{"sira", lastLine_}}));
    if (!stored_ || !last)
        return;
    for (const char* column :
         {"ACIKLAMA", "ACIKLAMA2", "REF_KOD", "PROJE_KODU", "HES_KOD", "EVRAKTARIHI", "MIKTAR", "BA", "DOVIZTUT"})
        TavFis_Inq[column] = last[column];
    ShowAccount();
    if (IsIfrs())
        return;
    for (const char* column : {"HESAPISMI", "TUTAR", "DOVIZTIP"})
        TavFis_Inq[column] = last[column];
    DovGir.SetChecked(last["DOVIZTIP"].AsInteger() != 0);
    if (!DovGir.Checked())
        TavFis_Inq["DOVIZTUT"] = 0;
    pnlbelgebilgi.ShowDocument(last, date_);
    pnlbelgebilgi.ShowRate(date_);
}

void TTavYevForm::BakiyeKapatma1Click()
{
    if (HES_KOD.Text().trimmed().isEmpty() || !stored_)
        return;
    // The amount closes the voucher on screen, not one that took its number meanwhile; it counts the lines that
    // others added meanwhile, as they stand. It only reads: the line's save holds the voucher and checks it again,
    // waiting for another station's work on the month, where the window stood still here until that work had ended.
    RequireVoucherAsRead(OthersLines::Allowed, HeaderHold::Read);
    // A stored line is about to lose the amount with which it counts now.
    const VoucherTotals others = VoucherTotals::Read(
        key_, ledger_, TavFis_Inq.State() == dsInsert ? std::nullopt : std::optional(TavFis_Inq["SIRA"].AsInteger()));
    const Side side = SideOf(TavFis_Inq["BA"].Value());
    TavFis_Inq["MIKTAR"] = others.quantity.Closing(side).Round(Places(ndstMiktar));
    Amount() = others.amount.Closing(side).Round(Places(ndstTutar));
}

void TTavYevForm::ShowCashButton()
{
    const VoucherType type = HeaderType();
    KapamaBtn.SetVisible(type == VoucherType::Receipt || type == VoucherType::Payment);
    KapamaBtn.SetCaption(type == VoucherType::Receipt ? msg::TahsiliKapat : msg::TediyeyiKapat);
    KapamaBtn.SetEnabled(!CashAccountOf(type).isEmpty());
}

void TTavYevForm::KapamaBtnClick()
{
    const QString account = CashAccountOf(HeaderType());
    if (!stored_ || !LineAccount::Read(account).exists)
        return;
    // A line being typed is saved first, as starting another line saves it, and counts in what the cash closes. One
    // that its checks refuse, or whose save waits for another station, stays in the fields as typed.
    if (TavFis_Inq.Editing() && TavFis_Inq.Modified()) {
        TavFis_Inq.Post();
        if (TavFis_Inq.Editing() && TavFis_Inq.Modified())
            return;
    }
    TavFis_Inq.Cancel();
    TavFis_Inq.Insert();

    const bool receipt = HeaderType() == VoucherType::Receipt;
    const Side side = receipt ? Side::Debit : Side::Credit;
    TavFis_Inq["HES_KOD"] = account;
    TavFis_Inq["BA"] = side;
    TavFis_Inq["ACIKLAMA"] = (receipt ? msg::TahsilAciklamasi : msg::TediyeAciklamasi).Text();
    Amount() = VoucherTotals::Read(key_, ledger_).amount.Closing(side);
    if (!IsIfrs()) {
        const DbRow first = SelectRow(QString("SELECT PROJE_KODU, REF_KOD FROM TAVFIS") + kWhereLines + "ORDER BY SIRA",
                                      key_.ToParams());
        TavFis_Inq["REF_KOD"] = first["REF_KOD"];
        TavFis_Inq["PROJE_KODU"] = first["PROJE_KODU"];
    }
    const QScopedValueRollback closing(closingToCash_, true);
    TavFis_Inq.Post();
}

void TTavYevForm::FisBasimClick()
{
    if (!stored_)
        return;
    if (!FisBasabilirMi(nmTavelmor, KovPrgNo())) {
        Tell(msg::IslemYetkisiYok);
        return;
    }
    if (auto* printer = FindService<VoucherPrinter>())
        printer->FisBasim(kJournalVoucherDesign, key_.number, key_.period.year, key_.period.month);
    else
        Tell(msg::BasimYuklenemedi);
}

std::optional<PrintDesigns> TTavYevForm::BasimListesi()
{
    if (key_.number.isEmpty())
        return std::nullopt;
    const auto element = [](const char* tag, const Variant& value) {
        return QString("<%1>%2</%1>").arg(tag, value.AsString());
    };
    return PrintDesigns{kJournalVoucherDesign, element("NO", key_.number) +
                                                   (IsIfrs() ? QString() : element("YIL", key_.period.year)) +
                                                   element("AY", key_.period.month)};
}

void TTavYevForm::HesapKart1Click()
{
    ShowTavKart(PickedAccount());
}

void TTavYevForm::HesapPlanDetay1Click()
{
    if (const QString account = PickedAccount(); !account.isEmpty())
        HesapPlanDetayGoster(account, key_.period.year, aykodu.AsTextMonthCode(), TavSettings().TavBasAy);
}

void TTavYevForm::mnCariKartClick()
{
    const QString chosen = RehberCagir({.Table = "CASABIT",
                                        .Columns = {{"CARI_KOD", -618}, {"CARI_ISIM", -243}},
                                        .Title = "Cari Listesi",
                                        .Restriction = "M_KOD = :hesap",
                                        .Parameters = {{"hesap", PickedAccount()}},
                                        .MultipleChoice = true});
    for (const QString& code : ChosenKeys(chosen))
        OpenLink(ActCasabit, {code});
}

void TTavYevForm::Muavin1Click()
{
    const QString account = PickedAccount();
    OpenReport(kSubLedger, {{"hesKodu__1", account}, {"hesKodu__2", account}});
}

void TTavYevForm::KlasikYevmiyeFiListesi1Click()
{
    const int month = aykodu.AsTextMonthCode();
    if (month < 1 || month > 12 || MAS_FISNO.Text().trimmed().isEmpty())
        return;
    OpenReport(kClassicVoucherList, {{"Yil_kodu", yilkodu.Text()},
                                     {"Ay_kodu", aykodu.Text()},
                                     {"bas_aralik", key_.number},
                                     {"Bit_aralik", key_.number}});
}

void TTavYevForm::mnFisSiralaClick()
{
    // The lines' window only reads: the new order holds the voucher and checks it again, waiting for another station's
    // work on the month, where the window stood still here until that work had ended.
    RequireVoucherAsRead(OthersLines::Allowed, HeaderHold::Read);
    // An order chosen and not taken, as one whose wait for the month's numbers the user stopped or that gave way to a
    // line typed meanwhile, is not lost: the lines come in it again, to be saved as they stand.
    const std::optional<OrderNotStored> kept = std::exchange(orderNotStored_, std::nullopt);
    const QList<int> start = kept && StillShows(kept->voucher) ? kept->order : QList<int>();
    if (const std::optional<QList<int>> order = AskLineOrder(*this, key_, start))
        ReorderLines(*order);
}

void TTavYevForm::ReorderLines(const QList<int>& order)
{
    RequireVoucherChange({.key = key_, .access = Access::Change, .ledger = ledger_});
    orderNotStored_ = OrderNotStored{ShownVoucher(), order};
    // Where another station's work holds the month's numbers, the new order waits for it beside the window's work.
    Transaction transaction;
    HoldNumbersOrWait(
        NumbersStep::OrderLines, transaction,
        [this, order, shown = ShownVoucher()] {
            // As the rounding: a line typed meanwhile would go with the lines read again in their new order.
            if (StillShows(shown) && !(TavFis_Inq.Active() && TavFis_Inq.Modified()))
                ReorderLines(order);
            else
                TellStepLeft();
        },
        TavFis_Grid);
    // A line of another branch that the session does not see keeps its place, so the lines' new numbers are those
    // that the renumbering gave them, not their places in the order chosen.
    QList<int> numbered;
    const bool moved = RenumberLines(
        key_, order, [this] { RequireVoucherAsRead(OthersLines::Allowed); }, &numbered);
    transaction.Commit();
    orderNotStored_.reset();
    if (moved)
        ReloadVoucherKeepingNewLine(numbered);
}

void TTavYevForm::miTavelmorTarihceClick()
{
    if (ShowVoucherHistory(*this, TavFis_Inq["GUID"].AsString(), date_))
        ReloadVoucher();
}

void TTavYevForm::mnFisKopyalamaClick()
{
    if (const QDate date = VoucherDate(key_); date.isValid())
        ShowVoucherCopy(*this, key_, date);
}

void TTavYevForm::YevmiyeDetayzleme1Click()
{
    ShowLineDetail(*this, key_, PickedLine());
}

int TTavYevForm::PickedLine() const
{
    // The commands of the grid's menu serve the line that the user picked there, which need not be the one in the
    // fields below, such as the new line that the window starts with.
    const int record = TavFis_Grid.CurrentRecord();
    return record < 0 ? 0 : TavFis_Grid.FieldValue("SIRA", record).AsInteger();
}

QString TTavYevForm::PickedAccount() const
{
    // The line in the fields, which is also the one served when none is picked, has its account as it is typed.
    const int record = TavFis_Grid.CurrentRecord();
    if (record < 0 || record == TavFis_Grid.SourceRecord())
        return HES_KOD.Text().trimmed();
    return TavFis_Grid.FieldValue("HES_KOD", record).AsString().trimmed();
}

void TTavYevForm::YevmiyeKaynakzleme1Click()
{
    const PostedLine line = PostedLine::Read(key_, PickedLine());
    if (!IsIfrs() || !line.ENTEGREFKEY.startsWith(QString::number(nmBanka)))
        ShowSourceView(*this, line);
}

void TTavYevForm::miBelgeKayitGosterClick()
{
    ShowSourceDocument(PostedLine::Read(key_, PickedLine()));
}

void TTavYevForm::ReloadVoucher()
{
    if (VoucherDate(key_).isValid())
        SetQueries();
    else
        StartNextVoucher();
}

void TTavYevForm::ReloadVoucherKeepingNewLine(const QList<int>& order)
{
    const bool typing = TavFis_Inq.Active() && TavFis_Inq.Modified();
    const bool inserting = typing && TavFis_Inq.State() == dsInsert;
    const bool editing = typing && TavFis_Inq.State() == dsEdit;
    if (!inserting && !editing) {
        ReloadVoucher();
        return;
    }
    // The new line takes its number as it is saved: after the lines as they are numbered now, or the one asked for
    // it between them. A stored line that is being changed is followed to the number that the order gave it.
    static const QStringList kKeys{"YIL_KODU", "AY_KODU", "FISNO", "SIRA"};
    const int asked = insertAt_;
    const int renumbered = editing ? int(order.indexOf(TavFis_Inq["SIRA"].OldValue().AsInteger())) + 1 : 0;
    std::vector<std::pair<QString, Variant>> typed;
    for (const TField* field : TavFis_Inq.Fields()) {
        if (!kKeys.contains(field->FieldName(), Qt::CaseInsensitive))
            typed.emplace_back(field->FieldName(), field->Value());
    }
    QList<Variant> lineKey;
    for (const QString& name : TavFis_Inq.MasterFields())
        lineKey << (name.compare("SIRA", Qt::CaseInsensitive) == 0 ? Variant(renumbered) : TavFis_Inq[name].Value());
    const TavfisekRec document = pnlbelgebilgi.TypedDocument();
    const VoucherKey voucher = key_;
    ReloadVoucher();
    if (key_ != voucher || !TavFis_Inq.Active())
        return;
    if (editing) {
        if (renumbered <= 0 || lineKey.isEmpty() || !TavFis_Inq.FindKey(lineKey))
            return;
        TavFis_Inq.Edit();
    } else if (TavFis_Inq.State() != dsInsert) {
        return;
    }
    for (const auto& [name, value] : typed) {
        if (TField& field = TavFis_Inq[name]; field.Value() != value)
            field = value;
    }
    if (inserting && asked > 0)
        TavFis_Inq["SIRA"] = insertAt_ = asked;
    ShowLine();
    pnlbelgebilgi.ShowDocument(document);
}

} // namespace tavelmor
