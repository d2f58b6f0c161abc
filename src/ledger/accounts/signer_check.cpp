/*
 * Compares the signer's columns of a row with the taxpayer's through a callback, and turns the
 * first contradiction into a warning and a jump to the taxpayer's field.
 */
#include "ledger/accounts/signer_check.h"

#include "platform/message_box.h"
#include "ui/controls/focus_on_page.h"

namespace tavelmor {

std::optional<SignerFault> SignerFaultOf(const std::function<QString(const QString& column)>& stored)
{
    if (stored("HSVTIPI") == "K") {
        for (const char* column : {"VERGINUMARASI", "TCKIMLIKNO", "SOYADI", "ADI"}) {
            if (stored(QString("M") + column) != stored(QString("H") + column))
                return SignerFault{column, true};
        }
        return std::nullopt;
    }
    for (const char* column : {"VERGINUMARASI", "TCKIMLIKNO"}) {
        const QString taxpayer = stored(QString("M") + column);
        // Without the blank test, two empty numbers would compare equal and be refused as shared.
        if (!taxpayer.trimmed().isEmpty() && taxpayer == stored(QString("H") + column))
            return SignerFault{column, false};
    }
    return std::nullopt;
}

void RefuseSignerFault(const std::function<QString(const QString& column)>& stored, const char* inPersonText,
                       const std::function<Control&(const QString& column)>& field)
{
    const std::optional<SignerFault> fault = SignerFaultOf(stored);
    if (!fault)
        return;
    Warn(fault->asTaxpayer
             ? inPersonText
             : "HSV Tipi Alanına  Kanuni Temsilci Girildiyse Mukellef Bilgileri İle HSV Bilgileri Ayrı Olmalıdır");
    // The fault carries the bare column, so the prefix is put back here: VERGINUMARASI leads to
    // MVERGINUMARASI, also when the signer's side is the wrong one.
    AbortAt(field("M" + fault->column));
}

} // namespace tavelmor
