// Damaged workbooks fed to the spreadsheet import's reader: a few hundred seeded mutations of sound XLSX and XLS files,
// both those that our own writer makes and saved ones of another program. The reader either gives sheets or refuses
// with the file's own name; it neither crashes nor shows a library's text. A package whose parts are only stored in
// another order reads as the sound one does.
//
// TAVELMOR_MUTATIONS sets the number of files per workbook (default 150), TAVELMOR_MUTATION_SEED the first seed.

#include "platform/errors.h"
#include "support/printers.h"
#include "support/untouched_books.h"
#include "ui/excel/sheet_reader.h"
#include "ui/workbook/containers.h"
#include "ui/workbook/workbook_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

namespace tavelmor {
namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

template <class T>
void Put(QByteArray& bytes, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    bytes.append(raw, sizeof(T));
}

/// A package of stored (uncompressed) parts in the order given, as any writer may lay them out.
QByteArray StoredPackage(const QList<std::pair<QByteArray, QByteArray>>& parts)
{
    QByteArray local;
    QByteArray central;
    for (const auto& [name, data] : parts) {
        const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        const auto offset = quint32(local.size());
        Put<quint32>(local, 0x04034b50);
        for (quint16 field : {20, 0, 0, 0, 0})
            Put<quint16>(local, field);
        Put<quint32>(local, crc);
        Put<quint32>(local, quint32(data.size()));
        Put<quint32>(local, quint32(data.size()));
        Put<quint16>(local, quint16(name.size()));
        Put<quint16>(local, 0);
        local += name + data;

        Put<quint32>(central, 0x02014b50);
        for (quint16 field : {20, 20, 0, 0, 0, 0})
            Put<quint16>(central, field);
        Put<quint32>(central, crc);
        Put<quint32>(central, quint32(data.size()));
        Put<quint32>(central, quint32(data.size()));
        for (quint16 field : {quint16(name.size()), quint16(0), quint16(0), quint16(0), quint16(0)})
            Put<quint16>(central, field);
        Put<quint32>(central, 0);
        Put<quint32>(central, offset);
        central += name;
    }
    QByteArray end;
    Put<quint32>(end, 0x06054b50);
    Put<quint16>(end, 0);
    Put<quint16>(end, 0);
    Put<quint16>(end, quint16(parts.size()));
    Put<quint16>(end, quint16(parts.size()));
    Put<quint32>(end, quint32(central.size()));
    Put<quint32>(end, quint32(local.size()));
    Put<quint16>(end, 0);
    return local + central + end;
}

const QByteArrayList kHostile{
    "'; DROP TABLE TBLMUPLAN; --",
    "&lt;script&gt;alert(1)&lt;/script&gt;",
    "\xC4\x9E\xC3\x9C\xC5\x9E\xC4\xB0\xC3\x96\xC3\x87\xC4\x9F\xC3\xBC\xC5\x9F\xC4\xB1\xC3\xB6\xC3\xA7",
    "\xDE\xFD\xF0",
    "99999999999999999999999999999",
    "-1e308",
    "1e309",
    "NaN",
    QByteArray(10000, 'x'),
    "<",
    "&#0;",
    "&undefined;",
};

class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed), first_(int(seed % 8)) {}

    int Below(qsizetype bound)
    {
        return bound <= 0 ? 0 : std::uniform_int_distribution<int>(0, int(bound) - 1)(random_);
    }

    /// Changes of the package's parts, then of the package's bytes. Sets `sameValues` when the changes keep the
    /// workbook as it was.
    QByteArray MutateXlsx(const QByteArray& package, bool& sameValues)
    {
        PackageParts parts = ReadPackage(package);
        QList<std::pair<QByteArray, QByteArray>> ordered(parts.begin(), parts.end());
        sameValues = true;
        const int change = std::exchange(first_, -1);
        switch (change >= 0 ? change : Below(8)) {
        case 0: // the parts in another order
            std::shuffle(ordered.begin(), ordered.end(), random_);
            return StoredPackage(ordered);
        case 1: // a part left out
            ordered.removeAt(Below(ordered.size()));
            break;
        case 2: { // a hostile text in place of a value or a text of a sheet
            auto& part = ordered[Below(ordered.size())].second;
            for (const char* tag : {"<v>", "<t>", "<t xml:space=\"preserve\">", " r=\"", "<is>"}) {
                if (const qsizetype at = part.indexOf(tag); at >= 0 && Below(2)) {
                    part.insert(at + qstrlen(tag), kHostile[Below(kHostile.size())]);
                    break;
                }
            }
            break;
        }
        case 3: { // a cell far off, or at a place that is none
            auto& part = ordered[Below(ordered.size())].second;
            const QByteArrayList places{"XFD1048576", "XFE1", "A0", "A99999999999", "-1", "", "ZZZZZZZZZZZ1"};
            if (const qsizetype at = part.indexOf(" r=\""); at >= 0)
                part.insert(at + 4, places[Below(places.size())] + "\" x=\"");
            break;
        }
        default: // a part's text cut or damaged
            auto& part = ordered[Below(ordered.size())].second;
            if (Below(2))
                part.truncate(Below(part.size()));
            else if (!part.isEmpty())
                part[Below(part.size())] = char(Below(256));
            break;
        }
        sameValues = false;
        QByteArray bytes = StoredPackage(ordered);
        for (int count = Below(3); count > 0; --count)
            MutateBytes(bytes, {"PK\x03\x04", "PK\x01\x02", "PK\x05\x06"});
        return bytes;
    }

    /// Changes of the bytes of the compound document, which keep its first signature so that it is read as such.
    QByteArray MutateXls(QByteArray bytes)
    {
        for (int count = 1 + Below(3); count > 0; --count)
            MutateBytes(bytes, {"\x09\x08", "\x85\x00", "\x06\x00", "\xFD\x00", "\x03\x02", "\x0A\x00"});
        return bytes;
    }

private:
    /// Flips, cuts, and damaged lengths and counts, also just after a mark of a header or a record.
    void MutateBytes(QByteArray& bytes, const QByteArrayList& marks)
    {
        if (bytes.size() < 16)
            return;
        qsizetype at = 8 + Below(bytes.size() - 8);
        if (Below(2)) {
            const QByteArray& mark = marks[Below(marks.size())];
            QList<qsizetype> found;
            for (qsizetype from = bytes.indexOf(mark); from >= 0; from = bytes.indexOf(mark, from + 1))
                found << from;
            if (!found.isEmpty())
                at = std::max<qsizetype>(8, found[Below(found.size())] + Below(32));
        }
        at = std::min(at, bytes.size() - 4);
        switch (Below(5)) {
        case 0: bytes[at] = char(bytes[at] ^ (1 << Below(8))); break;
        case 1: bytes.truncate(at); break;
        case 2: // a length or count as large as it gets
            qToLittleEndian<quint32>(0xFFFFFFFF, bytes.data() + at);
            break;
        case 3: qToLittleEndian<quint16>(quint16(Below(0x10000)), bytes.data() + at); break;
        default: // a span of the file repeated
            bytes.insert(at, bytes.mid(Below(bytes.size()), 1 + Below(600)));
            break;
        }
    }

    std::mt19937 random_;
    int first_;
};

class MutatedWorkbook : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        TRaporBook book;
        Worksheet& sheet = book.Sheet();
        sheet.SheetName = "Fişler";
        sheet.SetTextRC(1, 1, "Hesap Kodu");
        sheet.SetTextRC(1, 2, "Açıklama");
        sheet.SetTextRC(1, 3, "Tutar");
        for (int row = 2; row < 40; ++row) {
            sheet.SetTextRC(row, 1, "100-01-00" + QString::number(row % 10));
            sheet.SetTextRC(row, 2, "Kasa ĞÜŞİÖÇ ığüşiöç " + QString::number(row));
            sheet.SetNumberRC(row, 3, Decimal(row * 1234) / 100);
        }
        sheet.SetDateRC(40, 3, QDate(2025, 3, 14));
        book.AddSheet("İkinci").SetTextRC(2, 2, "şube");
        for (const char* name : {"ours.xlsx", "ours.xls"})
            WriteWorkbook(book, folder.filePath(name));
    }

    /// The sheets, or the refusal's text, which must name the file and nothing else.
    std::optional<QList<SheetValues>> Read(const QByteArray& bytes, const char* extension, const std::string& what)
    {
        const QString path = folder.filePath(QString("bozuk.") + extension);
        WriteBytes(path, bytes);
        try {
            return ReadWorkbook(path);
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Message, QFileInfo(path).fileName()) << what;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "raised " << error.what() << "\n" << what;
        }
        return std::nullopt;
    }

    QTemporaryDir folder;
};

TEST_F(MutatedWorkbook, XlsxIsReadOrRefusedByName)
{
    const int count = MutationSetting("TAVELMOR_MUTATIONS", 150);
    const int seed = MutationSetting("TAVELMOR_MUTATION_SEED", 1);
    for (const QString& source : {folder.filePath("ours.xlsx"), QString("tests/ui/excel/vouchers.xlsx")}) {
        const QByteArray sound = ReadBytes(source);
        ASSERT_FALSE(sound.isEmpty()) << source.toStdString();
        const QList<SheetValues> expected = ReadWorkbook(source);
        int read = 0;
        int refused = 0;
        for (int run = 0; run < count && !HasFailure(); ++run) {
            Mutator mutator(seed + run);
            bool sameValues = false;
            const QByteArray bytes = mutator.MutateXlsx(sound, sameValues);
            const std::string what = QString("%1, seed %2").arg(source).arg(seed + run).toStdString();
            const std::optional<QList<SheetValues>> sheets = Read(bytes, "xlsx", what);
            sheets ? ++read : ++refused;
            if (sameValues) {
                ASSERT_TRUE(sheets) << what;
                ASSERT_EQ(sheets->size(), expected.size()) << what;
                for (qsizetype index = 0; index < expected.size(); ++index) {
                    EXPECT_EQ((*sheets)[index].name, expected[index].name) << what;
                    EXPECT_EQ((*sheets)[index].rows, expected[index].rows) << what;
                }
            }
        }
        // Some damage is harmless, and some is not.
        EXPECT_GT(read, 0) << source.toStdString();
        EXPECT_GT(refused, 0) << source.toStdString();
    }
}

TEST_F(MutatedWorkbook, XlsIsReadOrRefusedByName)
{
    const int count = MutationSetting("TAVELMOR_MUTATIONS", 150);
    const int seed = MutationSetting("TAVELMOR_MUTATION_SEED", 1);
    for (const QString& source : {folder.filePath("ours.xls"), QString("tests/ui/excel/vouchers.xls")}) {
        const QByteArray sound = ReadBytes(source);
        ASSERT_FALSE(sound.isEmpty()) << source.toStdString();
        ASSERT_FALSE(ReadWorkbook(source).isEmpty());
        int read = 0;
        int refused = 0;
        for (int run = 0; run < count && !HasFailure(); ++run) {
            Mutator mutator(seed + run);
            const std::string what = QString("%1, seed %2").arg(source).arg(seed + run).toStdString();
            Read(mutator.MutateXls(sound), "xls", what) ? ++read : ++refused;
        }
        EXPECT_GT(read, 0) << source.toStdString();
        EXPECT_GT(refused, 0) << source.toStdString();
    }
}

} // namespace
} // namespace tavelmor
