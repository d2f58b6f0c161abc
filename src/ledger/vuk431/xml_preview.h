#pragma once

// The beginning of an XML file too big for a page to show whole: its first records, with the elements still open at
// that point closed, so that it stays a document of its own.

#include <QString>

#include <vector>

namespace tavelmor {

/// How much of an XML file a page is given to show.
struct XmlPreview {
    /// The file to show: the file itself when it is small enough, else its beginning beside it.
    QString shownPath;
    qint64 wholeBytes = 0;
    qint64 shownBytes = 0;
    bool Cut() const { return shownBytes < wholeBytes; }
};

/// A file of at most `limit` bytes is shown whole. Of a bigger one, `target` takes what the first `limit` bytes hold
/// up to the end of their last complete element below the depth `keptDepth` (2: the records under a root and a part),
/// then the end tags of the elements open there, indented by two blanks a level. Only those bytes are read; the
/// file's encoding must write "<", ">" and "/" as ASCII does. Raises `EFileError` when a file cannot be read or
/// written.
XmlPreview PrepareXmlPreview(const QString& source, const QString& target, qint64 limit, int keptDepth = 2);

/// Writes the page that shows an XML file in windows-1254: its text as the file has it, indented as it is, under
/// `title`. A page engine's own view of an XML file puts a line of its own, in its own language, above the document.
/// Raises `EFileError` when a file cannot be read or written.
void WriteXmlPage(const QString& xmlPath, const QString& pagePath, const QString& title);

/// How many bytes of each of several files, of the sizes given, the pages shown together may take out of `budget`:
/// the smaller files whole, smallest first, while the rest of the budget, shared evenly among the files still to come,
/// holds each; the bigger ones an even share of what is left.
std::vector<qint64> ShareXmlBudget(const std::vector<qint64>& sizes, qint64 budget);

} // namespace tavelmor
