#pragma once

#include "declarations/framework/parameters/field_parameter.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace tavelmor {

class ComponentOwner;
class DeclarationBalances;

/// Everything that others do with field parameters goes through here: the definition window, the button frames,
/// the grid cells and the form's "Tüm Verileri Getir". It keeps nothing; a `FieldParameterRun` may keep for it.
class TBynParamTanimEngine {
public:
    /// The stored definition of the field, with its account lines; none when the field has none.
    std::unique_ptr<TBynParamTanim> KayitGetir(ComponentOwner* form, const QString& beyannameNo,
                                               const QString& alanAdi) const;
    /// Stores it as the one definition of its field, with its lines, in one transaction: saving a field that has one
    /// already changes that one. `IncKeyNo` and the lines' keys take the stored values.
    bool Kaydet(TBynParamTanim& tanim) const;
    /// Deletes it with its lines.
    bool Sil(TBynParamTanim& tanim) const;
    /// The value: the fixed one, the absolute sum of the account lines, or the first column of the SQL's first row
    /// (whose rows stay in `DegerHesapSonucu`). A script raises that scripts are unavailable.
    QString DegerHesapla(TBynParamTanim& tanim) const;
    /// Whether the definition can be stored. Warns where a fixed value is no value of the type, or an SQL's columns
    /// do not fit `colDataTypes` (the type names of the columns that it fills).
    bool TanimValidation(TBynParamTanim& tanim, bool isForGrid, const QStringList& colDataTypes,
                         TPrmTanimDataType prmTanimDataType) const;
    /// The description of the field's definition, which its value button shows as a hint; empty without one.
    QString GetTanimParamAciklama(const QString& beyannameNo, const QString& alanAdi) const;
};

/// What a fill reads and works out before it writes anything: a declaration's definitions, and the values of those
/// that read only the books (account codes). The others read the window's fields as the fill has left them, and are
/// worked out in their turn.
struct PreparedParameters {
    QString beyannameNo;
    QHash<QString, TBynParamTanim> definitions;
    /// By the definition's key.
    QHash<qint64, QString> values;
};

/// On a thread of its own, which touches no window: reads the declaration's definitions with one statement and works
/// out those of account codes from each period's balances, calling `between` before each (it raises to stop).
PreparedParameters PrepareParameters(const QString& beyannameNo, const std::function<void()>& between);

/// While one lives, the definitions of a declaration are read once, with one statement, and each period's balances
/// once, so that what a form's "Tüm Verileri Getir" costs does not grow with its parameters. It serves the thread
/// that made it; storing or deleting a definition meanwhile makes it read that declaration again.
class FieldParameterRun {
public:
    FieldParameterRun();
    /// A run that starts with what was prepared: its definitions are not read again, nor its values worked out.
    explicit FieldParameterRun(PreparedParameters prepared);
    ~FieldParameterRun();
    FieldParameterRun(const FieldParameterRun&) = delete;
    FieldParameterRun& operator=(const FieldParameterRun&) = delete;

    /// The run of this thread; none outside one.
    static FieldParameterRun* Current();

    DeclarationBalances& Balances();
    /// The declaration's definitions by field name.
    const QHash<QString, TBynParamTanim>& Definitions(const QString& beyannameNo);
    void Forget(const QString& beyannameNo);
    /// The value prepared for the definition; none when it was not prepared, or its declaration was stored since.
    std::optional<QString> PreparedValue(const TBynParamTanim& tanim) const;
    /// Called before a definition reads the window's fields (SQL, script), so that what the window works out from
    /// the values written so far, and holds back meanwhile, is there to read.
    std::function<void()> BeforeFormRead;
    /// Whether a notice is given for the first time in the run: one that several fields would give, such as a
    /// missing connection, is given once.
    bool FirstNotice(const Message& message);

private:
    FieldParameterRun* previous_;
    QList<Message> notices_;
    std::unique_ptr<DeclarationBalances> balances_;
    QHash<QString, QHash<QString, TBynParamTanim>> definitions_;
    PreparedParameters prepared_;
};

} // namespace tavelmor
