/*
 * Checks a filled-in declaration rule by rule and stops at the first one broken. Uygula runs the
 * checks in a fixed order; they read fields and grid cells from the declaration source through a
 * few small helpers and hand a broken rule to Reddet, which moves the focus and raises the
 * message. Since Reddet does not return, the code after a rejection can rely on the rule. The
 * version descriptor decides which checks run and gives the captions for messages about single
 * cells.
 */
#include "declarations/provisional/provisional_checks.h"

#include "core/lib/conversions.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/framework/version_descriptor.h"
#include "declarations/provisional/provisional_captions.h"
#include "declarations/provisional/provisional_engine.h"
#include "declarations/provisional/provisional_rows.h"
#include "platform/formats.h"

#include <QSet>

namespace tavelmor {
namespace {

using namespace gecici;

/// The deduction kind "Diğer İndirimler", the only one that takes a description.
constexpr char kDigerIndirimler[] = "150";
/// The method of determining the income that a self-employment annex needs among the firms.
constexpr char kSerbestMeslek[] = "Serbest Meslek";
/// The row "PASİF TOPLAMI" of the liabilities.
constexpr int kPasifToplamiSatiri = 112;
/// The deduction of education and health expenses, and the exemption of industrial property rights.
constexpr char kEgitimSaglikIndirimi[] = "104";
constexpr char kSinaiMulkiyetIstisnasi[] = "205";
/// How far two amounts of version 24's checks may differ and count as equal.
const Decimal kTolerans = 0.009_d;

// A null counts as 0 here, which suits sums and comparisons. A check that must tell an empty cell
// from a typed 0 asks Dolu instead.
Decimal Tutar(const Variant& value)
{
    if (value.IsNull())
        return {};
    if (value.GetType() == Variant::Type::Text)
        return SafeStrToFloat(value.AsString());
    return value.AsDecimal();
}

/// A cell that got a value: a text that is not empty, or any number, 0 included.
bool Dolu(const Variant& value)
{
    // The text is not trimmed, so one made of blanks counts as a value.
    return !value.IsNull() && !(value.GetType() == Variant::Type::Text && value.AsString().isEmpty());
}

// One run of the rules over one declaration. The underscore at the end of EgitimSaglik_ and
// SinaiMulkiyet_ keeps these methods apart from the grids EgitimSaglik and SinaiMulkiyet, whose
// names a member without it would hide inside the class.
class Kurallar {
public:
    Kurallar(DeclarationSource& source, const VersionDescriptor& version) : s_(source), version_(version) {}

    // Where several rules are broken, the order of the calls decides which message the user gets.
    void Uygula()
    {
        KazancVeIndirimler();
        // Any version text other than "23" takes these four checks, not just "24".
        if (version_.surum != "23") {
            EgitimSaglik_();
            SinaiMulkiyet_();
            YurtDisiHizmet({"txtYurDisEgHizIndTutE", "txtYurDisEgHizVudKar", YurtDisiEgitim, "121", 0,
                            msg::EgitimIndirimVudKar, msg::EgitimIndirimPozitif});
            YurtDisiHizmet({"txtYurDisMukKisIndTutS", "txtYurDisMukKisVudKar", YurtDisiSaglik, "120", 1,
                            msg::SaglikIndirimVudKar, msg::SaglikIndirimPozitif});
        }
        SerbestMeslekTespitYontemi();
        KazancTespitYontemi();
        IsletmeHesabiOzeti();
        BrutKazancDagilimi();
        PasifToplami();
        Okunabilirlik();
    }

private:
    Decimal Alan(const char* field) const { return Tutar(s_.FieldValue(field)); }
    QString Metin(const char* field) const { return s_.FieldValue(field).AsString(); }
    int Satirlar(const char* grid) const { return s_.GridRowCount(grid); }
    Variant Hucre(const char* grid, int row, const QString& column) const { return s_.CellValue(grid, row, column); }
    // With the default row of -1 the control is meant as a whole, and an empty focus leaves the
    // cursor where it is. The focus is moved first, because nothing after RaiseBeyanErr runs. The
    // noreturn mark depends on that call never coming back.
    [[noreturn]] void Reddet(const Caption& message, const QString& focus = {}, int row = -1)
    {
        if (!focus.isEmpty())
            s_.FocusControl(focus, row);
        s_.RaiseBeyanErr(message);
    }

    void KazancVeIndirimler()
    {
        const Decimal tz = Alan(TicariZarar), tk = Alan(TicariKar), sz = Alan(SerbestMeslekZarar),
                      sk = Alan(SerbestMeslekKar), yi = Alan(YatirimIndirimi), he = Alan(HasilatEsasliKazanc);
        const Decimal sifir;
        // One of the five profit and loss fields must differ from 0. The investment allowance is
        // not among them, as it is no income of its own.
        if (tk.IsZero() && tz.IsZero() && sk.IsZero() && sz.IsZero() && he.IsZero())
            Reddet(msg::EnAzBirKazanc, TicariKar);
        if (tk > sifir && tz > sifir)
            Reddet(msg::TicariZararVeKar, TicariKar);
        if (sk > sifir && sz > sifir)
            Reddet(msg::SerbestMeslekZararVeKar, SerbestMeslekKar);
        if (tk.IsZero() && yi > sifir)
            Reddet(msg::YatirimIndirimiKarsiz, YatirimIndirimi);
        // Commercial profit or loss and revenue-based income need a row among the firms; the
        // self-employed income below needs its own annex instead.
        if ((!tk.IsZero() || !tz.IsZero() || !he.IsZero()) && Satirlar(Firmalar) == 0)
            Reddet(msg::TespitYontemiGerekli, Firmalar);
        if ((!sk.IsZero() || !sz.IsZero()) && Satirlar(SerbestMeslek) == 0)
            Reddet(msg::SerbestMeslekEkiGerekli, SerbestMeslek);
        for (int row = 0; row < Satirlar(Indirimler); ++row) {
            // The description is judged before amount and kind, so a row that has a description
            // but no kind yet is told about the description: an empty kind is not "150".
            const bool diger = Hucre(Indirimler, row, IndTuru).AsString().trimmed() == kDigerIndirimler;
            const bool aciklama = Dolu(Hucre(Indirimler, row, IndAciklama));
            if (!diger && aciklama)
                Reddet(msg::DigerIndirimDisiAciklama, Indirimler, row);
            if (diger && !aciklama)
                Reddet(msg::DigerIndirimAciklama, Indirimler, row);
            // A typed amount of 0 passes; only an empty cell is refused. Messages give row + 1,
            // because the user counts rows from 1.
            if (!Dolu(Hucre(Indirimler, row, IndTutari)))
                Reddet(msg::IndirimTutari.Format(row + 1), Indirimler, row);
            if (!Dolu(Hucre(Indirimler, row, IndTuru)))
                Reddet(msg::IndirimTuru.Format(row + 1), Indirimler, row);
        }
    }

    /// The expenses of education and health: the invoiced person "Kendisi" is the declarant, and the declared
    /// amounts are the deduction of kind 104, within a tenth of the profit.
    void EgitimSaglik_()
    {
        // Any of the four identity numbers may stand for the declarant. Empty ones are left out,
        // so that the list holds real numbers only.
        QStringList numaralar;
        for (const char* field : {"txtTcKimlikNo", "txtVergiKimlikNo", "txtBHSVTcNo", "txtBHSVVknNo"}) {
            const QString number = Metin(field).trimmed();
            if (!number.isEmpty())
                numaralar << number;
        }
        Decimal beyan;
        for (int row = 0; row < Satirlar(EgitimSaglik); ++row) {
            const QString kisi = Hucre(EgitimSaglik, row, "clEgiSagHarEki_8").AsString().trimmed();
            // The cell may hold the code "1" or the word itself, in any case.
            if (kisi == "1" || kisi.compare("Kendisi", Qt::CaseInsensitive) == 0) {
                const QString number = Hucre(EgitimSaglik, row, "clEgiSagHarEki_9").AsString().trimmed();
                if (number.isEmpty() || !numaralar.contains(number))
                    Reddet(msg::EgitimSaglikKendisi, EgitimSaglik, row);
            }
            // Every row's amount is added, whoever the invoice names; the identity test applies to
            // the declarant's own rows alone.
            beyan += Tutar(Hucre(EgitimSaglik, row, "clEgiSagHarEki_11"));
        }
        bool indirim = false;
        Decimal indirimler;
        for (int row = 0; row < Satirlar(Indirimler); ++row) {
            if (Hucre(Indirimler, row, IndTuru).AsString().trimmed() == kEgitimSaglikIndirimi) {
                indirim = true;
                indirimler += Tutar(Hucre(Indirimler, row, IndTutari));
            }
        }
        // Expense rows need a deduction of kind 104. The reverse case is caught by the last
        // comparison: without rows the declared sum is 0, and a deduction above the tolerance
        // differs from it.
        if (Satirlar(EgitimSaglik) > 0 && !indirim)
            Reddet(msg::EgitimSaglikIndirimi, Indirimler);
        if (!indirim)
            return;
        // A profit of 10000 allows deductions of 1000, plus the tolerance. Several rows of the
        // kind are taken together.
        if (indirimler > Decimal::MulDiv(Alan(Kar), 1, 10) + kTolerans)
            Reddet(msg::EgitimSaglikKarSiniri, Indirimler);
        // The tolerance lets through differences smaller than a hundredth: 500 against 500.005
        // passes, 500 against 500.01 differs by more than 0.009 and is refused.
        if ((beyan - indirimler).Abs() > kTolerans)
            Reddet(msg::EgitimSaglikBeyanToplami, EgitimSaglik);
    }

    /// The industrial property rights: each row's loss given, never a profit and a loss at once, and their
    /// exemption equal to the profit of the exemption "5/B".
    void SinaiMulkiyet_()
    {
        Decimal istisna;
        for (int row = 0; row < Satirlar(SinaiMulkiyet); ++row) {
            // The loss must be typed even where there is none; a 0 is enough.
            const Variant zarar = Hucre(SinaiMulkiyet, row, "clSinMulHakIst_7");
            if (!Dolu(zarar))
                Reddet(msg::SinaiZararGirilmeli.Format(row + 1), SinaiMulkiyet, row);
            if (Tutar(Hucre(SinaiMulkiyet, row, "clSinMulHakIst_6")) > Decimal() && Tutar(zarar) > Decimal())
                Reddet(msg::SinaiKarVeZarar, SinaiMulkiyet, row);
            istisna += Tutar(Hucre(SinaiMulkiyet, row, "clSinMulHakIst_8"));
        }
        bool var = false;
        Decimal kar;
        for (int row = 0; row < Satirlar(IstisnaTablosu); ++row) {
            const QString kod = Hucre(IstisnaTablosu, row, "clIst_1").AsString().trimmed();
            // The exemption is known by its code or by a text that contains "5/B" in either case,
            // and all matching rows add to the profit.
            if (kod == kSinaiMulkiyetIstisnasi || kod.toUpper().contains("5/B")) {
                var = true;
                kar += Tutar(Hucre(IstisnaTablosu, row, "clIst_2"));
            }
        }
        // The tables are held to each other both ways: rights without the exemption are refused at
        // once, and an exemption without rights passes only if its profit is 0 within the
        // tolerance.
        if ((Satirlar(SinaiMulkiyet) > 0 && !var) || (var && (istisna - kar).Abs() > kTolerans))
            Reddet(msg::SinaiIstisnaTutari, SinaiMulkiyet);
    }

    /// A service table of version 24: its deduction within its profit, above 0 when it has rows, and equal to the
    /// first deduction of its kind.
    struct Hizmet {
        // The field of the declared deduction, which also gets the focus whichever of the table's
        // checks fails.
        const char* indirimAlani;
        // The field of the profit that the deduction may not exceed.
        const char* vudKarAlani;
        const char* grid;
        const char* indirimKodu;
        // The position in the list of expense kinds, counted from 0; it only serves the wording of
        // the last message.
        int harcamaTuru;
        Message vudKarMesaji;
        Message pozitifMesaji;
    };
    // Runs the same three checks for the education and the health table, which differ only in the
    // values passed in.
    void YurtDisiHizmet(const Hizmet& hizmet)
    {
        const Decimal indirim = Alan(hizmet.indirimAlani);
        // This limit is exact: kTolerans is not added to the profit.
        if (indirim > Alan(hizmet.vudKarAlani))
            Reddet(hizmet.vudKarMesaji, hizmet.indirimAlani);
        // No rows and no deduction means that the table is not used. Past this line, a deduction
        // that is not above 0 can only belong to a table with rows.
        if (Satirlar(hizmet.grid) == 0 && !(indirim > Decimal()))
            return;
        if (!(indirim > Decimal()))
            Reddet(hizmet.pozitifMesaji, hizmet.indirimAlani);
        for (int row = 0; row < Satirlar(Indirimler); ++row) {
            if (Hucre(Indirimler, row, IndTuru).AsString().trimmed() != hizmet.indirimKodu)
                continue;
            if ((indirim - Tutar(Hucre(Indirimler, row, IndTutari))).Abs() <= kTolerans)
                return;
            // Later rows of the same kind are not looked at. With 300 declared and rows of 200 and
            // 100, the first row decides and the declaration is refused.
            break;
        }
        // Reached when the first row of the kind differs and also when there is no such row at
        // all.
        const QString aciklama =
            TGeciciVergiBeyannamesiEngine(QString()).GetRehberDisplayValue(rehber::Indirimler, hizmet.indirimKodu);
        Reddet(msg::HizmetIndirimiEsit.Format(hizmet.indirimKodu, aciklama,
                                              GeciciVergiListesi(rehber::HarcamaTurleri).value(hizmet.harcamaTuru)),
               hizmet.indirimAlani);
    }

    void SerbestMeslekTespitYontemi()
    {
        if (Satirlar(SerbestMeslek) == 0)
            return;
        // One firm row with this method is enough, and its case does not matter. Without
        // self-employment rows the check is skipped.
        for (int row = 0; row < Satirlar(Firmalar); ++row) {
            if (Hucre(Firmalar, row, TespitSekli).AsString().compare(kSerbestMeslek, Qt::CaseInsensitive) == 0)
                return;
        }
        Reddet(msg::SerbestMeslekTespitSatiri, Firmalar);
    }

    void KazancTespitYontemi()
    {
        const QString tc = Metin("txtTcKimlikNo"), vkn = Metin("txtVergiKimlikNo");
        for (int row = 0; row < Satirlar(Firmalar); ++row) {
            if (!Dolu(Hucre(Firmalar, row, FirmaUnvan)))
                Reddet(msg::TespitUnvanBos.Format(row + 1), Firmalar, row);
            const QString v = Hucre(Firmalar, row, FirmaVkn).AsString();
            // A firm's number must be one of the declarant's two. With neither of them filled in
            // there is nothing to compare, and the row passes.
            if ((!tc.isEmpty() || !vkn.isEmpty()) && v != tc && v != vkn)
                Reddet(msg::TespitKimlikNo.Format(row + 1), Firmalar, row);
        }
    }

    void IsletmeHesabiOzeti()
    {
        for (int row = 0; row < Satirlar(IsletmeHesabi); ++row) {
            bool dolu = false;
            // One filled column from 2 to 7 is enough, 0 included, and the search ends there.
            for (int column = 2; column <= 7 && !dolu; ++column)
                dolu = Dolu(Hucre(IsletmeHesabi, row, QString("clIslHesOze_%1").arg(column)));
            if (!dolu)
                Reddet(msg::IsletmeHesabiTutar.Format(row + 1), IsletmeHesabi, row);
        }
    }

    void BrutKazancDagilimi()
    {
        const int rows = Satirlar(BrutKazanc);
        // This table must have at least one row, whatever else the declaration holds.
        if (rows == 0)
            Reddet(msg::BrutKazancSatir, BrutKazanc);
        QSet<QString> keys;
        for (int row = 0; row < rows; ++row) {
            const Variant kod = Hucre(BrutKazanc, row, FaaliyetKodu);
            if (!Dolu(kod))
                Reddet(msg::BrutFaaliyetKodu.Format(row + 1), BrutKazanc, row);
            // The length is taken from the text as typed, so blanks around the code count towards
            // the six characters.
            if (kod.AsString().size() != 6)
                Reddet(msg::BrutFaaliyetKoduHane.Format(row + 1), BrutKazanc, row);
            if (!Dolu(Hucre(BrutKazanc, row, BrutSatis)))
                Reddet(msg::BrutSatisTutari.Format(row + 1), BrutKazanc, row);
            const QString firma = Hucre(BrutKazanc, row, BrutFirma).AsString().trimmed();
            const QString code = kod.AsString().trimmed();
            // A row without a firm takes no part in the search for duplicates, so the same
            // activity may stand in several such rows.
            if (firma.isEmpty() || code.isEmpty())
                continue;
            // The pair has to be unique: the same code may appear under two firms, but a second
            // row with the same firm and code is refused.
            const QString key = firma + "-" + code;
            if (keys.contains(key))
                Reddet(msg::BrutTekrar, BrutKazanc, row);
            keys.insert(key);
        }
    }

    void PasifToplami()
    {
        // Rows are counted from 0, so row 112 exists only in a table of at least 113 rows; a
        // shorter one is not checked.
        if (Satirlar(PasifGrid) <= kPasifToplamiSatiri)
            return;
        if (Tutar(Hucre(PasifGrid, kPasifToplamiSatiri, PasifCariDonem)) < Decimal())
            Reddet(msg::PasifToplami.Format(Metin(AyrintiliBilancoFirmasi)), PasifGrid, kPasifToplamiSatiri);
    }

    /// Every date that the file writes, and every number read from a text, before anything is written.
    void Okunabilirlik()
    {
        const bool v23 = version_.surum == "23";
        struct Tarih {
            const char* grid;
            const char* column;
        };
        // Version 24 allows an expense without its document's date.
        const std::initializer_list<Tarih> tarihler = {{EgitimSaglik, "clEgiSagHarEki_5"},
                                                       {SinaiMulkiyet, "clSinMulHakIst_3"},
                                                       {YurtDisiEgitim, "clYurDisMukKis_8"},
                                                       {YurtDisiSaglik, "clYurDisMukKis_1_9"}};
        for (const Tarih& tarih : tarihler) {
            if (!v23 && QLatin1StringView(tarih.column) == QLatin1StringView("clEgiSagHarEki_5"))
                continue;
            for (int row = 0; row < Satirlar(tarih.grid); ++row) {
                const Variant value = Hucre(tarih.grid, row, tarih.column);
                // The null test comes first, so that only a cell with a value is asked for its
                // date.
                if (value.IsNull() || !value.AsDate().isValid())
                    Reddet(Hucre(tarih.grid, row, tarih.column, msg::HucreBos), tarih.grid, row);
            }
        }
        if (v23) {
            for (int row = 0; row < Satirlar(YurtDisiEgitim); ++row) {
                bool whole = false;
                Hucre(YurtDisiEgitim, row, "clYurDisMukKis_9").AsString().trimmed().toInt(&whole);
                // An empty cell fails as well, since toInt reports no number for an empty text.
                if (!whole)
                    Reddet(Hucre(YurtDisiEgitim, row, "clYurDisMukKis_9", msg::HucreSayiDegil), YurtDisiEgitim, row);
            }
        }
        for (const auto& [grid, column] :
             std::initializer_list<std::pair<const char*, const char*>>{{Dipnot2, "clDipnot1_789TLKur"},
                                                                        {Dipnot2, "clDipnot1_789Tutar"},
                                                                        {Dipnot3, "cl13SerToplamTutar"},
                                                                        {Dipnot4, "cl15IsletmePayOrani"},
                                                                        {Dipnot4, "cl15IsletmeTutari"},
                                                                        {Dipnot5, "cl16SerPayOrani"},
                                                                        {Dipnot5, "cl16SerTopSer"}}) {
            for (int row = 0; row < Satirlar(grid); ++row) {
                const Variant value = Hucre(grid, row, column);
                // Dots are taken out as thousands separators, "1.250" read as 1250, before the
                // text is tried as a number. A cell that does not hold text is passed over.
                if (value.GetType() == Variant::Type::Text &&
                    !ParseNumber(QString(value.AsString().trimmed()).remove(u'.')).has_value())
                    Reddet(Hucre(grid, row, column, msg::HucreSayiDegil), grid, row);
            }
        }
    }

    /// The message about a cell, naming its table, row and column by their captions.
    Caption Hucre(const char* grid, int row, const char* column, Message message) const
    {
        // Where the descriptor lacks the grid or the column, its internal name takes the caption's
        // place, so the message still says where to look.
        const GridRow* table = version_.grids.Find(grid);
        const ColumnRow* cell = table ? table->columns.Find(column) : nullptr;
        return message.Format(table ? table->caption.Text() : QString(grid), row + 1,
                              cell ? cell->caption.Text() : QString(column));
    }

    // Both members are references: the declaration and its version must outlive the object.
    DeclarationSource& s_;
    const VersionDescriptor& version_;
};

} // namespace

void GeciciVergiKurallariniUygula(DeclarationSource& source, const VersionDescriptor& version)
{
    // Coming back from this call means that all rules that apply to the version held.
    Kurallar(source, version).Uygula();
}

} // namespace tavelmor
