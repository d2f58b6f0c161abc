/*
 * Holds a filled-in return against a sequence of rules, reading it through a DeclarationSource:
 * fields by control name, grid cells by row and column. Kdv2KurallariniUygula makes one Kurallar
 * for one run, and Uygula calls the checks in turn. A broken rule leaves through one of the
 * refusing methods, which do not return, so a later check may count on what the earlier ones
 * established. Rules that compare bases or taxes across grids take their sums from RoundedSum,
 * which keeps them in sums_ for the whole run, so the source's rows must not change while the
 * checks go on.
 */
#include "declarations/vat2/kdv2_checks.h"

#include "core/lib/conversions.h"
#include "core/lib/number_settings.h"
#include "core/lib/text_helpers.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/vat2/kdv2_captions.h"
#include "declarations/vat2/kdv2_engine.h"
#include "declarations/vat2/kdv2_rows.h"
#include "platform/errors.h"
#include "platform/message_box.h"

#include <functional>
#include <map>
#include <tuple>

namespace tavelmor {
namespace {

using namespace kdv2;

// The tick box that ends the run early in Uygula, after the phones and the taxpayer's own numbers.
constexpr char kBeyanimYokKutusu[] = "chkBeyanEdilecekBilgimYok";
/// Two totals closer than this are equal.
const Decimal kEsitlikPayi = 0.000001_d;

// Made for a single run: the sums it keeps are never thrown away, so an object used again after
// the user edits a grid would compare old amounts.
class Kurallar {
public:
    Kurallar(DeclarationSource& source, bool surum16) : source_(source), surum16_(surum16) {}

    void Uygula()
    {
        CheckTelefonBilgileri();
        CheckMukellefKimlikBilgileri();
        // A return with nothing to declare still needs its phones and the taxpayer's number, so
        // those two checks stand above this line. Moving either below it would let such a return
        // through without them.
        if (source_.FieldValue(kBeyanimYokKutusu).AsBool())
            return;
        CheckKimlikBilgileri();
        CheckEpostaAdresleri();
        CheckBildirimTablolari();
        CheckTamTevkifatUygulananlar();
        CheckIstegeBagliTamTevkifatUygulananlar();
        CheckKismiTevkifatUygulananlar();
        CheckKesintiYapilanlar();
        CheckTevkifatIthalatEki();
        CheckIstegeBagliTamTevkifatEki();
    }

private:
    // What the rules read.

    QString Edit(const char* control) const { return source_.FieldValue(control).AsString().trimmed(); }
    // Edit trims the text first, so a field holding only blanks counts as empty.
    bool Empty(const char* control) const { return Edit(control).isEmpty(); }
    /// Not empty, and of another length.
    bool WrongLength(const char* control, int length) const
    {
        // An empty field passes, so a number that must be given needs a question of its own. With
        // length 10, nine characters fail, and none at all do not. Characters are counted,
        // whatever they are.
        return !Empty(control) && Edit(control).size() != length;
    }
    int Rows(const char* grid) const { return source_.GridRowCount(grid); }
    Variant Cell(const char* grid, int row, const char* column) const { return source_.CellValue(grid, row, column); }
    QString Text(const char* grid, int row, const char* column) const { return Cell(grid, row, column).AsString(); }
    bool Filled(const char* grid, int row, const char* column) const
    {
        // Asks only whether something stands in the cell. The text is not trimmed here, unlike
        // that of a field read through Edit.
        const Variant value = Cell(grid, row, column);
        return !value.IsNull() && !value.AsString().isEmpty();
    }
    /// A number cell as a number, a typed text as the window reads it; an empty cell is 0.
    Decimal Amount(const char* grid, int row, const char* column) const
    {
        // The type is asked before the value because a cell may hold either typed text or a
        // number. Both become the same Decimal, so the rules can compare a typed rate with a
        // stored one.
        const Variant value = Cell(grid, row, column);
        return value.GetType() == Variant::Type::Text ? SafeStrToFloat(value.AsString())
               : value.IsNull()                       ? Decimal()
                                                      : value.AsDecimal();
    }
    // An empty cell reads as 0, so a rule built on this refuses a missing amount and a 0 alike.
    bool Zero(const char* grid, int row, const char* column) const { return Amount(grid, row, column).IsZero(); }
    int Integer(const char* grid, int row, const char* column) const
    {
        return int(Amount(grid, row, column).ToInteger());
    }
    /// The sum of the column's amounts above 0 over the rows whose `filter` cell holds `value`, rounded to the amount
    /// decimals that the user sees, as the window's totals show it.
    /// The sums of a column are worked out once, by the filter's values, however many rows ask.
    Decimal RoundedSum(const char* grid, const char* column, const char* filter, const QString& value) const
    {
        // The first request for a grid, column and filter creates an empty map here, and later
        // ones find it filled. The reference stays good while other entries are added, as a
        // std::map does not move its elements.
        std::map<QString, Decimal>& sums = sums_[{grid, column, filter}];
        if (sums.empty()) {
            // An empty map stands for a column not yet added up; a grid without rows leaves it so, which costs nothing.
            for (int row = 0; row < Rows(grid); ++row) {
                const Decimal amount = Amount(grid, row, column);
                // Rows are grouped by the filter cell's exact text. An amount below 0 adds
                // nothing: 100, -20 and 50 under one code make 150.
                sums[Text(grid, row, filter)] += amount > Decimal() ? amount : Decimal();
            }
        }
        // The kept sums are unrounded and only the answer is rounded. At two decimals, 10.004
        // twice gives 20.008 and so 20.01, where rounding each row first would give 20.00. A value
        // that no row holds gives 0, and find keeps the question from adding an entry.
        const auto found = sums.find(value);
        return found == sums.end() ? Decimal() : found->second.Round(GetNDSVal()[ndstTutar]);
    }
    bool HasValue(const char* grid, const char* column, const QString& value) const
    {
        // The text must match exactly, case included, and a grid without rows gives false.
        for (int row = 0; row < Rows(grid); ++row) {
            if (Text(grid, row, column) == value)
                return true;
        }
        return false;
    }
    /// An amount in a message, as the window's numbers read.
    static QString Number(Decimal value) { return value.ToString().replace(u'.', u','); }
    /// Whether two codes are the same, letters A to Z in either case.
    static bool SameCode(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
    /// A partial withholding's code that the sellers' report is held against: 250, or 201 to 227.
    static bool KismiKodu(const QString& code)
    {
        // The ends of the range belong to it: 201 and 227 pass, 200 and 228 do not. A partial
        // withholding with any other code is not compared with the sellers at all.
        const int number = SafeStrToInt(code);
        return code == u"250" || (number >= 201 && number <= 227);
    }

    // How a rule refuses.

    [[noreturn]] void Reddet(const Caption& message) { source_.RaiseBeyanErr(message); }
    /// The field or grid row that the message is about is brought into sight first: a message such as "Lütfen
    /// Telefon Numarası Bilgilerini Doldurunuz" does not say which of the three pages lacks it.
    [[noreturn]] void Reddet(const Caption& message, const char* control, int row = -1)
    {
        // The focus has to move before the error is raised, since nothing after the raise runs.
        // The row stays -1 when the message is about a field or a grid as a whole.
        source_.FocusControl(control, row);
        source_.RaiseBeyanErr(message);
    }
    /// A message about a row: the table's beginning and the row's number.
    [[noreturn]] void SatiriReddet(Message message, Message table, const char* grid, int row)
    {
        // Rows count from 0 in the source and from 1 in the message, so row 0 is told as 1, while
        // the focus gets the index unchanged.
        Reddet(message.Format(table.Text(), row + 1), grid, row);
    }
    /// Goes on only when the user says so.
    static void AskToGoOn(Message question)
    {
        if (!Ask(question))
            Abort();
    }

    // The rules, in their order.

    void CheckTelefonBilgileri()
    {
        // The parts are tried in this order, so the first empty one gets the focus.
        for (const char* phone :
             {"txtBynDuzTelNo__1", "txtBynDuzTelNo__2", "txtDuzenlemeTelNo__1", "txtDuzenlemeTelNo__2"}) {
            if (Empty(phone))
                Reddet(msg::TelefonDoldurunuz, phone);
        }
        // WrongLength would let an empty part through. The plain comparison does not, as an empty
        // text has length 0, so the contact phone needs no separate question.
        if (Edit("txtIrtibatTel__1").size() != 3)
            Reddet(msg::AlanKodu3, "txtIrtibatTel__1");
        if (Edit("txtIrtibatTel__2").size() != 7)
            Reddet(msg::EsasNumara7, "txtIrtibatTel__2");
    }

    void CheckMukellefKimlikBilgileri()
    {
        // One of the two numbers is enough. Each length test then passes over the number left
        // empty, so a taxpayer with only a tax number of 10 characters gets through both.
        if (Empty("txtTcKimlikNo") && Empty("txtVergiKimlikNo"))
            Reddet(msg::MukellefKimlikYok, "txtTcKimlikNo");
        if (WrongLength("txtVergiKimlikNo", 10))
            Reddet(msg::Vkn10, "txtVergiKimlikNo");
        if (WrongLength("txtTcKimlikNo", 11))
            Reddet(msg::Tckn11, "txtTcKimlikNo");
    }

    void CheckKimlikBilgileri()
    {
        // The two persons follow the taxpayer's rule: either number will do, but not neither.
        // Absence is asked first because the length tests below accept an empty field.
        if (Empty("txtDuzenlemeTCKimlikNo") && Empty("txtDuzenlemeVergiKNo"))
            Reddet(msg::SifatKimlikYok, "txtDuzenlemeTCKimlikNo");
        if (Empty("txtBynDuzTCKimlikNo") && Empty("txtBynDuzVergiKNo"))
            Reddet(msg::DuzenleyenKimlikYok, "txtBynDuzTCKimlikNo");
        for (const char* tckn : {"txtTcKimlikNo", "txtDuzenlemeTCKimlikNo", "txtBynDuzTCKimlikNo"}) {
            if (WrongLength(tckn, 11))
                Reddet(msg::Tckn11, tckn);
        }
        // The capacity's tax number is not held to its length here.
        for (const char* vkn : {"txtVergiKimlikNo", "txtBynDuzVergiKNo"}) {
            if (WrongLength(vkn, 10))
                Reddet(msg::Vkn10, vkn);
        }
        if (Empty("txtBynDuzSoyadi"))
            Reddet(msg::DuzenleyenSoyadiYok, "txtBynDuzSoyadi");
    }

    void CheckEpostaAdresleri()
    {
        // The addresses are optional, and only one that is filled in has to be well formed.
        for (const char* eposta : {"txtDuzenlemeEPosta", "txtBynDuzEPosta", "txtEposta"}) {
            if (!Empty(eposta) && !IsValidEMail(Edit(eposta)))
                Reddet(msg::EpostaGecersiz, eposta);
        }
    }

    void CheckBildirimTablolari()
    {
        // Rows in any one of the three tables suffice. The refusal names no control, so the focus
        // stays where it is.
        if (Rows(TTU) == 0 && Rows(KTU) == 0 && Rows(IBTTU) == 0)
            Reddet(msg::BildirimTablolariBos);
    }

    /// The three rules of a row of a table of the tax note.
    void CheckVergiSatiri(const char* grid, Message table, int row, const char* islemTuru, const char* matrah,
                          const char* oran)
    {
        // The caller names the columns, which lets three grids share these rules. In a row lacking
        // several cells the operation is asked for first, then the base, then the rate.
        if (Text(grid, row, islemTuru).isEmpty())
            SatiriReddet(msg::IslemTuruGirilmeli, table, grid, row);
        if (Zero(grid, row, matrah))
            SatiriReddet(msg::MatrahGirilmeli, table, grid, row);
        if (Zero(grid, row, oran))
            SatiriReddet(msg::OranGirilmeli, table, grid, row);
    }

    /// The first seller of the report that `matches`, and the rounded base of the sellers of its operation; none when
    /// no seller does.
    std::optional<std::pair<QString, Decimal>> MatchingSeller(const std::function<bool(int row)>& matches) const
    {
        for (int row = 0; row < Rows(Kesinti); ++row) {
            if (matches(row)) {
                // The seller's own spelling of the code is used for the sum, because SameCode may
                // have matched it in another case while the sums are kept by exact text.
                const QString code = Text(Kesinti, row, KesIslemTuru);
                // The sum takes in every seller of the operation, whatever its rate, just as the
                // tax note's base does. With bases of 100 at one rate and 50 at another under one
                // code, both sides come to 150 for either row.
                return std::pair(code, RoundedSum(Kesinti, KesVTMatrah, KesIslemTuru, code));
            }
        }
        return std::nullopt;
    }

    void CheckTamTevkifatUygulananlar()
    {
        for (int row = 0; row < Rows(TTU); ++row) {
            CheckVergiSatiri(TTU, msg::PTTU, row, TTUIslemTuru, TTUMatrah, TTUOran);
            // Version 15 asks only the three rules above of a row.
            if (!surum16_)
                continue;
            // Each operation withheld in full stands in the sellers' report at its rate, with the same base.
            const QString code = Text(TTU, row, TTUIslemTuru);
            const int rate = Integer(TTU, row, TTUOran);
            const Decimal base = RoundedSum(TTU, TTUMatrah, TTUIslemTuru, code);
            const auto seller = MatchingSeller([&](int seller) {
                return SameCode(Text(Kesinti, seller, KesIslemTuru), code) &&
                       Integer(Kesinti, seller, KesKdvOran) == rate;
            });
            if (!seller)
                Reddet(msg::TamKesintiKaydiYok.Format(code, rate), TTU, row);
            // Both bases are already rounded to the displayed decimals, so the margin forgives no
            // visible difference: at two decimals, 1000.00 against 1000.01 is refused.
            if ((base - seller->second).Abs() > kEsitlikPayi)
                Reddet(msg::TamMatrahEslesmiyor.Format(code, Number(base), seller->first, Number(seller->second)), TTU,
                       row);
        }
    }

    void CheckIstegeBagliTamTevkifatUygulananlar()
    {
        for (int row = 0; row < Rows(IBTTU); ++row)
            CheckVergiSatiri(IBTTU, msg::PIBTTU, row, IBTTUIslemTuru, IBTTUMatrah, IBTTUOran);
        if (!surum16_)
            return;
        // The document's series is asked here and not with the annex's other cells, so a missing
        // one is told before the partial withholdings and the sellers are looked at.
        for (int row = 0; row < Rows(IBTTUK); ++row) {
            if (Text(IBTTUK, row, IBTTUKFatBelgeSeri).isEmpty())
                SatiriReddet(msg::BelgeSerisiGirilmeli, msg::PIBTTU, IBTTUK, row);
        }
    }

    void CheckKismiTevkifatUygulananlar()
    {
        for (int row = 0; row < Rows(KTU); ++row) {
            CheckVergiSatiri(KTU, msg::PKTU, row, KTUIslemTuru, KTUMatrah, KTUOran);
            const QString code = Text(KTU, row, KTUIslemTuru);
            if (!surum16_ || !KismiKodu(code))
                continue;
            const int rate = Integer(KTU, row, KTUOran);
            const QString ratio = Text(KTU, row, KTUTevOran);
            const Decimal base = RoundedSum(KTU, KTUMatrah, KTUIslemTuru, code);
            // Besides code and rate, the share must agree, compared as text: a row with "9/10"
            // finds no seller that has "7/10". The share only decides whether a seller is found.
            // The base compared afterwards is that of the whole operation.
            const auto seller = MatchingSeller([&](int seller) {
                const QString sellerCode = Text(Kesinti, seller, KesIslemTuru);
                return KismiKodu(sellerCode) && SameCode(sellerCode, code) &&
                       Integer(Kesinti, seller, KesKdvOran) == rate &&
                       SameCode(Text(Kesinti, seller, KesTevOran), ratio);
            });
            if (!seller)
                Reddet(msg::KismiKesintiKaydiYok.Format(code, rate, ratio), KTU, row);
            if ((base - seller->second).Abs() > kEsitlikPayi)
                Reddet(msg::KismiMatrahEslesmiyor.Format(code, Number(base), seller->first, Number(seller->second)),
                       KTU, row);
        }
    }

    void CheckKesintiYapilanlar()
    {
        for (int row = 0; row < Rows(Kesinti); ++row) {
            const bool tckn = Filled(Kesinti, row, KesTcNo);
            const bool vkn = Filled(Kesinti, row, KesVKNo);
            const bool noNumber = Text(Kesinti, row, KesTcNo).isEmpty() && Text(Kesinti, row, KesVKNo).isEmpty();
            // A seller with either number needs no name here. Without one, version 16 is content
            // with the surname, while version 15 wants both names.
            if (surum16_) {
                if (noNumber && Text(Kesinti, row, KesSoyadi).isEmpty())
                    Reddet(msg::KesintiSoyadiYok, Kesinti, row);
                if (!Filled(Kesinti, row, KesIslemTuru))
                    SatiriReddet(msg::KesintiIslemTuruGirilmeli, msg::PKES, Kesinti, row);
            } else if (noNumber && (Text(Kesinti, row, KesAdi).isEmpty() || Text(Kesinti, row, KesSoyadi).isEmpty())) {
                Reddet(msg::KesintiKimlikYok, Kesinti, row);
            }
            if (!Filled(Kesinti, row, KesOdemeTuru))
                Reddet(msg::OdemeTuruGirilmeli.Format(row + 1), Kesinti, row);
            if (!Filled(Kesinti, row, KesVTMatrah))
                SatiriReddet(msg::VergiyeTabiMatrahGirilmeli, msg::PKES, Kesinti, row);
            // The base above only has to be present, whereas the withheld VAT must also differ
            // from 0.
            if (Zero(Kesinti, row, KesTevkifKdvTut))
                SatiriReddet(msg::TevkifEdilenGirilmeli, msg::PKES, Kesinti, row);
            if (!surum16_)
                continue;
            const QString odemeTuru = Text(Kesinti, row, KesOdemeTuru);
            const bool yurtDisi = Filled(Kesinti, row, KesYurDisKim);
            // "102" is a payment at home and "101" one abroad. The first refuses an identity
            // abroad, the second demands one and allows neither local number, so "101" with both
            // an identity abroad and a tax number is refused. Other kinds pass both tests.
            if (odemeTuru == u"102" && yurtDisi)
                Reddet(
                    msg::GenelOdemedePasaport.Format(msg::PKES.Text(), row + 1, msg::GenelOdemedePasaportSonu.Text()),
                    Kesinti, row);
            if (odemeTuru == u"101" && !(yurtDisi && !tckn && !vkn))
                Reddet(
                    msg::YurtDisiOdemedeKimlik.Format(msg::PKES.Text(), row + 1, msg::YurtDisiOdemedeKimlikSonu.Text()),
                    Kesinti, row);
            if (!Text(Kesinti, row, KesTcNo).isEmpty() && Text(Kesinti, row, KesTcNo).size() != 11)
                SatiriReddet(msg::KesintiTckn11, msg::PKES, Kesinti, row);
            if (!Text(Kesinti, row, KesVKNo).isEmpty() && Text(Kesinti, row, KesVKNo).size() != 10)
                SatiriReddet(msg::KesintiVkn10, msg::PKES, Kesinti, row);
        }
        // The shares are compared in a second pass, so every row's missing cells are told before
        // any wrong share.
        if (surum16_)
            CheckKesintiTevkifatOranlari();
        // The totals are read as the window's fields show them, not added up again, so they must
        // be up to date before the checks run. A difference such as 0.01 asks the user, and each
        // of the two totals asks for itself.
        if ((SafeStrToFloat(source_.FieldValue(VBKdvMatrah).AsString()) -
             SafeStrToFloat(source_.FieldValue(GenelTopMatrah).AsString()))
                .Abs() > kEsitlikPayi)
            AskToGoOn(msg::MatrahToplamiFarkli);
        if ((SafeStrToFloat(source_.FieldValue(VBTevEdilenKdv).AsString()) -
             SafeStrToFloat(source_.FieldValue(GenelTopTevkifTut).AsString()))
                .Abs() > kEsitlikPayi)
            AskToGoOn(msg::TevkifToplamiFarkli);
    }

    /// A seller's share is the one its operation's list gives, or none for an operation withheld in full.
    void CheckKesintiTevkifatOranlari()
    {
        for (int row = 0; row < Rows(Kesinti); ++row) {
            const QString expected = Kdv2BeklenenTevkifatOrani(Text(Kesinti, row, KesIslemTuru).trimmed());
            const QString ratio = Text(Kesinti, row, KesTevOran).trimmed();
            // Nothing is compared when the list gives no single share for the code, or when the
            // seller's share is left empty.
            if (expected.isEmpty() || ratio.isEmpty())
                continue;
            // "--" marks an operation withheld in full: a seller showing "9/10" there is refused,
            // one showing "--" is not. For the rest the texts must be equal, so "7/10" fails where
            // "9/10" is expected.
            if (expected == u"--" && ratio != u"--")
                Reddet(msg::TevkifatOraniGirilmemeli.Format(row + 1), Kesinti, row);
            if (expected != u"--" && ratio != expected)
                Reddet(msg::HataliTevkifatOrani.Format(row + 1, expected), Kesinti, row);
        }
    }

    void CheckTevkifatIthalatEki()
    {
        // Operation 106 in the tax note and the import annex require each other. A row of the
        // annex without 106 in the note is refused in the loop.
        const bool has106 = HasValue(TTU, TTUIslemTuru, "106");
        for (int row = 0; row < Rows(TTKI); ++row) {
            if (!has106)
                Reddet(msg::IthalatIcin106Yok, TTKI, row);
            if (!Filled(TTKI, row, TTKISerDolGBTar))
                SatiriReddet(msg::GirisTarihiGirilmeli, msg::PTTKI, TTKI, row);
            if (!Filled(TTKI, row, TTKISerDolGBSay))
                SatiriReddet(msg::GirisSayisiGirilmeli, msg::PTTKI, TTKI, row);
        }
        // The other direction stands after the loop because an annex without rows never enters it.
        // Rows of other operations alone do not satisfy it either.
        if (has106 && !HasValue(TTKI, TTKIIslemTuru, "106"))
            Reddet(msg::IthalatEkiDoldurulmali, TTKI, -1);
    }

    void CheckIstegeBagliTamTevkifatEki()
    {
        for (int row = 0; row < Rows(IBTTUK); ++row) {
            // The order of this list is the order in which a row's missing cells are told.
            const std::pair<const char*, Message> required[] = {
                {IBTTUKVkn, msg::SaticiVknGirilmeli},
                {IBTTUKFatBelgeTar, msg::BelgeTarihiGirilmeli},
                {IBTTUKFatBelgeSiraNo, msg::BelgeSiraNoGirilmeli},
                {IBTTUKIslemTur, msg::IslemTuruGirilmeli},
                {IBTTUKUnvan, msg::SaticiUnvaniGirilmeli},
            };
            for (const auto& [column, message] : required) {
                if (!Filled(IBTTUK, row, column))
                    SatiriReddet(message, msg::PIBTTU, IBTTUK, row);
            }
            if (surum16_ && !Filled(IBTTUK, row, IBTTUKFatTur))
                SatiriReddet(msg::FaturaTuruGirilmeli, msg::PIBTTU, IBTTUK, row);
            const QString code = Text(IBTTUK, row, IBTTUKIslemTur);
            if (!HasValue(IBTTU, IBTTUIslemTuru, code))
                Reddet(msg::EkHataliIslemTuru, IBTTUK, row);
            // The VAT is compared by operation, not row by row: annex rows of 50 and 30 agree with
            // a single table row of 80. Both sums are rounded to the same decimals, so they are
            // compared without a margin.
            if (RoundedSum(IBTTUK, IBTTUKVergi, IBTTUKIslemTur, code) !=
                RoundedSum(IBTTU, IBTTUVergi, IBTTUIslemTuru, code))
                Reddet(msg::EkVergiToplamiFarkli.Format(msg::EkVergiToplamiFarkliSonu.Text()), IBTTUK, row);
        }
        // The loop has nothing to say about an annex without rows, so that case is caught here.
        // The row count is asked first, which keeps row 0 from being read in an empty table.
        if (Rows(IBTTU) > 0 && Filled(IBTTU, 0, IBTTUIslemTuru) && Rows(IBTTUK) == 0)
            Reddet(msg::EkGirilmeli, IBTTUK, -1);
    }

    // Only referred to, so the caller's source must live as long as this object.
    DeclarationSource& source_;
    bool surum16_;
    // Keyed by grid, column and filter column, then by the filter's value. It is mutable because
    // the const method RoundedSum fills it on demand.
    mutable std::map<std::tuple<QString, QString, QString>, std::map<QString, Decimal>> sums_;
};

} // namespace

void Kdv2KurallariniUygula(DeclarationSource& source, bool surum16)
{
    // A fresh object for each call means that the sums start empty and reflect the rows as they
    // now stand.
    Kurallar(source, surum16).Uygula();
}

} // namespace tavelmor
