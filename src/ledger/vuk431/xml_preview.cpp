/*
 * Holds the beginning of an XML document that arrives in pieces, cuts it to a limit, and writes
 * XML text into an HTML page. XmlBeginning collects the bytes and counts the rest;
 * PrepareXmlPreview takes its first bytes, has FindCut choose where to stop, and closes what is
 * open there. The limit must not be above what XmlBeginning was told to keep, or a document bigger
 * than the limit raises a logic error. ShareXmlBudget works out such limits for several documents
 * from one budget.
 */
#include "ledger/vuk431/xml_preview.h"

#include "platform/turkish_text.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace tavelmor {

namespace {

/// Where the beginning is cut: past the last tag after which at most the kept depth is open, and what is open there.
struct CutPoint {
    qsizetype end = 0;
    std::vector<QByteArray> open;
};

// Walks the tags with a stack of open element names and remembers the last place where the stack
// was shallow enough. With a kept depth of 2, "<r><p><k>1</k><k>2" is cut after "</k>" with r and
// p open, as the second k makes the depth 3. Without a complete tag the cut stays at 0.
CutPoint FindCut(const QByteArray& bytes, int keptDepth)
{
    CutPoint cut;
    std::vector<QByteArray> open;
    qsizetype at = 0;
    while ((at = bytes.indexOf('<', at)) >= 0) {
        const QByteArrayView tag = QByteArrayView(bytes).sliced(at);
        // The position of the tag's last character.
        const auto lastOf = [&](const char* ending) {
            const qsizetype found = bytes.indexOf(ending, at);
            return found < 0 ? found : found + qsizetype(qstrlen(ending)) - 1;
        };
        const qsizetype close = tag.startsWith("<!--") ? lastOf("-->")
                                : tag.startsWith("<?") ? lastOf("?>")
                                                       : lastOf(">");
        // A tag cut off by the limit ends the beginning before it.
        if (close < 0)
            break;
        const char second = tag.size() > 1 ? tag[1] : '\0';
        if (second == '/') {
            // Names are not compared: an end tag closes the innermost element, and one with
            // nothing open is passed over.
            if (!open.empty())
                open.pop_back();
        } else if (second != '?' && second != '!' && bytes[close - 1] != '/') {
            qsizetype name = at + 1;
            while (name < close && !QChar::isSpace(uchar(bytes[name])) && bytes[name] != '/')
                ++name;
            open.push_back(bytes.mid(at + 1, name - at - 1));
        }
        // Going on behind the whole tag keeps a "<" inside a comment from being read as a tag.
        at = close + 1;
        if (qsizetype(open.size()) <= keptDepth)
            cut = {at, open};
    }
    return cut;
}

} // namespace

void XmlBeginning::Add(QByteArrayView piece)
{
    if (const qint64 room = keep_ - bytes_.size(); room > 0)
        bytes_.append(piece.first(qMin(room, qint64(piece.size()))));
    // Counted even when nothing more is kept, so that Size tells the whole.
    size_ += piece.size();
}

XmlPreview PrepareXmlPreview(const XmlBeginning& document, qint64 limit, int keptDepth)
{
    XmlPreview preview{.wholeBytes = document.Size(), .shownBytes = document.Size()};
    if (preview.wholeBytes <= limit) {
        preview.shown = document.Bytes();
        return preview;
    }
    const QByteArray beginning = document.Bytes().left(limit);
    if (beginning.size() < limit)
        throw std::logic_error("the beginning of an XML document shown is shorter than its limit");
    const CutPoint cut = FindCut(beginning, keptDepth);
    QByteArray shown = beginning.left(cut.end);
    if (!shown.endsWith('\n'))
        shown += '\n';
    // Innermost first, as XML demands: r and p open give "  </p>" and then "</r>".
    for (qsizetype level = qsizetype(cut.open.size()) - 1; level >= 0; --level)
        shown += QByteArray(level * 2, ' ') + "</" + cut.open[size_t(level)] + ">\n";
    // The added line end and end tags count as shown bytes too.
    preview.shownBytes = shown.size();
    preview.shown = std::move(shown);
    return preview;
}

void WriteXmlPage(const QByteArray& xml, const QString& pagePath, const QString& title)
{
    const QString text = DecodeWindows1254(xml);
    QString page;
    page.reserve(text.size() + text.size() / 4 + 512);
    page += "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title.toHtmlEscaped() +
            "</title>\n<style>\nbody { margin: 0; background: #fff; color: #000; }\n"
            "pre { margin: 8px; font-family: monospace; font-size: 10pt; white-space: pre; }\n</style>\n</head>\n"
            "<body>\n<pre>";
    page += text.toHtmlEscaped();
    page += "</pre>\n</body>\n</html>\n";
    WriteTextFile(pagePath, page);
}

// For sizes 10, 50 and 100 and a budget of 90, the shares are 90/3 = 30, 80/2 = 40 and 40/1 = 40,
// which gives limits of 10, 40 and 40. What a small file leaves unused thus goes to the bigger
// ones, and the limits come back in the order of the sizes given.
std::vector<qint64> ShareXmlBudget(const std::vector<qint64>& sizes, qint64 budget)
{
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a] < sizes[b]; });
    std::vector<qint64> limits(sizes.size());
    qint64 left = qMax(budget, qint64(0));
    for (size_t done = 0; done < order.size(); ++done) {
        const qint64 share = left / qint64(order.size() - done);
        limits[order[done]] = qMin(sizes[order[done]], share);
        left -= limits[order[done]];
    }
    return limits;
}

} // namespace tavelmor
