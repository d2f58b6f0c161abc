/*
 * Builds sales records in memory, writes them as XML bytes and checks what a viewer shows of them.
 * The bytes go from SalesFile through Made, which feeds them piecewise to an XmlBeginning, into
 * PrepareXmlPreview, and ReadRecords parses a cut result to prove it is still well formed. Further
 * tests cover the HTML page and the division of a byte budget among files.
 */
#include "ledger/vuk431/e_record_xml.h"
#include "ledger/vuk431/xml_preview.h"
#include "platform/turkish_text.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// The sales part of `invoices` invoices of two lines each, as the viewer writes it.
QByteArray SalesFile(int invoices)
{
    EKayitSet records;
    auto& documents = records.pools[vuk431detSatisFat].documents;
    for (int number = 0; number < invoices; ++number) {
        TVUKEKayitBelgeMas invoice{.BelgeSiraNo = QString("F%1").arg(number, 6, 10, QChar('0'))};
        // The first line has characters that XML must escape and a Ç, which is one byte in
        // windows-1254 but two in UTF-8.
        invoice.BelgeTraList = {{.UrunKodu = "Ç<1>", .UrunAd = "Vida & Somun"}, {.UrunKodu = "M2"}};
        documents.push_back(invoice);
    }
    return VUK431XmlBytes(VUK431XmlText(records, vuk431eptSatisFat));
}

/// The names of the records of a well-formed file, and its encoding.
struct Read {
    QStringList records;
    QString encoding;
    QString error;
};

// A parse error ends the loop, since atEnd() is then true, and comes back in `error` beside the
// records read before it.
Read ReadRecords(const QByteArray& bytes)
{
    Read read;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartDocument)
            read.encoding = reader.documentEncoding().toString();
        if (reader.isStartElement() && reader.name() == u"BelgeSiraNo")
            read.records << reader.readElementText();
    }
    if (reader.hasError())
        read.error = reader.errorString();
    return read;
}

/// The document as the viewer takes it from its maker: in pieces, of which only the first `keep` bytes are held.
XmlBeginning Made(const QByteArray& whole, qint64 keep, qsizetype piece = 65'537)
{
    XmlBeginning document(keep);
    // The default piece is one byte over 64 KiB, so that a `keep` of 1 << 20 falls inside a piece:
    // fifteen pieces make 983.055 bytes and the sixteenth passes 1.048.576.
    for (qsizetype at = 0; at < whole.size(); at += piece)
        document.Add(QByteArrayView(whole).sliced(at, qMin(piece, whole.size() - at)));
    return document;
}

TEST(XmlBeginning, HoldsTheFirstBytesOfItsPiecesAndCountsThemAll)
{
    struct Case {
        std::vector<QByteArray> pieces;
        qint64 keep;
        QByteArray held;
        qint64 size;
    };
    // With 5 bytes to keep, "abc" goes in whole, "defg" gives only "de" and "hij" nothing, yet the
    // size counts all 10.
    const Case cases[] = {
        {{}, 10, "", 0},
        {{"abc", "", "de"}, 10, "abcde", 5},
        {{"abc", "defg", "hij"}, 5, "abcde", 10},
        {{"abcdef"}, 6, "abcdef", 6},
        {{"abc", "def"}, 3, "abc", 6},
        {{"abc"}, 0, "", 3},
    };
    for (const Case& one : cases) {
        XmlBeginning document(one.keep);
        for (const QByteArray& piece : one.pieces)
            document.Add(piece);
        EXPECT_EQ(document.Bytes(), one.held) << one.keep;
        EXPECT_EQ(document.Size(), one.size) << one.keep;
    }
}

TEST(XmlPreview, ADocumentWithinTheLimitIsShownWhole)
{
    const QByteArray whole = SalesFile(3);
    // The limit equals the size, so this also fixes that a limit is inclusive.
    const XmlPreview preview = PrepareXmlPreview(Made(whole, 1 << 20, 100), whole.size());
    EXPECT_FALSE(preview.Cut());
    EXPECT_EQ(preview.shown, whole);
    EXPECT_EQ(preview.wholeBytes, whole.size());
    EXPECT_EQ(preview.shownBytes, whole.size());
}

TEST(XmlPreview, ABigPartShowsItsFirstWholeRecordsAsADocumentOfItsOwn)
{
    // Some 8 MB of 10.000 invoices, of which the first megabyte is held; the limits fall inside a tag, inside a
    // text and between records.
    const QByteArray whole = SalesFile(10'000);
    ASSERT_GT(whole.size(), 5'000'000);
    const XmlBeginning document = Made(whole, 1 << 20);
    ASSERT_EQ(document.Size(), whole.size());
    for (const qint64 limit :
         {qint64(1) << 20, qint64(whole.indexOf("<UrunKodu>", 300'000) + 3), qint64(whole.indexOf("Vida", 500'000) + 2),
          qint64(whole.indexOf("<Fatura>", 700'000))}) {
        SCOPED_TRACE(limit);
        const XmlPreview preview = PrepareXmlPreview(document, limit);
        ASSERT_TRUE(preview.Cut());
        EXPECT_EQ(preview.wholeBytes, whole.size());
        const QByteArray& shown = preview.shown;
        EXPECT_EQ(preview.shownBytes, shown.size());
        // The closing tags may come on top of the limit: their two lines take 34 bytes, within the
        // 64 allowed.
        EXPECT_LE(shown.size(), limit + 64);

        const Read read = ReadRecords(shown);
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(read.encoding, "windows-1254");
        ASSERT_FALSE(read.records.isEmpty());
        EXPECT_EQ(read.records.first(), "F000000");
        // The records shown are the file's own, up to the last that the limit holds whole.
        const qsizetype end = whole.indexOf("</Fatura>\n", shown.size() - 64) + 10;
        EXPECT_TRUE(whole.startsWith(shown.left(shown.size() - 40)));
        EXPECT_TRUE(shown.endsWith("</Fatura>\n  </SatisFaturalari>\n</EKayitlar>\n"));
        // Guards against cutting too much: a record is some 800 bytes, so dropping one unfinished
        // record stays well within 2000.
        EXPECT_GT(end, limit - 2000);
        EXPECT_EQ(read.records.size(),
                  ReadRecords(whole.left(end) + "  </SatisFaturalari>\n</EKayitlar>\n").records.size());
    }
}

TEST(XmlPreview, ALimitBeforeTheFirstRecordShowsTheEmptyPart)
{
    const QByteArray whole = SalesFile(2);
    // The limit falls 20 bytes after the start of the first record, so no record is whole and only
    // the enclosing elements remain.
    const XmlPreview preview = PrepareXmlPreview(Made(whole, 1 << 20), whole.indexOf("<Fatura>") + 20);
    ASSERT_TRUE(preview.Cut());
    EXPECT_EQ(preview.shown, "<?xml version=\"1.0\" encoding=\"windows-1254\"?>\n<EKayitlar>\n"
                             "  <SatisFaturalari>\n  </SatisFaturalari>\n</EKayitlar>\n");
}

TEST(XmlPreview, ThePageShowsTheTextEscapedAndIndentedAsItIs)
{
    QTemporaryDir folder;
    const QString page = folder.filePath("SatisFaturalari.html");
    WriteXmlPage(SalesFile(2), page, "Satış <Faturaları>");
    const QString html = ReadTextFile(page);
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(html.contains("<title>Satış &lt;Faturaları&gt;</title>"));
    // The file's own escapes stay as the file has them, and each of its lines stands in the page as it is.
    EXPECT_TRUE(html.contains("<pre>&lt;?xml version=&quot;1.0&quot; encoding=&quot;windows-1254&quot;?&gt;\n"
                              "&lt;EKayitlar&gt;\n  &lt;SatisFaturalari&gt;\n    &lt;Fatura&gt;\n"));
    // Escaped twice: the file already writes the angle brackets of the code as entities, whose
    // ampersands are escaped again so that a browser shows the file's own text.
    EXPECT_TRUE(html.contains("      &lt;UrunKodu&gt;Ç&amp;lt;1&amp;gt;&lt;/UrunKodu&gt;\n"));
    EXPECT_TRUE(html.contains("&lt;/EKayitlar&gt;\n</pre>"));
    EXPECT_FALSE(html.contains("<Fatura>"));
}

TEST(XmlBudget, SmallFilesWholeAndTheBigOnesAnEvenShareOfTheRest)
{
    struct Case {
        std::vector<qint64> sizes;
        qint64 budget;
        std::vector<qint64> limits;
    };
    // In the fourth case 10 and 20 fit whole and the 70 left give 35 to each big file. In the
    // sixth an even third is 33, yet 40 fits whole because the empty file leaves its share to the
    // others.
    const Case cases[] = {
        {{}, 100, {}},
        {{80}, 100, {80}},
        {{500}, 100, {100}},
        {{10, 500, 20, 900}, 100, {10, 35, 20, 35}},
        {{30, 30, 30}, 100, {30, 30, 30}},
        {{0, 40, 1000}, 100, {0, 40, 60}},
        {{50, 50}, 0, {0, 0}},
    };
    for (const Case& one : cases)
        EXPECT_EQ(ShareXmlBudget(one.sizes, one.budget), one.limits) << one.sizes.size() << " files";
}

} // namespace
} // namespace tavelmor
