/*
 * Reads vouchers from the database, breaks each into pages and paints those pages on a screen, a
 * printer or a PDF. The constructor does all the reading and measuring; painting afterwards uses
 * only the stored lines, page starts and first pages, and changes none of them. The page breaks
 * are found with the same row heights that the painting later advances by, so a change to the one
 * must be made to the other. Every way of painting ends in `VoucherPages`, which draws in page
 * units and relies on its caller to have scaled the painter.
 */
#include "suite/vouchers/voucher_printout.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/amount_in_words.h"
#include "core/lib/currency.h"
#include "core/lib/local_calendar.h"
#include "core/session/session.h"
#include "ledger/vouchers/voucher_type_names.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/turkish_text.h"
#include "platform/widgets/theme.h"

#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QScopeGuard>

namespace tavelmor {

namespace msg {
constexpr Message FisBasilamadi{14915};
constexpr Message FisBasimiYaridaKaldi{14916};
constexpr Message BasilacakSatiriYok{14961};
} // namespace msg

namespace {

/// Read by one statement, all of one period; the reading tells how far it is after each statement.
constexpr int kVouchersPerStatement = 250;

// Lengths are tenths of a millimetre on A4; other paper gets the page scaled.
constexpr int kLeft = 160;
// The widths in `kColumns` add up to this: 100 + 270 + 400 + 470 + 290 + 290 = 1820.
constexpr int kWidth = 1820;
constexpr int kTop = 130;
constexpr int kTableTop = 470;
// Rows and the closing end above this; the page number is written just below it, from 2810 to 2855
// of the sheet's 2970.
constexpr int kBottom = 2800;
constexpr int kRowHeight = 56;
constexpr int kPadding = 9;
// Room kept under the last totals row. The signature boxes start 150 below that row and are 270
// high, so the closing takes 420 of these 440.
constexpr int kClosingHeight = 440;
constexpr int kWrapped = Qt::AlignVCenter | Qt::TextWordWrap;

struct PrintColumn {
    const char* title;
    int width;
    // Decides more than the side: a left-aligned cell wraps and makes its row higher, a
    // right-aligned one stays unwrapped and shrinks to its column.
    Qt::AlignmentFlag alignment;
};

constexpr PrintColumn kColumns[] = {{"Sıra", 100, Qt::AlignRight},     {"Hesap Kodu", 270, Qt::AlignLeft},
                                    {"Hesap Adı", 400, Qt::AlignLeft}, {"Açıklama", 470, Qt::AlignLeft},
                                    {"Borç", 290, Qt::AlignRight},     {"Alacak", 290, Qt::AlignRight}};

// The size is in pixels so that it scales with the painter: 28 is 2.8 mm on A4. Hinting is off
// because it would fit glyph widths to the device's pixels, and text could then break differently
// from what was measured.
QFont PageFont(int height, bool bold = false)
{
    QFont font = PrintedFont("Noto Sans");
    font.setPixelSize(height);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

using Lines = QList<DbRow>;

// Adds from the voucher's first line up to, but not including, `end`. A page's totals are
// therefore cumulative, not those of the page alone.
Decimal SideSum(const Lines& lines, Side side, int end)
{
    Decimal sum;
    for (int index = 0; index < end; ++index) {
        if (SideOf(lines[index]["BA"]) == side)
            sum += lines[index]["TUTAR"].AsDecimal();
    }
    return sum;
}

/// An IFRS voucher holds its amounts in the company's currency, which its lines name.
QString InWords(const Lines& lines, int decimals)
{
    // The debit side alone gives the voucher's amount; the credit side is not compared with it.
    const Decimal amount = SideSum(lines, Side::Debit, int(lines.size()));
    // Reading the first line needs a voucher that has lines, which the constructor ensures by
    // keeping no other.
    if (lines[0]["DEFTER"].AsString() != "U")
        return TutarYaziIle(amount);
    // A currency without a name leaves only the number in words, and trimming takes off the space
    // after it.
    return (YaziIlePara(amount.Round(decimals), decimals) + ' ' +
            DovizIsimGetir(lines[0]["DOVIZTIP"].AsInteger()).value_or(QString()))
        .trimmed();
}

// The cells stand in the order of `kColumns`, since measuring and painting match them by index.
// The amount goes into one of the last two and the other stays blank.
QStringList CellsOf(const DbRow& line, int decimals)
{
    const QString amount = FormatNumber(line["TUTAR"].AsDecimal(), decimals);
    const bool debit = SideOf(line["BA"]) == Side::Debit;
    return {line["SIRA"].AsString(),     line["HES_KOD"].AsString(), line["CLC_ACCOUNTNAME"].AsString(),
            line["ACIKLAMA"].AsString(), debit ? amount : "",        debit ? "" : amount};
}

int HeightOf(const QFontMetrics& metrics, const QStringList& cells)
{
    int height = kRowHeight;
    for (int index = 0; index < cells.size(); ++index) {
        // The height of 0 does not limit the text: only the width matters to wrapping, and the
        // bounding rectangle grows downwards. A text 120 high makes a row of 138 with its padding,
        // while one of 30 keeps the usual 56.
        const QRect room(0, 0, kColumns[index].width - 2 * kPadding, 0);
        if (kColumns[index].alignment == Qt::AlignLeft)
            height = std::max(height, metrics.boundingRect(room, kWrapped, cells[index]).height() + 2 * kPadding);
    }
    return height;
}

/// The first line of each page of a voucher.
QList<int> PageStarts(const Lines& lines, int decimals)
{
    const QFontMetrics metrics(PageFont(28));
    QList<int> starts{0};
    // The first line stands below the row of titles, at 470 + 56 = 526.
    int y = kTableTop + kRowHeight;
    for (int index = 0; index < lines.size(); ++index) {
        const int height = HeightOf(metrics, CellsOf(lines[index], decimals));
        // The signatures never stand on a page without lines.
        const int below = kRowHeight + (index == lines.size() - 1 ? kClosingHeight : 0);
        // Each page needs room for its totals row, and the last line also for the closing. With
        // rows of 56, a line fits while y is at most 2688, but the last one only up to 2248. So 31
        // such lines fill one page, while the last of 32 would start at 2262 and moves to a second
        // page.
        if (y + height + below > kBottom) {
            starts += index;
            // A following page has two rows above its lines, the titles and the totals carried
            // over, so it starts at 582.
            y = kTableTop + 2 * kRowHeight;
        }
        y += height;
    }
    return starts;
}

/// Paints the pages of one voucher.
class VoucherPages {
public:
    VoucherPages(QPainter& painter, const VoucherPrintout::Voucher& voucher, int decimals, const QString& company)
        : painter_(painter),
          lines_(voucher.lines),
          starts_(voucher.pageStarts),
          decimals_(decimals),
          company_(company),
          metrics_(PageFont(28))
    {
    }

    int Count() const { return int(starts_.size()); }

    /// Pages count from 0.
    void Paint(int page)
    {
        // The paper's direction, also where a right-to-left window's preview hands its own painter.
        painter_.save();
        // Restores the painter also when something raises while the page is painted.
        const auto restore = qScopeGuard([this] { painter_.restore(); });
        painter_.setLayoutDirection(Qt::LeftToRight);
        const int end = starts_.value(page + 1, int(lines_.size()));
        PaintHeading(page);
        y_ = kTableTop;
        QStringList titles;
        for (const PrintColumn& column : kColumns)
            titles += column.title;
        PaintRow(titles, true);
        // Sums the lines before this page, which gives the same figures as the totals that closed
        // the page before.
        if (page > 0)
            PaintTotals("Nakli Yekûn", starts_[page]);
        for (int index = starts_[page]; index < end; ++index)
            PaintRow(CellsOf(lines_[index], decimals_), false);
        PaintTotals(end < lines_.size() ? "Nakli Yekûn" : "Toplam", end);
        if (end == lines_.size())
            PaintClosing();
    }

private:
    Decimal Sum(Side side, int end) const { return SideSum(lines_, side, end); }

    /// A text that cannot be broken, such as an amount, shrinks until it fits.
    void Write(const QRect& box, int alignment, const QString& text, int size, bool bold = false)
    {
        // Right-aligned text is not wrapped, so a long amount can only shrink. Wrapped text
        // shrinks just when a single word is wider than the box.
        const int flags = alignment | (alignment == Qt::AlignRight ? int(Qt::AlignVCenter) : kWrapped);
        do {
            painter_.setFont(PageFont(size, bold));
        } while (painter_.boundingRect(box, flags, text).width() > box.width() && --size > 10);
        painter_.drawText(box, flags, text);
    }

    void PaintHeading(int page)
    {
        // The query repeats the voucher's own columns on each line, so the first line serves as
        // the header.
        const DbRow header = lines_[0];
        const QString type = VoucherTypeName(Variant(VoucherTypeOf(header["FISTIP"])).AsString());
        Write({kLeft, kTop, kWidth, 90}, Qt::AlignHCenter, company_, 36, true);
        Write({kLeft, kTop + 90, kWidth, 80}, Qt::AlignHCenter,
              TurkishUpper(type) + " FİŞİ" + (header["DEFTER"].AsString() == "U" ? " (UFRS)" : ""), 50, true);
        const int journalNumber = header["RES_YEVM_NO"].AsInteger();
        const QString facts[][3] = {
            {"MASACIK1", "Tarih", LocalizationConvert::DateToLocalStr(header["TARIH"].AsDate())},
            {"MASACIK2", "Fiş No", header["FISNO"].AsString()},
            {"MASACIK3", "Yevmiye No", journalNumber > 0 ? QString::number(journalNumber) : ""}};
        int y = kTop + 190;
        for (const auto& [description, caption, value] : facts) {
            Write({kLeft, y, 1200, 45}, Qt::AlignLeft, header[description].AsString(), 30);
            // An empty value hides its caption too, as with a journal number of 0. The row still
            // takes its height, so the rows below keep their places.
            if (!value.isEmpty()) {
                Write({kLeft + kWidth - 580, y, 220, 45}, Qt::AlignLeft, caption, 30, true);
                Write({kLeft + kWidth - 360, y, 360, 45}, Qt::AlignRight, value, 30);
            }
            y += 45;
        }
        // Counts the pages of this voucher, not those of the whole printout.
        Write({kLeft, kBottom + 10, kWidth, 45}, Qt::AlignRight, QString("Sayfa %1 / %2").arg(page + 1).arg(Count()),
              26);
    }

    void PaintRow(const QStringList& cells, bool emphasised)
    {
        const int height = HeightOf(metrics_, cells);
        int x = kLeft;
        // The step adds the width of the column just painted and only then moves the index on.
        for (int index = 0; index < cells.size(); x += kColumns[index++].width) {
            const QRect box(x, y_, kColumns[index].width, height);
            if (emphasised)
                painter_.fillRect(box, QColor(235, 235, 235));
            painter_.drawRect(box);
            Write(box.adjusted(kPadding, 0, -kPadding, 0), kColumns[index].alignment, cells[index], 28, emphasised);
        }
        // Rows are stacked through `y_`: the totals and the closing land right under the last row
        // painted, so the order of the calls is the order on the page.
        y_ += height;
    }

    void PaintTotals(const QString& caption, int end)
    {
        PaintRow({"", "", "", caption, FormatNumber(Sum(Side::Debit, end), decimals_),
                  FormatNumber(Sum(Side::Credit, end), decimals_)},
                 true);
    }

    void PaintClosing()
    {
        Write({kLeft, y_ + 15, kWidth, 100}, Qt::AlignLeft, "Yalnız " + InWords(lines_, decimals_), 30);
        const std::pair<const char*, QString> signers[] = {
            {"Düzenleyen", lines_[0]["DUZENLEYEN"].AsString()}, {"Kontrol Eden", ""}, {"Onaylayan", ""}};
        constexpr int gap = 40;
        // Three boxes of (1820 - 80) / 3 = 580 and two gaps of 40 fill the width exactly.
        QRect box(kLeft, y_ + 150, (kWidth - 2 * gap) / 3, 270);
        for (const auto& [role, name] : signers) {
            painter_.drawRect(box);
            Write({box.left(), box.top() + 10, box.width(), 45}, Qt::AlignHCenter, role, 30, true);
            Write({box.left(), box.top() + 55, box.width(), 45}, Qt::AlignHCenter, name, 28);
            box.translate(box.width() + gap, 0);
        }
    }

    QPainter& painter_;
    // Held by reference, as are the page starts and the company's name, so the voucher and the
    // printout must outlive this object.
    const Lines& lines_;
    const QList<int>& starts_;
    const int decimals_;
    const QString& company_;
    const QFontMetrics metrics_;
    int y_ = 0;
};

/// The lines of vouchers of one period, by their number.
QHash<QString, Lines> ReadLines(Period period, const QStringList& numbers)
{
    QHash<QString, Lines> lines;
    // The column's name is put in as text because a bound parameter cannot name a column. The
    // order by SIRA keeps each voucher's lines in sequence as they are grouped. A number that
    // finds no rows gets no entry.
    for (const DbRow& line : Select(QString(R"(
            SELECT f.FISNO, f.SIRA, f.HES_KOD, f.CLC_ACCOUNTNAME, f.ACIKLAMA, f.BA, f.TARIH, f.DOVIZTIP, m.FISTIP, m.MASACIK1,
                   m.MASACIK2, m.MASACIK3, m.%1 AS DEFTER, m.KAYITYAPANKUL AS DUZENLEYEN,
                   -- An IFRS voucher has its amounts and its journal number of its own.
                   CASE WHEN m.%1 = 'U' THEN f.DOVIZTUT ELSE f.TUTAR END AS TUTAR,
                   CASE WHEN m.%1 = 'U' THEN m.IAS_RES_YEVM_NO ELSE m.RES_YEVM_NO END AS RES_YEVM_NO
            FROM TAVFISEKR f JOIN TAVMAS m ON m.YIL_KODU = f.YIL_KODU AND m.AY_KODU = f.AY_KODU AND m.MAS_FISNO = f.FISNO
            WHERE f.YIL_KODU = :yil AND f.AY_KODU = :ay AND f.FISNO IN (:numaralar) ORDER BY f.FISNO, f.SIRA)")
                                        .arg(spare::tavmas::Defter),
                                    {{"yil", period.year}, {"ay", period.month}, {"numaralar", numbers}}))
        lines[line["FISNO"].AsString()] += line;
    return lines;
}

} // namespace

VoucherPrintout::VoucherPrintout(const QList<VoucherKey>& vouchers, const Progress& read, Lineless lineless)
    : company_(Session().GetSirketAdi()), decimals_(VoucherDecimals::Read().amount)
{
    // The inner loop moves `first` on to `end`, so each pass takes at least one voucher.
    for (qsizetype first = 0; first < vouchers.size();) {
        // A run of vouchers of one period, read by one statement.
        const Period period = vouchers[first].period;
        QStringList numbers;
        qsizetype end = first;
        // Only neighbours share a statement, which keeps the order of the list: 600 vouchers of
        // one period take statements of 250, 250 and 100, while alternating periods take one each.
        for (; end < vouchers.size() && vouchers[end].period == period && numbers.size() < kVouchersPerStatement; ++end)
            numbers += vouchers[end].number;
        const QHash<QString, Lines> lines = ReadLines(period, numbers);
        for (; first < end; ++first) {
            const VoucherKey& key = vouchers[first];
            Voucher voucher{.lines = lines.value(key.number)};
            if (voucher.lines.isEmpty()) {
                const Caption reason = msg::BasilacakSatiriYok.Format(key.ToString());
                if (lineless == Lineless::Refused)
                    RaiseWarning(reason);
                leftOut_ += reason.Text();
                continue;
            }
            voucher.pageStarts = PageStarts(voucher.lines, decimals_);
            // Stored before the count grows, so it is the voucher's first page counted from 0.
            // Vouchers of 2, 1 and 3 pages get 0, 2 and 3, and the count ends at 6.
            firstPages_ += pageCount_;
            pageCount_ += int(voucher.pageStarts.size());
            vouchers_ += std::move(voucher);
        }
        if (read)
            read(int(first));
    }
}

QString VoucherPrintout::AmountInWords(int voucher) const
{
    return InWords(vouchers_.at(voucher).lines, decimals_);
}

std::pair<int, int> VoucherPrintout::Locate(int page) const
{
    // Finds the first voucher that starts after the page; the one before it holds the page. With
    // first pages 0, 2 and 3, page 4 gives voucher 2 and its page 1. The page must exist, which
    // `PaintPage` checks first.
    const auto after = std::upper_bound(firstPages_.begin(), firstPages_.end(), page);
    const int voucher = int(after - firstPages_.begin()) - 1;
    return {voucher, page - firstPages_[voucher]};
}

void VoucherPrintout::PaintPage(QPainter& painter, int page) const
{
    if (page < 0 || page >= pageCount_)
        return;
    const auto [voucher, inVoucher] = Locate(page);
    VoucherPages(painter, vouchers_[voucher], decimals_, company_).Paint(inVoucher);
}

void VoucherPrintout::Print(QPagedPaintDevice& device, const Progress& printed) const
{
    // Set before the painter begins, so that the device's width and height are those of the whole
    // sheet.
    device.setPageMargins({});
    QPainter painter;
    if (!painter.begin(&device))
        throw Exception(msg::FisBasilamadi);
    Print(painter, printed);
}

void VoucherPrintout::Print(QPainter& painter, const Progress& printed) const
{
    // A painter on a device without pages raises std::bad_cast here.
    auto& device = dynamic_cast<QPagedPaintDevice&>(*painter.device());
    painter.save();
    const auto restore = qScopeGuard([&painter] { painter.restore(); });
    // The smaller ratio keeps the whole page on the sheet and its proportions unchanged, also on
    // paper other than A4.
    const double scale = std::min(double(device.width()) / kPageWidth, double(device.height()) / kPageHeight);
    painter.scale(scale, scale);
    painter.setPen(QPen(Qt::black, 1.5));

    const QPageRanges wanted = device.pageRanges();
    bool first = true;
    for (int voucher = 0; voucher < vouchers_.size(); ++voucher) {
        VoucherPages pages(painter, vouchers_[voucher], decimals_, company_);
        for (int page = 0; page < pages.Count(); ++page) {
            // The device's ranges count from 1 through the whole printout, not within a voucher.
            // An empty range means all pages.
            if (!wanted.isEmpty() && !wanted.contains(firstPages_[voucher] + page + 1))
                continue;
            // Beginning the painter has opened the first sheet already, so a new one is asked for
            // only before the second painted page and later ones. Pages skipped above thus leave
            // no blank sheets.
            if (!std::exchange(first, false) && !device.newPage())
                throw Exception(msg::FisBasimiYaridaKaldi);
            pages.Paint(page);
        }
        // Told after each voucher, also one whose pages were all skipped. If it raises, the
        // vouchers painted so far stay on the device.
        if (printed)
            printed(voucher + 1);
    }
}

void VoucherPrintout::SaveAsPdf(const QString& path, const Progress& printed) const
{
    // Writes to a temporary file that replaces the target only on commit. When a stop or a failure
    // raises out of `Print`, the commit is never reached and a file already at the path stays as
    // it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // Lives in this block so that the writer is gone before the file is committed.
        QPdfWriter pdf(&file);
        pdf.setCreator("Tavelmor");
        pdf.setPageSize(QPageSize(QPageSize::A4));
        Print(pdf, printed);
    }
    if (!file.isOpen() || !file.commit())
        RaiseUnwritable(path, file.errorString());
}

} // namespace tavelmor
