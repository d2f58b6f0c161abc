/*
 * Builds the HTML result page of one kind of electronic record as a single string.
 * VUK431ResultPage turns away kinds without a page and hands the rest to a Page, whose Whole
 * writes the head, then the stock cards or the documents with their folded line tables, then the
 * closing tags. Columns come from the family's column table and their look from LayoutOf, paired
 * by position. The writers append to one shared string and leave tags open for one another, so
 * their order is part of the markup.
 */
#include "ledger/vuk431/e_record_page.h"

#include "core/lib/conversions.h"
#include "ledger/vuk431/e_record_columns.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/turkish_text.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace tavelmor {
namespace msg {
constexpr Message BaslangicTarihi{2677, kGeneralMessageModule};
constexpr Message BitisTarihi{2208, kGeneralMessageModule};
constexpr Message SayiDegil{14913};
} // namespace msg

namespace {

constexpr const char* kStyle =
    "table{border-collapse: collapse;}"
    "thead th{font: bold 13px/18px arial;text-align: left;background: #3E5555;color: #333;padding: 8px 16px 8px "
    "8px;border-right: 1px solid #fff;border-bottom: 1px solid #fff;}"
    "thead th.null{background: #fff;}"
    "tbody th{font: bold 12px/15px arial;text-align: left;background: #7BABAB;color: #333;padding: 8px;border-bottom: "
    "1px solid #f3f0e4;border-right: 1px solid #fff;}"
    "tbody td{font: normal 12px/15px arial;color: #333;padding: 8px;border-right: 1px solid #f3f0e4;border-bottom: "
    "1px solid #f3f0e4;}";

// The picture's address ends with its word, which the script swaps.
constexpr const char* kScript = "<script type=\"text/javascript\">\n"
                                "function CollapseExpand(objname, Index, obj) {\n"
                                "  var e = document.getElementById(objname + Index);\n"
                                "  if (e.style.display == 'none') {\n"
                                "    e.style.display = 'block';\n"
                                "    obj.src = obj.src.substring(0, obj.src.length - 6) + 'collapse';\n"
                                "  } else {\n"
                                "    e.style.display = 'none';\n"
                                "    obj.src = obj.src.substring(0, obj.src.length - 8) + 'expand';\n"
                                "  }\n"
                                "}\n"
                                "</script> ";
// The script cuts the 6 letters of "expand" to put "collapse", and cuts 8 to go back, so the two
// addresses must be alike up to that word. Rows start with this picture because their details
// start hidden.
constexpr const char* kExpandPicture = "qrc:/ledger/vuk431/expand";
// Closes one level of nesting: a table, its div, and the cell and row around them. Documents
// writes it once after each document's lines and twice more at the end.
constexpr const char* kDetailEnd = "</table></div></td></tr>";
constexpr const char* kTableOpen =
    "<table width=\"100%\" border=\"1\" bordercolor=\"#cccccc\" style=\"border-collapse:collapse; empty-cells:show\">";

/// How the page lays out a column: the header's alignment and width, the cells' alignment and width, and the cells'
/// title (none when null, the header's text when empty, "%1" the role word); a header bears its text as a title only
/// where `titledHeader` says so.
struct PageLayout {
    const char* headerAlign;
    // Either width may be empty, which leaves it out of the style, but not null, since Style reads
    // its first character.
    const char* headerWidth;
    const char* cellAlign;
    const char* cellWidth;
    const char* title;
    bool titledHeader = false;
};

using Layouts = std::vector<PageLayout>;

// The nine columns that open both document lists. Foreign trade differs in the first cell, which
// has no title, and in the spelling of the last title.
Layouts DocumentHeadLayout(bool foreignTrade)
{
    return {
        {"left", "5%", "left", "5%", foreignTrade ? nullptr : ""},
        {"left", "10%", "left", "10%", ""},
        {"left", "5%", "left", "10%", ""},
        {"left", "2%", "left", "10%", ""},
        {"left", "2%", "left", "6%", ""},
        {"left", "10%", "left", "10%", "%1 Kodu"},
        {"left", "15%", "left", "6%", "%1 Unvan"},
        {"left", "15%", "left", "10%", "%1 Soyad"},
        {"left", "10%", "left", "10%", foreignTrade ? "%1 Vergi TCKNo" : "%1 VergiTCKNo"},
    };
}

Layouts DocumentTotalsLayout()
{
    Layouts totals(10, PageLayout{"left", "4%", "right", "10%", ""});
    totals[2].titledHeader = true; // "Satır Bazı İsk."
    return totals;
}

// Gives the layouts of a family's records or lines, built on first use and then kept, so the
// returned reference stays good. Entries pair with the column table by position: invoice records
// have 9 + 10 = 19, foreign trade 9 + 7 + 10 + 4 = 30, stock cards 7 + 6 + 5 + 2 = 20. A column
// added to or moved in a table needs the same change here.
const Layouts& LayoutOf(ERecordFamily family, bool lines)
{
    static const Layouts invoiceRecords = [] {
        Layouts all = DocumentHeadLayout(false);
        std::ranges::copy(DocumentTotalsLayout(), std::back_inserter(all));
        return all;
    }();
    static const Layouts foreignTradeRecords = [] {
        Layouts all = DocumentHeadLayout(true);
        const Layouts trade{{"left", "5%", "left", "5%", ""},      {"left", "10%", "left", "10%", nullptr},
                            {"left", "5%", "left", "5%", nullptr}, {"left", "5%", "left", "5%", nullptr},
                            {"left", "5%", "left", "5%", nullptr}, {"left", "5%", "left", "5%", nullptr},
                            {"left", "5%", "left", "5%", nullptr}};
        const Layouts bank{{"left", "4%", "left", "10%", nullptr},
                           {"left", "4%", "left", "6%", nullptr},
                           {"left", "4%", "left", "10%", nullptr},
                           {"left", "4%", "left", "10%", nullptr}};
        const Layouts totals = DocumentTotalsLayout();
        // The totals go between the trade and the bank columns, not in the order of definition
        // above. Laid compares counts only, so a wrong order here would pass and give columns
        // their neighbours' widths and titles.
        for (const Layouts* part : {&trade, &totals, &bank})
            std::ranges::copy(*part, std::back_inserter(all));
        return all;
    }();
    static const Layouts invoiceLines{
        {"left", "20%", "left", "20%", ""},           {"left", "30%", "left", "30%", ""},
        {"left", "18%", "left", "18%", "Mal Cinsi1"}, {"right", "12%", "right", "12%", nullptr},
        {"left", "12%", "right", "12%", nullptr},     {"right", "12%", "right", "12%", nullptr},
        {"right", "12%", "right", "12%", nullptr}};
    static const Layouts foreignTradeLines{
        {"left", "20%", "left", "20%", ""},        {"left", "30%", "left", "30%", ""},
        {"left", "12%", "left", "12%", nullptr},   {"left", "18%", "left", "18%", ""},
        {"right", "12%", "right", "12%", nullptr}, {"right", "12%", "right", "12%", nullptr},
        {"right", "12%", "right", "12%", nullptr}, {"left", "12%", "right", "12%", nullptr},
        {"right", "12%", "right", "12%", nullptr}, {"right", "12%", "right", "12%", nullptr}};
    static const Layouts stockRecords = [] {
        Layouts all{{"left", "8%", "left", "5%", nullptr, true},  {"left", "12%", "left", "10%", nullptr, true},
                    {"left", "5%", "left", "10%", nullptr, true}, {"left", "5%", "left", "10%", nullptr, true},
                    {"left", "2%", "left", "6%", "", true},       {"left", "2%", "left", "6%", "", true},
                    {"left", "2%", "left", "10%", "", true}};
        all.insert(all.end(), 6, PageLayout{"left", "8%", "right", "10%", "", true});
        all.insert(all.end(), 5, PageLayout{"left", "4%", "left", "10%", "", true});
        all.push_back({"left", "4%", "center", "", "", true});
        all.push_back({"left", "6%", "left", "", "", true});
        return all;
    }();
    // Stock lines, recipes and serials have no layout; Laid throws if such a list has columns.
    static const Layouts none;
    switch (family) {
    case ERecordFamily::Invoice: return lines ? invoiceLines : invoiceRecords;
    case ERecordFamily::ForeignTrade: return lines ? foreignTradeLines : foreignTradeRecords;
    case ERecordFamily::Stock: return lines ? none : stockRecords;
    case ERecordFamily::Recipe:
    case ERecordFamily::Serial: break;
    }
    return none;
}

QString Style(const char* align, const char* width)
{
    // "left" with "5%" gives "text-align: left; width: 5%"; an empty width stops after the first
    // part.
    return QString("text-align: %1;").arg(QLatin1StringView(align)) +
           (*width ? QString(" width: %1").arg(QLatin1StringView(width)) : QString());
}

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

/// The prefix of the page's element identities.
QString Prefix(TVUK431DetayKayitTipi kind)
{
    // Indexed by the kind's value, so the entries must stay in the enumeration's order. "Stok"
    // gives "IDetailStok", and a kind outside the range an empty prefix.
    static const QStringList names{"",     "SatisFatura", "AlisFatura",  "Ithalat",  "Ihracat",
                                   "Stok", "UretimGirdi", "UretimCikti", "UretimRec"};
    return kind > vuk431detNone && kind <= vuk431detUretimRecete ? "IDetail" + names[kind] : QString();
}

/// Plain words, so in plain capitals: "Ithalat Kayitlari" reads "ITHALAT KAYITLARI", not "ITHALAT KAYİTLARİ".
QString SectionTitle(TVUK431DetayKayitTipi kind)
{
    static const QStringList titles{
        "",        "Satis Faturalari", "Alis Faturalari",  "Ithalat Kayitlari", "Ihracat Kayitlari",
        "Stoklar", "Uretim Girdileri", "Uretim Ciktilari", "Uretim Receteleri"};
    return kind > vuk431detNone && kind <= vuk431detUretimRecete ? AsciiUpper(titles[kind]) : QString();
}

// Writes one page and is then spent. It keeps references to the filter and the decimals, so both
// must outlive it. The title, role and columns follow `kind`, while the element identities follow
// the filter's DetailType.
class Page {
public:
    Page(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind, const TNDSVal& decimals)
        : filter_(filter), kind_(kind), row_(KindOf(kind)), decimals_(decimals), prefix_(Prefix(filter.DetailType))
    {
    }

    QString Caption(const ERecordColumn& column) const
    {
        // The page's own caption wins over the shared one. Each mark is replaced by name and not
        // with arg, which would put the role into a caption that holds only "%2". Kinds other than
        // vuk431detIhracat get "İthalat" there.
        const QString caption = column.pageCaption.isEmpty() ? column.caption : column.pageCaption;
        const QString direction = kind_ == vuk431detIhracat ? "İhracat" : "İthalat";
        return caption.contains("%1") || caption.contains("%2")
                   ? QString(caption).replace("%1", QString::fromUtf8(row_.role)).replace("%2", direction)
                   : caption;
    }

    QString Cell(const ERecordColumn& column, const ERecordRef& ref) const
    {
        const EValue value = column.value(ref);
        if (column.figure == ndstNone) {
            // A foreign-trade line's quantity stands as it was read, with the page's decimal comma.
            return Escaped(ShownText(column, value));
        }
        double number = value.number;
        if (value.form == EValueForm::Text) {
            bool ok = false;
            number = value.text.toDouble(&ok);
            // The grid shows such text as it is, but the page stops: text that is not a number, an
            // empty one included, throws, and nothing here catches it.
            if (!ok)
                throw EConvertError(msg::SayiDegil.Format(value.text));
        }
        return FloatToNumberStr(decimals_[column.figure], false, Decimal::FromDouble(number));
    }

    void HeaderRow(const QString& colour, const QList<ERecordColumn>& columns, bool lines, bool leadingCell)
    {
        const Layouts& layouts = Laid(columns, lines);
        html_ += "<tr style=\"text-align: center; height: 25px; background-color: " + colour + ";color: #fff\">";
        // Stands above the picture cell that starts each document row; without it the captions
        // would sit one column to the left of their values.
        if (leadingCell)
            html_ += "<th style=\"text-align: center; width: 8px\"></th>";
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const PageLayout& layout = layouts[size_t(i)];
            const QString caption = Escaped(Caption(columns[i]));
            html_ += QString("<th style=\"%1\"%2>%3</th>")
                         .arg(Style(layout.headerAlign, layout.headerWidth),
                              layout.titledHeader ? " title=\"" + caption + "\"" : QString(), caption);
        }
        html_ += "</tr>";
    }

    /// The layout of each column; the tables are the page's, and must name every column.
    const Layouts& Laid(const QList<ERecordColumn>& columns, bool lines) const
    {
        const Layouts& layouts = LayoutOf(row_.family, lines);
        // The loops index the layouts by column, so a shorter list would be read past its end.
        if (layouts.size() != size_t(columns.size()))
            throw Exception(QString("Sayfa düzeninde %1 sütun yerine %2 var").arg(columns.size()).arg(layouts.size()));
        return layouts;
    }

    void ValueCells(const QList<ERecordColumn>& columns, bool lines, const ERecordRef& ref)
    {
        // A column's cells all open alike: made once, for a page of a year's records has millions of them.
        std::vector<QString>& openings = openings_[&columns];
        if (openings.empty()) {
            const Layouts& layouts = Laid(columns, lines);
            for (qsizetype i = 0; i < columns.size(); ++i) {
                const PageLayout& layout = layouts[size_t(i)];
                QString title;
                if (layout.title) {
                    title = *layout.title ? QString::fromUtf8(layout.title).replace("%1", QString::fromUtf8(row_.role))
                                          : Caption(columns[i]);
                    title = " title=\"" + Escaped(title) + "\"";
                }
                openings.push_back(
                    QString("<td style=\"%1\"%2>").arg(Style(layout.cellAlign, layout.cellWidth), title));
            }
        }
        for (qsizetype i = 0; i < columns.size(); ++i) {
            html_ += openings[size_t(i)];
            html_ += Cell(columns[i], ref);
            html_ += QLatin1StringView("</td>");
        }
    }

    void DateTable(const QString& id)
    {
        // The one identity serves two nested tables: "Date" gives "Date" and "DateMain".
        html_ += QString("<table id=\"%1\"><tr><td><table id=\"%1Main\"><thead><tr><th>%2</th><th>%3</th></tr></thead>"
                         "<tbody><tr><td style=\"text-align: left;\">%4</td><td style=\"text-align: left;\">%5</td>"
                         "</tr></tbody></table></td></tr></table>")
                     .arg(id, Escaped(msg::BaslangicTarihi.Text()), Escaped(msg::BitisTarihi.Text()),
                          DateText(filter_.StartDateTime), DateText(filter_.EndDateTime));
    }

    // Opens the page's frame and leaves it open: an outer table with a row, cell and div, and in
    // it the Tbl table, of which only the title row is complete. The caller adds rows to that
    // inner table and ends it with kDetailEnd; Whole closes the outer table.
    void MainStart(const QString& division, bool editableTitle)
    {
        html_ += "<table width=\"100%\"><tr style=\"background-color: #f5f5f5\"><td colspan=\"12\" align=\"left\">";
        html_ += "<div id=\"" + prefix_ + division + "0\" style=\"display: block\">";
        html_ += "<table id=\"Tbl" + prefix_ +
                 "0\" width=\"100%\" border=\"1\" bordercolor=\"#cccccc\" "
                 "style=\"border-collapse: collapse; empty-cells: show\">";
        html_ += "<tr style=\"text-align: center; height: 25px; background-color: #486060;color: #fff\">";
        html_ += QString("<th%1 style=\"text-align: center; width: 100%\">%2</th></tr>")
                     .arg(editableTitle ? " contentEditable=\"true\"" : "", SectionTitle(kind_));
    }

    // Each document takes two rows, one with its values and one below it that holds the table of
    // its lines and starts hidden.
    void Documents(const EKayitPool& pool)
    {
        const EColumnTable& table = ColumnsOf(row_.family);
        DateTable("Date");
        MainStart("Main", true);
        html_ += "<tr><td colspan=\"12\"><div id=\"" + prefix_ + "0\" style=\"display: block\">" + kTableOpen;
        HeaderRow("#789090", table.records, false, true);
        for (size_t i = 0; i < pool.documents.size(); ++i) {
            const TVUKEKayitBelgeMas& document = pool.documents[i];
            const QString index = QString::number(i);
            html_ += "<tr style=\"background-color:#FFFFCC\"><td width=\"8px\">";
            // The script joins the name and the index, so the call must yield the identity of the
            // div written below: with the prefix "IDetailSatisFatura", document 3 gives
            // "IDetailSatisFaturaDetail3".
            html_ += "<img id=\"IimgDetail" + index + "0\" style=\"cursor: pointer\" onclick=\"CollapseExpand('" +
                     prefix_ + "Detail', " + index + ", this)\" src=\"" + kExpandPicture + "\"></td>";
            ValueCells(table.records, false, {.document = &document});
            html_ += "</tr>";
            html_ += "<tr style=\"background-color:#f5f5f5\"><td></td><td colspan=\"15\" align=\"left\">";
            html_ += "<div id=\"" + prefix_ + "Detail" + index + "\" style=\"display:none\">" + kTableOpen;
            // Written for a document without lines too, which then unfolds to a header alone.
            HeaderRow("#a17e78", table.lines, true, false);
            for (const TVUKEKayitBelgeTra& line : document.BelgeTraList) {
                html_ += "<tr style=\"background-color: #FFFFCC\">";
                ValueCells(table.lines, true, {.document = &document, .line = &line});
                html_ += "</tr>";
            }
            html_ += kDetailEnd;
        }
        // The first ends the list of documents, the second MainStart's inner table with its div,
        // cell and row.
        html_ += kDetailEnd;
        html_ += kDetailEnd;
    }

    // Stock cards have no lines to unfold here, so the list has neither pictures nor hidden rows,
    // and its header no leading cell.
    void Stocks(const EKayitPool& pool)
    {
        const EColumnTable& table = ColumnsOf(row_.family);
        if (kind_ == vuk431detUretimGirdi || kind_ == vuk431detUretimCikti)
            DateTable("Doc");
        MainStart("VUK431", false);
        html_ += "<tr><td colspan=\"12\"><div id=\"" + prefix_ + "0\" style=\"display: block\">" + kTableOpen;
        HeaderRow("#789090", table.records, false, false);
        for (const TVUKEKayitStok& stock : pool.stocks) {
            html_ += "<tr style=\"background-color:#FFFFCC\">";
            ValueCells(table.records, false, {.stock = &stock});
            html_ += "</tr>";
        }
        html_ += kDetailEnd;
        html_ += kDetailEnd;
    }

    // Puts the page together in document order. The space reserved is an estimate of 1000
    // characters for each document, stock card and counted line: 10 documents with 40 lines
    // reserve 50,000, and a longer page still grows as needed.
    QString Whole(const EKayitPool& pool)
    {
        QStringList head;
        head << "<Html><head><meta http-equiv=\"cache-control\" content=\"no-cache, no-store, must-revalidate\">"
                "<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\"><META HTTP-EQUIV=\"Expires\" CONTENT=\"0\">";
        head << QString("<style type=\"text/css\">*{font-family:Arial; font-size:11px}%1</style>").arg(kStyle);
        head << kScript;
        head << "</head><body link =#0000FF>";
        head << "<form method=\"post\"  id=\"VUK431EKayitlari\" action=\" \">";
        // Grown step by step, or copied at the end, a year's page would be copied again and again.
        html_.reserve(qsizetype(pool.documents.size() + pool.stocks.size() + size_t(pool.LineCount())) * 1000);
        html_ += head.join("\r\n") + "\r\n";
        // Recipes and serials would fall to Documents as well; HasResultPage turns them away
        // first.
        if (row_.family == ERecordFamily::Stock)
            Stocks(pool);
        else
            Documents(pool);
        html_ += "\r\n</table></form></body></html>\r\n";
        // A member is not moved on return by itself. The move hands the text over and leaves html_
        // unspecified, so Whole is to be called once for a Page.
        return std::move(html_);
    }

private:
    const TVUK431FilterData& filter_;
    TVUK431DetayKayitTipi kind_;
    const EKayitKind& row_;
    const TNDSVal& decimals_;
    QString prefix_;
    QString html_;
    std::map<const QList<ERecordColumn>*, std::vector<QString>> openings_;
};

} // namespace

bool HasResultPage(TVUK431DetayKayitTipi kind)
{
    // KindOf is asked before vuk431detNone is ruled out, so it has to answer for that kind too.
    const ERecordFamily family = KindOf(kind).family;
    return kind != vuk431detNone && family != ERecordFamily::Recipe && family != ERecordFamily::Serial;
}

// An empty string means the kind has no page. The Page lives only within the return expression, so
// its references to the arguments hold. Exceptions over a cell's text or a layout's size pass on
// to the caller.
QString VUK431ResultPage(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind, const EKayitPool& pool,
                         const TNDSVal& decimals)
{
    if (!HasResultPage(kind))
        return {};
    return Page(filter, kind, decimals).Whole(pool);
}

} // namespace tavelmor
