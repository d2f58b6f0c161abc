#pragma once

// Reference codes may form a hierarchy: main references, groups below them, and the detail references that lines carry.

#include "core/db/rows.h"
#include "platform/decimal.h"

#include <QHash>
#include <QStringList>

#include <array>

namespace tavelmor {

enum TReferenceCodeType { rctLedger, rctGroup, rctSubsidiary };
enum TReferenceFXPrintType { rFXPrnOperation, rFXPrnFirmCurrency, rFXPrnNone };
enum TReferencePrintTotalType {
    rPrnTotalDebitAmount,
    rPrnTotalCreditAmount,
    rPrnTotalDebitQuantity,
    rPrnTotalCreditQuantity,
    rPrnTotalFXDebitAmount,
    rPrnTotalFXCreditAmount
};

/// Whether the parameters switch the hierarchy on.
bool RefHiyerarsiKullanilsin();
/// TAVAREFBASE, which holds all kinds, with a hierarchy; else TAVAREF, which holds the detail references.
QString ReferenceViewName();

/// For an AGM: "A" main, "G" group, anything else detail.
TReferenceCodeType ReferenceCodeType(const QString& kind);
/// A letter other than "A", "G" and "M" stays as it is.
QString ReferenceKindCaption(const QString& kind);

/// What the codes of a new hierarchy's main and group references begin with.
struct TReferencePrefixResultData {
    QString LedgerPrefix;
    QString GroupPrefix;
};

/// Totals a reference trial balance by the hierarchy, and builds or removes the hierarchy in the database.
class TReferenceCodeManager {
public:
    /// Takes rows, in any order, with GRUP_KOD, BAGLIREFKOD, REF_AGM, BORCTUT, ALACTUT, BORCMIK and ALACMIK; with a
    /// currency also DOVBORCTUT and DOVALACTUT. Only detail rows bring amounts, and only where their parent is known.
    void PrepareReferenceData(const DbRows& rows, TReferenceFXPrintType currency = rFXPrnNone);
    /// A detail reference's own total, or that of all detail references below the code at any depth; else 0.
    Decimal GetReferenceDataTotalInfoByType(const QString& code, TReferencePrintTotalType kind) const;
    bool CheckReferenceDataTotalInfoExists(const QString& code) const;

    /// Gives each pair of business unit and branch a new main reference and a group under it, and makes all the pair's
    /// references the details of that group. All or nothing.
    static void SaveReferenceHierarchy(const TReferencePrefixResultData& prefixes);
    /// Deletes the main and group references and frees the others. A failure changes nothing, and raises a warning.
    static void DeleteExistLedgerGroupReferences();
    /// One more than the highest number that ends a code with this prefix.
    static qint64 PrepareLedgerGroupPrefixNo(const QString& prefix);

private:
    using Totals = std::array<Decimal, rPrnTotalFXCreditAmount + 1>;
    QHash<QString, Totals> totals_;
};

} // namespace tavelmor
