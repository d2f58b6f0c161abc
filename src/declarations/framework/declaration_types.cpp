/*
 * Holds the type table of the declaration families and turns stored ordinals, states, months and
 * periods into captions. The table is built once, on first use, and read by position, so a row's
 * place must equal its family's ordinal. Stored numbers are range-checked and give an empty result
 * when outside; functions that take the enumeration itself expect one of its values.
 */
#include "declarations/framework/declaration_types.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message KDV1{3141};
constexpr Message KDV2{3142};
constexpr Message Gekap{3143};
constexpr Message DamgaVergisi{3145};
constexpr Message GeciciVergi{3146};
constexpr Message MuhSgk{3328};
constexpr Message MuhSgk2{3372};
constexpr Message Poset{3389};
constexpr Message TurizmKatkiPayi{3404};
constexpr Message Aylik{749};
constexpr Message UcAylik{2068};
constexpr Message GeciciDonem{2816};
constexpr Message GeciciOzelDonem{2817};
// Indexed by the stored state, so the order must follow TBeyannameDurum: index 3 is the caption of
// bdFarkliSurumdeKaydedildi.
constexpr Message Durumlar[] = {3158, 3159, 3160, 3185, 3428, 3429, 3430};
constexpr Message Donemler[] = {3153, 3154, 3155};
// The base that the month is added to: month 1 is message 901, month 12 message 912.
constexpr int kAyAdlari = 900;
} // namespace msg

/// The sample family's code stands for its caption.
constexpr char kSampleFamilyCode[] = "XXX";

// Rows must stand in ordinal order, as BeyannameTipiBilgisi picks them by position; a row inserted
// in the middle would give the families after it a wrong program and wrong versions. Members that
// a row does not name keep the defaults of BeyannameTipiRow, such as an empty jsonYolu.
QList<BeyannameTipiRow> MakeTable()
{
    using enum TBeyannameTipi;
    const QList<DonemTipiSecenegi> monthly = {{0, msg::Aylik}, {1, msg::UcAylik}};
    // Both ends are included: versions(37, 45) gives the nine texts `37` to `45`.
    const auto versions = [](int first, int last) {
        QStringList texts;
        for (int version = first; version <= last; ++version)
            texts << QString::number(version);
        return texts;
    };
    QList<BeyannameTipiRow> table = {
        {.tipi = btKDV1,
         .caption = msg::KDV1,
         .program = 240,
         .donemTipleri = monthly,
         .kodVerOnEki = "KDV1",
         .jsonYolu = "/kdv1/beyanname",
         .surumler = versions(37, 45),
         .gonderilebilenSurumler = {"44", "45"}},
        {.tipi = btKDV2,
         .caption = msg::KDV2,
         .program = 240,
         .donemTipleri = monthly,
         .kodVerOnEki = "KDV2",
         .jsonYolu = "/kdv2/beyanname",
         .surumler = versions(15, 16),
         .gonderilebilenSurumler = {"16"}},
        {.tipi = btMuhSgk,
         .caption = msg::MuhSgk,
         .program = 238,
         .donemTipleri = monthly,
         .kodVerOnEki = "MuhSgk",
         .beyanimYok = BeyanimYok::Plain,
         .surumler = versions(15, 21)},
        {.tipi = btGekap,
         .caption = msg::Gekap,
         .program = 301,
         .donemTipleri = monthly,
         .surumler = {"4"},
         .yeniKayittaSunulur = false},
        {.tipi = btTurizmKatkiPayi,
         .caption = msg::TurizmKatkiPayi,
         .program = 293,
         .donemTipleri = monthly,
         .kodVerOnEki = "Turizm",
         .tutarBicimi = XmlTutarBicimi::General,
         .surumler = {"3"}},
        {.tipi = btDamgaVergisi,
         .caption = msg::DamgaVergisi,
         .program = 253,
         .donemTipleri = monthly,
         .kodVerOnEki = "DAMGA",
         .surumler = {"5"}},
        {.tipi = btGeciciVergi,
         .caption = msg::GeciciVergi,
         .program = 250,
         .donemTipleri = {{0, msg::GeciciDonem}, {1, msg::GeciciOzelDonem}},
         .donemSecilir = true,
         .kodVerOnEki = "GGECICI",
         .beyanimYok = BeyanimYok::Absent,
         .tutarBicimi = XmlTutarBicimi::General,
         .surumler = versions(23, 24)},
        {.tipi = btXXX,
         .caption = kSampleFamilyCode,
         .program = 1,
         .donemTipleri = monthly,
         .kodVerOnEki = kSampleFamilyCode,
         .surumler = versions(1, 3)},
        {.tipi = btMuhSgk2,
         .caption = msg::MuhSgk2,
         .program = 238,
         .donemTipleri = monthly,
         .kodVerOnEki = "MuhSgk2",
         .beyanimYok = BeyanimYok::Plain,
         .surumler = versions(7, 12)},
        {.tipi = btPoset,
         .caption = msg::Poset,
         .program = 301,
         .donemTipleri = {{1, msg::UcAylik}},
         .kodVerOnEki = "Poset",
         .surumler = versions(7, 9)},
    };
    return table;
}

} // namespace

bool IsFiled(TBeyannameDurum durum)
{
    // That is ordinals 4 to 6; a declaration saved in another version, ordinal 3, is not filed.
    return durum == TBeyannameDurum::bdGonderildi || durum == TBeyannameDurum::bdTahakkuk ||
           durum == TBeyannameDurum::bdOnay;
}

const QList<BeyannameTipiRow>& BeyannameTipleri()
{
    // A local static is built on the first call, so no initialisation order between source files
    // matters, and references to its rows stay valid while the program runs.
    static const QList<BeyannameTipiRow> table = MakeTable();
    return table;
}

const BeyannameTipiRow& BeyannameTipiBilgisi(TBeyannameTipi tipi)
{
    // The ordinal is the index, with no check here: a stored number has to pass BeyannameTipiOf
    // first.
    return BeyannameTipleri().at(static_cast<int>(tipi));
}

std::optional<TBeyannameTipi> BeyannameTipiOf(int ordinal)
{
    if (ordinal < 0 || ordinal >= kBeyannameTipiCount)
        return std::nullopt;
    return static_cast<TBeyannameTipi>(ordinal);
}

QString GetBeyannameTipiText(int tipi)
{
    const auto known = BeyannameTipiOf(tipi);
    return known ? GetBeyannameTipiText(*known) : QString();
}

QString GetBeyannameTipiText(TBeyannameTipi tipi)
{
    return BeyannameTipiBilgisi(tipi).caption.Text();
}

QString BeyannameAdi(const QString& name)
{
    // `KDV1_45` becomes `KDV1_45 beyannamesi`, while a text that already holds the word in any
    // case is returned unchanged.
    return name.contains(u"beyanname", Qt::CaseInsensitive) ? name : name + " beyannamesi";
}

QString GetBeyannameDurumText(int durum, const QString& farkliSurum)
{
    if (durum < 0 || durum >= int(std::size(msg::Durumlar)))
        return {};
    QString text = msg::Durumlar[durum].Text();
    // For state 3 and version `45` the caption ends in ` - 45`; in other states a version passed
    // along is ignored.
    if (durum == int(TBeyannameDurum::bdFarkliSurumdeKaydedildi) && !farkliSurum.isEmpty())
        text += " - " + farkliSurum;
    return text;
}

QString GetAyText(int ay)
{
    return ay >= 1 && ay <= 12 ? Message(msg::kAyAdlari + ay).Text() : QString();
}

QString GetDonemText(const QString& donem)
{
    const QChar first = donem.isEmpty() ? u'1' : donem.front();
    // Only the first character counts: `2` gives index 1, and `0` gives -1, which the range check
    // below turns into an empty text.
    const int index = first.unicode() - u'1';
    return index >= 0 && index < int(std::size(msg::Donemler)) ? msg::Donemler[index].Text() : QString();
}

} // namespace tavelmor
