#pragma once

#include <QDate>
#include <QString>

namespace tavelmor::pages {

class AnnexCells;

/// The stock card's text that marks a plastic bag: "kull1s" to "kull8s" by the packaging parameter's number, the
/// first for another number. A value that is no whole number raises `EConvertError`.
QString GetPackagingMarkField();

/// Fills the plastic-bag annex with the quantities of marked items that left stock in each month of the period, and
/// their contribution; tells whether there were any. Without the packaging application, marked items or movements
/// the rows stay as they are.
bool FetchPlasticBagQuantities(QDate start, QDate end, AnnexCells& cells);

} // namespace tavelmor::pages
