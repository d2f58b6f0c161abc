#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace tavelmor {

/// A report draft that a user has attached to a module, or to one of its programs.
struct TModulSerbestRaporu {
    int TaslakId = 0;
    int RapForDataSiraNo = 0;
    /// The report that it is a draft of.
    int ModulNo = 0;
    int ProgNo = 0;
    QString Aciklama;
    int RaporunaEklenenModulNo = 0;
    int RaporunaEklenenProgNo = 0;
};

/// By the module that they are attached to; -1 asks for every module. A user gets the public drafts, the user's own,
/// and those shared in this branch with the user or the user's group.
QMap<int, QList<TModulSerbestRaporu>> LoadModulSerbestRaporlari(int module);

} // namespace tavelmor
