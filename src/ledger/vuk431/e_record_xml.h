#pragma once

// The authority's file of the electronic records: root `EKayitlar`, one element per part and one flat record element
// per line, component or stock card, in windows-1254.

#include "ledger/vuk431/e_records.h"

#include <QByteArray>

#include <functional>

namespace tavelmor {

/// What an export writes: the whole set, or the part of one kind (1 to 8, as the kinds).
enum TVUK431ExportPartType {
    vuk431eptWhole,
    vuk431eptSatisFat,
    vuk431eptAlisFat,
    vuk431eptIthalat,
    vuk431eptIhracat,
    vuk431eptStok,
    vuk431eptUretimGirdi,
    vuk431eptUretimCikti,
    vuk431eptUretimRecete
};

/// The kind whose records a part holds; none for the whole set.
TVUK431DetayKayitTipi GetDetayKayitTip(TVUK431ExportPartType part);

/// The whole document as text, declaration included. A kind without a pool gives an empty part element. The records
/// are made in pieces on several threads at once, and put together in their order.
QString VUK431XmlText(const EKayitSet& records, TVUK431ExportPartType part);
/// The same document in windows-1254, made as the text is and handed to `write` piece by piece, in order, on the
/// calling thread: a year's records make a file of some hundreds of megabytes, of which only a few pieces of about
/// two megabytes are ever held. What `write` raises ends the making, and is raised.
void WriteVUK431Xml(const EKayitSet& records, TVUK431ExportPartType part,
                    const std::function<void(QByteArrayView)>& write);
/// The bytes of a document's text: a character that windows-1254 lacks is written as a character reference.
QByteArray VUK431XmlBytes(const QString& xml);

} // namespace tavelmor
