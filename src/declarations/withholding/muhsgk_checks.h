#pragma once

// The rules that a withholding declaration keeps before its file is written, in the order in which they run; the
// first broken one tells its message and nothing is written. A version's rules are the list of the one before with
// rules added. A rule reads the window through `MuhSgkDenetim`, which works out each grid's sums by code and its set
// of codes once per run, however many rules and rows ask for them.

#include "declarations/framework/version_descriptor.h"
#include "platform/decimal.h"
#include "platform/variant.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <functional>

namespace tavelmor {

class DeclarationSource;
class TMuhSgkBeyannamesiXmlHazirla;

/// What the rules read of the declaration: cells, fields, sums; and how a broken rule ends the writing.
class MuhSgkDenetim {
public:
    explicit MuhSgkDenetim(TMuhSgkBeyannamesiXmlHazirla& writer);

    /// Tells the message and stops the writing.
    [[noreturn]] void Fail(const Caption& message) const;
    /// The same, with the cursor put in the field that the message is about, on its page.
    [[noreturn]] void Fail(const Caption& message, const QString& control) const;
    int Yil() const;
    int Ay() const;
    bool Aylik() const;
    /// The window's version: 15; for the second variant, the first variant's version that it follows. A declaration
    /// saved in another version is still checked by its window's.
    int Surum() const;
    /// Whether the declaration is of the first variant; the second has some rules of its own.
    bool IlkVaryant() const;

    int Rows(const QString& grid) const;
    Variant Cell(const QString& grid, int row, const QString& column) const;
    /// The cell as text, as it stands; empty for an empty cell.
    QString Text(const QString& grid, int row, const QString& column) const;
    /// Whether the cell holds a value: a text that is not empty, a date, or any number, 0 included.
    bool Filled(const QString& grid, int row, const QString& column) const;
    /// The cell as a number; 0 for an empty cell or a text that is no number.
    Decimal Number(const QString& grid, int row, const QString& column) const;
    /// The cell as a whole number; 0 for an empty cell or a text that is none.
    int Whole(const QString& grid, int row, const QString& column) const;
    QDate Date(const QString& grid, int row, const QString& column) const;
    QString Field(const QString& control) const;
    Decimal FieldNumber(const QString& control) const;

    /// The sum of the column's values above 0.
    Decimal Sum(const QString& grid, const QString& column) const;
    /// The same over the rows whose `codeColumn` holds exactly `code`.
    Decimal SumOf(const QString& grid, const QString& column, const QString& codeColumn, const QString& code) const;
    /// Whether some row's `codeColumn` holds exactly `code`.
    bool Has(const QString& grid, const QString& codeColumn, const QString& code) const;
    /// An amount as the window shows it, and its value so rounded.
    static QString Shown(Decimal amount);
    static Decimal AsShown(Decimal amount);

private:
    struct ByCode {
        QHash<QString, Decimal> sums;
    };
    const ByCode& Sums(const QString& grid, const QString& column, const QString& codeColumn) const;

    TMuhSgkBeyannamesiXmlHazirla& writer_;
    DeclarationSource& form_;
    mutable QHash<QString, ByCode> sums_;
    mutable QHash<QString, QSet<QString>> codes_;
    /// The cells of the row last read.
    mutable QString cachedGrid_;
    mutable int cachedRow_ = -1;
    mutable QHash<QString, Variant> cachedCells_;
};

/// One rule of a version.
struct MuhSgkKural {
    QString id;
    std::function<void(const MuhSgkDenetim&)> run;

    const QString& Key() const { return id; }
};
using MuhSgkKurallar = RowList<MuhSgkKural>;

/// The rules of version 15, in their order.
MuhSgkKurallar MuhSgk_15Kurallari();
/// Version 15's, then the share-benefit list of article 17.
MuhSgkKurallar MuhSgk_16Kurallari();
/// Version 16's without the article 33 rule, with the technology zone's workplaces and the employees of the R&D,
/// technology-zone and research-infrastructure annexes by their version-20 columns.
MuhSgkKurallar MuhSgk_20Kurallari();
/// Version 20's, the share-benefit list once more, and the ship employees of law 4490.
MuhSgkKurallar MuhSgk_21Kurallari();
/// The second variant's version 7: version 15's without those of the payments and the workplaces.
MuhSgkKurallar MuhSgk2_7Kurallari();
/// Its version 11: 7's, with the employees of three annexes by their new columns and the share-benefit list last.
MuhSgkKurallar MuhSgk2_11Kurallari();
/// The rules of a version by its variant and text; versions 17 to 19 keep those of 16, and the second variant's 8 to
/// 10 its 7's with the share-benefit list of article 17. Raises `EDescriptorKey` for a version that has none.
MuhSgkKurallar MuhSgkKurallari(TBeyannameTipi tipi, const QString& surum);
/// Runs the rules in order; the first broken one stops the writing.
void MuhSgkKurallariniUygula(TMuhSgkBeyannamesiXmlHazirla& writer, const MuhSgkKurallar& rules);

/// The monthly minimum-wage exemption of one employee from income tax and from stamp duty in a month, by the table of
/// the version's edition; a year after the table takes its last year's amounts, one before it the first year's.
struct AsgariUcretIstisnasi {
    Decimal gelirVergisi;
    Decimal damgaVergisi;
};
AsgariUcretIstisnasi AsgariUcretIstisnaTutari(int surum, int yil, int ay);

} // namespace tavelmor
