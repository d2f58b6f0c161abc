#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <mutex>

namespace tavelmor {

/// The names of modules and programs. Their tables hold message numbers; what has been found is kept for the login.
class TModulProgManager {
public:
    static TModulProgManager& Instance();

    /// The message number of the module's name; -1 for an unknown module.
    int ModulFindIt(int modul);
    /// The program's name; empty for an unknown program.
    QString ProgFindIt(int modul, int program);

    /// Asked first for the text of a program's name message; a null text leaves it to the catalogue.
    std::function<QString(int message)> ProgramNameHook;

private:
    QString ProgramName(int modul, int program, int message) const;

    std::recursive_mutex mutex_;
    QHash<int, int> modules_;
    QHash<std::pair<int, int>, QString> programs_;
};

/// The module whose catalogue holds the names of the product line's modules and programs.
int GetKulMdlNo();
QString GetModulNameStr(int modul);
/// Two lines: the module's name and number, and the program's.
QString GetModulPrgramNameStr(int modul, int program);

} // namespace tavelmor
