#pragma once

#include <QDate>

namespace tavelmor {

/// Asks for a day of the date's month, or with `wholeDate` for any date. However the dialog ends, it returns the last
/// valid answer, or else `date`.
QDate GunTarihOku(QDate date, bool wholeDate = false);

} // namespace tavelmor
