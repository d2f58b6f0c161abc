#include "ledger/statements/statement_figures.h"
#include "reporting/result/report_writer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace tavelmor {
namespace {

QStringList Notes(const QByteArray& bytes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("BIL94.TXT");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ReportWriter report;
    report.SetColumns({TextColumn(), AmountColumn({})});
    report.Line({"100", ReportCell(Decimal(5))});
    EXPECT_TRUE(WriteFootnotes(report, path, 2, "-"));
    report.Finish();
    const Worksheet& sheet = report.Book.Sheet(1);
    QStringList texts;
    for (int row = 2; row <= sheet.LastRow(); ++row)
        texts << sheet.FormattedTextRC(row, 1);
    return texts;
}

// The notes of earlier versions were written in Windows-1254, with line ends of two characters; newer ones in UTF-8.
TEST(StatementFootnotes, AreReadInTheEncodingTheyWereWrittenIn)
{
    EXPECT_EQ(Notes("Denetimden ge\xe7mi\xfetir.\r\n\xd6zel not: \xf0\xfd\r\n"),
              QStringList({"", "-", "Denetimden geçmiştir.", "Özel not: ğı"}));
    EXPECT_EQ(Notes("Denetimden geçmiştir.\nÖzel not"), QStringList({"", "-", "Denetimden geçmiştir.", "Özel not"}));
    // A mark of UTF-8 at the start is no letter of the first note; an empty file gives only the separator.
    EXPECT_EQ(Notes("\xef\xbb\xbfÖzel not\r\n"), QStringList({"", "-", "Özel not"}));
    EXPECT_EQ(Notes(""), QStringList({"", "-"}));
}

TEST(StatementFootnotes, AFileThatCannotBeReadIsSaidSo)
{
    ReportWriter report;
    EXPECT_FALSE(WriteFootnotes(report, "/nonexistent/BIL94.TXT", 2));
}

} // namespace
} // namespace tavelmor
