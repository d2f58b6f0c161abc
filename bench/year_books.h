#pragma once

// A seeded year of books for the benchmark: a chart of about two thousand accounts, and vouchers of four lines that
// balance, spread over the twelve months of 2025. Voucher i is the same whatever else is generated.

#include <QByteArray>
#include <QString>
#include <QStringList>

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

    /// The month and number of voucher i.
    int MonthOf(qint64 voucher) const;
    QString NumberOf(qint64 voucher) const;

private:
    struct Main;
    qint64 vouchers_;
    quint64 seed_;
};

} // namespace tavelmor
