#pragma once

// The firms of the table of how the income is determined, as the other annexes offer them: "VKN-title" and the
// suffix of the firm's method ("1234567890-ABC Ltd (İH)"), from the third column of the list of methods. A firm
// without its number or its title is offered nowhere.

#include <QList>
#include <QString>

namespace tavelmor {

struct FirmaSatiri {
    QString vkn;
    QString unvan;
    QString tespitSekli;
};

struct FirmaGirisi {
    QString text;
    /// Kept by the business-account method, the first of the list, and so offered by the business-account summary too.
    bool isletmeHesabi = false;
};

/// `yontemler`: the rows of the list of methods (code, text, suffix).
QList<FirmaGirisi> FirmaGirisleri(const QList<FirmaSatiri>& firmalar, const QList<QStringList>& yontemler);

} // namespace tavelmor
