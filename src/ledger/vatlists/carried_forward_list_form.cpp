// Program 12/225: the carried-forward VAT list. The months chosen are computed first, after those computed before,
// then listed: for each month a sheet of the purchase invoices that the goods sold took VAT from, and a sheet of the
// stock lines behind it.

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/number_settings.h"
#include "core/lib/rights.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/reports/accounting_report_form.h"
#include "ledger/vatlists/carried_forward_vat.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/focus_on_page.h"
#include "ui/services/window_run.h"

#include <QMap>

#include <memory>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Sira{628};
constexpr Message Toplam{644};
constexpr Message RaporTamamlandi{1028};
constexpr Message BazTarihYok{2878};
constexpr Message OncekiDonemYok{2879};
constexpr Message SonrakiDonemlerSilinsinMi{2880};
constexpr Message Icmal{2903};
constexpr Message AySecin{2965};
constexpr Message Detay{2904};
constexpr Message YilYazin{13964};
constexpr Message SonDonemDegisti{14478};
} // namespace msg

struct CarriedForwardListOptions {
    CarriedForwardRun run;
    bool exportsOnly = false;
    QString malCinsiUyari;
};

/// A goods text that the list's cell cannot hold is replaced by the parameters' warning text.
QString Limited(const QString& text, const QString& warning)
{
    if (text.size() < 256)
        return text;
    return warning.isEmpty() ? "255 Karakter sınırı aşıldı." : warning;
}

/// The series and the sequence number of an invoice: an e-document's number whole, else the capitals that begin the
/// number and, at most 15 characters, what follows them.
std::pair<QString, QString> SeriesAndNumber(const QString& number, const QString& eDocumentNumber, bool eDocument)
{
    if (eDocument)
        return {{}, eDocumentNumber};
    int letters = 0;
    while (letters < number.size() && number[letters] >= 'A' && number[letters] <= 'Z')
        ++letters;
    return {number.left(letters), number.mid(letters, 15)};
}

QString OperationType(const Variant& value)
{
    return value.AsInteger() > 0 ? QString::number(value.AsInteger()) : QString();
}

/// An invoice of a seller as the summary lists it: its amounts from its first row, the VAT taken and the goods summed.
struct SummaryLine {
    DbRow first;
    Decimal taken;
    struct Goods {
        QString kind;
        Decimal quantity;
        QString unit; ///< of the row that brought the kind
    };
    QList<Goods> goods; ///< in the order met
    QStringList operations;
};

void WriteMonth(const CarriedForwardListOptions& options, int month, const QList<DbRow>& summary,
                const QList<DbRow>& details, ReportWriter& report, bool first)
{
    const int year = options.run.year;
    const QString period = QString("%1.%2 ").arg(month, 2, 10, QChar('0')).arg(year);
    if (first)
        report.Sheet().SheetName = period + msg::Icmal.Text();
    else
        report.NewSheet(period + msg::Icmal.Text());
    report.SetColumns({NumberColumn(msg::Sira), DateColumn(-4429), TextColumn(-4430), TextColumn(-4431),
                       TextColumn(2179), TextColumn(-4433), TextColumn(2181), TextColumn(2182), AmountColumn(2884),
                       AmountColumn(2885), AmountColumn(2886).Summed(), TextColumn(2185), TextColumn(2887),
                       TextColumn(2888), TextColumn(2889), TextColumn(2890)});
    report.Titles();
    const int places = GetNDSVal()[ndstMiktar];
    QList<QString> order;
    QMap<QString, SummaryLine> lines;
    for (const DbRow& row : summary) {
        const QString key = row["FISNO"].AsString() + row["CARI_KOD"].AsString();
        auto found = lines.find(key);
        if (found == lines.end()) {
            order << key;
            found = lines.insert(key, SummaryLine{.first = row});
        }
        SummaryLine& line = *found;
        line.taken += row["KULLANILAN_KDV"].AsDecimal();
        const QString kind = Limited(row["HIZMET_CINSI"].AsString(), options.malCinsiUyari);
        auto goods = std::find_if(line.goods.begin(), line.goods.end(), [&](const auto& g) { return g.kind == kind; });
        if (goods == line.goods.end())
            line.goods.append({kind, row["MIKTAR"].AsDecimal(), row["OLCUBR"].AsString()});
        else
            goods->quantity += row["MIKTAR"].AsDecimal();
        if (const QString operation = OperationType(row[spare::ykdv::SatisIslemTipi]);
            !operation.isEmpty() && !line.operations.contains(operation))
            line.operations << operation;
    }
    ReportSums& monthSums = report.AddSums();
    for (int index = 0; index < order.size(); ++index) {
        const SummaryLine& line = lines[order[index]];
        const DbRow& row = line.first;
        const auto [series, number] =
            SeriesAndNumber(row["FISNO"].AsString(), row["GIB_FATIRS_NO"].AsString(), row["EBELGE"].AsInteger() == 1);
        QStringList kinds;
        QStringList quantities;
        for (const SummaryLine::Goods& goods : line.goods) {
            kinds << goods.kind;
            quantities << FloatToNumberStr(places, true, goods.quantity) + " " + goods.unit;
        }
        report.Detail({index + 1, row["TARIH"].AsDate(), series, number, row["CARI_ISIM"], row["VERGI_NUMARASI"],
                       Limited(kinds.join(", "), options.malCinsiUyari), quantities.join(", "), row["FATURA_TUTAR"],
                       row["FATURA_KDV"], line.taken, row["GGB_NO"], line.operations.join(","), "Doğrudan Yüklenim",
                       row["KDVDONEMI"], QString("%1%2").arg(year).arg(month, 2, 10, QChar('0'))});
    }
    // Each month's total is its own.
    if (!order.isEmpty())
        report.Total(monthSums, {{}, {}, {}, {}, {}, {}, {}, {}, {}, msg::Toplam});

    report.NewSheet(period + msg::Detay.Text());
    report.SetColumns({TextColumn(2891), DateColumn(-4429), TextColumn(-4430), TextColumn(-4431), TextColumn(2892),
                       TextColumn(2179), TextColumn(-4433), TextColumn(-241), TextColumn(2181), TextColumn(2182),
                       TextColumn(2867), AmountColumn(2884), AmountColumn(2885), AmountColumn(2886), TextColumn(2185),
                       TextColumn(2887), TextColumn(-6070), TextColumn(2893), NumberColumn(2894, ndstOran)});
    report.Titles();
    for (const DbRow& row : details) {
        const auto [series, number] =
            SeriesAndNumber(row["FISNO"].AsString(), row["GIB_FATIRS_NO"].AsString(), row["EBELGE"].AsInteger() == 1);
        const QString unit = " " + row["OLCUBR"].AsString();
        report.Line(
            {row["FATURA_SIRKET"], row["STHAR_TARIH"].AsDate(), series, number, row["CARI_KOD"], row["CARI_ISIM"],
             row["VERGI_NUMARASI"], row["STOK_KODU"], Limited(row["STOK_ADI"].AsString(), options.malCinsiUyari),
             FloatToNumberStr(places, true, row["FATURA_MIKTAR"].AsDecimal()) + unit,
             FloatToNumberStr(places, true, row["MIKTAR"].AsDecimal()) + unit, row["VUD_TUTAR"], row["FATURA_KDV"],
             row["KULLANILAN_KDV"], row["GGB_NO"], OperationType(row[spare::ykdv::SatisIslemTipi]),
             row["ANA_MAMUL_KODU"], row["ANA_MAMUL_ADI"], row["KDV_ORANI"]});
    }
}

/// The computed months as the list shows them, read in the run's transaction.
struct CarriedForwardListRows {
    DbRows summary;
    DbRows details;
};

CarriedForwardListRows ReadCarriedForwardList(const CarriedForwardListOptions& options)
{
    const CarriedForwardRun& run = options.run;
    QString where =
        R"( WHERE AY BETWEEN :ilk AND :son AND YIL = :yil AND SIRKET = :sirket AND ISLETME_KODU = :isletme)";
    if (!run.branchesIncluded)
        where += " AND SUBE_KODU = :sube";
    if (options.exportsOnly)
        where += " AND SATIS_TIP = 6";
    const Params params{{"ilk", run.firstMonth},
                        {"son", run.lastMonth},
                        {"yil", run.year},
                        {"sirket", CarriedForwardCompany()},
                        {"isletme", Session().Isletme_Kodu},
                        {"sube", Session().GetSubeKodu()}};
    // The goods of an invoice are named in Turkish order: the server's own order of the characters puts Ç, İ, Ö, Ş and
    // Ü after Z.
    return {Select("SELECT * FROM YKDV_VDRAPOR_ICMAL" + where + " ORDER BY AY, TARIH, FISNO, CARI_KOD, " +
                       TurkishOrderSQL("HIZMET_CINSI"),
                   params),
            Select("SELECT * FROM YKDV_VDRAPOR_DETAY" + where + " ORDER BY AY, STHAR_TARIH, FISNO, " +
                       TurkishOrderSQL("STOK_ADI"),
                   params)};
}

void WriteCarriedForwardList(const CarriedForwardListOptions& options, const CarriedForwardListRows& rows,
                             ReportWriter& report)
{
    const CarriedForwardRun& run = options.run;
    const auto ofMonth = [](const DbRows& rows, int month) {
        QList<DbRow> of;
        for (const DbRow& row : rows) {
            if (row["AY"].AsInteger() == month)
                of << row;
        }
        return of;
    };
    for (int month = run.firstMonth; month <= run.lastMonth; ++month)
        WriteMonth(options, month, ofMonth(rows.summary, month), ofMonth(rows.details, month), report,
                   month == run.firstMonth);
    report.SetStatus(msg::RaporTamamlandi.Text());
}

const char* const kMonths[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                               "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};

class TYukKDVListeForm : public TTavOnSorguFrm {
public:
    explicit TYukKDVListeForm(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        SetCaption("Yüklenilen KDV Listesi");
        SetLandscape(true);
        for (int month = 0; month < 12; ++month)
            ChbAy[month] = &Add<TKovCheckBox>(QString("ChbAy%1").arg(month + 1), kMonths[month]);
        const auto pair = [this](int month) { return Column{*ChbAy[month], *ChbAy[month + 1]}; };
        LayOutCriteria({Field{"Son Çalıştırılan Dönem", edtSonDonem}, Field{"Yıl", edtYil},
                        Group{GrpBoxAylar, Row{pair(0), pair(2), pair(4), pair(6), pair(8), pair(10)}}, chkIhracat},
                       lblDurum);
        // Offered in every company, to be ticked at the head office only.
        SubeDahil.SetVisible(true);
        SubeDahil.SetEnabled(Session().MerkezMi);
        SubeDahil.SetChecked(false);
        edtYil.SetText(QString::number(
            GetPrgParamBool("TAVELMOR", "RAPORDASIRKETYILIKULLAN") ? Session().GetSirketYili() : Today().year()));
        edtSonDonem.setEnabled(false);
        ShowLastPeriod();
        parameters_ = ReadCarriedForwardParameters();
    }

private:
    void ShowLastPeriod()
    {
        shownLast_ = LastComputedPeriod();
        edtSonDonem.SetText(shownLast_.Text());
    }

    /// The months ticked, which must follow one another: the first and the last, or none.
    std::pair<int, int> Months()
    {
        int first = 0;
        int last = 0;
        for (int month = 1; month <= 12; ++month) {
            if (!ChbAy[month - 1]->Checked())
                continue;
            if (last != 0 && month != last + 1) {
                Warn(msg::AySecin);
                AbortAt(*ChbAy[month - 1]);
            }
            if (first == 0)
                first = month;
            last = month;
        }
        return {first, last};
    }

    void RaporBtn1Click() override
    {
        if (run_.Running())
            return;
        const auto [first, last] = Months();
        if (first == 0) {
            ChbAy[0]->SetFocus();
            TellAndAbort(msg::AySecin);
        }
        bool yearIsNumber = false;
        const int year = edtYil.Text().trimmed().toInt(&yearIsNumber);
        if (!yearIsNumber || year < 1900) {
            Warn(msg::YilYazin);
            AbortAt(edtYil);
        }
        // The run goes on from the last month that the window shows: where another station has computed or deleted
        // months since, the user sees them before anything is asked or computed.
        if (LastComputedPeriod() != shownLast_) {
            ShowLastPeriod();
            TellAndAbort(msg::SonDonemDegisti.Format(shownLast_.IsValid() ? shownLast_.Text() : QString("-")),
                         MessageKind::Warning);
        }
        // The head office alone takes in the branches, whatever box a draft that it shared holds ticked.
        const bool branchesIncluded = Session().MerkezMi && SubeDahil.Checked();
        const CarriedForwardListOptions options{.run = {.year = year,
                                                        .firstMonth = first,
                                                        .lastMonth = last,
                                                        .branchesIncluded = branchesIncluded,
                                                        .checkedLast = shownLast_},
                                                .exportsOnly = chkIhracat.Checked(),
                                                .malCinsiUyari = parameters_.malCinsiUyari};
        const CarriedForwardCheck check = CheckCarriedForwardRun(options.run, kMonths[last - 1]);
        switch (check.outcome) {
        case CarriedForwardCheck::BaseDateMissing: TellAndAbort(msg::BazTarihYok);
        case CarriedForwardCheck::Gap: TellAndAbort(msg::OncekiDonemYok.Format(check.text));
        case CarriedForwardCheck::LaterComputed:
            // The months computed later are lost as 12/227 deletes them: only for a user who may delete them there.
            if (const QString refusal =
                    RightsRefusal(nmTavelmor, kCarriedForwardDeletionProgram, Access::Delete, {}, true);
                !refusal.isEmpty())
                TellAndAbort(refusal, MessageKind::Warning);
            if (!Ask(msg::SonrakiDonemlerSilinsinMi.Format(check.text)))
                Abort();
            break;
        case CarriedForwardCheck::Ok: break;
        }
        // The run may wait for another station's run of the company, while the window answers and closing it stops
        // the run. The list is read in the run's transaction: what another station computes after it is not listed.
        auto rows = std::make_shared<CarriedForwardListRows>();
        run_.Start({.subject = {"Yüklenilen KDV", QString("%1-%2/%3").arg(first).arg(last).arg(year)},
                    .run =
                        [this, options, rows] {
                            ComputeCarriedForwardVat(
                                options.run, [this](const QString& text) { run_.Progress(text); },
                                [&] { *rows = ReadCarriedForwardList(options); });
                        },
                    .done = [] { return Caption(); },
                    .stopped = WindowRun::Stopped,
                    .after =
                        [this, options, rows](bool computed) {
                            ShowLastPeriod();
                            if (computed)
                                StartReport([options, rows](ReportWriter& report) {
                                    WriteCarriedForwardList(options, *rows, report);
                                });
                        },
                    // A refusal, of a last month that another station changed, is a warning that says itself what
                    // was left undone.
                    .ownFailureWords = true});
    }

    CarriedForwardParameters parameters_;
    /// The last computed month as the window shows it.
    CarriedForwardPeriod shownLast_;
    TLabel& lblDurum = Add<TLabel>("lblDurum");
    WindowRun run_{*this, lblDurum};
    TKovEdit& edtSonDonem = Add<TKovEdit>("edtSonDonem", {.Width = 8});
    TKovEdit& edtYil = Add<TKovEdit>("edtYil", {.TypeOfField = taInteger, .MaxLength = 4, .Width = 5});
    TGroupBox& GrpBoxAylar = Add<TGroupBox>("GrpBoxAylar", "Ay");
    std::array<TKovCheckBox*, 12> ChbAy{};
    TKovCheckBox& chkIhracat = Add<TKovCheckBox>("chkIhracat", "Rapor Sonucu İhracat Faturaları İçin Filtrelensin");
};
REGISTER_FORM(TYukKDVListeForm);

} // namespace
} // namespace tavelmor
