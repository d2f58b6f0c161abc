#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/session/later_work.h"
#include "ledger/imports/fixed_width_file.h"
#include "ledger/imports/voucher_text_import.h"
#include "support/ledger_fixture.h"

#include <QStringEncoder>
#include <QTemporaryDir>

namespace tavelmor {
namespace {

/// One detail line, by its fields.
struct Line {
    QString month = "03";
    QString account = "100-01-001";
    QString date = "20250310";
    QString side = "B";
    QString amount = "100";
    QString quantity = {};
    QString currencyType = {};
    QString currency = {};
    QString companyAmount = {};
    QString description = "Açıklama";

    QString Text() const
    {
        QString line(244, u' ');
        const auto put = [&line](int column, const QString& value) { line.replace(column - 1, value.size(), value); };
        put(1, month);
        put(18, account);
        put(53, date);
        put(61, side);
        put(62, description);
        put(112, amount);
        put(140, quantity);
        put(183, currencyType);
        put(186, currency);
        put(217, companyAmount);
        return line;
    }
};

QStringList File(const QList<Line>& lines, const QString& name = "Mart bordrosu")
{
    QStringList file{"DETAY", name, QString::number(lines.size())};
    for (const Line& line : lines)
        file << line.Text();
    return file;
}

Line Credit(QString amount = "100")
{
    return {.account = "600-01-001", .side = "A", .amount = std::move(amount)};
}

class VoucherTextImport : public LedgerTest {};

TEST_F(VoucherTextImport, NamesEveryFaultOfEveryLine)
{
    const struct {
        Line line;
        QString errors;
    } cases[] = {
        {{.month = ""}, "AY KODU DOGRU DEGIL.SATIR:4 SUTUN: 1 UZUNLUK: 2"},
        {{.account = ""}, "HESAP KODU DOGRU DEGIL.SATIR:4 SUTUN: 18 UZUNLUK: 35"},
        {{.account = "100-01"}, "HESAP KODU DOGRU DEGIL.SATIR:4 SUTUN: 18 UZUNLUK: 35"},
        {{.account = "100-09-999"}, "HESAP KODU DOGRU DEGIL.SATIR:4 SUTUN: 18 UZUNLUK: 35"},
        {{.date = "20250230"}, "TARIH DOGRU DEGIL.SATIR:4 SUTUN: 53 UZUNLUK: 8"},
        {{.date = "2025031"}, "TARIH DOGRU DEGIL.SATIR:4 SUTUN: 53 UZUNLUK: 8"},
        {{.date = "20250410"}, "TARIH ILE AY KODU TUTARSIZ.SATIR:4"},
        // The voucher is of the month of the company's year, whose e-ledger may be approved where that of the date's
        // month is not.
        {{.date = "20730310"}, "TARIH ILE AY KODU TUTARSIZ.SATIR:4"},
        {{.date = "20240310"}, "TARIH ILE AY KODU TUTARSIZ.SATIR:4"},
        // No voucher is of month 0: the import failed in the database's words when every line said so.
        {{.month = "00"}, "TARIH ILE AY KODU TUTARSIZ.SATIR:4"},
        {{.month = "0", .date = "2025031"}, "TARIH DOGRU DEGIL.SATIR:4 SUTUN: 53 UZUNLUK: 8"},
        {{.side = "b"}, "BORC/ALACAK (B/A) DOGRU DEGIL.SATIR:4 SUTUN: 61 UZUNLUK: 1"},
        {{.amount = "12.5"}, "TUTAR DOGRU DEGIL.SATIR:4 SUTUN: 112 UZUNLUK: 28"},
        {{.quantity = "iki"}, "MIKTAR DOGRU DEGIL.SATIR:4 SUTUN: 140 UZUNLUK: 28"},
        {{.quantity = QString(28, u'9')}, "MIKTAR DOGRU DEGIL.SATIR:4 SUTUN: 140 UZUNLUK: 28"},
        {{.currency = "-" + QString(21, u'9')}, "DOVIZ TUTARI DOGRU DEGIL.SATIR:4 SUTUN: 186 UZUNLUK: 28"},
        {{.currencyType = "256"}, "DOVIZ TIPI DOGRU DEGIL.SATIR:4 SUTUN: 183 UZUNLUK: 3"},
        {{.companyAmount = "1,2,3"}, "ENF.DOVIZ TUTARI DOGRU DEGIL.SATIR:4 SUTUN: 217 UZUNLUK: 28"},
        {{.account = "", .side = "X", .amount = "x"},
         "HESAP KODU DOGRU DEGIL.SATIR:4 SUTUN: 18 UZUNLUK: 35; BORC/ALACAK (B/A) DOGRU DEGIL.SATIR:4 SUTUN: 61 "
         "UZUNLUK: 1; TUTAR DOGRU DEGIL.SATIR:4 SUTUN: 112 UZUNLUK: 28"},
    };
    for (const auto& [line, errors] : cases) {
        const VoucherFile file = ParseVoucherFile(File({line}));
        EXPECT_EQ(file.errors.join("; "), errors) << line.Text().toStdString();
        EXPECT_TRUE(file.lines.empty());
    }
}

TEST_F(VoucherTextImport, RefusesAFileOfMixedMonthsAndAClosedPeriod)
{
    VoucherFile file = ParseVoucherFile(File({{}, Credit(), {.month = "04", .date = "20250401"}}));
    EXPECT_EQ(file.errors.join("; "), "AY KODU FISIN AYINDAN FARKLI.SATIR:6 SUTUN: 1 UZUNLUK: 2");

    CloseELedger({2025, 3});
    file = ParseVoucherFile(File({{}}));
    ASSERT_EQ(file.errors.size(), 1);
    EXPECT_TRUE(file.errors[0].contains("Mart")) << file.errors[0].toStdString();
}

// Where each branch keeps its own books, a branch's chart holds its own accounts and the common ones: a line on the
// head office's account, which the branch's trial balance leaves out, is refused as the voucher window refuses it. The
// head office's chart holds every branch's accounts.
TEST_F(VoucherTextImport, TakesTheAccountsOfTheSessionsChartAlone)
{
    Books().AddBranch(testCompany, {1, "İzmir"});
    Sql(R"(UPDATE TBLTAVAPRM SET YEDEK4 = 'E';
           INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, SUBE_KODU) VALUES ('100-01-900', 'M', 0), ('100-01-901', 'M', 1))");
    const QStringList file = File({{.account = "100-01-900"}, {.account = "100-01-901"}, Credit("200")});
    LoginAs(firstAdministrator, 1);
    EXPECT_EQ(ParseVoucherFile(file).errors.join("; "), "HESAP KODU DOGRU DEGIL.SATIR:4 SUTUN: 18 UZUNLUK: 35");
    LoginAs(firstAdministrator, headOfficeBranch);
    EXPECT_EQ(ParseVoucherFile(file).errors.join("; "), "");
}

// A fiscal year from July holds the months up to June of the calendar year after the company's: a line of them is
// written into its own month, as the voucher window writes it; the same months of the company's calendar year are the
// fiscal year's before and refused.
TEST_F(VoucherTextImport, WritesTheLaterMonthsOfAFiscalYearIntoTheirOwnYear)
{
    Sql("UPDATE TBLTAVAPRM SET BASAY = 7");
    ReloadTavSettings();
    const auto imported = [&](const QString& month, const QString& date) {
        VoucherFile file = ParseVoucherFile(File({{.month = month, .date = date}}));
        if (!file.errors.isEmpty())
            return file.errors.join("; ");
        const VoucherKey key = WriteVoucherFile(std::move(file));
        return QString("%1/%2 %3")
            .arg(key.period.year)
            .arg(key.period.month)
            .arg(Sql(QString("SELECT YIL_KODU, AY_KODU FROM TBLTAVFIS WHERE TARIH = DATE '%1'").arg(date)));
    };
    EXPECT_EQ(imported("02", "20260210"), "2026/2 2026|2");
    EXPECT_EQ(imported("06", "20260630"), "2026/6 2026|6");
    EXPECT_EQ(imported("08", "20250810"), "2025/8 2025|8");
    EXPECT_EQ(imported("03", "20250310"), "TARIH ILE AY KODU TUTARSIZ.SATIR:4");
    EXPECT_EQ(imported("08", "20260810"), "TARIH ILE AY KODU TUTARSIZ.SATIR:4");
}

/// A file whose month's e-ledger is produced while the import waits for the month's numbers is refused once it holds
/// them, though its lines were found open as the file was read.
TEST_F(VoucherTextImport, RefusesAMonthProducedWhileTheImportWaitedForItsNumber)
{
    VoucherFile file = ParseVoucherFile(File({{}, Credit()}));
    ASSERT_TRUE(file.errors.isEmpty()) << file.errors.join("\n").toStdString();
    const QString refusal = ProduceWhileWaiting({2025, 3}, [&] { WriteVoucherFile(std::move(file)); });
    EXPECT_TRUE(refusal.contains("Mart")) << refusal.toStdString();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVMAS"), "0");
}

TEST_F(VoucherTextImport, WritesOneVoucherNumberedFromZeroInBulk)
{
    VoucherFile file =
        ParseVoucherFile(File({{.amount = "1.234,50"}, Credit(""), Credit("1234,5")}, " Mart bordrosu "));
    ASSERT_TRUE(file.errors.isEmpty()) << file.errors.join("\n").toStdString();
    const VoucherKey key = WriteVoucherFile(file);
    EXPECT_EQ(key, (VoucherKey{{2025, 3}, "000000000000001"}));
    EXPECT_EQ(Sql("SELECT FISTIP, MASACIK1, SUBE_KODU FROM TBLTAVMAS"), "M|Mart bordrosu|0");
    // The line without an amount keeps its number, so the voucher has a gap.
    EXPECT_EQ(Sql("SELECT SIRA, HES_KOD, BA, trim_scale(TUTAR), ENTEGREFKEY, UPDATEKODU, ACIKLAMA FROM TBLTAVFIS "
                  "ORDER BY SIRA"),
              "0|100-01-001|1|1234.5|1236Mart bordrosu|X|Açıklama; 2|600-01-001|2|1234.5|1236Mart bordrosu|X|Açıklama");

    const auto statements = [&](int lines) {
        QList<Line> many;
        for (int line = 0; line < lines; ++line)
            many << Line{.side = line % 2 ? "A" : "B"};
        VoucherFile parsed = ParseVoucherFile(File(many));
        const qint64 before = StatementCount();
        WriteVoucherFile(std::move(parsed));
        WaitForLaterWork();
        return StatementCount() - before;
    };
    // A file of many lines has the server count the lines anew, in the same statements however many they are.
    EXPECT_EQ(statements(3000), statements(1500));
    EXPECT_LT(statements(2), statements(1500));

    // Lines that all lack an amount leave a voucher without lines.
    WriteVoucherFile(ParseVoucherFile(File({{.amount = ""}})));
    EXPECT_EQ(Sql("SELECT COUNT(*), (SELECT COUNT(*) FROM TBLTAVFIS WHERE FISNO = MAX(MAS_FISNO)) FROM TBLTAVMAS"),
              "6|0");
}

// Lines converted at a rate of four places are stored to the kuruş, as every writer of the books stores its lines
// (the e-ledger takes no fraction of a kuruş): three dollars booked one at a time and credited at once come out a
// kuruş apart, as the lines' own figures do.
TEST_F(VoucherTextImport, StoresEachLineToTheKurusAsTheBooksDo)
{
    const Line dollar{.amount = "34,5679", .currencyType = "1", .currency = "1"};
    Line credit = Credit("103,7037");
    credit.currencyType = "1";
    credit.currency = "3";
    WriteVoucherFile(ParseVoucherFile(File({dollar, dollar, dollar, credit})));
    EXPECT_EQ(Sql("SELECT SIRA, BA, trim_scale(TUTAR), DOVIZTIP, trim_scale(DOVIZTUT) FROM TBLTAVFIS ORDER BY SIRA"),
              "0|1|34.57|1|1; 1|1|34.57|1|1; 2|1|34.57|1|1; 3|2|103.7|1|3");
}

TEST_F(VoucherTextImport, ReadsEitherEncodingAndLineEndingButNoBinary)
{
    QTemporaryDir folder;
    const auto read = [&](const QByteArray& bytes) {
        const QString path = folder.filePath("fis.txt");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        return ReadFixedWidthFile(path);
    };
    const QStringList expected{"DETAY", "Şubat", "", "son"};
    EXPECT_EQ(read("DETAY\r\n\xC5\x9E"
                   "ubat\r\n\r\nson\r\n"),
              expected);
    EXPECT_EQ(read("DETAY\n\xDE"
                   "ubat\n\nson"),
              expected);
    EXPECT_EQ(read("DETAY\r\xDE"
                   "ubat\r\rson\r\x1A"),
              expected);
    // Saved as Unicode by a Windows editor, with the mark of its encoding in front.
    const QString text = "DETAY\r\nŞubat\r\n\r\nson\r\n";
    EXPECT_EQ(read("\xEF\xBB\xBF" + text.toUtf8()), expected);
    EXPECT_EQ(read(QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(text)), expected);
    EXPECT_EQ(read(""), QStringList());
    EXPECT_TRUE(Refusal([&] { read(QByteArray("DETAY\n\0\x01\x02", 9)); }).contains("metin dosyası değil"));
    EXPECT_TRUE(Refusal([&] { ReadFixedWidthFile(folder.filePath("yok.txt")); }).contains("yok.txt"));

    // Columns are characters, whatever their bytes.
    EXPECT_EQ(CutField("ŞŞ𝄞şABC", 4, 2), "şA");
    EXPECT_EQ(CutField("ab", 5, 3), "");
}

} // namespace
} // namespace tavelmor
