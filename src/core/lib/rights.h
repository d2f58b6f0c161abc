#pragma once

#include "core/session/session.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavelmor {

/// What a user wants to do in a program.
enum class Access { Add = 0, Change = 1, Delete = 2, Query = 3 };

/// The bits of a rights mask.
enum RightBit { rightQuery = 1, rightAdd = 2, rightChange = 4, rightDelete = 8, rightAll = 15 };

/// As a module number: the session's running module and program.
inline constexpr int CurrentProgram = -1;

/// Why the user may not do this, or an empty text when the user may.
///
/// The right must be the user's, the group's, or handed over. A `date` must lie within the program's date lock, or
/// the user's general one where the program has none; an administrator passes both. The document named by `keyData`
/// must not be locked against the user, administrator or not. `withModProg` adds the numbers to the text.
QString RightsRefusal(int modul, int program, Access access, QDate date = {}, bool withModProg = false,
                      const QString& keyData = {});

/// True when there is no `RightsRefusal`; with `show` the user is told of one.
bool HakVeTarihKilidiKontrol(int modul, int program, Access access, QDate date = {}, bool show = true,
                             bool withModProg = false, const QString& keyData = {});
/// The same with the date lock read afresh from its table, and the refusal handed back in `message`.
bool HakVeTarihKilidiKontrolMesajli(int modul, int program, Access access, QDate date, bool show, QString& message,
                                    bool withModProg = false, const QString& keyData = {});
/// The check for the product line's journal-voucher program.
bool TavFisHakKontrol(Access access, bool show, QDate date = {});
/// Whether the right has been handed over to the user in the running program for that day, where the company lets
/// rights be handed over.
bool HakDevriIslemKontrol(Access access, QDate date);

/// The user's `RightBit`s; all of them for an administrator and for module -1. Program -1 asks for the rights in
/// any program of the module.
int GetKullaniciProgramHakki(int modul, int program);
/// The program's own date lock, when the user or the group has a row for it.
std::optional<DateLock> GetProgramTarihKilidi(int modul, int program);
/// The date lock of whoever handed the program's rights over to the user, when somebody did.
std::optional<DateLock> GetHakDevirTarihKilidi(int modul, int program);

/// "E", "H", or empty without a row: whether the program's documents are posted online.
QString GetOnlineEntegrasyonHakki(int modul, int program);
/// "E", "H", "V" (as the company's default), or empty without a row.
QString GetEntegrasyonHakki(int modul, int program);
bool EntegrasyonHakkiVarMi(int modul, int program);
bool FisBasimHakkiVarMi(int modul, int program);
/// Whether the user may print the program's vouchers: an administrator always, anybody else by the right above.
bool FisBasabilirMi(int modul, int program);
bool ExcelAktarimHakkiVarMi(int modul, int program);

/// The KILITLENECEK_ISLEM of a locked document that stops the operation of this bit: 1 add and change, 2 delete;
/// 0 stops everything.
int GetKilitlenecekIslem(int rightBit);
/// False when the running program's document `keyData` is locked against the user for that operation.
bool KilitliVeriKontrol(const QString& keyData, int lockedOperation);
/// Of the documents, by their `keyData`, those locked against the user for that operation under any of the programs:
/// one statement for any number of them.
QStringList LockedDocuments(int modul, const QList<int>& programs, const QStringList& keyData, int lockedOperation);

} // namespace tavelmor
