/*
 * Builds the benchmark's books from a seed: SQL for the chart, COPY text for vouchers and their
 * lines, and a fixed-width import file. Only the voucher count and the seed are kept; each voucher
 * starts its own Draw from the seed and its index, so ranges can be made in any order. Vouchers
 * and EachLine both take the shape as the first draw, which keeps a voucher's heading in step with
 * its lines. EachLine is the one source of lines: Lines writes them as COPY text, and
 * EachImportedLine passes on December vouchers past the year's count to ImportFile and
 * ImportedLines.
 */
#include "bench/year_books.h"

#include <QDate>

#include <array>
#include <functional>
#include <vector>

namespace tavelmor {
namespace {

constexpr int kYear = 2025;

/// A main account of the chart: its groups hold so many details each.
struct MainAccount {
    const char* code;
    const char* name;
    char balanceSheet; // A asset, P liability, G income, I expense
    char works;        // B debit, A credit
    // Groups per main account, and below it details per group, not per account: 120 has 6 groups
    // of 150, so 900 details.
    int groups;
    int details;
};

// The counts bound what DetailOf draws, so changing one changes the detail accounts that generated
// lines use. Codes stay three characters long to fit the first level set in ChartStatements.
constexpr MainAccount kChart[] = {
    {"100", "Kasa", 'A', 'B', 1, 3},
    {"102", "Bankalar", 'A', 'B', 2, 10},
    {"108", "Diğer Hazır Değerler", 'A', 'B', 1, 2},
    {"120", "Alıcılar", 'A', 'B', 6, 150},
    {"121", "Alacak Senetleri", 'A', 'B', 1, 20},
    {"126", "Verilen Depozito ve Teminatlar", 'A', 'B', 1, 5},
    {"136", "Diğer Çeşitli Alacaklar", 'A', 'B', 1, 10},
    {"153", "Ticari Mallar", 'A', 'B', 4, 25},
    {"159", "Verilen Sipariş Avansları", 'A', 'B', 1, 10},
    {"180", "Gelecek Aylara Ait Giderler", 'A', 'B', 1, 5},
    {"191", "İndirilecek KDV", 'A', 'B', 1, 4},
    {"253", "Tesis, Makine ve Cihazlar", 'A', 'B', 1, 10},
    {"254", "Taşıtlar", 'A', 'B', 1, 10},
    {"255", "Demirbaşlar", 'A', 'B', 1, 10},
    {"257", "Birikmiş Amortismanlar", 'A', 'A', 1, 10},
    {"300", "Banka Kredileri", 'P', 'A', 1, 10},
    {"320", "Satıcılar", 'P', 'A', 4, 100},
    {"321", "Borç Senetleri", 'P', 'A', 1, 20},
    {"335", "Personele Borçlar", 'P', 'A', 1, 40},
    {"336", "Diğer Çeşitli Borçlar", 'P', 'A', 1, 10},
    {"340", "Alınan Sipariş Avansları", 'P', 'A', 1, 10},
    {"360", "Ödenecek Vergi ve Fonlar", 'P', 'A', 1, 6},
    {"361", "Ödenecek Sosyal Güvenlik Kesintileri", 'P', 'A', 1, 4},
    {"391", "Hesaplanan KDV", 'P', 'A', 1, 4},
    {"500", "Sermaye", 'P', 'A', 1, 2},
    {"570", "Geçmiş Yıllar Kârları", 'P', 'A', 1, 1},
    {"600", "Yurt İçi Satışlar", 'G', 'A', 2, 20},
    {"601", "Yurt Dışı Satışlar", 'G', 'A', 1, 10},
    {"602", "Diğer Gelirler", 'G', 'A', 1, 5},
    {"610", "Satıştan İadeler", 'G', 'B', 1, 5},
    {"621", "Satılan Ticari Mallar Maliyeti", 'I', 'B', 1, 10},
    {"631", "Pazarlama, Satış ve Dağıtım Giderleri", 'I', 'B', 1, 20},
    {"632", "Genel Yönetim Giderleri", 'I', 'B', 2, 20},
    {"642", "Faiz Gelirleri", 'G', 'A', 1, 3},
    {"646", "Kambiyo Kârları", 'G', 'A', 1, 3},
    {"656", "Kambiyo Zararları", 'I', 'B', 1, 3},
    {"660", "Kısa Vadeli Borçlanma Giderleri", 'I', 'B', 1, 3},
    {"679", "Diğer Olağandışı Gelir ve Kârlar", 'G', 'A', 1, 2},
    {"689", "Diğer Olağandışı Gider ve Zararlar", 'I', 'B', 1, 2},
    {"690", "Dönem Kârı veya Zararı", 'G', 'A', 1, 1},
    {"760", "Pazarlama Satış ve Dağıtım Giderleri", 'I', 'B', 1, 20},
    {"761", "Pazarlama Satış ve Dağıtım Giderleri Yansıtma", 'I', 'A', 1, 2},
    {"770", "Genel Yönetim Giderleri", 'I', 'B', 3, 30},
    {"771", "Genel Yönetim Giderleri Yansıtma", 'I', 'A', 1, 2},
    {"780", "Finansman Giderleri", 'I', 'B', 1, 5},
    {"781", "Finansman Giderleri Yansıtma", 'I', 'A', 1, 2},
};

// Aborts on a code that kChart lacks, so an account named in kShapes must have its row there. The
// reference points into the constant table and stays valid.
const MainAccount& Account(const char* code)
{
    for (const MainAccount& account : kChart) {
        if (qstrcmp(account.code, code) == 0)
            return account;
    }
    std::abort();
}

/// The shapes of vouchers: four main accounts, and which of them are debited. The amounts of the debit lines are drawn,
/// and the credit lines share their sum.
struct Shape {
    std::array<const char*, 4> accounts;
    // Needs at least one true and one false: the debit lines supply the sum, and without a credit
    // line nothing would take it up.
    std::array<bool, 4> debit;
    const char* description;
};

// The shape is picked by remainder over the size of this table, so adding, removing or moving an
// entry changes the vouchers a given seed produces.
constexpr Shape kShapes[] = {
    {{"120", "600", "601", "391"}, {true, false, false, false}, "Satış faturası"},
    {{"120", "600", "602", "391"}, {true, false, false, false}, "Satış faturası"},
    {{"153", "191", "770", "320"}, {true, true, true, false}, "Alış faturası"},
    {{"102", "100", "120", "121"}, {true, true, false, false}, "Tahsilat"},
    {{"320", "335", "102", "100"}, {true, true, false, false}, "Ödeme"},
    {{"632", "631", "191", "102"}, {true, true, true, false}, "Gider pusulası"},
    {{"621", "610", "153", "136"}, {true, true, false, false}, "Maliyet kaydı"},
    {{"770", "760", "335", "361"}, {true, true, false, false}, "Ücret tahakkuku"},
    {{"780", "656", "300", "646"}, {true, true, false, false}, "Kredi faizi"},
    {{"255", "254", "191", "336"}, {true, true, true, false}, "Demirbaş alımı"},
};

/// A small, fast, seeded generator: the same seed gives the same voucher on every machine.
class Draw {
public:
    explicit Draw(quint64 seed) : state_(seed) {}

    quint64 Next()
    {
        // Only the fixed step goes into the state; the mixing below works on a copy. Unsigned
        // arithmetic wraps by definition, so overflow is part of the method.
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to bound - 1. The bound must be above zero, since it is the divisor.
    int Below(int bound) { return int(Next() % quint64(bound)); }

private:
    quint64 state_;
};

// Takes indexes from zero and writes them from one, padded to the 3-2-3 levels of the chart:
// account 120, group 0, detail 4 gives 120-01-005. Both the chart rows and the generated lines get
// their codes here, so they match.
QString DetailCode(const MainAccount& account, int group, int detail)
{
    return QString("%1-%2-%3").arg(account.code).arg(group + 1, 2, 10, QChar('0')).arg(detail + 1, 3, 10, QChar('0'));
}

// Uses up two draws even for an account with a single group, so the number of draws does not
// depend on the account.
QString DetailOf(const MainAccount& account, Draw& draw)
{
    return DetailCode(account, draw.Below(account.groups), draw.Below(account.details));
}

/// Kuruş, as text.
QByteArray Money(qint64 cents)
{
    // The remainder is padded to two digits: 1205 gives 12.05, where plain joining would give
    // 12.5. Expects an amount that is not negative.
    return QByteArray::number(cents / 100) + '.' + QByteArray::number(cents % 100).rightJustified(2, '0');
}

// Nothing is escaped, so a value must hold no tab, line break or stray backslash. That also lets
// the null mark \N through unchanged. The last field of a row passes a newline as its end.
void Field(QByteArray& out, const QByteArray& value, char end = '\t')
{
    out += value;
    out += end;
}

} // namespace

YearBooks::YearBooks(qint64 vouchers, quint64 seed) : vouchers_(vouchers), seed_(seed) {}

// Each main account yields one 'A' row, then for each group a 'G' row followed by its 'M' detail
// rows. All of them go into a single INSERT, and AccountCount must follow the same nesting.
QStringList YearBooks::ChartStatements() const
{
    QStringList rows;
    const auto quoted = [](const QString& text) { return '\'' + QString(text).replace('\'', "''") + '\''; };
    for (const MainAccount& account : kChart) {
        const QString common =
            QString("'%1', '%2', '%3'").arg(account.balanceSheet).arg(account.works).arg(QString(account.code).left(2));
        rows << QString("(%1, 'A', %2, %3)").arg(quoted(account.code), quoted(account.name), common);
        for (int group = 0; group < account.groups; ++group) {
            const QString code = QString("%1-%2").arg(account.code).arg(group + 1, 2, 10, QChar('0'));
            rows << QString("(%1, 'G', %2, %3)").arg(quoted(code), quoted(account.name), common);
            for (int detail = 0; detail < account.details; ++detail) {
                rows << QString("(%1, 'M', %2, %3)")
                            .arg(quoted(DetailCode(account, group, detail)),
                                 quoted(QString("%1 %2").arg(account.name).arg(detail + 1)), common);
            }
        }
    }
    // R01 to R20 and P01 to P12 are the codes that EachLine draws from; change the limits in both
    // places, or lines would name codes that have no row.
    QStringList references, projects;
    for (int number = 1; number <= 20; ++number)
        references << QString("('R%1', 'Bölüm %1')").arg(number, 2, 10, QChar('0'));
    for (int number = 1; number <= 12; ++number)
        projects << QString("('P%1', 'Proje %1')").arg(number, 2, 10, QChar('0'));
    // Levels 3, 2, 3, and projects.
    return {"UPDATE TBLPARAM SET HES_SEV_SAB = 'E', HS_SEV = 3, SEVIYELER1 = 3, SEVIYELER2 = 2, SEVIYELER3 = 3, "
            "YEDEK11 = 'E'",
            "INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI, HS_BLKZ, CALIS_TIP, HS_GRKOD) VALUES " + rows.join(", "),
            "INSERT INTO TBLTAVAREF (GRUP_KOD, GRUP_ISIM) VALUES " + references.join(", "),
            "INSERT INTO TBLPROJE (PROJE_KODU, PROJE_ACIKLAMA) VALUES " + projects.join(", ")};
}

int YearBooks::AccountCount() const
{
    // One row for the account, and for each group one more besides its details. Account 120 adds 1
    // + 6 * (1 + 150) = 907.
    int count = 0;
    for (const MainAccount& account : kChart)
        count += 1 + account.groups * (1 + account.details);
    return count;
}

// Neighbouring vouchers go to successive months: voucher 0 is in January, 11 in December and 12 in
// January again.
int YearBooks::MonthOf(qint64 voucher) const
{
    return int(voucher % 12) + 1;
}

// Numbers run separately in each month, so only month and number together tell vouchers apart.
// Voucher 25 is number 3 of February, since 25 / 12 + 1 = 3.
QString YearBooks::NumberOf(qint64 voucher) const
{
    return QString::number(voucher / 12 + 1).rightJustified(15, '0');
}

QByteArray YearBooks::Vouchers(qint64 first, qint64 last) const
{
    QByteArray out;
    // An estimate of the row size that saves reallocations; the array still grows when rows are
    // longer.
    out.reserve((last - first) * 48);
    for (qint64 voucher = first; voucher < last; ++voucher) {
        // Must stay the same expression as in EachLine, with the shape drawn first, or the
        // description would belong to another shape than the lines.
        Draw draw(seed_ ^ (quint64(voucher) * 0xD1B54A32D192ED03ull));
        const Shape& shape = kShapes[draw.Below(std::size(kShapes))];
        Field(out, QByteArray::number(kYear));
        Field(out, QByteArray::number(MonthOf(voucher)));
        Field(out, NumberOf(voucher).toLatin1());
        Field(out, "M");
        Field(out, QByteArray(shape.description) + ' ' + QByteArray::number(voucher + 1));
        Field(out, "0", '\n');
    }
    return out;
}

void YearBooks::EachLine(qint64 first, qint64 last, const std::function<void(const Line&)>& take) const
{
    // Rounded up, so that a month's last voucher still has a place below perMonth. The year's
    // count must be above zero here, as perMonth divides below.
    const qint64 perMonth = (vouchers_ + 11) / 12;
    for (qint64 voucher = first; voucher < last; ++voucher) {
        Draw draw(seed_ ^ (quint64(voucher) * 0xD1B54A32D192ED03ull));
        const Shape& shape = kShapes[draw.Below(std::size(kShapes))];
        const int month = MonthOf(voucher);
        const QDate start(kYear, month, 1);
        // Spreads a month's vouchers evenly over its days. With 1200 vouchers perMonth is 100, and
        // voucher 600 has place 50: 50 * 31 / 100 = 15 days after 1 January, the 16th. Vouchers
        // past the year's count are held at the last place, since a larger one could run into the
        // next month.
        const qint64 place = std::min(voucher / 12, perMonth - 1);
        const QDate date = start.addDays(int(place * start.daysInMonth() / perMonth));
        const QByteArray description = QByteArray(shape.description) + " no " + QByteArray::number(voucher + 1);

        std::array<qint64, 4> cents{};
        qint64 debits = 0;
        std::vector<int> credits;
        for (int line = 0; line < 4; ++line) {
            if (shape.debit[line]) {
                // Mostly small amounts, now and then a large one.
                cents[line] = 100 + qint64(draw.Below(2'000'000)) * (draw.Below(20) == 0 ? 50 : 1);
                debits += cents[line];
            } else {
                credits.push_back(line);
            }
        }
        // Each credit but the last takes 20 to 79 percent of what is left, and the last takes the
        // rest, so integer division never unbalances the voucher. Debits of 10000 with draws of 50
        // and 30 percent give 5000, 1500 and 3500.
        qint64 left = debits;
        for (size_t at = 0; at < credits.size(); ++at) {
            const qint64 share = at + 1 == credits.size() ? left : left * (20 + draw.Below(60)) / 100;
            cents[credits[at]] = share;
            left -= share;
        }

        for (int line = 0; line < 4; ++line) {
            const MainAccount& account = Account(shape.accounts[line]);
            const QByteArray code(account.code);
            const bool goods = code == "153" || code == "600" || code == "621";
            // The draw is made only for these three accounts. Adding or dropping a draw shifts the
            // later ones of the same voucher, but no other voucher.
            const bool foreign = (code == "102" || code == "120" || code == "320") && draw.Below(10) == 0;
            const bool referenced = code.startsWith('7') || code.startsWith("63");
            const bool project = code == "600" || code == "770";
            Line generated{.month = month,
                           .number = NumberOf(voucher).toLatin1(),
                           .order = line + 1,
                           .account = DetailOf(account, draw).toLatin1(),
                           .date = date,
                           .debit = shape.debit[line],
                           .cents = cents[line]};
            generated.quantity = goods ? 1 + draw.Below(50) : 0;
            // Integer division by 38.5: 38500 becomes 1000. Zero also serves as the sign that the
            // line has no foreign amount.
            generated.foreignCents = foreign ? cents[line] * 10 / 385 : 0;
            if (referenced)
                generated.reference = 'R' + QByteArray::number(1 + draw.Below(20)).rightJustified(2, '0');
            if (project)
                generated.project = 'P' + QByteArray::number(1 + draw.Below(12)).rightJustified(2, '0');
            generated.description = description;
            // The line lives only for this call, so a receiver that keeps it must copy it.
            take(generated);
        }
    }
}

// The fields must come in the order of kLineColumns, because COPY matches them by position alone.
void YearBooks::AppendCopyLine(QByteArray& out, const Line& line)
{
    Field(out, QByteArray::number(kYear));
    Field(out, QByteArray::number(line.month));
    Field(out, line.number);
    Field(out, QByteArray::number(line.order));
    Field(out, line.account);
    Field(out, line.date.toString(Qt::ISODate).toLatin1());
    Field(out, line.debit ? "1" : "2");
    Field(out, "0");
    Field(out, Money(line.cents));
    Field(out, QByteArray::number(line.quantity));
    Field(out, line.foreignCents ? "1" : "0");
    Field(out, Money(line.foreignCents));
    // \N is COPY's mark for null; an empty field would load as an empty string instead.
    Field(out, line.reference.isEmpty() ? "\\N" : line.reference);
    Field(out, line.project.isEmpty() ? "\\N" : line.project);
    Field(out, line.description);
    Field(out, "ADMIN", '\n');
}

QByteArray YearBooks::Lines(qint64 first, qint64 last) const
{
    QByteArray out;
    out.reserve((last - first) * kLinesPerVoucher * 130);
    EachLine(first, last, [&out](const Line& line) { AppendCopyLine(out, line); });
    return out;
}

// With 1200 vouchers this is 1211, which is December number 101, right after voucher 1199 with
// number 100.
qint64 YearBooks::FirstImported() const
{
    // The first voucher after the year's that falls in December.
    return vouchers_ + 11 - vouchers_ % 12;
}

// Steps by 12 to stay in December and numbers the lines from zero straight through all source
// vouchers. Six lines take one whole voucher and two lines of the next, so only a multiple of four
// is sure to keep debits and credits equal.
void YearBooks::EachImportedLine(qint64 lines, const std::function<void(const Line&)>& take) const
{
    qint64 order = 0;
    for (qint64 voucher = FirstImported(); order < lines; voucher += 12) {
        EachLine(voucher, voucher + 1, [&](Line line) {
            if (order < lines) {
                line.order = int(order++);
                take(line);
            }
        });
    }
}

QByteArray YearBooks::ImportedVoucher() const
{
    QByteArray out;
    Field(out, QByteArray::number(kYear));
    Field(out, "12");
    Field(out, NumberOf(FirstImported()).toLatin1());
    Field(out, "M");
    Field(out, "Aktarılan fiş");
    Field(out, "0", '\n');
    return out;
}

QByteArray YearBooks::ImportedLines(qint64 lines) const
{
    // Replaces the number each line was generated with, so that all of them belong to the one
    // voucher that ImportedVoucher writes.
    const QByteArray number = NumberOf(FirstImported()).toLatin1();
    QByteArray out;
    EachImportedLine(lines, [&](Line line) {
        line.number = number;
        AppendCopyLine(out, line);
    });
    return out;
}

QByteArray YearBooks::ImportFile(qint64 lines) const
{
    // Pads with blanks and also cuts longer text, because one field running over would shift those
    // after it.
    const auto column = [](const QByteArray& text, int width) { return text.leftJustified(width, ' ', true); };
    QByteArray out = "DETAY\r\nAktarılan fiş\r\n" + QByteArray::number(lines) + "\r\n";
    EachImportedLine(lines, [&](const Line& line) {
        // Written with a decimal comma, unlike Money: 1205 gives 12,05. It is then padded on the
        // left to 28 characters.
        const QByteArray amount =
            QByteArray::number(line.cents / 100) + ',' + QByteArray::number(line.cents % 100).rightJustified(2, '0');
        // The month can be fixed at 12 because EachImportedLine yields December vouchers only.
        out += "12" + column(line.number.right(15), 15) + column(line.account, 35) +
               line.date.toString("yyyyMMdd").toLatin1() + (line.debit ? 'B' : 'A') + column(line.description, 50) +
               amount.rightJustified(28, ' ') + "\r\n";
    });
    return out;
}

} // namespace tavelmor
