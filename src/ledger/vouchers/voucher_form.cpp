// The voucher window: its layout, its two pages, and what happens when a voucher is left.

#include "ledger/vouchers/voucher_form.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/local_calendar.h"
#include "core/lib/number_settings.h"
#include "core/lib/standard_lookups.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/integrated_documents.h"
#include "ledger/posting/rounding.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/message_box.h"
#include "platform/widgets/guarded.h"

#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStyle>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message FarkliBirakilsinMi{928};
constexpr Message FarkKapatilmali{946};
constexpr Message FarkVar{1884};
constexpr Message Yuvarlanacak{1885};
constexpr Message YuvarlansinMi{1886};
constexpr Message TersKayit{1242, nmEntegre};
constexpr Message DuzKayit{-2565};
} // namespace msg

LayoutItem When(bool shown, const LayoutItem& item)
{
    return shown ? item : LayoutItem();
}

TableColumn ShownWhen(bool shown, TableColumn column)
{
    column.ColVisible = shown;
    return column;
}

} // namespace

REGISTER_FORM(TTavYevForm);
REGISTER_FORM(TfrmTavYevUFRS);

TTavYevForm::TTavYevForm(const ProgramContext& context, Ledger ledger)
    : TFormChild(context), DataImportTarget(static_cast<TBasisKovForm&>(*this)), ledger_(ledger)
{
    Form{Tabs{YevPageControl, Page{YevSheet1, HeaderPage()}, Page{YevSheet2, LinesPage()}}}.AttachTo(*this);
    // Beside the tabs, in the room that they leave, stand the number, date and kind of the voucher whose lines are in
    // front, where the tools leave them none on a laptop's screen, and a wait for the month's numbers, above both
    // pages, as the header's save waits too: neither takes room from the lines. The wait takes the heading's place.
    // The heading keeps a blank from the pages' right edge, which its last letter would touch.
    auto* corner = new QWidget;
    auto* cornerRow = new QHBoxLayout(corner);
    cornerRow->setContentsMargins(0, 0, corner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing), 2);
    for (QWidget* heading : std::initializer_list<QWidget*>{&mas_fisno_lb, &FisTarihEdit, &FisTipEdit, &lblDurum})
        cornerRow->addWidget(heading);
    cornerRow->addWidget(&btnIptal);
    YevPageControl.setCornerWidget(corner, Qt::TopRightCorner);
    OnSignal(&YevPageControl, &QTabWidget::currentChanged, [this] { ShowHeading(); });
    SetDesignedSize(150, 34);
    SetEnableDragDropExcelImport(true);

    SetUpGrid();
    SetUpHeader();
    SetUpLines();
    SetUpFields();
    SetUpTools();
    YevPageControl.OnChanging += [this](bool& allowed) { YevPageControlChanging(allowed); };
    YevPageControl.OnChange += [this] { YevPageControlChange(); };
    BindNavigator(tavmas_ds);
    ShowHeading();
    FieldsTakeTheirHeight();
}

TfrmTavYevUFRS::TfrmTavYevUFRS(const ProgramContext& context) : TTavYevForm(context, Ledger::Ifrs)
{
    SetCaption("UFRS Fiş Girişi");
}

LayoutItem TTavYevForm::HeaderPage()
{
    return Column{
        Row{
            Column{Field{1428, yilkodu}, Field{529, aykodu}, Field{532, MAS_FISNO, SpeedButton2},
                   Field{533, gun, SabitTarih}, Field{714, FISTIP}, Field{535, MASACIK1}, Field{536, MASACIK2},
                   When(!IsIfrs(), Field{1813, MASACIK3}), GenelGolge_text},
            Column{Field{530, FisNoEdit}, Field{531, TarihEdit}, Field{621, RES_YEVM_NO}, Field{1514, IAS_RES_YEVM_NO},
                   Buttons{btnDenetle, FisIptalbtn}, Stretch{}},
            Stretch{},
        },
        Stretch{},
    };
}

LayoutItem TTavYevForm::LinesPage()
{
    // Where the window is lower than all of this asks, as on a laptop's screen, the grid and the fields under it give
    // up the same height, and the fields scroll, following the focus: the grid keeps lines in sight, where as the
    // one item that grew it gave up all but two of them.
    return Column{
        Row{Stretch{}, tbTavelmorTarihce, tbArayaSatirEkle, tbSonSatirKopyala, tbBakiyeKapat, KapamaBtn, YeniFis},
        TavFis_Grid,
        Scroll{Row{Above{628, SIRA}, Above{503, HES_KOD, LookupButton{HES_KOD, AccountLookup("AGM = 'M'")}},
                   Grow{Above{504, HesapAdiEdit}, 2}, Above{635, BA}, Grow{Above{535, ACIKLAMA1, ACIKLAMA1_COMBO}, 3},
                   Above{536, ACIKLAMA2, ACIKLAMA2_COMBO}},
               Row{Above{629, EVRAKTARIHI}, Above{630, REF_KOD, SpeedButton3}, Above{1222, proje_kodu, ProjeRehberBtn},
                   Above{609, MIKTAR}, When(!IsIfrs(), Above{"Döviz", DovGir}),
                   Above{"KDV Dahil", kdvcheckbox, kdvedit}, Above{IsIfrs() ? Message{2443} : Message{632}, TUTAR},
                   When(!IsIfrs(), Above{1496, FirmaDovTut, FirmaDovTip}), Above{"Vade", VadeGunu},
                   Grow{Above{1553, ACIKLAMA3}}},
               pnlbelgebilgi, Row{Grow{pnlbform}, golge_text}, pnlAlt},
    };
}

void TTavYevForm::FieldsTakeTheirHeight()
{
    // Where the window is taller than both ask, the lines take the rest, not the fields, which would stand apart.
    for (QWidget* level = HES_KOD.parentWidget(); level; level = level->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(level)) {
            QSizePolicy policy = area->sizePolicy();
            policy.setVerticalPolicy(QSizePolicy::Preferred);
            area->setSizePolicy(policy);
            return;
        }
    }
}

void TTavYevForm::ShowHeading()
{
    const bool shown = YevPageControl.ActivePage() == &YevSheet2 && !lblDurum.Visible();
    for (TLabel* heading : {&mas_fisno_lb, &FisTarihEdit, &FisTipEdit})
        heading->SetVisible(shown);
}

void TTavYevForm::SetUpGrid()
{
    const bool currencies = !IsIfrs() && Session().Doviz_Takibi;
    std::vector<TableColumn> columns{
        {"SIRA", 628},
        {"HES_KOD", 503},
        {"CLC_ACCOUNTNAME", 504},
        {"ACIKLAMA", 535},
        TableColumn("BA", 635).Aligned(Qt::AlignCenter),
        {AmountColumnOf(ledger_), IsIfrs() ? Message{2443} : Message{632}, 110, ndstTutar},
        {"MIKTAR", 609, ndstMiktar},
    };
    if (!IsIfrs()) {
        columns.insert(columns.end(),
                       {ShownWhen(currencies, {"DOVIZTIP", 580}),
                        ShownWhen(currencies, {"DOVIZTUT", 637, ndstDovTutar}),
                        ShownWhen(Session().Firma_Dov_Tipi != 0, {"FIRMADOVTUT", 1496, ndstFirmaDovTut})});
    }
    columns.insert(columns.end(), {ShownWhen(PartyPanel::InForce(), {"BFORMCARIKODU", 2101}),
                                   TableColumn("BFORMBELGENO", 2103).Hidden(),
                                   TableColumn("ENTEGREFKEY", "Entegrasyon Anahtarı").Hidden(),
                                   ShownWhen(EntegreBelgeKontrolAktif(), {"KAYITSEKLI", 2142}),
                                   ShownWhen(Session().RefKullanim || TavSettings().Is("REF"), {"REF_KOD", 630}),
                                   {"BELGE_TIPI", 2468},
                                   ShownWhen(!IsIfrs(), {"BELGE_NO", 2103}),
                                   ShownWhen(!IsIfrs(), {spare::tavfisek::OdemeTuru, -5115}),
                                   ShownWhen(Session().ProjeUygulamasi, {"PROJE_KODU", 1222})});
    TavFis_Grid.SetColumns(std::move(columns));
    // The window first opens as tall as these lines make it, and no taller than its screen or the host's area has room
    // for: a voucher of a dozen lines is then in sight whole wherever there is the room.
    TavFis_Grid.SetPreferredRows(12);
    TavFis_Grid.AsyncBinding = false;
    TavFis_Grid.ShowLastRecord = true;
    TavFis_Grid.SetSourceQuery(&TavFis_Inq);
    TavFis_Grid.SetPopupMenu(&PopupMenu1);

    TavFis_Grid.OnGetDisplayText += [this](int column, int record, QString& text) {
        const QString& field = TavFis_Grid.ColumnAt(column).DataField;
        if (field == "BA")
            text = SideOf(text) == Side::Debit ? "B" : "A";
        else if (field == "KAYITSEKLI")
            text = (text == kReversingEntry ? msg::TersKayit : msg::DuzKayit).Text();
        else if (field == "BFORMCARIKODU" && !text.isEmpty())
            text += '/' + TavFis_Grid.FieldValue("BFORMBELGENO", record).AsString();
    };
    TavFis_Grid.OnCellStyle += [this](int, int record, CellStyle& style) {
        if (activeIntegrationKey_.isEmpty() || !EntegreBelgeKontrolAktif() ||
            TavFis_Grid.FieldValue("ENTEGREFKEY", record) != activeIntegrationKey_)
            return;
        style.text = TavFis_Grid.FieldValue("KAYITSEKLI", record) == kReversingEntry ? Qt::red : Qt::blue;
    };
    TavFis_Grid.OnDblClick += [this] { PlaceFocus(HES_KOD); };
}

void TTavYevForm::FormShow()
{
    TFormChild::FormShow();
    if (YevPageControl.ActivePage() == &YevSheet1)
        PlaceFocus(yilkodu);
}

bool TTavYevForm::FormCloseQuery()
{
    return TFormChild::FormCloseQuery() && MayLeaveVoucher(true);
}

void TTavYevForm::SetControlValues(const QString& json, bool keepFocusOnEmpty)
{
    const QScopedValueRollback filling(fillingFromLink_, true);
    TFormChild::SetControlValues(json, keepFocusOnEmpty);
}

void TTavYevForm::DoFormLinkApplied(const QStringList& values)
{
    TFormChild::DoFormLinkApplied(values);
    if (!IsIfrs() && !MAS_FISNO.Focused() && !key_.number.isEmpty())
        YevPageControl.SelectPage(YevSheet2);
}

void TTavYevForm::OpenPostingOf(const QString& integrationKey)
{
    activeIntegrationKey_ = integrationKey;
    const DbRow line = SelectRow(R"(SELECT YIL_KODU, AY_KODU, FISNO FROM TAVFIS
                                    WHERE ENTEGREFKEY LIKE :anahtar AND KAYITSEKLI = :kayit
                                      AND ISLEMSIRANO = (SELECT MAX(ISLEMSIRANO) FROM TAVFIS WHERE ENTEGREFKEY LIKE :anahtar))",
                                 {{"anahtar", integrationKey}, {"kayit", kPostingEntry}});
    if (line && OpenVoucher(VoucherKey::Of(line)) && stored_) {
        PlaceFocus(YevPageControl);
        YevPageControl.SelectPage(YevSheet2);
    }
}

TLogLinkDataArray TTavYevForm::GetLogKeyData()
{
    return key_.number.isEmpty() ? TFormChild::GetLogKeyData() : VoucherKeyData(key_);
}

bool TTavYevForm::ValidateLogKeyData()
{
    return stored_ && Exists(QString("SELECT 1 FROM TBLTAVMAS") + kWhereHeader, key_.ToParams());
}

void TTavYevForm::YevPageControlChanging(bool& allowed)
{
    if (YevPageControl.ActivePage() == &YevSheet2) {
        allowed = MayLeaveVoucher(false);
        return;
    }
    allowed = MayLeaveHeader();
    if (allowed && stored_ && TavMas_Inq.State() == dsEdit)
        TavMas_Inq.Post();
}

bool TTavYevForm::MayLeaveHeader()
{
    if (key_.number.isEmpty())
        return false;
    if (stored_)
        return true;
    const QDate date = DateOfDay(gun.Text().toInt());
    if (!date.isValid() || !HakVeTarihKilidiKontrol(nmTavelmor, kVoucherProgram, Access::Add, date))
        return false;
    ShowDate(date);
    return true;
}

void TTavYevForm::YevPageControlChange()
{
    if (YevPageControl.ActivePage() == &YevSheet1) {
        ShowHeaderPage();
        return;
    }
    mas_fisno_lb.SetCaption(key_.number);
    FisTarihEdit.SetCaption(LocalizationConvert::DateToLocalStr(date_));
    FisTipEdit.SetCaption(HeaderType() == VoucherType::Payment ? "TEDİYE" : WithoutAccelerator(FISTIP.Text()));
    ShowCashButton();
    const QStringList descriptions = SelectTexts("SELECT ACIKLAMA FROM TAVACIK ORDER BY AID");
    for (TKovComboBox* list : {&ACIKLAMA1_COMBO, &ACIKLAMA2_COMBO}) {
        list->SetItems(descriptions);
        list->SetVisible(!descriptions.isEmpty());
    }
    SetQueries();
    BindNavigator(tavfis_ds);
    PlaceFocus(linked_ ? static_cast<Control&>(TavFis_Grid) : HES_KOD);
}

void TTavYevForm::ShowHeaderPage()
{
    YevPageControl.SetActivePage(YevSheet1);
    BindNavigator(tavmas_ds);
    EnableTools();
    PlaceFocus(MAS_FISNO);
    MAS_FISNO.SelectAll();
}

void TTavYevForm::SetQueries()
{
    TavFis_Inq.Close();
    insertAt_ = 0;
    ToplamMiktarDovizAyarla();
    TavFis_Inq.SetSQL(QString("SELECT * FROM TAVFIS") + kWhereLines, key_.ToParams());
    TavFis_Grid.SetSQL(QString("SELECT * FROM TAVFISEKR") + kWhereLines + "ORDER BY SIRA", key_.ToParams());
    TavFis_Inq.AfterOpenOpr = linked_ ? aoFirst : aoInsert;
    TavFis_Inq.Open();
    TavFis_Grid.Refresh();
}

void TTavYevForm::ToplamMiktarDovizAyarla()
{
    // Until the header is stored, lines under its number can only be another station's.
    totals_ = stored_ ? VoucherTotals::Read(key_, ledger_) : VoucherTotals();
    lastLine_ = stored_ ? StoredLastLine() : 0;
    linesAsRead_ = stored_ ? StoredLines() : std::map<int, LineAsRead>();
    pnlAlt.ShowTotals(totals_);
}

/// After a line that an import saved, the window takes in that line alone: reading the voucher's lines and sums
/// again after each one would make a long voucher take the square of its length.
void TTavYevForm::TakeImportedLine()
{
    const int number = TavFis_Inq["SIRA"].AsInteger();
    for (auto& [stored, line] : StoredLines(number))
        linesAsRead_.insert_or_assign(stored, line);
    lastLine_ = std::max(lastLine_, number);
    if (const DbRow line = SelectRow(QString("SELECT BA, MIKTAR, TUTAR, DOVIZTUT, FIRMADOVTUT FROM TAVFIS") +
                                         kWhereLines + "AND SIRA = :sira",
                                     key_.ToParams({{"sira", number}}))) {
        const auto side = SideOf(line["BA"]) == Side::Debit ? &SideSums::debit : &SideSums::credit;
        totals_.quantity.*side += line["MIKTAR"].AsDecimal();
        totals_.amount.*side += line[AmountColumnOf(ledger_)].AsDecimal();
        totals_.currency.*side += line["DOVIZTUT"].AsDecimal();
        totals_.companyCurrency.*side += line["FIRMADOVTUT"].AsDecimal();
    }
    pnlAlt.ShowTotals(totals_);
}

int TTavYevForm::StoredLastLine() const
{
    return SelectValue(QString("SELECT MAX(SIRA) FROM TAVFIS") + kWhereLines, key_.ToParams()).AsInteger();
}

bool TTavYevForm::MayLeaveVoucher(bool asking)
{
    // The difference is to be rounded once the other station's work ends, which the status line says.
    if (voucherKeptByWait_)
        return false;
    if (!stored_)
        return true;
    ToplamMiktarDovizAyarla();
    // Whoever may only look at the voucher cannot close its difference, and must not be kept here.
    if (totals_.amount.Difference().IsZero() ||
        (CheckVoucherChange({.key = key_, .access = Access::Add, .ledger = ledger_}) &&
         CheckVoucherChange({.key = key_, .access = Access::Change, .ledger = ledger_})))
        return true;

    // Where the rounding may not write, the user still closes the difference by hand, or is asked to leave it.
    if (MayRound() && !Guarded([&] { OfferRounding(asking); }))
        return false;
    if (totals_.amount.Difference().Round(Places(ndstTutar)).IsZero())
        return true;
    if (TavSettings().Is("FARKFIS")) {
        Tell(msg::FarkKapatilmali);
        return false;
    }
    return !asking || Ask(msg::FarkliBirakilsinMi);
}

bool TTavYevForm::MayRound()
{
    // The rounding rounds every line and books the rest on a line of the header's branch: a month that one of those
    // branches produced of its own is out of its reach, whoever may add to the voucher. Without branches, that month
    // is the session's own, which the user's right to change the voucher has asked about already.
    if (!Session().SubeliTavelmor)
        return true;
    QList<int> branches = LineBranches({key_, Access::Change});
    branches << TavMas_Inq["SUBE_KODU"].AsInteger();
    return !ELedgerRefusal(ledger_, VoucherDate(key_), branches);
}

void TTavYevForm::OfferRounding(bool asking)
{
    if (FisBakiyeKontrol(key_) != yrFarkVar)
        return;
    const auto notice = [](Message then) { return Caption(msg::FarkVar.Text() + '\n' + then.Text(), msg::FarkVar); };
    if (TavSettings().Is("FARKFIS"))
        Tell(notice(msg::Yuvarlanacak));
    else if (!asking || !Ask(notice(msg::YuvarlansinMi)))
        return;
    RoundDifference();
}

void TTavYevForm::RoundDifference()
{
    // The e-ledger is read again at the write, once the month's numbers are held: another station may have produced
    // the month since `MayRound` looked. It holds the statutory books only. Where another station's work holds the
    // numbers, the rounding waits for it, and the voucher is not left with its difference meanwhile.
    Transaction transaction;
    if (!IsIfrs()) {
        HoldNumbersOrWait(
            NumbersStep::Round, transaction,
            [this, shown = ShownVoucher()] {
                // A line typed meanwhile would go with the lines read again after the rounding: it waits for the
                // voucher's next leaving instead, which offers it again.
                if (StillShows(shown) && !(TavFis_Inq.Active() && TavFis_Inq.Modified()))
                    RoundDifference();
                else
                    TellStepLeft();
            },
            HES_KOD, true);
    }
    BranchELedgerLocks eLedger;
    FisYuvarlamaFarkiIsle(
        key_, {.branch = TavMas_Inq["SUBE_KODU"].AsInteger(), .renew = true, .eLedger = IsIfrs() ? nullptr : &eLedger});
    transaction.Commit();
    SetQueries();
}

bool TTavYevForm::IsIfrs() const
{
    return ledger_ == Ledger::Ifrs;
}

int TTavYevForm::Places(TNDSType kind) const
{
    return GetControlNDSVal(this)[kind];
}

void TTavYevForm::PlaceFocus(Control& control)
{
    const QScopedValueRollback placing(placingFocus_, true);
    control.SetFocus();
}

void TTavYevForm::OnUserMove(Event<>& event, void (TTavYevForm::*handler)())
{
    event += [this, handler] {
        if (!placingFocus_)
            (this->*handler)();
    };
}

} // namespace tavelmor
