/*
 * Places the values of a declaration page on the authority's paper form and prints them. PagePrint
 * walks the page's tables, rows and columns and yields boxes in millimetres, independent of any
 * printer. PaintPagePrint scales those boxes to the painter's device and draws them in the font
 * from PagePrintFont. PrintDefinitionPage joins the two: it collects all boxes first, then paints
 * them within the print job.
 */
#include "declarations/pages/page_print.h"

#include "core/lib/conversions.h"
#include "declarations/pages/page_messages.h"
#include "platform/widgets/theme.h"
#include "ui/workbook/print_job.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tavelmor::pages {

namespace {

constexpr double kBoxHeight = 4;
/// The kuruş of a split amount stand in the last ten millimetres of its width.
constexpr double kKurusWidth = 10;
/// A smaller type is not quite proportionally narrower.
constexpr double kShrinkSlack = 0.97;

// Reads a yes/no attribute strictly: a text that TextToBool cannot interpret raises an error
// naming the cell's Id, the attribute and its text, rather than counting as false.
bool Truth(const DefinitionNode& col, const QString& attribute)
{
    const QString text = col.Text(attribute);
    const std::optional<bool> truth = TextToBool(text);
    if (!truth)
        throw EDefinition(QString(col.Text("Id") + ": " + attribute + " = \"" + text.trimmed() + "\""));
    return *truth;
}

// Joins a position kept as two whole numbers: PosX 12 with PosDecX 500 gives 12.5 mm, and with
// PosDecX 5 it gives 12.005 mm. A missing second part counts as zero.
double Millimetres(const DefinitionNode& col, const QString& whole, const QString& thousandths)
{
    return col.Int(whole) + (col.Has(thousandths) ? col.Int(thousandths) / 1000.0 : 0.0);
}

} // namespace

QList<PrintedBox> PagePrint(const Definition& definition, int sayfaNo, int leftMargin, int topMargin)
{
    QList<PrintedBox> boxes;
    try {
        const QList<DefinitionNode> pages = definition.Sayfalar();
        // Pages count from 1 but the list from 0, so 0 or a number past the end must be stopped
        // before the index below.
        if (sayfaNo < 1 || sayfaNo > pages.size())
            throw EDefinition(QString::number(sayfaNo));
        for (const DefinitionNode& table : pages[sayfaNo - 1].Children("Table")) {
            for (const DefinitionNode& row : table.Children("Row")) {
                for (const DefinitionNode& col : row.Children("Col")) {
                    const QString kind = col.Text("ObjType");
                    // A cell marked "H" is left off the paper, as is one whose kind is not an
                    // input, check box or list.
                    if (col.Text("PrintSupport") == "H" || (kind != "Txt" && kind != "Chb" && kind != "Slc"))
                        continue;
                    const double x = leftMargin + Millimetres(col, "PosX", "PosDecX");
                    const double y = topMargin + Millimetres(col, "PosY", "PosDecY");
                    const double width = col.Has("PosLen") ? col.Int("PosLen") : 0;
                    const QString text = col.Text("Value").trimmed();
                    const QString type = col.Text("DataTyp");
                    const auto box = [&](double left, double boxWidth, const QString& shown, Qt::Alignment align) {
                        boxes << PrintedBox{QRectF(left, y, boxWidth, kBoxHeight), shown, align};
                    };
                    // A cell whose DataTyp matches none of these branches yields no box.
                    if (type == "Int")
                        box(x, width, text, Qt::AlignHCenter);
                    else if (type == "Str" || type == "DtTm" || type == "Year")
                        box(x, width, text, Qt::AlignLeft);
                    else if (type == "Dbl" && Truth(col, "YkrSupport")) {
                        // Rounding comes before the split so that a carry reaches the lira: 9.999
                        // becomes 10.00 and prints as 10 and 00, and 0.004 becomes zero and prints
                        // nothing.
                        const Decimal amount = SafeStrToFloat(text).Round(2);
                        // An amount left empty, or worked out as nothing from empty lines, leaves its boxes of the
                        // form empty rather than filling every unused line with zeros.
                        if (amount.IsZero())
                            continue;
                        const Decimal whole = amount.Truncate();
                        // The sign is dropped here because the lira box carries it: -12.30 gives
                        // -12 and 30. Padding keeps 5.07 from printing its kuruş as 7.
                        const QString kurus =
                            QString::number(((amount - whole).Abs() * 100).ToInteger()).rightJustified(2, u'0');
                        // A negative amount under one lira keeps its minus on the lira box, which truncating leaves as
                        // 0.
                        const QString lira = amount < Decimal() && whole.IsZero() ? QStringLiteral("-0")
                                                                                  : FloatToNumberStr(0, false, whole);
                        // With x 100 and width 40 the lira end at 130 mm and the kuruş run from
                        // 130 to 139 mm; both are right-aligned, and the last millimetre stays
                        // free.
                        box(x, width - kKurusWidth, lira, Qt::AlignRight);
                        box(x + width - kKurusWidth, kKurusWidth - 1, kurus, Qt::AlignRight);
                    } else if (type == "Dbl")
                        box(x, width, text, Qt::AlignRight);
                }
            }
        }
    } catch (const Exception& error) {
        // Whatever fails above, a bad attribute or a wrong page number, reaches the caller as one
        // printing message with the cause in it.
        throw Exception(msg::BasimHatasi.Format(error.Message));
    }
    return boxes;
}

QFont PagePrintFont()
{
    QFont font = PrintedFont("Noto Sans");
    font.setPointSizeF(8);
    return font;
}

QPageLayout PagePrintPaper()
{
    // The margins are empty because the boxes already include the user's margins and are measured
    // from the paper's corner.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}, QPageLayout::Millimeter);
}

void PaintPagePrint(QPainter& painter, const QList<PrintedBox>& boxes)
{
    // Dots per millimetre, taken for each axis since a device may differ between them: 300 dpi
    // gives about 11.8.
    const double x = painter.device()->logicalDpiX() / 25.4;
    const double y = painter.device()->logicalDpiY() / 25.4;
    const QFont usual = PagePrintFont();
    // Measured for the painter's own device, so that text widths are in the same units as the
    // scaled areas.
    const QFontMetricsF metrics(usual, painter.device());
    for (const PrintedBox& box : boxes) {
        const QRectF area(box.box.x() * x, box.box.y() * y, box.box.width() * x, box.box.height() * y);
        painter.save();
        // A line too long for its box is set smaller: cut at the box's edge, an amount would lose its first figures.
        QFont font = usual;
        // A text 120 dots wide in a 100 dot box goes from 8 to about 6.5 points (8 × 100 / 120 ×
        // 0.97). A text with line breaks keeps its size, since its width as a single line says
        // nothing about the fit.
        if (const double width = metrics.horizontalAdvance(box.text); width > area.width() && !box.text.contains('\n'))
            font.setPointSizeF(usual.pointSizeF() * area.width() / width * kShrinkSlack);
        painter.setFont(font);
        painter.setClipRect(area);
        painter.drawText(area, int(box.alignment | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs), box.text);
        painter.restore();
    }
}

void PrintDefinitionPage(const Definition& definition, int sayfaNo, int leftMargin, int topMargin, PrintJob& job)
{
    // Kept outside the try block: PagePrint already words its errors as a printing failure, and
    // catching them here would wrap them twice. It also means a bad definition raises before the
    // job starts.
    const QList<PrintedBox> boxes = PagePrint(definition, sayfaNo, leftMargin, topMargin);
    try {
        job.Print([&boxes](QPainter& painter) { PaintPagePrint(painter, boxes); });
    } catch (const Exception& error) {
        throw Exception(msg::BasimHatasi.Format(error.Message));
    }
}

} // namespace tavelmor::pages
