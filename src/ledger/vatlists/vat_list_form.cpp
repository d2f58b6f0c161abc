// The deductible VAT list (12/267) and the reduced-rate sales list (12/315): one window, a grid for each source,
// and the list kind deciding the columns, the controls and the texts.

#include "core/db/connection_warm_up.h"
#include "core/lib/conversions.h"
#include "core/lib/number_settings.h"
#include "core/lib/rights.h"
#include "core/lib/special_parameters.h"
#include "core/lib/text_helpers.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/vatlists/vat_list.h"
#include "ledger/vatlists/vat_list_document.h"
#include "ledger/vatlists/vat_list_workbook.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/table/table_view.h"
#include "platform/whole_characters.h"
#include "platform/widgets/pages.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"
#include "ui/workbook/excel_writer.h"

#include <QDate>

#include <exception>
#include <list>
#include <memory>
#include <optional>
#include <set>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Uyari{187, kGeneralMessageModule};
constexpr Message KdvOrani{261, 11};
constexpr Message IadeIslemTuru{7288, kGeneralMessageModule};
constexpr Message KaydetIpucu{2203};
constexpr Message KayitGetirIpucu{2199};
constexpr Message TumKayitGetirIpucu{2200};
constexpr Message ParametreIpucu{2201};
constexpr Message TumuKaydetIpucu{2202};
constexpr Message ExcelIpucu{2206};
constexpr Message IndirimliKayitGetirIpucu{3099};
constexpr Message IndirimliTumKayitGetirIpucu{3100};
constexpr Message IndirimliParametreIpucu{3101};
constexpr Message IndirimliTumuKaydetIpucu{3102};
constexpr Message IndirimliExcelIpucu{3103};
constexpr Message Kaydedilemedi{2108};
constexpr Message BilgilerKaydedildi{2109};
constexpr Message ParametreYokBorc{2167};
constexpr Message DevamEdilsinMi{2169};
constexpr Message ParametreYokAlacak{3115};
constexpr Message YevmiyeParametreYok{3117};
constexpr Message KasaParametreYok{3118};
constexpr Message DekontParametreYok{3119};
constexpr Message TevkifatAsildi{3382};
constexpr Message SonrakiDonemOdendi{3383};
constexpr Message IndirimliListe{3104};
constexpr Message ListeOlustu{2189};
constexpr Message GetirilemediBorc{2269};
constexpr Message GetirilemediAlacak{3116};
constexpr Message IndirimliListeOlustu{3121};
constexpr Message BaslangicBitistenSonra{13960};
constexpr Message DonemAyiGecersiz{14750};
constexpr Message DonemYiliDortHaneli{14751};
constexpr Message BaskaDonemListesi{15084};
} // namespace msg

/// The column a cell of the list stands in; the same in every grid.
enum Col {
    cAlisTarihi,
    cFtSeri,
    cFtFisNo,
    cSaticiUnvanUyari,
    cSaticiUnvan,
    cSaticiVKNo,
    cMalCinsUyari,
    cMalCins,
    cMalMiktarUyari,
    cMalMiktar,
    cKDVMatrah,
    cKDVOran,
    cKDV,
    cTevKdvTut,
    cOdenTevKdvTut,
    cToplamTevOdenenTut,
    cTevOlmIndKdvTut,
    cBeyan2OdenKdvTut,
    cTopIndKdvTut,
    cGGBNo,
    cKDVDonem,
    cAraciVKNo,
    cVergiDaire,
    cIadeIslemTuru,
    cZeminSistemNo,
    cTapuKayitYevNum,
    cSektorNum,
    cAltSektorNum,
    cKonutTeslimiYapilanKisi,
    cDegisti,
    cIndKdvDonem,
    cInckeyNo,
    cTavFisNo,
    cTavHesKod
};

enum class Shown { Both, Deductible, ReducedRate, Never };
enum class Kind { Text, Amount, Date };

struct ColumnRow {
    Col col;
    const char* name;
    Caption deductible;
    Caption reducedRate; ///< empty: as for the deductible list
    Shown shown;
    Kind kind = Kind::Text;
    bool editable = false;
};

const std::vector<ColumnRow>& ColumnTable()
{
    static const std::vector<ColumnRow> table{
        {cAlisTarihi, "AlisTarihi", 2150, 3089, Shown::Both, Kind::Date},
        {cFtSeri, "FtSeri", 2151, 3090, Shown::Both, Kind::Text, true},
        {cFtFisNo, "FtFisNo", 2152, 3091, Shown::Both, Kind::Text, true},
        {cSaticiUnvanUyari, "SaticiUnvanUyari", msg::Uyari, {}, Shown::Both},
        {cSaticiUnvan, "SaticiUnvan", 2153, 3092, Shown::Both, Kind::Text, true},
        {cSaticiVKNo, "SaticiVKNo", 2154, 3093, Shown::Both, Kind::Text, true},
        {cMalCinsUyari, "MalCinsUyari", msg::Uyari, {}, Shown::Both},
        {cMalCins, "MalCins", 2155, 3094, Shown::Both, Kind::Text, true},
        {cMalMiktarUyari, "MalMiktarUyari", msg::Uyari, {}, Shown::Both},
        {cMalMiktar, "MalMiktar", 2156, 3095, Shown::Both, Kind::Text, true},
        {cKDVMatrah, "KDVMatrah", 2157, 3096, Shown::Both, Kind::Amount},
        {cKDVOran, "KDVOran", "KDV Oranı (%)", msg::KdvOrani, Shown::ReducedRate, Kind::Amount},
        {cKDV, "KDV", 2158, {}, Shown::Both, Kind::Amount},
        {cTevKdvTut, "TevKdvTut", 3374, {}, Shown::Deductible, Kind::Amount},
        {cOdenTevKdvTut, "OdenTevKdvTut", 3375, {}, Shown::Deductible, Kind::Amount, true},
        {cToplamTevOdenenTut, "ToplamTevOdenenTut", 3384, "Toplam Tevkifat", Shown::Both, Kind::Amount},
        {cTevOlmIndKdvTut, "TevOlmIndKdvTut", 3377, {}, Shown::Deductible, Kind::Amount},
        {cBeyan2OdenKdvTut, "Beyan2OdenKdvTut", 3378, {}, Shown::Deductible, Kind::Amount},
        {cTopIndKdvTut, "TopIndKdvTut", 3379, {}, Shown::Deductible, Kind::Amount},
        {cGGBNo, "GGBNo", 2159, 3097, Shown::Both, Kind::Text, true},
        {cKDVDonem, "KDVDonem", 2161, {}, Shown::Deductible, Kind::Text, true},
        {cAraciVKNo, "AraciVKNo", 2162, {}, Shown::Deductible, Kind::Text, true},
        {cVergiDaire, "VergiDaire", 2352, {}, Shown::Deductible, Kind::Text, true},
        {cIadeIslemTuru, "IadeIslemTuru", "İade İşlem Türü", msg::IadeIslemTuru, Shown::ReducedRate, Kind::Text, true},
        {cZeminSistemNo, "ZeminSistemNo", "Taşınmaza ait Zemin Sistem No.", 3109, Shown::ReducedRate, Kind::Text, true},
        {cTapuKayitYevNum, "TapuKayitYevNum", "Taşınmaza Ait Tapu Kayıt Yev. No.", 3110, Shown::ReducedRate, Kind::Text,
         true},
        {cSektorNum, "SektorNum", "Sektör Bilgisi No.", 3112, Shown::ReducedRate, Kind::Text, true},
        {cAltSektorNum, "AltSektorNum", "Alt Sektör Bilgisi No.", 3113, Shown::ReducedRate, Kind::Text, true},
        {cKonutTeslimiYapilanKisi, "KonutTeslimiYapilanKisi", "Konut Teslimi Yapılan Kişi/Kurum", 3111,
         Shown::ReducedRate, Kind::Text, true},
        {cDegisti, "Degisti", "Degisti", {}, Shown::Never},
        {cIndKdvDonem, "IndKdvDonem", "Ind KDV Dönem", {}, Shown::Never},
        {cInckeyNo, "InckeyNo", "InckeyNo", {}, Shown::Never},
        {cTavFisNo, "TavFisNo", 2782, {}, Shown::Deductible},
        {cTavHesKod, "TavHesKod", 2783, {}, Shown::Deductible},
    };
    return table;
}

/// The warning beside a text longer than its limit.
QString LimitWarning(int limit)
{
    return QString::number(limit) + " Karakter sınırı aşıldı.";
}

/// The text fields of a line that the grid edits, by column.
QString TIndKDVRec::*TextField(int col)
{
    using R = TIndKDVRec;
    switch (col) {
    case cFtSeri: return &R::FtSeri;
    case cFtFisNo: return &R::FtFisNo;
    case cSaticiUnvan: return &R::SaticiUnvan;
    case cSaticiVKNo: return &R::SaticiVKNo;
    case cMalCins: return &R::MalCins;
    case cMalMiktar: return &R::MalMiktar;
    case cGGBNo: return &R::GGBNo;
    case cKDVDonem: return &R::KDVDonem;
    case cAraciVKNo: return &R::AraciVKNo;
    case cVergiDaire: return &R::VergiDaire;
    case cIadeIslemTuru: return &R::IadeIslemTuru;
    case cZeminSistemNo: return &R::ZeminSistemNo;
    case cTapuKayitYevNum: return &R::TapuKayitYevNum;
    case cSektorNum: return &R::SektorNum;
    case cAltSektorNum: return &R::AltSektorNum;
    case cKonutTeslimiYapilanKisi: return &R::KonutTeslimiYapilanKisi;
    default: return nullptr;
    }
}

/// The amounts of a line that the grid edits, by column; the paid withholding (14) has its own check.
Decimal TIndKDVRec::*AmountField(int col)
{
    using R = TIndKDVRec;
    switch (col) {
    case cKDVMatrah: return &R::KDVMatrah;
    case cKDV: return &R::KDV;
    case cTevOlmIndKdvTut: return &R::TevOlmIndKdvTut;
    case cBeyan2OdenKdvTut: return &R::Beyan2OdenKdvTut;
    case cTopIndKdvTut: return &R::TopIndKdvTut;
    default: return nullptr;
    }
}

/// Whether a column takes what is typed in the grid of a source. The base and the VAT are corrected on journal lines
/// only; the deducted amounts where the program parameter allows it; a cash movement's or a receipt line's number is
/// what finds its extension row.
bool EditableIn(const ColumnRow& row, VatSource source, bool deductedAmounts)
{
    switch (row.col) {
    case cFtFisNo: return source == VatSource::Invoice || source == VatSource::Voucher;
    case cKDVMatrah:
    case cKDV: return source == VatSource::Voucher;
    case cTevOlmIndKdvTut:
    case cTopIndKdvTut: return deductedAmounts;
    case cBeyan2OdenKdvTut: return deductedAmounts && (source == VatSource::Invoice || source == VatSource::Receipt);
    default: return row.editable;
    }
}

/// One tab: a source, its grid and the lines behind the grid's records.
struct SourceTab {
    VatSource source;
    TTabSheet* sheet;
    TableView* grid;
    TKovBitButton* save;
    QList<VatListLine> lines;
    /// The period that the lines were fetched for, "202503": what they show paid is of it.
    QString period;
};

/// What a run fetches for a tab, and what it fetched.
struct FetchOfTab {
    SourceTab* tab;
    VatListRequest request;
    std::optional<QList<VatListLine>> lines;
};

class TIndKDVListesiFrm : public TFormChild {
public:
    explicit TIndKDVListesiFrm(const ProgramContext& context)
        : TFormChild(context), fIndTip(context.program == 267 ? itBorc : itAlacak)
    {
        LayOut();
        options_ = ReadVatListOptions(fIndTip);
        for (SourceTab& tab : tabs_)
            SetGridColumns(tab);
        chbVergiDaire.SetChecked(true);
        edtTevkifatDagit.SetText("0");
        SetVergiDaireSutunu();
        const bool deductible = fIndTip == itBorc;
        for (QWidget* control :
             std::initializer_list<QWidget*>{&chbVergiDaire, &edtTevkifatDagit, &lblTevkifatDagit, &btnFifoDagit,
                                             &edtPeriodMonth, &lblPeriodMonth, &edtPeriodYear, &lblPeriodYear})
            control->setVisible(deductible);
        if (!deductible)
            SetCaption(msg::IndirimliListe);
        const std::pair<TKovBitButton*, std::pair<Message, Message>> hints[] = {
            {&btnKayitGetir, {msg::KayitGetirIpucu, msg::IndirimliKayitGetirIpucu}},
            {&btnTumKayitGetir, {msg::TumKayitGetirIpucu, msg::IndirimliTumKayitGetirIpucu}},
            {&btnPrmDegistir, {msg::ParametreIpucu, msg::IndirimliParametreIpucu}},
            {&btnTumuKaydet, {msg::TumuKaydetIpucu, msg::IndirimliTumuKaydetIpucu}},
            {&btnExcelOlustur, {msg::ExcelIpucu, msg::IndirimliExcelIpucu}}};
        for (const auto& [button, texts] : hints)
            button->setToolTip((deductible ? texts.first : texts.second).Text());

        const QDate today = Today();
        edtBasTar.SetValue(QDate(today.year(), today.month(), 1));
        edtBitTar.SetValue(LastDayOfMonth(today));
        SetDonemFromTarih();
        edtBasTar.OnExit += [this] { SetDonemFromTarih(); };
        edtBitTar.OnExit += [this] { SetDonemFromTarih(); };
        chbVergiDaire.OnClick += [this] { SetVergiDaireSutunu(); };
        btnKayitGetir.OnClick += [this] { KayitGetir(false); };
        btnTumKayitGetir.OnClick += [this] { KayitGetir(true); };
        btnPrmDegistir.OnClick += [this] { btnPrmDegistirClick(); };
        btnFifoDagit.OnClick += [this] { FifoDagit(); };
        btnExcelOlustur.OnClick += [this] { ExcelOlustur(); };
        btnTumuKaydet.OnClick += [this] {
            if (MayCorrect())
                KaydetFrom(0);
        };
        for (SourceTab& tab : tabs_) {
            tab.save->OnClick += [this, &tab] { Kaydet(tab); };
            tab.save->setToolTip(msg::KaydetIpucu.Text());
            // The corrections are walked through column by column, read-only ones too.
            tab.grid->KeysGoThroughColumns = true;
            tab.grid->OnCellChanged += [this, &tab](int column, int record) { CellChanged(tab, column, record); };
            // What a fetch brings replaces the tab's lines: nothing typed meanwhile would be kept.
            tab.grid->OnCanEdit += [this, &tab](int, int, bool& allowed) { allowed = allowed && !Fetching(tab); };
            // A record is written from its line when it is first shown or read, not all of them at once.
            tab.grid->OnPrepareRecord += [this, &tab](int record) {
                if (record < tab.lines.size())
                    ShowLine(tab, record);
            };
        }
    }

protected:
    bool HasFormNavigator() const override { return false; }

private:
    void LayOut()
    {
        const auto page = [](SourceTab& tab) { return Page{*tab.sheet, Grow{*tab.grid}, Row{Stretch{}, *tab.save}}; };
        Form{Row{Field{"Başlangıç Tarihi", edtBasTar}, Field{"Bitiş Tarihi", edtBitTar}, lblPeriodMonth, edtPeriodMonth,
                 lblPeriodYear, edtPeriodYear, chbVergiDaire, Stretch{}},
             Row{lblTevkifatDagit, edtTevkifatDagit, btnFifoDagit, Stretch{}, btnKayitGetir, btnTumKayitGetir,
                 btnPrmDegistir},
             Grow{Tabs{indKDVPageCtrl, page(tabs_[0]), page(tabs_[1]), page(tabs_[2]), page(tabs_[3])}},
             Row{lblDurum, Stretch{}, btnExcelOlustur, btnTumuKaydet}}
            .AttachTo(*this);
        SetDesignedSize(180, 30);
    }

    void SetGridColumns(SourceTab& tab)
    {
        const bool deductedAmounts = GetPrgParamBool("TAVELMOR", "INDKDVTEVKIFATDUZENLE");
        std::vector<TableColumn> columns;
        for (const ColumnRow& row : ColumnTable()) {
            const bool reduced = fIndTip == itAlacak;
            Caption title = reduced && !row.reducedRate.IsEmpty() ? row.reducedRate : row.deductible;
            if (row.col == cToplamTevOdenenTut && reduced && tab.source != VatSource::Invoice)
                title = "Tevkifatsız Kalem Var";
            TableColumn column(row.name, title);
            if (row.kind == Kind::Amount)
                column = TableColumn(row.name, title, row.col == cKDVOran ? ndstOran : ndstTutar)
                             .Holding(Variant::Type::Decimal);
            if (row.kind == Kind::Date)
                column.As(CellType::Date);
            if (EditableIn(row, tab.source, deductedAmounts))
                column.Editable();
            const bool shown = row.shown == Shown::Both || (row.shown == Shown::Deductible && !reduced) ||
                               (row.shown == Shown::ReducedRate && reduced);
            if (!shown)
                column.Hidden();
            // The list is read as a form to be filed: every line stands out in bold, its warnings in red.
            column.Style.bold = true;
            if (row.col == cSaticiUnvanUyari || row.col == cMalCinsUyari || row.col == cMalMiktarUyari)
                column.Style.text = Qt::red;
            columns.push_back(column);
        }
        tab.grid->SetColumns(std::move(columns));
        // Which document a line is (its date, series and number) stays in sight while its other cells are scrolled
        // to; each warning keeps its place beside the text it warns of.
        tab.grid->SetFrozenColumns(int(cFtFisNo) + 1);
        // The long titles of the amounts break over lines, so that a line's goods, quantity and amounts stand in sight
        // together beside the frozen columns.
        tab.grid->WrapTitles = true;
    }

    void SetVergiDaireSutunu()
    {
        if (fIndTip != itBorc)
            return;
        for (SourceTab& tab : tabs_) {
            auto column = tab.grid->ChangeColumn(int(cVergiDaire));
            column->ColVisible = chbVergiDaire.Checked();
            column->Width = 120;
        }
    }

    void SetDonemFromTarih()
    {
        const QDate from = edtBasTar.AsDate();
        const QDate to = edtBitTar.AsDate();
        if (!from.isValid() || !to.isValid() || from.year() != to.year() || from.month() != to.month())
            return;
        edtPeriodMonth.SetText(QString("%1").arg(from.month(), 2, 10, QChar('0')));
        edtPeriodYear.SetText(QString::number(from.year()));
    }

    /// The deduction's period is written into what a save keeps, so a month or a year that is none is refused at the
    /// field before anything is fetched or saved.
    void RequirePeriod()
    {
        if (fIndTip != itBorc)
            return;
        const int month = edtPeriodMonth.Text().trimmed().toInt();
        if (month < 1 || month > 12) {
            edtPeriodMonth.SetFocus();
            TellAndAbort(msg::DonemAyiGecersiz, MessageKind::Warning);
        }
        if (edtPeriodYear.Text().trimmed().toInt() < 1000) {
            edtPeriodYear.SetFocus();
            TellAndAbort(msg::DonemYiliDortHaneli, MessageKind::Warning);
        }
    }

    /// The parameters are another program's, which the user may not be allowed to use.
    void btnPrmDegistirClick()
    {
        const int program = fIndTip == itBorc ? 268 : 316;
        if (HakVeTarihKilidiKontrol(nmTavelmor, program, Access::Query))
            OpenProgram(program);
    }

    /// The period of the deduction, "202503"; a one-digit month counts as the same month.
    QString Period() const
    {
        return VatListPeriod(edtPeriodYear.Text().trimmed().toInt(), edtPeriodMonth.Text().trimmed().toInt());
    }

    /// The period that the tab's paid withholding is of: the one it was fetched for.
    QString PeriodOf(const SourceTab& tab) const { return tab.period.isEmpty() ? Period() : tab.period; }

    /// A tab that keeps paid withholding, fetched for another period than the one the fields now name: what it shows
    /// paid, so far and in the period, is of the period it was fetched for, and would be stored as the other's.
    bool OfAnotherPeriod(const SourceTab& tab) const
    {
        return fIndTip == itBorc && (tab.source == VatSource::Invoice || tab.source == VatSource::Receipt) &&
               !tab.lines.isEmpty() && PeriodOf(tab) != Period();
    }

    Caption AnotherPeriodRefusal(const SourceTab& tab) const
    {
        const auto shown = [](const QString& period) { return period.mid(4) + "/" + period.left(4); };
        return msg::BaskaDonemListesi.Format(tab.sheet->GetCaption(), shown(PeriodOf(tab)), shown(Period()),
                                             shown(PeriodOf(tab)));
    }

    SourceTab& ActiveTab()
    {
        for (SourceTab& tab : tabs_) {
            if (indKDVPageCtrl.ActivePage() == tab.sheet)
                return tab;
        }
        return tabs_[0];
    }

    void KayitGetir(bool all)
    {
        if (fIndTip == itBorc) {
            for (TKovEdit* field : {&edtPeriodMonth, &edtPeriodYear}) {
                if (field->Text().trimmed().isEmpty()) {
                    field->SetFocus();
                    return;
                }
            }
        }
        for (TDateEdit* field : {&edtBasTar, &edtBitTar}) {
            if (!field->AsDate().isValid()) {
                field->SetFocus();
                return;
            }
        }
        // A range that ends before it starts lists nothing, which would read as a period without documents.
        if (edtBitTar.AsDate() < edtBasTar.AsDate()) {
            edtBasTar.SetFocus();
            TellAndAbort(msg::BaslangicBitistenSonra, MessageKind::Warning);
        }
        RequirePeriod();
        QList<SourceTab*> chosen;
        if (all) {
            for (SourceTab& tab : tabs_)
                chosen << &tab;
        } else {
            chosen << &ActiveTab();
        }
        Fetch(chosen);
    }

    /// What a source without parameters says before it asks whether to go on.
    Message MissingParameters(VatSource source) const
    {
        switch (source) {
        case VatSource::Voucher: return msg::YevmiyeParametreYok;
        case VatSource::Cash: return msg::KasaParametreYok;
        case VatSource::Receipt: return msg::DekontParametreYok;
        case VatSource::Invoice: break;
        }
        return fIndTip == itBorc ? msg::ParametreYokBorc : msg::ParametreYokAlacak;
    }

    bool Fetching(const SourceTab& tab) const { return fetching_.contains(&tab); }

    /// Reads the tabs' lines on the run's thread, each source in its own transaction, while the window answers;
    /// closing the window stops it. A source without parameters asks first whether to go on without them: a no
    /// fetches neither it nor the tabs after it. Until the run ends, the tabs that it fetches are neither edited,
    /// distributed to nor saved, as their lines are about to be replaced.
    void Fetch(const QList<SourceTab*>& chosen)
    {
        if (run_.Running())
            return;
        const TNDSVal places = GetNDSVal();
        const VatListRequest request{.kind = fIndTip,
                                     .from = edtBasTar.AsDate(),
                                     .to = edtBitTar.AsDate(),
                                     .year = edtPeriodYear.Text().trimmed().toInt(),
                                     .month = edtPeriodMonth.Text().trimmed().toInt(),
                                     .amountDecimals = places[ndstTutar],
                                     .quantityDecimals = places[ndstMiktar]};
        auto fetches = std::make_shared<QList<FetchOfTab>>();
        for (SourceTab* tab : chosen) {
            const bool withParameters = ReadVatListSourceParameters(tab->source, fIndTip).has_value();
            if (!withParameters && !Ask(MissingParameters(tab->source).Text() + msg::DevamEdilsinMi.Text())) {
                // Without its invoices the list itself is not fetched; the other sources only stop.
                if (tab->source == VatSource::Invoice)
                    MesajGoster(fIndTip == itBorc ? msg::GetirilemediBorc : msg::GetirilemediAlacak,
                                MessageKind::Error);
                break;
            }
            FetchOfTab fetch{.tab = tab, .request = request};
            fetch.request.waiting = [this](bool waiting) {
                run_.Progress(waiting ? kBaskaGetirmeBekleniyor.Text() : QString());
            };
            // Parameters that went meanwhile were not asked about.
            fetch.request.goOnWithoutParameters = [withParameters] { return !withParameters; };
            *fetches << fetch;
        }
        if (fetches->isEmpty())
            return;
        for (const FetchOfTab& fetch : *fetches)
            fetching_.insert(fetch.tab);
        const auto show = [this, fetches](bool) {
            for (FetchOfTab& fetch : *fetches) {
                if (!fetch.lines)
                    continue;
                fetch.tab->period = VatListPeriod(fetch.request.year, fetch.request.month);
                ShowLines(*fetch.tab, std::move(*fetch.lines));
            }
            StartWaitingSave();
        };
        // A source that fails leaves the others to be fetched, and is told once they are.
        run_.Start({.run =
                        [this, fetches, options = options_] {
                            std::exception_ptr failure;
                            for (FetchOfTab& fetch : *fetches) {
                                run_.AbortIfStopped();
                                try {
                                    fetch.lines = FetchVatList(fetch.tab->source, fetch.request, options);
                                } catch (const EAbort&) {
                                    throw;
                                } catch (const Exception&) {
                                    if (!failure)
                                        failure = std::current_exception();
                                }
                            }
                            if (failure)
                                std::rethrow_exception(failure);
                        },
                    .done = [] { return Caption(); },
                    .stopped = WindowRun::Stopped,
                    .after = show,
                    .failed = fIndTip == itBorc ? msg::GetirilemediBorc : msg::GetirilemediAlacak,
                    .logged = false,
                    .ended =
                        [this, fetches] {
                            for (const FetchOfTab& fetch : *fetches)
                                fetching_.erase(fetch.tab);
                        }});
    }

    void ShowLines(SourceTab& tab, QList<VatListLine> lines)
    {
        tab.lines = std::move(lines);
        for (VatListLine& line : tab.lines) {
            CheckLength(line.rec.MalCins, options_.malCinsiSinir, options_.malCinsiStr);
            CheckLength(line.rec.MalMiktar, options_.malHizmetSinir, {});
        }
        TableUpdate update(*tab.grid);
        tab.grid->ClearRecords();
        tab.grid->SetRecordCount(int(tab.lines.size()));
    }

    /// A goods text over 100 characters is cut, replaced, or left with its warning.
    static void CheckLength(QString& text, bool cut, const QString& replacement)
    {
        if (CharacterCount(text) <= kLimit)
            return;
        if (cut)
            text = FirstCharacters(text, kLimit);
        else if (!replacement.isEmpty())
            text = replacement;
    }

    void ShowLine(SourceTab& tab, int record)
    {
        const VatListLine& line = tab.lines[record];
        const TIndKDVRec& rec = line.rec;
        TableView& grid = *tab.grid;
        const auto set = [&](Col col, const Variant& value) { grid.SetValueAt(int(col), record, value); };
        const auto amount = [&](Col col, Decimal value, bool shown = true) {
            set(col, shown ? Variant(value) : Variant());
        };
        set(cAlisTarihi, rec.AlisTarihi);
        set(cFtSeri, rec.FtSeri);
        set(cFtFisNo, rec.FtFisNo);
        set(cSaticiUnvanUyari, CharacterCount(rec.SaticiUnvan) > kTitleLimit ? LimitWarning(kTitleLimit) : QString());
        set(cSaticiUnvan, rec.SaticiUnvan);
        set(cSaticiVKNo, rec.SaticiVKNo);
        set(cMalCinsUyari, CharacterCount(rec.MalCins) > kLimit ? LimitWarning(kLimit) : QString());
        set(cMalCins, rec.MalCins);
        set(cMalMiktarUyari, CharacterCount(rec.MalMiktar) > kLimit ? LimitWarning(kLimit) : QString());
        set(cMalMiktar, rec.MalMiktar);
        amount(cKDVMatrah, rec.KDVMatrah);
        // A journal line has no rate of its own.
        amount(cKDVOran, rec.KDVOran, fIndTip == itAlacak && tab.source != VatSource::Voucher);
        amount(cKDV, rec.KDV);
        amount(cTevKdvTut, rec.TevKdvTut, line.withholding);
        amount(cOdenTevKdvTut, rec.OdenTevKdvTut, line.withholding);
        amount(cToplamTevOdenenTut, rec.ToplamTevOdenenTut, line.withholding);
        const bool totals = line.withholding || line.deductedTotals || line.typedTotals;
        amount(cTevOlmIndKdvTut, rec.TevOlmIndKdvTut, totals);
        amount(cBeyan2OdenKdvTut, rec.Beyan2OdenKdvTut, line.withholding || line.typedTotals);
        amount(cTopIndKdvTut, rec.TopIndKdvTut, totals);
        for (const Col col : {cGGBNo, cKDVDonem, cAraciVKNo, cVergiDaire, cIadeIslemTuru, cZeminSistemNo,
                              cTapuKayitYevNum, cSektorNum, cAltSektorNum, cKonutTeslimiYapilanKisi})
            set(col, rec.*TextField(col));
        set(cDegisti, line.changed ? "D" : "");
        set(cIndKdvDonem, line.storedPeriod);
        set(cInckeyNo, line.incKey > 0 ? Variant(line.incKey) : Variant());
        set(cTavFisNo, rec.TavFisNo);
        set(cTavHesKod, rec.TavHesapKodu);
    }

    void CellChanged(SourceTab& tab, int column, int record)
    {
        if (record < 0 || record >= tab.lines.size())
            return;
        VatListLine& line = tab.lines[record];
        const Variant value = tab.grid->ValueAt(column, record);
        line.changed = true;
        // The amount paid in the period as it counts for the list is what a save keeps of column 17: typed there,
        // where the program parameter allows it, it is checked as one typed into column 14 is, and moves what is paid
        // so far and the total with it, so that what is saved never pays more than the document withholds, nor what
        // a later period paid of it. The amount entered in column 14 stays as it was.
        if (column == cOdenTevKdvTut || (column == cBeyan2OdenKdvTut && line.withholding)) {
            // An emptied paid amount keeps the one before, as the other amounts do, rather than recording nothing paid.
            if (line.withholding && !value.AsString().trimmed().isEmpty()) {
                const Decimal entered = line.rec.OdenTevKdvTut;
                const PaidAmountCheck check = EnterPaidAmount(line, value.AsDecimal(), tab.source, PeriodOf(tab));
                if (check == PaidAmountCheck::LaterPeriodPaid)
                    Tell(msg::SonrakiDonemOdendi);
                else if (check == PaidAmountCheck::AboveWithholding)
                    Tell(msg::TevkifatAsildi);
                else if (column == cBeyan2OdenKdvTut)
                    line.rec.OdenTevKdvTut = entered;
            }
        } else if (Decimal TIndKDVRec::*amount = AmountField(column)) {
            // An emptied amount keeps the one before.
            if (!value.AsString().trimmed().isEmpty()) {
                line.rec.*amount = value.AsDecimal();
                line.typedTotals = line.typedTotals || (column != cKDVMatrah && column != cKDV);
                line.typedBase = line.typedBase || column == cKDVMatrah;
                line.typedVat = line.typedVat || column == cKDV;
            }
        } else if (QString TIndKDVRec::*field = TextField(column)) {
            QString text = value.AsString();
            if (column == cMalCins)
                CheckLength(text, options_.malCinsiSinir, options_.malCinsiStr);
            if (column == cMalMiktar)
                CheckLength(text, options_.malHizmetSinir, {});
            line.rec.*field = text;
        }
        // A refused amount shows again what is kept.
        ShowLine(tab, record);
    }

    void FifoDagit()
    {
        const Decimal amount = SafeStrToFloat(edtTevkifatDagit.Text());
        if (amount <= 0 || !fetching_.empty())
            return;
        // The amount is the period's that the fields name; the lists must be of it.
        for (const SourceTab& tab : tabs_) {
            if (OfAnotherPeriod(tab))
                TellAndAbort(AnotherPeriodRefusal(tab), MessageKind::Warning);
        }
        QList<VatListLine*> lines;
        for (const VatSource source : {VatSource::Invoice, VatSource::Receipt, VatSource::Cash, VatSource::Voucher}) {
            for (SourceTab& tab : tabs_) {
                if (tab.source != source)
                    continue;
                QList<VatListLine*> withheld;
                for (VatListLine& line : tab.lines) {
                    if (line.withholding)
                        withheld << &line;
                }
                // A document that a later period has paid of keeps this period's amount, or it would be paid twice.
                if (!withheld.isEmpty())
                    lines << WithoutLaterPayments(withheld, source, Period());
            }
        }
        const Decimal left = DistributeFifo(lines, amount);
        edtTevkifatDagit.SetText(FloatToNumberStr(-1, true, left));
        for (SourceTab& tab : tabs_) {
            for (int record = 0; record < tab.lines.size(); ++record)
                ShowLine(tab, record);
        }
    }

    /// A save corrects the documents' figures: the user is told when that is not the user's right.
    static bool MayCorrect() { return HakVeTarihKilidiKontrol(-1, -1, Access::Change); }

    /// Saves the tab's changed lines once the user confirms, at once on the window's thread; behind another station's
    /// save of the business unit's lists, on the run's thread instead (once the window's run under way has ended),
    /// saying that it waits, while the window answers and closing it stops the wait with nothing stored. Until then
    /// the tab is neither edited, distributed to nor fetched. `next` comes once the save has ended or was left, unless
    /// it was stopped.
    void Kaydet(SourceTab& tab, const std::function<void()>& next = {})
    {
        static const std::map<VatSource, std::pair<int, int>> confirmations{{VatSource::Invoice, {2163, 3106}},
                                                                            {VatSource::Voucher, {2171, 3108}},
                                                                            {VatSource::Cash, {2164, 3107}},
                                                                            {VatSource::Receipt, {2165, 3105}}};
        const auto goOn = [&next] {
            if (next)
                next();
        };
        if (Fetching(tab) || waitingSave_ || !MayCorrect())
            return goOn();
        RequirePeriod();
        // Refused alone: the other tabs of "Hepsini Kaydet" are saved all the same.
        if (OfAnotherPeriod(tab)) {
            MesajGoster(AnotherPeriodRefusal(tab), MessageKind::Warning);
            return goOn();
        }
        const auto [deductible, reduced] = confirmations.at(tab.source);
        if (MesajGoster(fIndTip == itBorc ? deductible : reduced, MessageKind::Question) != Answer::Yes)
            return goOn();
        const int amountDecimals = GetNDSVal()[ndstTutar];
        const QString period = Period();
        auto outdated = std::make_shared<bool>(false);
        auto saved = std::make_shared<bool>(false);
        const auto save = [source = tab.source, kind = fIndTip, period, amountDecimals, outdated,
                           saved](QList<VatListLine>& lines, const VatListSaveTurn& turn) {
            try {
                *saved = SaveVatList(source, kind, period, lines, amountDecimals, turn);
            } catch (const EVatListOutdated&) {
                *outdated = true;
                throw;
            }
        };
        const auto ended = [this, &tab, outdated](bool worked) {
            if (!worked) {
                // The refusal asks for the list to be fetched again, which the user is taken to.
                if (*outdated)
                    btnKayitGetir.SetFocus();
                return;
            }
            for (int record = 0; record < tab.lines.size(); ++record)
                ShowLine(tab, record);
        };
        // A save that gave way is logged as begun only: its end is the run's.
        WindowRun::Job job{
            .done = [saved] { return *saved ? Caption(msg::BilgilerKaydedildi) : Caption(); },
            .failed = msg::Kaydedilemedi,
            // A save refused stores nothing: the user must act before saving again.
            .failureKind = MessageKind::Warning,
            .logLine =
                [saved](Message stage) { return stage == WindowRun::Done && !*saved ? QString() : stage.Text(); }};
        job.run = [&] { save(tab.lines, {.giveWay = true}); };
        const bool worked = WindowRun::RunHere(job);
        if (!worked || *saved) {
            ended(worked);
            return goOn();
        }
        // The run saves a copy of the lines, which takes the place of the tab's once it is stored.
        auto lines = std::make_shared<QList<VatListLine>>(tab.lines);
        fetching_.insert(&tab);
        job.run = [this, save, lines] {
            save(*lines, {.waiting = [this](bool waiting) {
                run_.Progress(waiting ? kBaskaKaydetmeBekleniyor.Text() : QString());
            }});
        };
        job.stopped = WindowRun::Stopped;
        job.logLine = [](Message stage) { return stage == WindowRun::Started ? QString() : stage.Text(); };
        job.after = [this, &tab, lines, ended, next](bool worked) {
            if (worked)
                tab.lines = std::move(*lines);
            ended(worked);
            StartWaitingSave();
            // The next save, which may refuse or fail before it starts, as a click's would.
            if (next) {
                try {
                    next();
                } catch (...) {
                    HandleException();
                }
            }
        };
        job.ended = [this, &tab] { fetching_.erase(&tab); };
        if (run_.Running()) {
            // The window's fetch of other tabs, or its save of another, holds the run's thread: the save takes it
            // once that has ended, and the foot says meanwhile what it waits for.
            waitingSave_ = std::move(job);
            ShowProgress(progress_);
            return;
        }
        run_.Start(std::move(job));
    }

    /// The save that waits for the window's run under way, once that has ended. A run stopped by closing the window
    /// leaves it unstarted, with nothing stored.
    void StartWaitingSave()
    {
        if (!waitingSave_)
            return;
        WindowRun::Job job = std::move(*waitingSave_);
        waitingSave_.reset();
        ShowProgress({});
        run_.Start(std::move(job));
    }

    /// What the run shows; where it shows nothing while a save waits for it, that the save waits for another
    /// station's.
    void ShowProgress(const QString& text)
    {
        progress_ = text;
        lblDurum.SetCaption(text.isEmpty() && waitingSave_ ? kBaskaKaydetmeBekleniyor.Text() : text);
    }

    /// Each tab's save in turn, the next once the one before has ended.
    void KaydetFrom(size_t first)
    {
        if (first < tabs_.size())
            Kaydet(tabs_[first], [this, first] { KaydetFrom(first + 1); });
    }

    void ExcelOlustur()
    {
        QList<const VatListLine*> lines;
        // A journal line's voucher is the line itself: the list names the voucher of a document only.
        std::list<VatListLine> journal;
        for (const VatSource source : {VatSource::Invoice, VatSource::Voucher, VatSource::Receipt, VatSource::Cash}) {
            for (const SourceTab& tab : tabs_) {
                if (tab.source != source)
                    continue;
                for (const VatListLine& line : tab.lines) {
                    if (source != VatSource::Voucher) {
                        lines << &line;
                        continue;
                    }
                    VatListLine& listed = journal.emplace_back(line);
                    listed.rec.TavFisNo.clear();
                    listed.rec.TavHesapKodu.clear();
                    lines << &listed;
                }
            }
        }
        TExcelWriter writer(true);
        BuildVatListWorkbook(
            writer, VatListDocument(fIndTip, lines),
            {.deductible = fIndTip == itBorc, .vergiDaire = chbVergiDaire.Checked(), .tavBilgi = true});
        if (!writer.SaveAs({}))
            TellAndAbort(writer.LastError(), MessageKind::Error);
        Tell(fIndTip == itBorc ? msg::ListeOlustu : msg::IndirimliListeOlustu);
    }

    static constexpr int kLimit = 100;
    static constexpr int kTitleLimit = 72;

    const TIndTip fIndTip;
    /// The fetch's connections, its own and its readers', opened while the user chooses what to fetch.
    const ConnectionWarmUp warmUp_{1 + InvoiceReadersBeside(fIndTip)};
    VatListOptions options_;
    /// The tabs whose lines the run under way fetches or saves.
    std::set<const SourceTab*> fetching_;
    /// Where the fetch stands while it waits for another station's, or is stopping.
    TLabel& lblDurum = Add<TLabel>("lblDurum");
    /// A save pressed behind another station's while the run below fetched or saved other tabs.
    std::optional<WindowRun::Job> waitingSave_;
    /// What the run showed last.
    QString progress_;
    WindowRun run_{*this, [this](const QString& text) { ShowProgress(text); }};

    TDateEdit& edtBasTar = Add<TDateEdit>("edtBasTar");
    TDateEdit& edtBitTar = Add<TDateEdit>("edtBitTar");
    TLabel& lblPeriodMonth = Add<TLabel>("lblPeriodMonth", "İndirlecek KDV Dönemi Ay");
    TKovEdit& edtPeriodMonth = Add<TKovEdit>("edtPeriodMonth", {.EditMask = "90", .Width = 3});
    TLabel& lblPeriodYear = Add<TLabel>("lblPeriodYear", "Yıl");
    TKovEdit& edtPeriodYear = Add<TKovEdit>("edtPeriodYear", {.EditMask = "0000", .Width = 5});
    TLabel& lblTevkifatDagit = Add<TLabel>("lblTevkifatDagit", "Bu Dönemde Ödenen Tevkifat KDV Tutarı");
    TKovEdit& edtTevkifatDagit = Add<TKovEdit>("edtTevkifatDagit", AmountEdit());
    TKovBitButton& btnFifoDagit = Add<TKovBitButton>("btnFifoDagit", "FIFO'ya Göre Dağıt");
    TKovCheckBox& chbVergiDaire = Add<TKovCheckBox>("chbVergiDaire", "Vergi Dairesi Listelensin");
    TKovBitButton& btnKayitGetir = Add<TKovBitButton>("btnKayitGetir", "Kayıt Getir");
    TKovBitButton& btnTumKayitGetir = Add<TKovBitButton>("btnTumKayitGetir", "Tüm Kayıtları Getir");
    TKovBitButton& btnPrmDegistir = Add<TKovBitButton>("btnPrmDegistir", "Parametre Değiştir");
    TPageControl& indKDVPageCtrl = Add<TPageControl>("indKDVPageCtrl");
    TKovBitButton& btnExcelOlustur = Add<TKovBitButton>("btnExcelOlustur", "Excel Oluştur");
    TKovBitButton& btnTumuKaydet = Add<TKovBitButton>("btnTumuKaydet", "Hepsini Kaydet");
    std::array<SourceTab, 4> tabs_{
        SourceTab{VatSource::Invoice, &Add<TTabSheet>("tbFatIndKDV", "Fatura Kayıtları"),
                  &Add<TableView>("ncGrdFatura"), &Add<TKovBitButton>("btnFatKaydet", "&Kaydet", nbtnOk)},
        SourceTab{VatSource::Voucher, &Add<TTabSheet>("tbTavIndKDV", "Tavelmor Kayıtları"),
                  &Add<TableView>("ncGrdTavelmor"), &Add<TKovBitButton>("btnTavFatKaydet", "&Kaydet", nbtnOk)},
        SourceTab{VatSource::Cash, &Add<TTabSheet>("tbKasaIndKDV", "Kasa Kayıtları"), &Add<TableView>("ncGrdKasa"),
                  &Add<TKovBitButton>("btnKasaFatKaydet", "&Kaydet", nbtnOk)},
        SourceTab{VatSource::Receipt, &Add<TTabSheet>("tbDekoIndKDV", "Dekont Kayıtları"),
                  &Add<TableView>("ncGrdDekont"), &Add<TKovBitButton>("btnDekFatKaydet", "&Kaydet", nbtnOk)},
    };
};
REGISTER_FORM(TIndKDVListesiFrm);

} // namespace
} // namespace tavelmor
