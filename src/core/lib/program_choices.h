#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace tavelmor {

/// A program, with four rights to tick.
struct TWidgetRights {
    int ModNo = 0;
    QString ModName;
    int ProgNo = 0;
    QString ProgName;
    bool Kayit = false;
    bool Silme = false;
    bool Duzeltme = false;
    bool Operasyon = false;

    /// "12-Muhasebe"
    QString ModInfo() const;
};

/// The programs of all modules, in the order of their numbers, for windows that pick among them.
class TModuleEngine {
public:
    /// With `useLogMapping` only the programs whose changes can be logged; with `accepts` only those that it accepts,
    /// such as the ones that a form link can open.
    explicit TModuleEngine(bool useLogMapping = false, const std::function<bool(int modul, int program)>& accepts = {});

    void SelectAll(bool selected);
    /// `column` is "Kayit", "Silme", "Duzeltme" or "Operasyon"; any other text changes nothing.
    void SelectCol(bool selected, const QString& column);
    void SelectRow(bool selected, int index);
    /// Whether any right is ticked.
    bool CheckControl() const;

    QList<TWidgetRights> List;
    /// The names by "12#4".
    QHash<QString, QString> PrognameDictionary;
};

} // namespace tavelmor
