#pragma once

// A seeded year of books for the benchmark: a chart of about two thousand accounts, and vouchers of four lines that
// balance, spread over the twelve months of 2025. Voucher i is the same whatever else is generated.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavelmor {

class YearBooks {
public:
    /// A year of `vouchers` vouchers.
    YearBooks(qint64 vouchers, quint64 seed);

    /// The statements that make the chart, the projects and the references.
    QStringList ChartStatements() const;
    int AccountCount() const;

    /// Vouchers [first, last), in the COPY text of `kVoucherColumns` and `kLineColumns`. Vouchers beyond the year's
    /// count follow on in each month, as a later import would.
    QByteArray Vouchers(qint64 first, qint64 last) const;
    QByteArray Lines(qint64 first, qint64 last) const;

    static constexpr int kLinesPerVoucher = 4;
    static constexpr auto kVoucherColumns = "YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, MASACIK1, SUBE_KODU";
    static constexpr auto kLineColumns =
        "YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, SUBE_KODU, TUTAR, MIKTAR, DOVIZTIP, DOVIZTUT, "
        "REF_KOD, PROJE_KODU, ACIKLAMA, KAYITYAPANKUL";

    /// One generated line.
    struct Line {
        int month = 0;
        QByteArray number;
        int order = 0;
        QByteArray account;
        QDate date;
        bool debit = true;
        qint64 cents = 0;
        qint64 quantity = 0;
        qint64 foreignCents = 0;
        QByteArray reference;
        QByteArray project;
        QByteArray description;
    };
    void EachLine(qint64 first, qint64 last, const std::function<void(const Line&)>& take) const;

    /// So many lines of December vouchers beyond the year's, as one voucher: the text file that the import reads,
    /// and the same rows in COPY text, under the number that follows the year's last in December.
    QByteArray ImportFile(qint64 lines) const;
    QByteArray ImportedVoucher() const;
    QByteArray ImportedLines(qint64 lines) const;

    /// The month and number of voucher i.
    int MonthOf(qint64 voucher) const;
    QString NumberOf(qint64 voucher) const;

private:
    static void AppendCopyLine(QByteArray& out, const Line& line);
    qint64 FirstImported() const;
    void EachImportedLine(qint64 lines, const std::function<void(const Line&)>& take) const;

    qint64 vouchers_;
    quint64 seed_;
};

} // namespace tavelmor
