#pragma once

// The payroll workplaces of a payroll-linked declaration, which the register keeps as a list: "('A','B')".

#include <QString>
#include <QStringList>

namespace tavelmor {

/// The codes of a typed or stored list: "A", "A, B" or "('A','B')".
QStringList PersonelSirketiKodlari(const QString& text);

/// The list to store for what the user typed or picked. Every code must be one of `workplaces`, the payroll's
/// workplace codes: a warning names the first that is not, so that nothing else than codes, each quoted, is stored.
/// A blank text gives the empty list.
QString PersonelSirketiListesi(const QString& text, const QStringList& workplaces);

} // namespace tavelmor
