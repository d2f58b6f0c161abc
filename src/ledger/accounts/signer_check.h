#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace tavelmor {

class Control;

/// Where the signer of a filing (the HSV block, columns with the prefix H) contradicts the taxpayer (prefix M).
struct SignerFault {
    /// The column without its prefix, as VERGINUMARASI: the taxpayer's field of it takes the focus.
    QString column;
    /// True when the signer files as the taxpayer and differs from it; false when a legal representative has a number
    /// of the taxpayer's.
    bool asTaxpayer = false;
};

/// One who files as the taxpayer (HSV type "K") is the taxpayer in tax number, identity number, surname and name, in
/// that order. Any other signer is another person: each number that the taxpayer has differs from the signer's; a
/// number that the taxpayer has not given contradicts nothing.
std::optional<SignerFault> SignerFaultOf(const std::function<QString(const QString& column)>& stored);

/// Checks the signer of a window's row, tells a fault, and puts the focus on the taxpayer's field of it, named by its
/// column. `inPersonText` is the window's own text for one who files as the taxpayer and differs from it.
void RefuseSignerFault(const std::function<QString(const QString& column)>& stored, const char* inPersonText,
                       const std::function<Control&(const QString& column)>& field);

} // namespace tavelmor
