#pragma once

// The rows of the head that every declaration's file shares, in file order: the root's version code (and currency),
// the administrative data, the taxpayer and the capacity in which the declaration is given, the preparer, and the
// marker that there is nothing to declare. A family's writer puts its own rows after them.

#include "declarations/framework/version_descriptor.h"

namespace tavelmor {

class XmlDocument;

/// An identity block after the taxpayer's, by the edits of its texts.
struct HeadIdentity {
    QString element;
    QString vergiNo, tcKimlikNo, adi, soyadi, alanKodu, telNo, ticSicilNo, eposta;
    /// The block of the person who gives the declaration: `@sifat` after `telNo`.
    bool sifat = false;
};

/// What a family's head holds beyond the common part.
struct HeadRowsOptions {
    /// `paraBirimi` after `kodVer`.
    bool paraBirimi = false;
    /// The taxpayer's texts as they were typed, blanks and all; else without the blanks around them.
    bool mukellefAsEntered = false;
    /// The block `duzenleyen` of the preparer, from the edits "txtBynDuz...".
    bool duzenleyen = true;
    /// `donem` ends with `dilim`, the provisional tax's period of the year.
    bool dilim = false;
    /// `beyanimYok` after the head when the box is ticked; a schema without it has none.
    bool beyanimYok = true;
    /// The blocks after the taxpayer's; empty: `hsv` from the edits "txtDuzenleme..." and, when asked, `duzenleyen`.
    QList<HeadIdentity> kimlikler;
};

/// `@kodVer`, `genel` with `idari` (`vdKodu`, `donem` with `yil`, `tip`, `ay` and `dilim` when asked), `mukellef`,
/// then the identity blocks, `hsv` with its `sifat` and `duzenleyen` unless the family names its own, each block
/// present and each of its texts only when given: a number, name or phone when anything is typed, blanks alone
/// included (which the blocks after `mukellef` write empty), the register number and the e-mail only when more than
/// blanks is; then `beyanimYok`, an empty element, when the family's schema has one and the window's box says there
/// is nothing to declare.
RowList<XmlRow> DeclarationHeadRows(const HeadRowsOptions& options);

/// The rows of a file, without those of the declaration's own part `ozel` when there is nothing to declare.
RowList<XmlRow> RowsToWrite(const RowList<XmlRow>& rows, bool beyanimYok);

/// Makes the root name its schema, a file of that name in no namespace: `xmlns:xsi`, `xsi:noNamespaceSchemaLocation`.
void SetSchemaLocation(XmlDocument& document, const QString& schemaFile);

} // namespace tavelmor
