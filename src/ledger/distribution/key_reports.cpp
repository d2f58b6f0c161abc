// The reports of the distribution key table: its rows, and the sources whose percentages do not make 100.

#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/distribution/key_lookups.h"
#include "ledger/reports/accounting_report_form.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "ui/controls/controls.h"
#include "ui/links/link_action.h"

#include <limits>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message KaynakKodu{428};
constexpr Message FisNo{532};
constexpr Message Aciklama{541};
constexpr Message DagitimKodu{607};
constexpr Message Oran{608};
constexpr Message Miktar{609};
constexpr Message AlacakKodu{611};
constexpr Message Toplam{644};
constexpr Message GenelToplam{774};
constexpr Message SiraNo{934};
constexpr Message KaynakAdi{935};
constexpr Message DagitimAdi{936};
constexpr Message AlacakAdi{937};
constexpr Message HesapYok{938};
constexpr Message RaporHazirlaniyor{1027};
constexpr Message KaynakRef{1252};
constexpr Message KaynakProje{1253};
constexpr Message DagitimRef{1254};
constexpr Message DagitimProje{1255};
constexpr Message AlacakRef{1256};
constexpr Message AlacakProje{1257};
} // namespace msg

// Voucher bounds are compared as strings, so a typed one is filled with zeros to this width: 42
// becomes 000000000000042. The edits accept no more characters than this.
constexpr int kNumberLength = 15;

/// The rows of both reports: an operation number range and a voucher number range, each open where it is blank.
struct KeyRange {
    QString firstOperation;
    QString lastOperation;
    QString firstVoucher;
    QString lastVoucher;

    /// On the alias `D` of DAGITIM.
    QString Where() const
    {
        // The names of the parameters must match those in Values(). A blank voucher bound adds no
        // condition, so rows with a NULL FISNO stay in; once a bound is given, the comparison with
        // NULL is not true and they drop out.
        QString where = "D.ISLEMSIRANO BETWEEN :ilk AND :son";
        if (!firstVoucher.isEmpty())
            where += " AND D.FISNO >= :fis1";
        if (!lastVoucher.isEmpty())
            where += " AND D.FISNO <= :fis2";
        return where;
    }

    /// An operation number that is blank or no number leaves its end open.
    Params Values() const
    {
        // A failed toInt() returns 0, which would do as the lower end but as the upper one would
        // shut out every positive number. The flag tells the two apart: 5 and a blank give BETWEEN
        // 5 AND 2147483647.
        bool isNumber = false;
        const int last = lastOperation.toInt(&isNumber);
        return {{"ilk", firstOperation.toInt()},
                {"son", isNumber ? last : std::numeric_limits<int>::max()},
                {"fis1", firstVoucher},
                {"fis2", lastVoucher}};
    }
};

// The two session settings are read when the options are made, so one report keeps the same
// columns from start to end. Only the source check looks at `allUnits`.
struct KeyListOptions {
    KeyRange range;
    bool references = Session().RefKullanim;
    bool projects = Session().ProjeUygulamasi;
    bool allUnits = true;
};

/// What the window shows while the report is on a row: the time and the code that is being written.
void ShowProgress(ReportWriter& report, const QString& code)
{
    report.SetStatus(FormatTime(TimeOfDay()) + msg::RaporHazirlaniyor.Text() + code);
}

/// The name of an account, or a word that says that the chart lacks it.
ReportCell AccountName(const DbRow& row, const char* column)
{
    // The column is NULL where the left join found no account, and also where the account found
    // has a NULL name; both show the same word.
    return row[column].IsNull() ? ReportCell(msg::HesapYok) : ReportCell(row[column]);
}

// Left joins keep a row whose account is not in the chart; inner joins would drop it from the list
// and from the total. The text counts on the alias D and on one MUPLAN row per code, since a
// second match would list and sum the row twice.
const QString kNamesJoin = R"(
    LEFT JOIN MUPLAN K ON K.HESAP_KODU = D.KAYNAKKODU
    LEFT JOIN MUPLAN G ON G.HESAP_KODU = D.DAGITIMKODU
    LEFT JOIN MUPLAN A ON A.HESAP_KODU = D.ALACAKKODU)";

void WriteKeyList(const KeyListOptions& options, ReportWriter& report)
{
    report.SetStatus(msg::RaporHazirlaniyor.Text());
    const bool refs = options.references;
    const bool projects = options.projects;
    // Positions count from 1 in the order of SetColumns, including the columns that When() makes
    // conditional. A column put in before Miktar must be put in here too.
    enum { Sira = 1, Fis, Kaynak, KaynakAd, KRef, KProje, Dagitim, DagitimAd, DRef, DProje, Oran, Miktar };
    report.SetColumns(
        {NumberColumn(msg::SiraNo), TextColumn(msg::FisNo), TextColumn(msg::KaynakKodu).Linked(ActMuplan),
         TextColumn(msg::KaynakAdi), TextColumn(msg::KaynakRef).Linked(ActReferans).When(refs),
         TextColumn(msg::KaynakProje).Linked(ActProje).When(projects), TextColumn(msg::DagitimKodu).Linked(ActMuplan),
         TextColumn(msg::DagitimAdi), TextColumn(msg::DagitimRef).Linked(ActReferans).When(refs),
         TextColumn(msg::DagitimProje).Linked(ActProje).When(projects), NumberColumn(msg::Oran, ndstOran).Summed(),
         QuantityColumn(msg::Miktar).Summed(), TextColumn(msg::AlacakKodu).Linked(ActMuplan),
         TextColumn(msg::AlacakAdi), TextColumn(msg::AlacakRef).Linked(ActReferans).When(refs),
         TextColumn(msg::AlacakProje).Linked(ActProje).When(projects), TextColumn(msg::Aciklama)});
    report.Titles();
    // Each row hands over all 17 cells in the order of the columns, whether or not reference codes
    // and projects are in use, so the cells and the column list must change together.
    for (const DbRow& row : Select("SELECT D.*, K.HS_ADI AS KAYNAKISIM, G.HS_ADI AS DAGITIMISIM, A.HS_ADI AS "
                                   "ALACAKISIM FROM DAGITIM D" +
                                       kNamesJoin + " WHERE " + options.range.Where() + " ORDER BY D.ISLEMSIRANO",
                                   options.range.Values())) {
        ShowProgress(report, row["ISLEMSIRANO"].AsString());
        report.Detail({row["ISLEMSIRANO"], row["FISNO"], row["KAYNAKKODU"], AccountName(row, "KAYNAKISIM"),
                       row["KAYNAKREFKOD"], row["KAYNAKPROJE"], row["DAGITIMKODU"], AccountName(row, "DAGITIMISIM"),
                       row["DAGITIMREFKOD"], row["DAGITIMPROJE"], row["ORAN"], row["MIKTAR"], row["ALACAKKODU"],
                       AccountName(row, "ALACAKISIM"), row["ALACAKREFKOD"], row["ALACAKPROJE"], row["ACIKLAMA"]});
    }
    // This stands outside the loop, so a range without rows still ends in a total line.
    report.Total(report.GrandTotal(), {At(Fis, msg::Toplam)});
}

// The database picks the sources whose percentages miss 100 and returns their rows sorted by
// source; the loop then writes a total whenever the source changes. Without that sort, one source
// would be split over several totals.
void WriteSourceCheck(const KeyListOptions& options, ReportWriter& report)
{
    report.SetStatus(msg::RaporHazirlaniyor.Text());
    const bool refs = options.references;
    const bool projects = options.projects;
    enum { Kaynak = 1, KaynakAd, KRef, KProje, Sira, Fis, Oran, Miktar };
    report.SetColumns({TextColumn(msg::KaynakKodu).Linked(ActMuplan), TextColumn(msg::KaynakAdi),
                       TextColumn(msg::KaynakRef).Linked(ActReferans).When(refs),
                       TextColumn(msg::KaynakProje).Linked(ActProje).When(projects), NumberColumn(msg::SiraNo),
                       TextColumn(msg::FisNo), NumberColumn(msg::Oran, ndstOran).Summed(),
                       QuantityColumn(msg::Miktar).Summed()});
    report.Titles();

    // The same condition goes inside the subquery and outside it, and both call the table D, so
    // the rows summed are the rows listed. A source with 60 inside the range and 40 outside it is
    // therefore listed with 60.
    QString where = options.range.Where();
    if (!options.allUnits)
        where += " AND D.ISLETME_KODU IN (:isletme, -1)";
    // These columns decide what counts as one source, both in the SQL and in the loop below. With
    // 60 under one reference code and 40 under another, the account makes 100 and is not listed
    // while codes are out of use; with them in use, both parts are.
    QStringList source{"KAYNAKKODU"};
    if (refs)
        source << "KAYNAKREFKOD";
    if (projects)
        source << "KAYNAKPROJE";
    // A code left empty and one never given make the same source.
    QStringList codes;
    // The subquery's side already holds the coalesced value, so the row's side must be coalesced
    // as well: NULL equals nothing in SQL, and the join would lose the rows without a code.
    QStringList matches;
    for (const QString& column : source) {
        codes << QString("COALESCE(D.%1, '')").arg(column);
        matches << QString("S.%1 = %2").arg(column, codes.back());
    }
    // The alias gives each expression its plain column name back, which the join needs in order to
    // say S.KAYNAKKODU.
    QStringList named;
    for (int index = 0; index < source.size(); ++index)
        named << codes[index] + " AS " + source[index];
    // The sum is compared exactly: three rows of 33.33 make 99.99 and are listed. Rows that carry
    // only a quantity, with a percentage of 0, sum to 0 and are listed too. If every percentage is
    // NULL, the sum is NULL and the source is left out.
    const QString sql = QString(R"(
        SELECT D.*, K.HS_ADI AS KAYNAKISIM FROM DAGITIM D
        JOIN (SELECT %1 FROM DAGITIM D WHERE %2 GROUP BY %3 HAVING SUM(D.ORAN) <> 100) S ON %4
        LEFT JOIN MUPLAN K ON K.HESAP_KODU = D.KAYNAKKODU
        WHERE %2 ORDER BY %3, D.ISLEMSIRANO)")
                            .arg(named.join(", "), where, codes.join(", "), matches.join(" AND "));
    Params values = options.range.Values();
    values.append({"isletme", Session().Isletme_Kodu});

    // The loop adds nothing to these sums itself; it only prints and resets them, while the grand
    // total runs on over all sources.
    ReportSums& sourceSums = report.AddSums();
    // Empty until the first row has been read, so no total is written ahead of the first source.
    std::optional<QStringList> current;
    for (const DbRow& row : Select(sql, values)) {
        QStringList key;
        for (const QString& column : source)
            key << row[column].AsString();
        // The total must come before the new row's Detail, while the sums and `current` still
        // belong to the old source. For rows A 60, A 30, B 50, the third row first writes 90 for
        // A, then B starts again from zero.
        if (current && key != *current) {
            report.Total(sourceSums, {current->first(), msg::Toplam});
            sourceSums.Reset();
        }
        current = key;
        ShowProgress(report, row["KAYNAKKODU"].AsString());
        report.Detail({row["KAYNAKKODU"], AccountName(row, "KAYNAKISIM"), row["KAYNAKREFKOD"], row["KAYNAKPROJE"],
                       row["ISLEMSIRANO"], row["FISNO"], row["ORAN"], row["MIKTAR"]});
    }
    // No later row closes the last source, so its total is written here; when nothing was found
    // there is none to close.
    if (current)
        report.Total(sourceSums, {current->first(), msg::Toplam});
    report.Total(report.GrandTotal(), {At(KaynakAd, msg::GenelToplam)});
}

/// What both parameter windows share: the two ranges and their lookups.
class KeyReportForm : public TTavOnSorguFrm {
protected:
    explicit KeyReportForm(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        // The edits are members with initializers, so they exist before this body runs. The
        // handler captures the pointer by value, as the loop variable is gone by the time it is
        // called.
        for (TKovEdit* number : {&FisNo__1, &FisNo__2}) {
            number->OnExit += [number] {
                // A blank edit is left alone: padded, it would become fifteen zeros and turn an
                // open end into a bound.
                if (!number->Text().trimmed().isEmpty())
                    number->SetText(number->Text().trimmed().rightJustified(kNumberLength, u'0'));
            };
        }
    }

    void LayOut(bool withUnits)
    {
        // The box can only be hidden here, never brought back: where it is already invisible,
        // passing true leaves it so.
        SubeDahil.SetVisible(withUnits && SubeDahil.Visible());
        LayOutCriteria({Field{"İşlem Sıra No Aralığı", IslemSiraNo__1, islemsiranorehberbtn1, IslemSiraNo__2,
                              islemsiranorehberbtn2},
                        Field{"Dağıtım Fiş No Aralığı", FisNo__1, FisNoRehberBtn1, FisNo__2, FisNoRehberBtn2}});
    }

    KeyListOptions Options() const
    {
        // Trimming makes an edit that holds only spaces count as blank in Where(). The settings
        // not named here take their defaults from the session.
        return {.range = {IslemSiraNo__1.Text().trimmed(), IslemSiraNo__2.Text().trimmed(), FisNo__1.Text().trimmed(),
                          FisNo__2.Text().trimmed()},
                .allUnits = SubeDahil.Checked()};
    }

private:
    // Members are initialized in the order of declaration, so each edit must stand before the
    // button that is given a reference to it.
    TKovEdit& IslemSiraNo__1 = Add<TKovEdit>("IslemSiraNo__1", {.TypeOfField = taInteger, .Width = 10});
    TRehberBtn& islemsiranorehberbtn1 = Add<TRehberBtn>("islemsiranorehberbtn1", IslemSiraNo__1, KeyOperationLookup());
    TKovEdit& IslemSiraNo__2 = Add<TKovEdit>("IslemSiraNo__2", {.TypeOfField = taInteger, .Width = 10});
    TRehberBtn& islemsiranorehberbtn2 = Add<TRehberBtn>("islemsiranorehberbtn2", IslemSiraNo__2, KeyOperationLookup());
    TKovEdit& FisNo__1 = Add<TKovEdit>("FisNo__1", {.MaxLength = kNumberLength, .Width = 16});
    TRehberBtn& FisNoRehberBtn1 = Add<TRehberBtn>("FisNoRehberBtn1", FisNo__1, KeyVoucherLookup());
    TKovEdit& FisNo__2 = Add<TKovEdit>("FisNo__2", {.MaxLength = kNumberLength, .Width = 16});
    TRehberBtn& FisNoRehberBtn2 = Add<TRehberBtn>("FisNoRehberBtn2", FisNo__2, KeyVoucherLookup());
};

} // namespace

/// Every row of the key table within the ranges, with the names of its accounts.
class TDagitimListesi : public KeyReportForm {
public:
    explicit TDagitimListesi(const ProgramContext& context) : KeyReportForm(context)
    {
        SetReportTitle("Dağıtım Listesi");
        SetLandscape(true);
        // The plain list does not filter by unit, so it offers no box for it.
        LayOut(false);
    }

private:
    void RaporBtn1Click() override
    {
        // The edits are read once, before the start, and the lambda keeps its own copy, so the
        // writer never touches the window's controls.
        const KeyListOptions options = Options();
        StartReport([options](ReportWriter& report) { WriteKeyList(options, report); });
    }
};
REGISTER_FORM(TDagitimListesi);

/// The sources whose percentages do not add up to 100, each with its rows and their total.
class TKaynakOranMiktarList : public KeyReportForm {
public:
    explicit TKaynakOranMiktarList(const ProgramContext& context) : KeyReportForm(context)
    {
        SetReportTitle("Kaynak Oran/Miktar Denetim Listesi");
        // Here the box matters: unless it is checked, only rows with the session's Isletme_Kodu or
        // -1 are summed and listed.
        LayOut(true);
    }

private:
    void RaporBtn1Click() override
    {
        const KeyListOptions options = Options();
        StartReport([options](ReportWriter& report) { WriteSourceCheck(options, report); });
    }
};
REGISTER_FORM(TKaynakOranMiktarList);

} // namespace tavelmor
