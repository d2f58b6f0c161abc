#include "ledger/imports/voucher_text_import.h"

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/local_calendar.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/imports/fixed_width_file.h"
#include "ledger/posting/currency_rules.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_lines.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/whole_characters.h"
#include "ui/excel/import_targets.h"

#include <QSet>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message FisNoAlinamadi{1718};
} // namespace msg

constexpr int kFirstDetailLine = 4;
constexpr int kImportProgram = 36;
constexpr int kLargestType = 255;

/// A detail line's fields, and what its error line says of each.
struct Column {
    int column;
    int width;
    const char* error;
};

constexpr Column kAyKodu{1, 2, "AY KODU DOGRU DEGIL"};
constexpr Column kAciklama2{3, 15, nullptr};
constexpr Column kHesKod{18, 35, "HESAP KODU DOGRU DEGIL"};
constexpr Column kTarih{53, 8, "TARIH DOGRU DEGIL"};
constexpr Column kBa{61, 1, "BORC/ALACAK (B/A) DOGRU DEGIL"};
constexpr Column kAciklama{62, 50, nullptr};
constexpr Column kTutar{112, 28, "TUTAR DOGRU DEGIL"};
constexpr Column kMiktar{140, 28, "MIKTAR DOGRU DEGIL"};
constexpr Column kRefKod{168, 15, nullptr};
constexpr Column kDovizTip{183, 3, "DOVIZ TIPI DOGRU DEGIL"};
constexpr Column kDovizTut{186, 28, "DOVIZ TUTARI DOGRU DEGIL"};
constexpr Column kFirmaDovTip{214, 3, "ENF.DOVIZ TIPI DOGRU DEGIL"};
constexpr Column kFirmaDovTut{217, 28, "ENF.DOVIZ TUTARI DOGRU DEGIL"};
/// Not a field of its own: the file's lines must all be of one month.
constexpr const char* kOtherMonth = "AY KODU FISIN AYINDAN FARKLI";

/// Reads the fields of one line, and notes each that fails.
class LineReader {
public:
    LineReader(const QString& line, int number, QStringList& errors) : line_(line), number_(number), errors_(errors) {}

    QString Text(const Column& field) const { return line_.Cut(field.column, field.width); }

    /// An empty field is 0. Points only group thousands, so "12.5" fails rather than being read as 125.
    Decimal Number(const Column& field)
    {
        static const ImportColumn number{.optional = true, .type = CellType::Number};
        // The columns hold twenty digits before the decimal point.
        static const Decimal tooLarge = Decimal(1'000'000'000) * Decimal(1'000'000'000) * 100;
        try {
            const Decimal value = number.Convert(Text(field)).AsDecimal();
            if (value.Abs() < tooLarge)
                return value;
        } catch (const EConvertError&) {
        } catch (const EMathError&) {
        }
        Fail(field);
        return {};
    }

    /// A currency type: empty is 0.
    int Type(const Column& field)
    {
        const QString text = Text(field);
        bool whole = text.isEmpty();
        const int value = whole ? 0 : text.toInt(&whole);
        if (!whole || value < 0 || value > kLargestType)
            Fail(field);
        return whole ? value : 0;
    }

    /// The month code, which may not be empty; nothing when it fails.
    std::optional<int> Month(const Column& field)
    {
        bool whole = false;
        const int value = Text(field).toInt(&whole);
        if (!whole)
            Fail(field);
        return whole ? std::optional(value) : std::nullopt;
    }

    QDate Date(const Column& field)
    {
        const QString text = Text(field);
        const QDate date = text.size() == field.width ? QDate::fromString(text, "yyyyMMdd") : QDate();
        if (!date.isValid())
            Fail(field);
        return date;
    }

    void Fail(const Column& field) { Fail(FieldError(field.error, number_, field.column, field.width)); }
    void Fail(const QString& error)
    {
        errors_ << error;
        failed_ = true;
    }
    bool Failed() const { return failed_; }
    int Number() const { return number_; }

private:
    FixedWidthLine line_;
    int number_;
    QStringList& errors_;
    bool failed_ = false;
};

/// Accounts that the chart lacks, or that are no detail accounts, cannot take lines. The chart is the session's, as
/// in the voucher window: where each branch keeps its own books, a line on an account of another branch or business
/// unit would be left out of the branch's trial balance, which would then not balance.
QSet<QString> DetailAccounts(const QSet<QString>& codes)
{
    QSet<QString> found;
    for (const DbRow& row :
         Select("SELECT HESAP_KODU FROM MUPLAN WHERE HESAP_KODU IN (:kodlar) AND AGM NOT IN ('A', 'G')",
                {{"kodlar", codes}}))
        found << row[0].AsString();
    return found;
}

/// What the lines of one file are checked against.
struct Context {
    ELedgerLock lock;
    /// Of the file's codes, those that can take lines.
    QSet<QString> accounts;
    /// The integration key of every line.
    QString key;
};

/// The year of a month code: the company's, or the one after for a month that a fiscal year from a later month holds
/// of it.
int YearOfMonth(int month)
{
    const int year = Session().GetSirketYili();
    const int first = TavSettings().TavBasAy;
    return first > 1 && first <= 12 && month >= 1 && month < first ? year + 1 : year;
}

/// The record as the file gives it, with the values that every imported line takes.
std::optional<TavFis_rec> ParseLine(LineReader& read, const Context& context)
{
    TavFis_rec line{.UPDATEKODU = "X", .EVRAKTARIHI = Today(), .ENTEGREFKEY = context.key};
    const std::optional<int> month = read.Month(kAyKodu);
    line.AY_KODU = month.value_or(0);
    line.YIL_KODU = YearOfMonth(line.AY_KODU);
    line.ACIKLAMA2 = read.Text(kAciklama2);
    line.HES_KOD = read.Text(kHesKod);
    // An account that the chart lacks, or that is no detail account, cannot take lines either.
    if (!context.accounts.contains(line.HES_KOD))
        read.Fail(kHesKod);
    line.TARIH = read.Date(kTarih);
    if (const QString side = read.Text(kBa); side == "B" || side == "A")
        line.BA = side == "B" ? Side::Debit : Side::Credit;
    else
        read.Fail(kBa);
    line.ACIKLAMA = read.Text(kAciklama);
    line.TUTAR = read.Number(kTutar);
    line.MIKTAR = read.Number(kMiktar);
    line.REF_KOD = read.Text(kRefKod);
    line.DOVIZTIP = read.Type(kDovizTip);
    line.DOVIZTUT = read.Number(kDovizTut);
    line.FIRMADOVTIP = read.Type(kFirmaDovTip);
    line.FIRMADOVTUT = read.Number(kFirmaDovTut);
    if (line.TARIH.isValid() && !context.lock.IsOpen(line.TARIH))
        read.Fail(ClosedPeriodText(line.TARIH).Text());
    // The days on which the user may work bind an imported line as they bind one typed into the voucher window.
    if (line.TARIH.isValid()) {
        if (const QString refusal = RightsRefusal(nmTavelmor, kImportProgram, Access::Add, line.TARIH);
            !refusal.isEmpty())
            read.Fail(QString("%1 SATIR:%2").arg(refusal.simplified()).arg(read.Number()));
    }
    // A month code of 0 is no month of the date either, and no voucher's. The code names a month of the company's
    // year, where the voucher is written: a date of another year would pass the check of its own month's e-ledger
    // and land in a month that may be approved.
    if (line.TARIH.isValid() && month &&
        (line.TARIH.month() != *month || line.TARIH.year(LocalCalendar()) != int(line.YIL_KODU)))
        read.Fail("TARIH ILE AY KODU TUTARSIZ.SATIR:" + QString::number(read.Number()));
    return read.Failed() ? std::nullopt : std::optional(line);
}

} // namespace

VoucherFile ParseVoucherFile(const QStringList& fileLines, const BetweenSteps& betweenLines)
{
    const auto between = [&] {
        if (betweenLines)
            betweenLines();
    };
    VoucherFile file{.name = fileLines.value(1).trimmed()};
    const QString key = FirstCharacters(
        QString("%1").arg(nmTavelmor, 2, 10, QChar(u'0')) + QString::number(kImportProgram) + file.name, 50);
    QSet<QString> codes;
    for (int index = kFirstDetailLine - 1; index < fileLines.size(); ++index)
        codes << CutField(fileLines[index], kHesKod.column, kHesKod.width);
    between();
    const Context context{.lock = {}, .accounts = DetailAccounts(codes), .key = key};
    for (int index = kFirstDetailLine - 1; index < fileLines.size(); ++index) {
        between();
        LineReader read(fileLines[index], index + 1, file.errors);
        std::optional<TavFis_rec> line = ParseLine(read, context);
        if (line && !file.lines.empty() && line->AY_KODU != file.lines.front().AY_KODU)
            read.Fail(FieldError(kOtherMonth, index + 1, kAyKodu.column, kAyKodu.width));
        else if (line)
            file.lines.push_back(std::move(*line));
    }
    return file;
}

VoucherKey WriteVoucherFile(VoucherFile file, const BetweenSteps& betweenSteps)
{
    const auto between = [&] {
        if (betweenSteps)
            betweenSteps();
    };
    VoucherKey key;
    qsizetype linesWritten = 0;
    AsOneUnit([&] {
        const Period period{int(file.lines.front().YIL_KODU), ToDBMonth(file.lines.front().AY_KODU)};
        NumberScheme scheme = NumberScheme::Current();
        scheme.dayBased = false;
        key = {period, DrawVoucherNumber(period, {}, scheme)};
        if (key.number.trimmed().isEmpty())
            RaiseWarning(msg::FisNoAlinamadi);
        // The lines were checked as the file was read; a month produced while the import waited for its numbers is seen
        // once they are held.
        const ELedgerLock lock;
        for (const TavFis_rec& line : file.lines) {
            if (line.TARIH.isValid())
                lock.RequireOpen(line.TARIH);
        }
        InsertRow("TBLTAVMAS", {{"YIL_KODU", period.year},
                                {"AY_KODU", period.month},
                                {"MAS_FISNO", key.number},
                                {"MASACIK1", TextOrNull(file.name, 50)},
                                {"FISTIP", VoucherType::Journal},
                                {"SUBE_KODU", Session().GetSubeKodu()},
                                {"KAYITYAPANKUL", Session().GetKullaniciAdi()},
                                {"KAYITTARIHI", Now()}});

        const int decimals = VoucherDecimals::Read().amount;
        CurrencyRules rules = CurrencyRules::ForImport();
        std::vector<TavFis_rec> written;
        written.reserve(file.lines.size());
        int number = 0;
        for (TavFis_rec& line : file.lines) {
            between();
            line.SetKey(key);
            line.SIRA = number;
            // The rules may add a line for the difference in the company's currency, which takes the next number.
            std::vector<TavFis_rec> lines = rules.Apply(std::move(line));
            number = lines.back().SIRA + 1;
            for (TavFis_rec& each : lines) {
                if (!each.HasAmount())
                    continue;
                each.TUTAR = each.TUTAR.Round(decimals);
                written.push_back(std::move(each));
            }
        }
        between();
        InsertLines(written);
        between();
        linesWritten = qsizetype(written.size());
    });
    CountManyLinesLater(linesWritten);
    return key;
}

} // namespace tavelmor
