// The list of the chart of accounts.

#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/lib/standard_lookups.h"
#include "core/session/session.h"
#include "ledger/accounts/chart_fields.h"
#include "ledger/reports/accounting_report_form.h"
#include "ui/links/link_action.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Evet{858};
constexpr Message Hayir{859};
} // namespace msg

struct ChartListOptions {
    QString level; ///< Empty for all.
    QString account;
    QString group;
    QString nameColumn;
    QString orderColumn;
    bool withHeadings;
    bool withCurrency;
    bool allBranches;
    Criteria criteria;
};

QString ChartStatement(const ChartListOptions& options)
{
    Conditions where;
    for (const auto& [column, value] :
         {std::pair{"AGM", options.level}, {"HESAP_KODU", options.account}, {"HS_GRKOD", options.group}}) {
        if (!value.isEmpty())
            where.Equal(column, value);
    }
    if (!options.allBranches && Session().HoldingMi())
        where.In("ISLETME_KODU", {Session().Isletme_Kodu, -1});
    else if (!options.allBranches)
        where.In("SUBE_KODU", {Session().GetSubeKodu(), -1});
    where.Add(options.criteria.Where());

    const QString source = ChartFieldSource(options.criteria, options.allBranches, "MUPLAN");
    // By name means the Turkish name, in the order in which a Turkish reader looks for it: the server's own order of
    // the characters puts every name that begins with İ, Ç, Ş, Ö or Ü after Z.
    const QString order = options.orderColumn != options.nameColumn ? options.orderColumn : TurkishOrderSQL("HS_ADI");
    return "SELECT * FROM " + source + " WHERE " + where.Sql() + options.criteria.OrderBy({order}) + ", HESAP_KODU";
}

/// The caption that stands for a column's letter; `otherwise` for a letter that is not listed.
ReportCell Coded(const Variant& value, const QString& letters, const QList<Caption>& captions,
                 const Caption& otherwise = {})
{
    return value.IsEmpty() ? ReportCell() : captions.value(letters.indexOf(value.AsString().front()), otherwise);
}

void WriteChartList(const ChartListOptions& options, ReportWriter& report)
{
    const bool currency = options.withCurrency;
    report.SetColumns({TextColumn(503).Linked(ActMuplan), TextColumn(706), TextColumn(852), TextColumn(853),
                       TextColumn(537).Linked(ActTavelmorGrupKod), TextColumn(571), TextColumn(856).When(currency),
                       TextColumn(580).When(currency), TextColumn(857).When(currency), TextColumn(581).When(currency)});
    report.Titles();
    std::optional<QString> heading;
    for (const DbRow& row : Select(ChartStatement(options))) {
        // The user's groups close and open first, so that a heading of the list's own stands in the group of the row
        // below it. The list's headings come where their value changes in the order shown, whatever group the row
        // begins; a listing that sums its groups' accounts instead of listing them leaves them out.
        report.Regroup(row);
        const QString key = row[options.orderColumn].AsString();
        if (options.withHeadings && report.ListsRecords() && key != heading)
            report.Heading({*(heading = key)}, look::Total);
        report.Detail(row, {row["HESAP_KODU"], row[options.nameColumn], row["AGM"], row["OLCU_BIRIM"], row["HS_GRKOD"],
                            Coded(row["HS_BLKZ"], "APGIN", {556, 557, 558, 559, 560}),
                            Coded(row["DOVIZLIMI"], "E", {msg::Evet}, msg::Hayir), row["DOVIZ_TIPI"].AsString(),
                            Coded(row["DOVIZKONTROL"], "E", {msg::Evet}, msg::Hayir),
                            Coded(row["HESAPLAMATURU"], "OV", {617, 618}, 517)});
    }
}

class THesapPlaniListesi : public TTavOnSorguFrm {
public:
    explicit THesapPlaniListesi(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        LayOutCriteria({hesapTuru, Field{503, hesKodu, LookupButton{hesKodu, AccountLookup()}}, Field{537, Grup_kodu},
                        HesapAdi, Siralama, SahaToplami, DovizBilgisiBas});
        OfferChartFields();
        // An account code that the chart lacks, or that does not fit its levels, only keeps the focus in its edit.
        hesKodu.OnExit += [this] {
            CodeKind accounts = AccountCodes();
            accounts.refused = {};
            CheckCode(hesKodu, accounts);
        };
    }

private:
    void RaporBtn1Click() override
    {
        for (TKovEdit* edit : {&hesKodu, &Grup_kodu})
            edit->SetText(edit->Text().remove('\''));
        const QString name = HesapAdi.ItemIndex() == 1 ? "HS_YD_ADI" : "HS_ADI";
        const ChartListOptions options{.level = QString("AGM").mid(hesapTuru.ItemIndex(), 1),
                                       .account = hesKodu.Text(),
                                       .group = Grup_kodu.Text(),
                                       .nameColumn = name,
                                       .orderColumn = QStringList{"HESAP_KODU", name, "HS_GRKOD"}[Siralama.ItemIndex()],
                                       .withHeadings = SahaToplami.Checked() && Siralama.ItemIndex() > 0,
                                       .withCurrency = DovizBilgisiBas.Checked(),
                                       .allBranches = SubeDahil.Checked(),
                                       .criteria = GetCriteria()};
        StartReport([options](ReportWriter& report) { WriteChartList(options, report); });
    }

    TRadioGroup& hesapTuru =
        Add<TRadioGroup>("hesapTuru", {.Caption = 509, .Items = {510, 511, 512, 705}, .ItemIndex = 3});
    TKovEdit& hesKodu = Add<TKovEdit>("hesKodu", {.MaxLength = 35, .Width = 16});
    TKovEdit& Grup_kodu = Add<TKovEdit>("Grup_kodu", {.MaxLength = 8});
    TRadioGroup& HesapAdi = Add<TRadioGroup>("HesapAdi", {.Caption = 706, .Items = {707, 708}});
    TRadioGroup& Siralama = Add<TRadioGroup>("Siralama", {.Caption = 1014, .Items = {854, 855, 537}});
    TKovCheckBox& SahaToplami = Add<TKovCheckBox>("SahaToplami", 850);
    TKovCheckBox& DovizBilgisiBas = Add<TKovCheckBox>("DovizBilgisiBas", 851);
};
REGISTER_FORM(THesapPlaniListesi);

} // namespace
} // namespace tavelmor
