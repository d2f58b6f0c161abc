#pragma once

#include "declarations/pages/definition.h"
#include "declarations/pages/stored_values.h"

#include <QDate>
#include <QString>

namespace tavelmor::pages {

/// What the page tells the annex window of the annex it opens.
struct AnnexOpening {
    /// The page's key: its period, source and tax office.
    StoredKey key;
    DefinitionNode annex;
    QDate start;
    QDate end;
    QString personelSirket;
    QString year;
    /// The period's month (1 to 12), empty when none is chosen.
    QString month;
    /// "aylik", "3aylik", or the provisional tax's kind of period.
    QString donemTipi;
    /// The page's program, whose right to add lets the rows be stored.
    int program = 0;
};

/// Opens the annex's window, and returns when it is closed.
void ShowAnnex(const AnnexOpening& opening);

} // namespace tavelmor::pages
