#include "declarations/vat1/withholding_invoices.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/text_helpers.h"
#include "platform/message_box.h"

#include <algorithm>
#include <exception>
#include <map>
#include <tuple>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message TevkifatParametresiYok{10640};
constexpr Message KagitFatura{10641};
constexpr Message EFatura{10642};
constexpr Message EArsivFatura{10643};
constexpr Message HataliSeri{10644};
constexpr Message FaturalardanGetirilecek{10645};
} // namespace msg

/// What the invoice parameters call a second sub-total that holds the withheld VAT: a stored value, "TEVKİFAT".
const QString kTevkifat = QStringLiteral(u"TEVK\u0130FAT");
/// The ratio taken when neither the parameters nor a special code give one.
constexpr int kVarsayilanPay = 9;
constexpr int kVarsayilanPayda = 10;
constexpr int kAdUzunlugu = 100;

struct Ratio {
    int pay = 0;
    int payda = 0;
    QString Text() const { return QString("%1/%2").arg(pay).arg(payda); }
};

/// A special code's ratio and operation type.
struct WithholdingCode {
    Ratio ratio;
    QString operationType;
};

QString SideCode(InvoiceSide side)
{
    return side == InvoiceSide::Sales ? "1" : "2";
}

QString ParameterTable(InvoiceSide side)
{
    return side == InvoiceSide::Sales ? "SFATUPRM" : "AFATUPRM";
}

/// The special codes of the branch, and those of every branch (-1) where the branch has none of its own.
std::map<QString, WithholdingCode> ReadCodes(int branch)
{
    std::map<QString, WithholdingCode> codes;
    for (const DbRow& row : Select(QString("SELECT OZELKOD, PAY, PAYDA, %1 FROM TEVKIFATKOD "
                                           "WHERE SUBE_KODU IN (:sube, -1) ORDER BY (SUBE_KODU = :sube)")
                                       .arg(spare::tevkifatkod::IslemTuru),
                                   {{"sube", branch}})) {
        // The branch's own rows come last and win.
        codes[row["OZELKOD"].AsString()] = {{row["PAY"].AsInteger(), row["PAYDA"].AsInteger()},
                                            row[spare::tevkifatkod::IslemTuru].AsString()};
    }
    return codes;
}

/// The invoices and their lines, one row per line with its detail where it has one. A return carries the withholding
/// of the invoice it returns, and is no operation with a withholding of its own.
DbRows ReadLines(const WithholdingInvoiceOptions& options)
{
    return Select(QString(R"(
        SELECT F.CARI_KODU, F.FATIRS_NO, C.CARI_ISIM, C.VERGI_NUMARASI, C.TCKIMLIKNO, C.ULKE_KODU, F.FAT_ALTM2,
               F.GIB_FATIRS_NO,
               COALESCE(S.BELGETIP, :kagit) AS FATURA_TURU, F.BRUTTUTAR, F.MFAZ_ISKT, F.SAT_ISKT, F.GEN_ISK1T,
               F.GEN_ISK2T, F.GEN_ISK3T, F.TARIH, F.KOD2, F.KDV, B.STHAR_KDV, D.INCKEYNO AS DETAY, D.STHAR_TEVKIFAT,
               D.%1, D.%2, B.STHAR_NF * B.STHAR_GCMIK AS MATRAH
        FROM FATUIRS F
        LEFT JOIN CARISABITOTR C ON C.CARI_KOD = F.CARI_KODU
        JOIN STHAR B ON B.SUBE_KODU = F.SUBE_KODU AND B.STHAR_FTIRSIP = F.FTIRSIP AND B.FISNO = F.FATIRS_NO
                    AND B.STHAR_ACIKLAMA = F.CARI_KODU
        LEFT JOIN KALEMDETAY D ON D.TABLOTIPI = '1' AND D.REFINCKEYNO = B.INCKEYNO
        LEFT JOIN LATERAL (
            SELECT T.BELGETIP FROM (
                SELECT SUBE_KODU, SERI AS BIRIMKOD,
                       CASE WHEN COALESCE(%3, '') = '' THEN :efatura WHEN %3 = 'A' THEN :earsiv
                            ELSE :hatali END AS BELGETIP, 0 AS SIRA
                FROM EFATSERI
                UNION ALL
                SELECT SUBE_KODU, BIRIMKOD, :efatura, 1 FROM EFATPRM WHERE BIRIMKOD IS NOT NULL
                UNION ALL
                SELECT SUBE_KODU, BIRIMKOD, :earsiv, 2 FROM EARSIVPRM WHERE BIRIMKOD IS NOT NULL) T
            WHERE T.SUBE_KODU = F.SUBE_KODU AND T.BIRIMKOD = LEFT(F.GIB_FATIRS_NO, 3)
            ORDER BY T.SIRA LIMIT 1) S ON TRUE
        WHERE F.SUBE_KODU = :sube AND F.FTIRSIP = :taraf AND F.TARIH BETWEEN :bas AND :bit AND F.FAT_ALTM2 < 0
          AND F.TIPI NOT IN (4, 5)
        ORDER BY F.TARIH, F.FATIRS_NO, F.CARI_KODU, B.INCKEYNO, D.INCKEYNO)")
                      .arg(spare::kalemdetay::TevkifatPay, spare::kalemdetay::TevkifatPayda, spare::efatseri::Tur),
                  {{"kagit", msg::KagitFatura.Text()},
                   {"efatura", msg::EFatura.Text()},
                   {"earsiv", msg::EArsivFatura.Text()},
                   {"hatali", msg::HataliSeri.Text()},
                   {"sube", options.branch},
                   {"taraf", SideCode(options.side)},
                   {"bas", options.from},
                   {"bit", options.to}});
}

/// One invoice from its rows `[first, last)`.
WithholdingInvoice MakeInvoice(const WithholdingInvoiceOptions& options, const Ratio& defaultRatio,
                               const std::map<QString, WithholdingCode>& codes, const DbRows& rows, int first, int last)
{
    const DbRow& head = rows[first];
    WithholdingInvoice invoice;
    invoice.name = FirstCharacters(head["CARI_ISIM"].AsString(), kAdUzunlugu);
    invoice.tcKimlikNo = head["TCKIMLIKNO"].AsString();
    invoice.vergiNo = head["VERGI_NUMARASI"].AsString();
    invoice.country = head["ULKE_KODU"].AsString();
    const QString number = head["FATIRS_NO"].AsString();
    const QString eNumber = head["GIB_FATIRS_NO"].AsString();
    invoice.number = options.ownInvoiceNumber || eNumber.isEmpty() ? number : eNumber;
    invoice.documentType = head["FATURA_TURU"].AsString();
    invoice.date = head["TARIH"].AsDate();

    Ratio ratio = defaultRatio;
    if (const QString code = head["KOD2"].AsString(); !code.isEmpty()) {
        if (const auto found = codes.find(code); found != codes.end()) {
            ratio = found->second.ratio;
            invoice.operationType = found->second.operationType;
        }
    }
    Decimal withheld = head["FAT_ALTM2"].AsDecimal();
    Decimal vat;
    if (withheld < Decimal()) {
        if (ratio.pay == 0 && ratio.payda == 0)
            ratio = {kVarsayilanPay, kVarsayilanPayda};
        if (ratio.pay != 0 && ratio.payda != 0)
            vat = withheld.Abs() * Decimal(ratio.payda) / Decimal(ratio.pay);
    }
    const Decimal net = head["BRUTTUTAR"].AsDecimal() -
                        (head["MFAZ_ISKT"].AsDecimal() + head["SAT_ISKT"].AsDecimal() + head["GEN_ISK1T"].AsDecimal() +
                         head["GEN_ISK2T"].AsDecimal() + head["GEN_ISK3T"].AsDecimal());

    // The lines with a detail: their withheld VAT, the VAT it stands for by their own ratio, and the amount of those
    // without a withholding, which is no part of the withheld base.
    Decimal lineWithheld;
    Decimal lineVat;
    Decimal unwithheld;
    Ratio lineRatio;
    Decimal highestRate;
    // A line that may carry the withholding at the invoice's foot: one with a withholding, or one without a detail.
    bool withholdingLine = false;
    for (int index = first; index < last; ++index) {
        const DbRow& line = rows[index];
        highestRate = std::max(highestRate, line["STHAR_KDV"].AsDecimal());
        if (line["DETAY"].IsNull()) {
            withholdingLine = true;
            continue;
        }
        const Decimal withheldOfLine = line["STHAR_TEVKIFAT"].AsDecimal().Abs();
        if (withheldOfLine.IsZero()) {
            unwithheld += line["MATRAH"].AsDecimal();
            continue;
        }
        lineRatio = {line[spare::kalemdetay::TevkifatPay].AsInteger(),
                     line[spare::kalemdetay::TevkifatPayda].AsInteger()};
        lineWithheld += withheldOfLine;
        withholdingLine = true;
        if (lineRatio.pay > 0)
            lineVat += withheldOfLine * Decimal(lineRatio.payda) / Decimal(lineRatio.pay);
    }
    if (lineWithheld > Decimal() && lineVat > Decimal()) {
        vat = lineVat;
        withheld = lineWithheld;
    }
    // Where every line's detail says it carries none, the withholding at the foot is of the whole invoice, as where
    // the lines have no detail at all: taking them all out would leave a base of nothing, or below it.
    invoice.base = withholdingLine ? net - unwithheld : net;
    invoice.vatRate = int(highestRate.Round().ToInteger());
    invoice.vat = options.vatFromWithholding ? vat : head["KDV"].AsDecimal();
    invoice.withheld = withheld.Abs();
    invoice.ratio = lineRatio.pay != 0 && lineRatio.payda != 0 ? lineRatio.Text() : ratio.Text();
    return invoice;
}

std::vector<WithholdingInvoice> ReadBranchInvoices(const WithholdingInvoiceOptions& options)
{
    const DbRow parameters = SelectRow("SELECT FAT_ALTM2_TANIM, TEVKIFATORANIPAY, TEVKIFATORANIPAYDA FROM " +
                                           ParameterTable(options.side) + " WHERE SUBE_KODU = :sube",
                                       {{"sube", options.branch}});
    if (!parameters || parameters["FAT_ALTM2_TANIM"].AsString() != kTevkifat)
        throw ENoWithholdingParameters(msg::TevkifatParametresiYok);
    const Ratio defaultRatio{parameters["TEVKIFATORANIPAY"].AsInteger(), parameters["TEVKIFATORANIPAYDA"].AsInteger()};
    const std::map<QString, WithholdingCode> codes = ReadCodes(options.branch);
    const DbRows rows = ReadLines(options);

    std::vector<WithholdingInvoice> invoices;
    const auto key = [&](int index) {
        return std::pair(rows[index]["FATIRS_NO"].AsString(), rows[index]["CARI_KODU"].AsString());
    };
    for (int first = 0; first < rows.Count();) {
        int last = first + 1;
        while (last < rows.Count() && key(last) == key(first))
            ++last;
        invoices.push_back(MakeInvoice(options, defaultRatio, codes, rows, first, last));
        first = last;
    }
    return invoices;
}

} // namespace

std::vector<WithholdingInvoice> ReadWithholdingInvoices(const WithholdingInvoiceOptions& options)
{
    if (!options.allBranches)
        return ReadBranchInvoices(options);
    std::vector<int> branches{options.branch};
    for (const DbRow& row : Select(
             R"(SELECT DISTINCT SUBE_KODU FROM FATUIRS
                                      WHERE FTIRSIP = :taraf AND TARIH BETWEEN :bas AND :bit AND FAT_ALTM2 < 0
                                        AND SUBE_KODU <> :sube ORDER BY SUBE_KODU)",
             {{"taraf", SideCode(options.side)}, {"bas", options.from}, {"bit", options.to}, {"sube", options.branch}}))
        branches.push_back(row["SUBE_KODU"].AsInteger());
    std::vector<WithholdingInvoice> invoices;
    bool anyParameters = false;
    for (const int branch : branches) {
        WithholdingInvoiceOptions own = options;
        own.branch = branch;
        own.allBranches = false;
        try {
            std::vector<WithholdingInvoice> read = ReadBranchInvoices(own);
            invoices.insert(invoices.end(), read.begin(), read.end());
            anyParameters = true;
        } catch (const ENoWithholdingParameters&) {
            // A branch whose invoicing does not set the withholding apart has nothing for the annex.
        }
    }
    if (!anyParameters)
        throw ENoWithholdingParameters(msg::TevkifatParametresiYok);
    std::ranges::stable_sort(invoices, [](const WithholdingInvoice& a, const WithholdingInvoice& b) {
        return std::tie(a.date, a.number) < std::tie(b.date, b.number);
    });
    return invoices;
}

struct WithholdingInvoiceAnnex::Fetch {
    bool agreed = false;
    WithholdingInvoiceOptions options;
    std::vector<WithholdingInvoice> invoices;
    std::exception_ptr failure;
};

WithholdingInvoiceAnnex::WithholdingInvoiceAnnex(std::function<bool()> gridHasParameter,
                                                 std::function<WithholdingInvoiceOptions()> options)
    : gridHasParameter_(std::move(gridHasParameter)), options_(std::move(options))
{
}

WithholdingInvoiceAnnex::~WithholdingInvoiceAnnex() = default;

void WithholdingInvoiceAnnex::AskBeforeFetch()
{
    if (gridHasParameter_())
        return;
    auto fetch = std::make_unique<Fetch>();
    fetch->agreed = Ask(msg::FaturalardanGetirilecek);
    fetch->options = options_();
    fetch_ = std::move(fetch);
}

void WithholdingInvoiceAnnex::PrepareFetch()
{
    if (!fetch_ || !fetch_->agreed)
        return;
    try {
        // Within the fill's reading, which a failure here must leave to go on.
        Transaction reading;
        fetch_->invoices = ReadWithholdingInvoices(fetch_->options);
        reading.Commit();
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        fetch_->failure = std::current_exception();
    }
}

void WithholdingInvoiceAnnex::FetchEnded()
{
    fetch_.reset();
}

std::optional<std::vector<WithholdingInvoice>> WithholdingInvoiceAnnex::Take(bool runGoing)
{
    // The fill's own reading is taken once it has ended; the annex's button pressed meanwhile reads on its own.
    if (std::unique_ptr<Fetch> fetch = runGoing ? nullptr : std::move(fetch_)) {
        if (!fetch->agreed)
            return std::nullopt;
        if (fetch->failure)
            std::rethrow_exception(fetch->failure);
        return std::move(fetch->invoices);
    }
    if (!Ask(msg::FaturalardanGetirilecek))
        return std::nullopt;
    return ReadWithholdingInvoices(options_());
}

} // namespace tavelmor
