// Damaged and hostile files fed to both text imports through their windows. Each file is a sound one with a few seeded
// mutations. Whatever the file holds, the window either imports it correctly or tells the user why not, in words of its
// own; it never shows a database's or a library's text, and it leaves alone every row that the import does not add.
//
// TAVELMOR_MUTATIONS sets the number of files per import (default 150), TAVELMOR_MUTATION_SEED the first seed.

#include "core/db/sql.h"
#include "ledger/imports/fixed_width_file.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "platform/widgets/user_input.h"
#include "support/dialog_script.h"
#include "support/hostile_texts.h"
#include "support/ledger_fixture.h"
#include "support/untouched_books.h"
#include "ui/forms/form_registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <random>

namespace tavelmor {
namespace {

/// A text of `width` characters at `column` (from 1) of a line of spaces.
class FixedLine {
public:
    explicit FixedLine(int width) : text_(width, u' ') {}
    FixedLine& Put(int column, const QString& value)
    {
        text_.replace(column - 1, value.size(), value);
        return *this;
    }
    QString Text() const { return text_; }

private:
    QString text_;
};

QString ChartLine(const QString& code, const QString& level, const QString& name, const QString& group,
                  const QString& letters)
{
    return FixedLine(149)
        .Put(1, code)
        .Put(36, level)
        .Put(37, name)
        .Put(87, "Foreign")
        .Put(137, group)
        .Put(145, letters)
        .Text();
}

QString VoucherLine(const QString& account, const QString& side, const QString& amount, const QString& description)
{
    return FixedLine(244)
        .Put(1, "03")
        .Put(3, "Dekont 12")
        .Put(18, account)
        .Put(53, "20250310")
        .Put(61, side)
        .Put(62, description)
        .Put(112, amount)
        .Put(140, "2")
        .Put(168, "REF-1")
        .Text();
}

const QStringList kChartFile{"PLAN",
                             "Aralık aktarımı",
                             "3",
                             ChartLine("100-01-002", "M", "Döviz Kasası", "10", "ABEEO"),
                             ChartLine("120-01-002", "M", "Yurt içi alıcılar", "12", "ABHHK"),
                             ChartLine("950", "A", "Nazım hesaplar", "95X", "NAHHK")};

const QStringList kVoucherFile{"DETAY",
                               "Mart tahsilatı",
                               "3",
                               VoucherLine("100-01-001", "B", "1.500,00", "Kasaya para girişi"),
                               VoucherLine("600-01-001", "A", "1.000,00", "Satış ĞÜŞİÖÇ ğüşıöç"),
                               VoucherLine("600-01-001", "A", "500", "Satış")};

/// Texts that a field may be given in place of its own.
const QStringList kHostile = HostileTexts() + QStringList{"0x7fffffff", "2147483648", "-2147483649"};

/// Seeded changes to a file: of its text, line by line, or of its bytes.
class Mutator {
public:
    /// The seed also picks the first change and the first hostile text, so that a short run meets them all.
    explicit Mutator(unsigned seed)
        : random_(seed), first_(int(seed % kLineChanges)), hostile_(int(seed / kLineChanges))
    {
    }

    int Below(int bound) { return bound <= 0 ? 0 : std::uniform_int_distribution<int>(0, bound - 1)(random_); }
    const QString& Hostile()
    {
        const int index = hostile_ >= 0 ? hostile_ % kHostile.size() : Below(kHostile.size());
        hostile_ = -1;
        return kHostile[index];
    }

    /// One to three changes of the lines, then their bytes in either encoding, then one to three changes of the bytes.
    QByteArray Mutate(QStringList lines, const QList<int>& columns)
    {
        for (int count = 1 + Below(3); count > 0; --count)
            MutateLines(lines, columns);
        const QString text = lines.join(Below(4) == 0 ? "\r\n" : "\n") + (Below(2) ? "\n" : "");
        QByteArray bytes = EncodeText(text, Below(2) ? TextEncoding::Utf8 : TextEncoding::Windows1254);
        for (int count = Below(4); count > 0; --count)
            MutateBytes(bytes);
        return bytes;
    }

private:
    void MutateLines(QStringList& lines, const QList<int>& columns)
    {
        while (lines.size() < 3)
            lines << QString();
        const int line = Below(lines.size());
        const int change = first_ >= 0 ? first_ : Below(kLineChanges);
        first_ = -1;
        switch (change) {
        case 0: // a duplicated line
            lines.insert(line, lines.value(line));
            break;
        case 1: // a dropped line
            lines.removeAt(line);
            break;
        case 2: { // a hostile text over a field
            const int column = columns[Below(columns.size())];
            QString& text = lines[lines.size() > 3 ? 3 + Below(lines.size() - 3) : line];
            if (text.size() < column)
                text = text.leftJustified(column, u' ');
            const QString value = Hostile();
            text.replace(column - 1, std::min<qsizetype>(value.size(), text.size() - column + 1), value);
            break;
        }
        case 3: // a hostile name, or count of lines
            lines[Below(2) + 1] = Hostile();
            break;
        case 4: // a count that is one off, or none at all
            lines[2] = QString::number(lines.value(2).toInt() + Below(3) - 1);
            break;
        case 5: // a line cut at a field's edge
            lines[line] = lines[line].left(columns[Below(columns.size())] - 1 + Below(2));
            break;
        case 6: // a very long line
            lines[line] += QString(5000 + Below(20000), QChar(u'A' + Below(26)));
            break;
        case 7: // a line moved
            lines.move(line, Below(lines.size()));
            break;
        default: // the keyword in another case, or with spaces around it
            lines[0] = Below(2) ? lines[0].toLower() : "  " + lines[0] + " \t";
            break;
        }
    }

    void MutateBytes(QByteArray& bytes)
    {
        if (bytes.isEmpty())
            return;
        const int at = Below(bytes.size());
        switch (Below(6)) {
        case 0: // a flipped bit
            bytes[at] = char(bytes[at] ^ (1 << Below(8)));
            break;
        case 1: // cut anywhere, also inside a letter of two bytes
            bytes.truncate(at);
            break;
        case 2: bytes.insert(at, '\0'); break;
        case 3: bytes.insert(at, Below(2) ? "\r" : "\x1A"); break;
        case 4: // a Turkish letter in the other encoding
            bytes.insert(at, Below(2) ? QByteArray("\xDE\xFD\xF0") : QByteArray("\xC5\x9E\xC4\xB1"));
            break;
        default: // a byte that no text has
            bytes[at] = char(0x80 + Below(0x20));
            break;
        }
    }

    static constexpr int kLineChanges = 9;
    std::mt19937 random_;
    int first_;
    int hostile_;
};

class MutatedFiles : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // One voucher stands in the books, which no import may touch.
        ASSERT_EQ(Import(36, kVoucherFile.join('\n').toUtf8()), "657");
        // What stands now is kept; each import's new rows are removed after it.
        books.Keep();
    }

    void ExpectUntouched(const QString& what) { EXPECT_TRUE(books.RemoveAdded()) << what.toStdString(); }

    /// Works the import window of the program on the file as a user would, and gives the numbers of what it told,
    /// "657" for a finished import. A raw error, or a text of no catalogue, fails the test.
    QString Import(int program, const QByteArray& bytes, const QString& what = {})
    {
        const QString path = folder.filePath("aktar.txt");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        file.close();
        QFile::remove(folder.filePath("MUPLANAKTAR.ERR"));
        QFile::remove(folder.filePath("TAVFISAKTAR.ERR"));

        const auto work = [&, path](TBasisKovForm& window) {
            messages.AnswerNext(Answer::Yes);
            ASSERT_TRUE(EnterValue(*window.FindComponent("Sablon"), path));
            // What the click raises is shown as the program shows it.
            Guarded([&] { ClickComponent(*window.FindComponent("Okbtn")); });
            // The import works on a thread of its own while its window waits.
            const QPointer<TBasisKovForm> open = &window;
            QElapsedTimer waited;
            waited.start();
            while (open && open->property("busy").toBool() && waited.elapsed() < 60'000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ASSERT_FALSE(open && open->property("busy").toBool()) << "the import did not end";
        };
        const int accounts = Sql("SELECT COUNT(*) FROM TBLMUPLAN").toInt();
        if (program == 35) {
            // The chart's import is a dialog, followed by one that lists what it added.
            InNextDialog([&](TBasisKovForm& window) {
                work(window);
                if (!window.Showing() && Sql("SELECT COUNT(*) FROM TBLMUPLAN").toInt() > accounts)
                    InNextDialog([](TBasisKovForm&) {});
            });
            ProgramRegistration::Find("ChartTextImport")->Run({12, 35}, true);
        } else {
            QPointer<TBasisKovForm> window = ProgramRegistration::Find("TfrmTavFisAktar")->Run({12, 36}, false);
            if (!window)
                ADD_FAILURE() << "no window";
            else {
                work(*window);
                if (window && window->Showing())
                    window->Close();
            }
        }
        messages.answers.clear();

        QStringList told;
        for (const Notice& notice : messages.unclaimed) {
            EXPECT_NE(notice.kind, MessageKind::Error) << Describe(notice).toStdString() << "\n" << what.toStdString();
            EXPECT_TRUE(notice.source.number != 0 || notice.text.contains("metin dosyası değil"))
                << Describe(notice).toStdString() << "\n"
                << what.toStdString();
            told << QString::number(notice.source.number);
        }
        messages.unclaimed.clear();
        EXPECT_FALSE(told.isEmpty()) << "the user was told nothing\n" << what.toStdString();
        return told.join(' ');
    }

    /// Every account that the import added stands in the file as it was written, with the file's name cut to its
    /// field. Sound lines are added also when others fail.
    void ExpectChartResult(const QString& what)
    {
        const QString added =
            Sql("SELECT string_agg(HESAP_KODU || '|' || coalesce(HS_ADI, '') || '|' || HS_GRKOD || '|' || "
                "coalesce(e.KULL1S, ''), '\n' ORDER BY HESAP_KODU) FROM TBLMUPLAN p JOIN TBLMUPLANEK e ON e.KOD = "
                "p.HESAP_KODU WHERE HESAP_KODU NOT IN (SELECT KOD FROM MUTATION_KEEP)");
        if (added.isEmpty())
            return;
        const QStringList lines = ReadFixedWidthFile(folder.filePath("aktar.txt"));
        for (const QString& row : added.split('\n', Qt::SkipEmptyParts)) {
            const QStringList fields = row.split('|');
            const bool inFile = std::ranges::any_of(lines.mid(3), [&](const QString& line) {
                return CutField(line, 1, 35) == fields[0] && CutField(line, 37, 50) == fields.value(1) &&
                       CutField(line, 137, 8) == fields.value(2);
            });
            EXPECT_TRUE(inFile) << row.toStdString() << "\n" << what.toStdString();
            EXPECT_EQ(fields.value(3), lines.value(1).trimmed().left(100)) << what.toStdString();
        }
    }

    QTemporaryDir folder;
    UntouchedBooks books{[this](const QString& statements) { return Sql(statements); }};
};

TEST_F(MutatedFiles, ChartImportAddsWhatTheFileHoldsOrSaysWhyNot)
{
    const int count = MutationSetting("TAVELMOR_MUTATIONS", 150);
    const int seed = MutationSetting("TAVELMOR_MUTATION_SEED", 1);
    int finished = 0;
    for (int run = 0; run < count; ++run) {
        Mutator mutator(seed + run);
        const QByteArray bytes = mutator.Mutate(kChartFile, {1, 36, 37, 87, 137, 145, 146, 147, 148, 149});
        const QString what = QString("seed %1: %2").arg(seed + run).arg(QString::fromLatin1(bytes.left(80).toHex()));
        const QString told = Import(35, bytes, what);
        if (told.contains("657"))
            ++finished;
        ExpectChartResult(what);
        ExpectUntouched(what);
        if (HasFailure())
            break;
    }
    // The mutations must leave some files whole enough to import.
    EXPECT_GT(finished, 0);
    EXPECT_LT(finished, count);
}

TEST_F(MutatedFiles, VoucherImportWritesOneSoundVoucherOrSaysWhyNot)
{
    const int count = MutationSetting("TAVELMOR_MUTATIONS", 150);
    const int seed = MutationSetting("TAVELMOR_MUTATION_SEED", 1);
    int finished = 0;
    for (int run = 0; run < count; ++run) {
        Mutator mutator(seed + run);
        const QByteArray bytes =
            mutator.Mutate(kVoucherFile, {1, 3, 18, 53, 61, 62, 112, 140, 168, 183, 186, 214, 217});
        const QString what = QString("seed %1: %2").arg(seed + run).arg(QString::fromLatin1(bytes.left(80).toHex()));
        const QString told = Import(36, bytes, what);
        const QString vouchers = Sql(
            "SELECT COUNT(*) FROM TBLTAVMAS WHERE 'F' || AY_KODU || MAS_FISNO NOT IN (SELECT KOD FROM MUTATION_KEEP)");
        if (told.contains("657")) {
            ++finished;
            EXPECT_EQ(vouchers, "1") << what.toStdString();
            // Every line of the new voucher is on a detail account, under its header.
            EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFIS f LEFT JOIN TBLMUPLAN p ON p.HESAP_KODU = f.HES_KOD "
                          "LEFT JOIN TBLTAVMAS m ON m.AY_KODU = f.AY_KODU AND m.MAS_FISNO = f.FISNO WHERE "
                          "p.AGM IS DISTINCT FROM 'M' OR m.MAS_FISNO IS NULL"),
                      "0")
                << what.toStdString();
            const QStringList lines = ReadFixedWidthFile(folder.filePath("aktar.txt"));
            EXPECT_EQ(Sql("SELECT MASACIK1 FROM TBLTAVMAS WHERE 'F' || AY_KODU || MAS_FISNO NOT IN (SELECT KOD FROM "
                          "MUTATION_KEEP)"),
                      lines.value(1).trimmed().left(50))
                << what.toStdString();
            EXPECT_LE(Sql("SELECT COUNT(*) FROM TBLTAVFIS WHERE 'F' || AY_KODU || FISNO NOT IN (SELECT KOD FROM "
                          "MUTATION_KEEP)")
                          .toInt(),
                      lines.size() - 3)
                << what.toStdString();
        } else {
            EXPECT_EQ(vouchers, "0") << told.toStdString() << "\n" << what.toStdString();
        }
        ExpectUntouched(what);
        if (HasFailure())
            break;
    }
    EXPECT_GT(finished, 0);
    EXPECT_LT(finished, count);
}

} // namespace
} // namespace tavelmor
