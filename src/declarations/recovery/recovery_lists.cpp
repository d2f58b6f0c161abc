/*
 * Turns the tab-separated product and deposit tables into the lookup list of one edition.
 * ProductTypeList finds the edition by name and has Build make its table on the first request;
 * Build reads the files through Rows and passes each line to Row, which derives the group's name,
 * the deposit flag, the rate in kuruş and the legal-basis flags. The finished tables are kept in a
 * map under a mutex for the whole process, so callers share them. Malformed data raises an
 * exception instead of giving a shortened list.
 */
#include "declarations/recovery/recovery_lists.h"

#include "platform/decimal.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/turkish_text.h"

#include <map>
#include <mutex>

namespace tavelmor {
namespace {

constexpr char kProductTypes[] = ":/declarations/recovery/product_types.tsv";
constexpr char kDepositTypes[] = ":/declarations/recovery/deposit_types.tsv";
constexpr char kProductGroups[] = ":/declarations/recovery/product_groups.tsv";
// Sizes both the flags that Bases returns and the basis captions that Build adds, so a row's
// values and the columns stay equal in number.
constexpr int kBasisCount = 12;
/// The columns that the pick list shows; the rest serve the window only.
constexpr int kShownColumns = 5;

namespace msg {
constexpr Message TurKoduSeciniz{13500};
constexpr Message Grup{13501};
constexpr Message Urun{13502};
} // namespace msg

// The order is that of the file's columns. Rows checks only how many values a line has, so a
// column moved in the file must be moved here too.
enum ProductColumn { PKod, PGroup, PUrun, PBirim, PBases, PRate7, PRate8, PRate9, PUrun89, PBases7, PCount };
// The "OfOne" columns serve only the lines whose code gets a "1" in front, in version 7's deposit
// edition.
enum DepositColumn { DKod, DBases, DRate, DRateOfOne, DUrunOfOne, DCarpanOfOne, DCount };

QList<QStringList> Rows(const QString& path, int columns);

/// The groups' names by their number.
QString GroupName(int group)
{
    // Read once, on the first call; a group number missing from the file raises, so no row goes
    // out without its group's name.
    static const QList<QStringList> names = Rows(kProductGroups, 2);
    for (const QStringList& name : names) {
        if (name[0].toInt() == group)
            return name[1];
    }
    throw Exception(QString("The product group %1 is not known.").arg(group));
}

QList<QStringList> Rows(const QString& path, int columns)
{
    QList<QStringList> rows;
    for (const QString& line : ReadTextFile(path).split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Empty values are kept and counted, so a line whose last columns are blank still needs
        // its tabs.
        QStringList values = line.split('\t');
        if (values.size() != columns)
            throw Exception(QString("The code list file %1: \"%2\" has %3 values, not %4.")
                                .arg(path, values.value(0))
                                .arg(values.size())
                                .arg(columns));
        rows.append(std::move(values));
    }
    return rows;
}

/// One edition: which rate it takes, and how it words what differs between the editions.
struct Edition {
    const char* name;
    // Set, the deposit table decides which codes are listed, and the product table only supplies
    // their group, text and unit.
    bool deposits;
    /// The rate column of the product table (the previous period's editions take that of another edition).
    ProductColumn rate;
    // Takes the PUrun89 text where the product has one; an empty cell falls back to PUrun. bases7
    // works likewise with PBases7.
    bool texts89 = false;
    bool bases7 = false;
    /// Version 8's list gives every row the group number 1.
    bool groupOne = false;
    /// How the rate in kuruş writes its fraction.
    QChar separator = '.';
};

// An earlier-period edition takes the rate column of the version before it: OncekiTurKodu9 reads
// PRate8 and OncekiTurKodu8 reads PRate7. For OncekiTurKodu, Build takes DRate instead of the
// column given here.
const Edition kEditions[] = {
    {rehber::TurKodu, false, PRate7, false, true}, {rehber::TurKodu8, false, PRate8, true, false, true},
    {rehber::TurKodu9, false, PRate9, true},       {rehber::OncekiTurKodu, true, PRate7, false, false, false, ','},
    {rehber::OncekiTurKodu8, true, PRate7},        {rehber::OncekiTurKodu9, true, PRate8},
};

/// "8,6" as a number: the lists always write a decimal comma.
Decimal RateValue(const QString& rate)
{
    const std::optional<Decimal> value = Decimal::Parse(QString(rate).replace(',', '.'));
    if (!value)
        throw Exception(QString("\"%1\" is no rate.").arg(rate));
    return *value;
}

/// The rate in kuruş as a plain number: "1900", "8.6".
QString Carpan(const QString& rate, const QString& unit, QChar separator)
{
    Decimal value = RateValue(rate);
    // A unit starting with "TL" is turned into kuruş: "19" becomes 1900, while "8,6" in another
    // unit stays 8.6.
    if (unit.startsWith(u"TL"))
        value = value * 100;
    QString text = value.ToString();
    if (text.contains(u'.')) {
        // Zeros are cut only behind a point, so "8.60" becomes "8.6" and "5.00" becomes "5", but
        // "1900" keeps its zeros.
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text.replace(u'.', separator);
}

QStringList Bases(const QString& allowed)
{
    // "1,3" sets the first and third flags and leaves the others "0"; an empty text leaves them
    // all "0". The numbers index the list directly, so the table must keep them within 1 to
    // kBasisCount.
    QStringList flags(kBasisCount, "0");
    for (const QString& basis : allowed.split(',', Qt::SkipEmptyParts))
        flags[basis.toInt() - 1] = "1";
    return flags;
}

QStringList Row(const QString& kod, int group, const QString& urun, const QString& unit, const QString& rate,
                bool groupOne, QChar separator, const QString& bases, const QString& carpan = {})
{
    const bool deposit = urun.startsWith(u"Depozitolu ") || urun.startsWith(u"TUCA Depozitolu ");
    // The values must stand in the order of Build's captions. With groupOne only the group number
    // becomes "1"; the name still comes from the real group.
    QStringList values = {kod,
                          GroupName(group),
                          urun,
                          rate,
                          unit,
                          groupOne ? "1" : QString::number(group),
                          deposit ? "1" : "0",
                          carpan.isEmpty() ? Carpan(rate, unit, separator) : carpan};
    values += Bases(bases);
    return values;
}

std::shared_ptr<TBynRehber> Build(const Edition& edition)
{
    auto table = std::make_shared<TBynRehber>(rehber::TurKodu, msg::TurKoduSeciniz.Text(), 2, 400, 500);
    QStringList captions = {"Kod",       msg::Grup.Text(), msg::Urun.Text(), urun::Tutar,
                            urun::Birim, "grupkod",        urun::Depozito,   "carpan"};
    for (int basis = 1; basis <= kBasisCount; ++basis)
        captions << urun::DayanakSutunu(basis);
    // The captions beyond the first five are hidden from the user, but remain columns of the
    // table.
    for (int index = 0; index < captions.size(); ++index)
        table->Columns.AddColumn(captions[index], ftString, taLeftJustify, 0).Visible = index < kShownColumns;

    const QList<QStringList> products = Rows(kProductTypes, PCount);
    if (!edition.deposits) {
        for (const QStringList& p : products) {
            const QString& urun = edition.texts89 && !p[PUrun89].isEmpty() ? p[PUrun89] : p[PUrun];
            const QString& bases = edition.bases7 && !p[PBases7].isEmpty() ? p[PBases7] : p[PBases];
            table->Rows.AddRow(p[PKod], Row(p[PKod], p[PGroup].toInt(), urun, p[PBirim], p[edition.rate],
                                            edition.groupOne, edition.separator, bases));
        }
        return table;
    }
    // The map points into `products`, which therefore has to stay alive and unchanged until the
    // rows are added.
    std::map<QString, const QStringList*> byCode;
    for (const QStringList& p : products)
        byCode[p[PKod]] = &p;
    const QList<QStringList> deposits = Rows(kDepositTypes, DCount);
    const auto product = [&](const QString& kod) -> const QStringList& {
        const auto found = byCode.find(kod);
        if (found == byCode.end())
            throw Exception(QString("The deposit type %1 is no product type.").arg(kod));
        return *found->second;
    };
    // Only version 7's deposit edition takes its rates from the deposit table and adds the second
    // set of lines.
    const bool seven = QLatin1StringView(edition.name) == QLatin1StringView(rehber::OncekiTurKodu);
    for (const QStringList& d : deposits) {
        const QStringList& p = product(d[DKod]);
        const QString rate = seven ? d[DRate] : p[edition.rate];
        table->Rows.AddRow(
            d[DKod], Row(d[DKod], p[PGroup].toInt(), p[PUrun], p[PBirim], rate, false, edition.separator, d[DBases]));
    }
    // Version 7's edition repeats the deposit types under "1" and the code, at the rates before that period.
    if (seven) {
        // Code "005" is listed again as "1005", with no legal basis allowed. The text falls back
        // to the product's own, and an empty DCarpanOfOne lets Row work out the rate in kuruş from
        // DRateOfOne.
        for (const QStringList& d : deposits) {
            const QStringList& p = product(d[DKod]);
            const QString kod = "1" + d[DKod];
            table->Rows.AddRow(kod, Row(kod, p[PGroup].toInt(), d[DUrunOfOne].isEmpty() ? p[PUrun] : d[DUrunOfOne],
                                        p[PBirim], d[DRateOfOne], false, edition.separator, {}, d[DCarpanOfOne]));
        }
    }
    return table;
}

} // namespace

QString urun::DayanakSutunu(int basis)
{
    return "dayanak" + QString::number(basis);
}

TBynRehberP ProductTypeList(const QString& name)
{
    static std::mutex mutex;
    static std::map<QString, TBynRehberP> built;
    for (const Edition& edition : kEditions) {
        if (name != QLatin1StringView(edition.name))
            continue;
        // The lock covers lookup and building, so two threads cannot build the same edition twice.
        // If Build raises, the entry stays null and the next call tries again.
        const std::lock_guard lock(mutex);
        TBynRehberP& table = built[name];
        if (!table)
            table = Build(edition);
        return table;
    }
    return nullptr;
}

} // namespace tavelmor
