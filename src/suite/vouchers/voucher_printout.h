#pragma once

#include "ledger/posting/voucher.h"

#include <QList>
#include <QStringList>

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace tavelmor {

/// Vouchers as they are signed and filed. Each begins a page; a long one carries its totals from page to page. Once
/// made, it may be painted on several threads at once.
class VoucherPrintout {
public:
    /// Hears, on the thread of the work, how many vouchers are done; it may raise to stop the work there.
    using Progress = std::function<void(int done)>;

    /// What becomes of a voucher that has no lines, as one that another station cancelled after it was chosen.
    enum class Lineless { Refused, LeftOut };

    /// Reads them, a few hundred to a statement, and lays out their pages. A voucher that has no lines raises a
    /// warning, or is left out for `LeftOut` to name. On any thread.
    explicit VoucherPrintout(const QList<VoucherKey>& vouchers, const Progress& read = {},
                             Lineless lineless = Lineless::Refused);

    /// Why each voucher that was left out is not printed.
    const QStringList& LeftOut() const { return leftOut_; }

    int VoucherCount() const { return int(vouchers_.size()); }
    int PageCount() const { return pageCount_; }
    /// What stands after "Yalnız" under a voucher's totals, which counts from 0.
    QString AmountInWords(int voucher) const;
    /// One page, counted from 0, on a painter whose unit is a tenth of a millimetre on A4.
    void PaintPage(QPainter& painter, int page) const;
    /// The pages that the device asks for, or all, each on the whole sheet. What a stop leaves on a printer is
    /// printed.
    void Print(QPagedPaintDevice& device, const Progress& printed = {}) const;
    /// The same on a painter that has begun on a paged device whose pages have no margins, and stays with it.
    void Print(QPainter& painter, const Progress& printed = {}) const;
    /// Whole or not at all: a stop writes nothing.
    void SaveAsPdf(const QString& path, const Progress& printed = {}) const;

    /// Lengths on the page, in tenths of a millimetre.
    static constexpr int kPageWidth = 2100;
    static constexpr int kPageHeight = 2970;

    /// A voucher's lines, and the first line of each of its pages.
    struct Voucher {
        QList<DbRow> lines;
        QList<int> pageStarts{0};
    };

private:
    /// The voucher that holds a page, and the page's place in it.
    std::pair<int, int> Locate(int page) const;

    QList<Voucher> vouchers_;
    QStringList leftOut_;
    /// The first page of each voucher.
    QList<int> firstPages_;
    int pageCount_ = 0;
    QString company_;
    int decimals_ = 2;
};

} // namespace tavelmor
