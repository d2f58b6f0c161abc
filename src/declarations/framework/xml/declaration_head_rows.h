#pragma once

// The rows of the head that every declaration's file shares, in file order: the root's version code (and currency),
// the administrative data, the taxpayer and the capacity in which the declaration is given, the preparer, and the
// marker that there is nothing to declare. A family's writer puts its own rows after them.

#include "declarations/framework/version_descriptor.h"

namespace tavelmor {

class XmlDocument;

/// What a family's head holds beyond the common part.
struct HeadRowsOptions {
    /// `paraBirimi` after `kodVer`.
    bool paraBirimi = false;
    /// The taxpayer's texts as they were typed, blanks and all; else without the blanks around them.
    bool mukellefAsEntered = false;
    /// The block `duzenleyen` of the preparer, from the edits "txtBynDuz...".
    bool duzenleyen = true;
};

/// `@kodVer`, `genel` with `idari` (`vdKodu`, `donem` with `yil`, `tip`, `ay`), `mukellef`, `hsv` with its `sifat`,
/// and `duzenleyen` when asked, each block present and each of its texts only when given; then `beyanimYok`, an empty
/// element, when the window's box says there is nothing to declare.
RowList<XmlRow> DeclarationHeadRows(const HeadRowsOptions& options);

/// The rows of a file, without those of the declaration's own part `ozel` when there is nothing to declare.
RowList<XmlRow> RowsToWrite(const RowList<XmlRow>& rows, bool beyanimYok);

/// Makes the root name its schema, a file of that name in no namespace: `xmlns:xsi`, `xsi:noNamespaceSchemaLocation`.
void SetSchemaLocation(XmlDocument& document, const QString& schemaFile);

} // namespace tavelmor
