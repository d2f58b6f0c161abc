#pragma once

// The beginning of an XML document too big for a page to show whole: its first records, with the elements still open at
// that point closed, so that it stays a document of its own.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace tavelmor {

/// The beginning of a document as it is made, piece by piece: its first `keep` bytes are held and the rest only
/// counted, so that a page can show the beginning and tell the size of the whole without the whole being held or
/// written anywhere.
class XmlBeginning {
public:
    explicit XmlBeginning(qint64 keep) : keep_(qMax(keep, qint64(0))) {}
    void Add(QByteArrayView piece);
    /// The bytes held: the whole document when it is no bigger than what is kept.
    const QByteArray& Bytes() const { return bytes_; }
    qint64 Size() const { return size_; }

private:
    qint64 keep_;
    QByteArray bytes_;
    qint64 size_ = 0;
};

/// How much of an XML document a page is given to show.
struct XmlPreview {
    /// The text to show: the document itself when it is small enough, else its beginning.
    QByteArray shown;
    qint64 wholeBytes = 0;
    qint64 shownBytes = 0;
    bool Cut() const { return shownBytes < wholeBytes; }
};

/// A document of at most `limit` bytes is shown whole. Of a bigger one, what its first `limit` bytes hold up to the
/// end of their last complete element below the depth `keptDepth` (2: the records under a root and a part), then
/// the end tags of the elements open there, indented by two blanks a level. The document's encoding must write "<",
/// ">" and "/" as ASCII does; `document` must hold at least its first `limit` bytes.
XmlPreview PrepareXmlPreview(const XmlBeginning& document, qint64 limit, int keptDepth = 2);

/// Writes the page that shows an XML text in windows-1254: the text as it is, indented as it is, under `title`. A
/// page engine's own view of an XML file puts a line of its own, in its own language, above the document. Raises
/// `EFileError` when the page cannot be written.
void WriteXmlPage(const QByteArray& xml, const QString& pagePath, const QString& title);

/// How many bytes of each of several files, of the sizes given, the pages shown together may take out of `budget`:
/// the smaller files whole, smallest first, while the rest of the budget, shared evenly among the files still to come,
/// holds each; the bigger ones an even share of what is left.
std::vector<qint64> ShareXmlBudget(const std::vector<qint64>& sizes, qint64 budget);

} // namespace tavelmor
