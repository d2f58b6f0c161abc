#pragma once

// The parties of a filing (taxpayer, signer, preparer ...) as the authority's files name them, from BFORMMAS.

#include <QString>

class QXmlStreamWriter;

namespace tavelmor {

class DbRow;
class XmlLosses;

struct TaxpayerParty {
    /// The element: "mukellef", "hsv" (which also says in what capacity it signs), "duzenleyen" ...
    QString element;
    /// The prefix of its columns in BFORMMAS.
    QString prefix;
    QString registry = "TICSICILNO";
};

/// Its eight identity elements; the telephone number only when there is one. `losses` notes a text that the writer
/// could not hold under its column of BFORMMAS.
void WriteTaxpayerParty(QXmlStreamWriter& xml, XmlLosses& losses, const TaxpayerParty& party, const DbRow& identities);

} // namespace tavelmor
