#pragma once

// What kinds of declaration there are, and the life states of one. Both are stored as their ordinals in BEYANNAME,
// so the numbers below are part of the stored data and never change.

#include "platform/messages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavelmor {

/// The declaration families. Stored in BEYANNAME.BEYANNAMETIPI.
enum class TBeyannameTipi {
    btKDV1 = 0,
    btKDV2 = 1,
    btMuhSgk = 2,
    btGekap = 3,
    btTurizmKatkiPayi = 4,
    btDamgaVergisi = 5,
    btGeciciVergi = 6,
    btXXX = 7,
    btMuhSgk2 = 8,
    btPoset = 9,
};
inline constexpr int kBeyannameTipiCount = 10;

/// The life of a declaration. Stored in BEYANNAME.DURUM. Saving is allowed below `bdGonderildi`; from there on the
/// filing belongs to the authority, and a save turns into the question whether to delete it there.
enum class TBeyannameDurum {
    bdYeni = 0,
    bdKaydedildi = 1,
    bdXml = 2,
    bdFarkliSurumdeKaydedildi = 3,
    bdGonderildi = 4,
    bdTahakkuk = 5,
    bdOnay = 6,
};

/// Whether a state belongs to a declaration that the authority holds.
bool IsFiled(TBeyannameDurum durum);

/// How a family's file says that there is nothing to declare.
enum class BeyanimYok {
    Element, // the empty element `beyanimYok` under the root, before `genel`
    Plain,   // the same element, which the family writer adds itself where its schema wants it
    Absent,  // the schema has no such element
};

/// How a family's file writes an amount.
enum class XmlTutarBicimi {
    Fixed,   // "1500.0", "82.5": at least one decimal
    General, // "1500", "82.5", "-0.75": no decimal that is not needed
};

/// A period kind of a family: the value stored in DONEMTIPI and its caption.
struct DonemTipiSecenegi {
    int value = 0;
    Message caption;
};

/// One row of the type table: all that the framework knows of a family without asking it.
struct BeyannameTipiRow {
    TBeyannameTipi tipi = TBeyannameTipi::btKDV1;
    /// The caption in lists. The sample family is captioned by its code, which is no catalogue text.
    Caption caption;
    /// The program of module 12 whose rights gate the family's declarations.
    int program = 0;
    /// The period kinds offered, the first being the default.
    QList<DonemTipiSecenegi> donemTipleri;
    /// Whether the declaration also names a period 1 to 3 of its year (provisional tax).
    bool donemSecilir = false;
    /// The first half of the file's `kodVer`, to which "_" and the version are added. Empty: the family writes none.
    QString kodVerOnEki;
    BeyanimYok beyanimYok = BeyanimYok::Element;
    XmlTutarBicimi tutarBicimi = XmlTutarBicimi::Fixed;
    /// The gateway's path for the family's declarations; empty when it files none through the gateway.
    QString jsonYolu;
    /// The versions that the register offers, oldest first.
    QStringList surumler;
    /// The versions whose declarations can be sent to the gateway.
    QStringList gonderilebilenSurumler;
    /// Offered for a new declaration (the sample family only under its program parameter, recovery never).
    bool yeniKayittaSunulur = true;
};

/// The row of a family. Every value of the enumeration has one.
const BeyannameTipiRow& BeyannameTipiBilgisi(TBeyannameTipi tipi);
/// All rows, in ordinal order.
const QList<BeyannameTipiRow>& BeyannameTipleri();
/// The family of a stored ordinal; empty for a number outside the table.
std::optional<TBeyannameTipi> BeyannameTipiOf(int ordinal);

/// The caption of a family; empty for a number outside the table.
QString GetBeyannameTipiText(int tipi);
QString GetBeyannameTipiText(TBeyannameTipi tipi);
/// A declaration as a sentence names it ("... için"): a caption already says "... Beyannamesi", a version's code is
/// given the word.
QString BeyannameAdi(const QString& name);
/// The caption of a state; a declaration saved in another version adds " - " and that version. Empty outside 0 to 6.
QString GetBeyannameDurumText(int durum, const QString& farkliSurum = {});
/// The name of a month 1 to 12; empty otherwise.
QString GetAyText(int ay);
/// The caption of a provisional-tax period by its first character ("1", "2", "3"; empty counts as "1"); else empty.
QString GetDonemText(const QString& donem);

} // namespace tavelmor
