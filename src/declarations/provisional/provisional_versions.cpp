/*
 * Builds the descriptions of two versions of the provisional tax declaration: their fields, grids,
 * XML rows, file code and required entries. Version 23 is written out in full as tables of rows,
 * and version 24 starts from a freshly built 23 and changes only what differs, so most edits to 23
 * reach 24 as well. Rows refer to each other by name: a grid column names the field that takes its
 * total, and 24 looks up grids and columns of 23 by their names. Two constants at the end tie each
 * type and version string to its builder and to a shared open function.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/provisional/provisional_captions.h"
#include "declarations/provisional/provisional_engine.h"
#include "declarations/provisional/provisional_rows.h"
#include "declarations/provisional/provisional_xml_writer.h"
#include "declarations/provisional/statement_sheet.h"

namespace tavelmor {
namespace {

// Shortens the rows of the totals that version 24 adds under its grids. The page is fixed to
// EklerSayfasi, and the section is the name of the grid the total belongs to, such as EgitimSaglik
// or SinaiMulkiyet. Computed is the default because most of these fields are results; a caller
// passes false for an amount that is entered, as with txtYurDisEgHizMalGid. Use AmountField
// directly for a field on another page.
FieldRow ToplamAlani(const char* control, Message caption, const char* section, bool computed = true)
{
    return AmountField(control, caption, gecici::EklerSayfasi, section, computed);
}

/// A statement's grid: its fixed rows by their captions, and the current period's amount of each.
GridRow Tablo(const char* grid, const char* aciklama, const char* cariDonem, Message caption,
              const StatementSheet& sheet)
{
    // The two columns differ on purpose. The caption column is locked because its texts come from
    // the sheet, while the amount column is a plain Amount column without that lock. Only the
    // amount column sets its own parameters; the grid sets them too, like the other grids of this
    // declaration. The page is fixed here, so a statement grid built with this helper lands on
    // EklerSayfasi.
    GridRow row{.name = grid,
                .columns = {{.name = aciklama, .caption = gecici::msg::Aciklama, .editable = false},
                            {.name = cariDonem,
                             .kind = ValueKind::Amount,
                             .caption = gecici::msg::CariDonem,
                             .parameters = kTumParametreler}},
                .parameters = kTumParametreler,
                .caption = caption,
                .page = gecici::EklerSayfasi};
    // Each fixed row gets a single text, the caption, and no amount, so a fresh grid holds labels
    // only. The rows follow the order of Captions(), and an empty list leaves the grid without
    // fixed rows. The texts are copied into the row and nothing points back to the sheet, which
    // lets callers pass a temporary StatementSheet.
    for (const QString& text : sheet.Captions())
        row.fixedRows.append({text});
    return row;
}

} // namespace

// Assembles the descriptor from scratch on each call and returns it by value, so a caller may
// change its result without affecting another. GeciciVergi_24 relies on that, and also on names
// set here: it looks up the grids EgitimSaglik, SinaiMulkiyet, YurtDisiEgitim and YurtDisiSaglik,
// and columns such as clEgiSagHarEki_4 and clSinMulHakIst_5. Renaming one of these means changing
// both functions. The using directive lets the later statements write names such as EklerSayfasi
// without their namespace.
VersionDescriptor GeciciVergi_23()
{
    using namespace gecici;
    // The rows below use designated initialisers, which C++ requires in the order the members are
    // declared. In a field row, maxLength therefore comes after caption and before parameters;
    // moving it would not compile. A member that is left out takes its default, which is why plain
    // text entries such as txtBHSVAdi name no kind, and why computed is written only where it is
    // true.
    VersionDescriptor descriptor;
    descriptor.tipi = TBeyannameTipi::btGeciciVergi;
    // The same string is given to kVersion23 at the end of the file, and tipi is repeated there
    // too. Nothing here compares the two places, so keep them equal. Version 24 receives its own
    // string through Next.
    descriptor.surum = "23";
    // The control name identifies a field, not its caption: TicariZarar and TicariKar share one
    // caption, and so do the two parts of each telephone number. None of the computed rows in this
    // list sets parameters. The groups gbBHSV, gbBDM, gbBGM and gbYMM repeat the same eight
    // entries under their own prefixes, so a change to one usually belongs in all four. Their
    // limits fit Turkish identifiers: 11 digits for a TCKN, 10 for a VKN, and a telephone number
    // split into 3 and 7 digits.
    descriptor.fields = {
        {.control = gecici::TicariZarar, .kind = ValueKind::Amount, .caption = msg::TicariKazanc, .parameters = kTumParametreler, .page = gecici::MatrahSayfasi, .section = "grpMatBldrm1"},
        {.control = gecici::TicariKar, .kind = ValueKind::Amount, .caption = msg::TicariKazanc, .parameters = kTumParametreler, .page = gecici::MatrahSayfasi, .section = "grpMatBldrm1"},
        {.control = gecici::YatirimIndirimi, .kind = ValueKind::Amount, .caption = msg::YatirimIndirimi, .page = gecici::MatrahSayfasi, .section = "grpMatBldrm1"},
        {.control = gecici::Istisnalar, .kind = ValueKind::Amount, .caption = msg::Istisnalar, .page = gecici::MatrahSayfasi, .section = "grpMatBldrm1", .computed = true},
        {.control = gecici::KalanTicariKazanc, .kind = ValueKind::Amount, .caption = msg::KalanTicariKazanc, .page = gecici::MatrahSayfasi, .section = "grpMatBldrm1", .computed = true},
        {.control = gecici::SerbestMeslekZarar, .kind = ValueKind::Amount, .caption = msg::SerbestMeslekKazanci, .parameters = kTumParametreler, .page = gecici::MatrahSayfasi, .section = "grpMatBldrm1"},
        {.control = gecici::SerbestMeslekKar, .kind = ValueKind::Amount, .caption = msg::SerbestMeslekKazanci, .parameters = kTumParametreler, .page = gecici::MatrahSayfasi, .section = "grpMatBldrm1"},
        {.control = gecici::KarToplami, .kind = ValueKind::Amount, .caption = msg::KarToplami, .page = gecici::MatrahSayfasi, .section = "grpMatBldrm1", .computed = true},
        {.control = gecici::ZararToplami, .kind = ValueKind::Amount, .caption = msg::ZararToplami, .page = gecici::MatrahSayfasi, .section = "grpMatBldrm1", .computed = true},
        {.control = gecici::Zarar, .kind = ValueKind::Amount, .caption = msg::Zarar, .page = gecici::MatrahSayfasi, .section = "grpMatBldrm1", .computed = true},
        {.control = gecici::Kar, .kind = ValueKind::Amount, .caption = msg::Kar, .page = gecici::MatrahSayfasi, .section = "grpMatBldrm1", .computed = true},
        {.control = gecici::GecmisYilZararlari, .kind = ValueKind::Amount, .caption = msg::GecmisYilZararlari, .parameters = kTumParametreler, .page = gecici::MatrahSayfasi, .section = "grpMatBldrm1"},
        {.control = gecici::IndirimeEsasTutar, .kind = ValueKind::Amount, .caption = msg::IndirimeEsasTutar, .page = gecici::MatrahSayfasi, .section = "grpMatBldrm1", .computed = true},
        {.control = gecici::IndirimToplami, .kind = ValueKind::Amount, .caption = msg::Toplam, .page = gecici::MatrahSayfasi, .section = "grpBxIndirimler", .computed = true},
        {.control = gecici::DonemZarari, .kind = ValueKind::Amount, .caption = msg::DonemZarari, .page = gecici::MatrahSayfasi, .section = "grpBxIndirimler", .computed = true},
        {.control = gecici::GeciciVergiMatrahi, .kind = ValueKind::Amount, .caption = msg::GeciciVergiMatrahi, .page = gecici::MatrahSayfasi, .section = "grpBxIndirimler", .computed = true},
        {.control = gecici::IndirimliMatrah, .kind = ValueKind::Amount, .caption = msg::IndirimliMatrah, .parameters = kTumParametreler, .page = gecici::MatrahSayfasi, .section = "grpBxIndirimler"},
        {.control = gecici::IndirimliOran, .kind = ValueKind::Amount, .caption = msg::IndirimliOran, .parameters = kTumParametreler, .page = gecici::MatrahSayfasi, .section = "grpBxIndirimler"},
        {.control = gecici::GenelOranMatrahi, .kind = ValueKind::Amount, .caption = msg::GenelOranMatrahi, .page = gecici::MatrahSayfasi, .section = "grpBxIndirimler", .computed = true},
        {.control = gecici::HasilatEsasliKazanc, .kind = ValueKind::Amount, .caption = msg::HasilatEsasliKazanc, .parameters = kTumParametreler, .page = gecici::VergiSayfasi, .section = "grpbxVergiBldrm1"},
        {.control = gecici::HasilatEsasliMatrah, .kind = ValueKind::Amount, .caption = msg::HasilatEsasliMatrah, .page = gecici::VergiSayfasi, .section = "grpbxVergiBldrm1", .computed = true},
        {.control = gecici::VergiMatrahi, .kind = ValueKind::Amount, .caption = msg::GeciciVergiMatrahi, .page = gecici::VergiSayfasi, .section = "grpbxVergiBldrm1", .computed = true},
        {.control = gecici::HesaplananVergi, .kind = ValueKind::Amount, .caption = msg::HesaplananVergi, .page = gecici::VergiSayfasi, .section = "grpbxVergiBldrm1", .computed = true},
        {.control = gecici::OncekiDonemVergisi, .kind = ValueKind::Amount, .caption = msg::OncekiDonemVergisi, .parameters = kTumParametreler, .page = gecici::VergiSayfasi, .section = "grpbxVergiBldrm1"},
        {.control = gecici::OdenmesiGereken, .kind = ValueKind::Amount, .caption = msg::OdenmesiGereken, .page = gecici::VergiSayfasi, .section = "grpbxVergiBldrm1", .computed = true},
        {.control = gecici::MahsupTevkifat, .kind = ValueKind::Amount, .caption = msg::MahsupTevkifat, .parameters = kTumParametreler, .page = gecici::VergiSayfasi, .section = "grpbxVergiBldrm1"},
        {.control = gecici::MahsupTevkifatToplami, .kind = ValueKind::Amount, .caption = msg::MahsupTevkifatToplami, .page = gecici::VergiSayfasi, .section = "grpbxVergiBldrm1", .computed = true},
        {.control = gecici::Odenecek, .kind = ValueKind::Amount, .caption = msg::Odenecek, .page = gecici::VergiSayfasi, .section = "grpbxVergiBldrm1", .computed = true},
        {.control = gecici::DevredenTevkifat, .kind = ValueKind::Amount, .caption = msg::DevredenTevkifat, .page = gecici::VergiSayfasi, .section = "grpbxVergiBldrm1", .computed = true},
        {.control = gecici::DevredenVergi, .kind = ValueKind::Amount, .caption = msg::DevredenVergi, .page = gecici::VergiSayfasi, .section = "grpbxVergiBldrm1", .computed = true},
        {.control = gecici::DamgaVergisi, .kind = ValueKind::Amount, .caption = msg::DamgaVergisi, .page = gecici::VergiSayfasi, .section = "grpbxVergiBldrm1", .computed = true},
        {.control = gecici::ToplamBrutSatis, .kind = ValueKind::Amount, .caption = msg::ToplamBrutSatis, .page = gecici::VergiSayfasi, .section = "grpBoxVergiBldrm3", .computed = true},
        {.control = "txtBHSVTcNo", .kind = ValueKind::Integer, .caption = msg::KimlikTcNo, .maxLength = 11, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBHSV"},
        {.control = "txtBHSVVknNo", .kind = ValueKind::Integer, .caption = msg::KimlikVknNo, .maxLength = 10, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBHSV"},
        {.control = "txtBHSVEposta", .caption = msg::KimlikEposta, .maxLength = 60, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBHSV"},
        {.control = "txtBHSVTicSicNo", .caption = msg::KimlikTicSicNo, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBHSV"},
        {.control = "txtBHSVAdi", .caption = msg::KimlikAdi, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBHSV"},
        {.control = "txtBHSVSoyadi", .caption = msg::KimlikSoyadi, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBHSV"},
        {.control = "txtBHSVTelNo__1", .kind = ValueKind::Integer, .caption = msg::KimlikTelNo, .maxLength = 3, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBHSV"},
        {.control = "txtBHSVTelNo__2", .kind = ValueKind::Integer, .caption = msg::KimlikTelNo, .maxLength = 7, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBHSV"},
        {.control = "txtBDMTcNo", .kind = ValueKind::Integer, .caption = msg::KimlikTcNo, .maxLength = 11, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBDM"},
        {.control = "txtBDMVknNo", .kind = ValueKind::Integer, .caption = msg::KimlikVknNo, .maxLength = 10, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBDM"},
        {.control = "txtBDMEposta", .caption = msg::KimlikEposta, .maxLength = 60, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBDM"},
        {.control = "txtBDMTicSicNo", .caption = msg::KimlikTicSicNo, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBDM"},
        {.control = "txtBDMAdi", .caption = msg::KimlikAdi, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBDM"},
        {.control = "txtBDMSoyadi", .caption = msg::KimlikSoyadi, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBDM"},
        {.control = "txtBDMTelNo__1", .kind = ValueKind::Integer, .caption = msg::KimlikTelNo, .maxLength = 3, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBDM"},
        {.control = "txtBDMTelNo__2", .kind = ValueKind::Integer, .caption = msg::KimlikTelNo, .maxLength = 7, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBDM"},
        {.control = "txtBGMTcNo", .kind = ValueKind::Integer, .caption = msg::KimlikTcNo, .maxLength = 11, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBGM"},
        {.control = "txtBGMVknNo", .kind = ValueKind::Integer, .caption = msg::KimlikVknNo, .maxLength = 10, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBGM"},
        {.control = "txtBGMEposta", .caption = msg::KimlikEposta, .maxLength = 60, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBGM"},
        {.control = "txtBGMTicSicNo", .caption = msg::KimlikTicSicNo, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBGM"},
        {.control = "txtBGMAdi", .caption = msg::KimlikAdi, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBGM"},
        {.control = "txtBGMSoyadi", .caption = msg::KimlikSoyadi, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBGM"},
        {.control = "txtBGMTelNo__1", .kind = ValueKind::Integer, .caption = msg::KimlikTelNo, .maxLength = 3, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBGM"},
        {.control = "txtBGMTelNo__2", .kind = ValueKind::Integer, .caption = msg::KimlikTelNo, .maxLength = 7, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBGM"},
        {.control = "txtYMMTcNo", .kind = ValueKind::Integer, .caption = msg::KimlikTcNo, .maxLength = 11, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbYMM"},
        {.control = "txtYMMVknNo", .kind = ValueKind::Integer, .caption = msg::KimlikVknNo, .maxLength = 10, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbYMM"},
        {.control = "txtYMMEposta", .caption = msg::KimlikEposta, .maxLength = 60, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbYMM"},
        {.control = "txtYMMTicSicNo", .caption = msg::KimlikTicSicNo, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbYMM"},
        {.control = "txtYMMAdi", .caption = msg::KimlikAdi, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbYMM"},
        {.control = "txtYMMSoyadi", .caption = msg::KimlikSoyadi, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbYMM"},
        {.control = "txtYMMTelNo__1", .kind = ValueKind::Integer, .caption = msg::KimlikTelNo, .maxLength = 3, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbYMM"},
        {.control = "txtYMMTelNo__2", .kind = ValueKind::Integer, .caption = msg::KimlikTelNo, .maxLength = 7, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbYMM"},
        {.control = gecici::HsvSecimi, .kind = ValueKind::Choice, .caption = msg::HangiSifatla, .parameters = kSabitScriptSql, .page = "tsDuzenlemeBilgileri", .section = "gbBHSV"},
        {.control = "txtEkSerMesKazKar", .kind = ValueKind::Amount, .caption = msg::Kar, .page = gecici::EklerSayfasi, .section = gecici::SerbestMeslek, .computed = true},
        {.control = "txtEkSerMesKazZarar", .kind = ValueKind::Amount, .caption = msg::Zarar, .page = gecici::EklerSayfasi, .section = gecici::SerbestMeslek, .computed = true},
        {.control = "txtEkSerMesKazKesGelVer", .kind = ValueKind::Amount, .caption = msg::KesilenGelirVergisi, .page = gecici::EklerSayfasi, .section = gecici::SerbestMeslek, .computed = true},
        {.control = gecici::IstYararIsteyen, .kind = ValueKind::Choice, .caption = msg::IstYararIsteyen, .page = gecici::EklerSayfasi, .section = "tsSinMulHakIst"},
        {.control = gecici::DevirTcknVkn, .kind = ValueKind::Integer, .caption = msg::DevirTcknVkn, .maxLength = 11, .page = gecici::EklerSayfasi, .section = "tsSinMulHakIst"},
        {.control = "txtEkIstKarTop", .kind = ValueKind::Amount, .caption = msg::Kar, .page = gecici::EklerSayfasi, .section = gecici::IstisnaTablosu, .computed = true},
        {.control = "txtEkIstZararTop", .kind = ValueKind::Amount, .caption = msg::Zarar, .page = gecici::EklerSayfasi, .section = gecici::IstisnaTablosu, .computed = true},
        {.control = gecici::AyrintiliBilancoFirmasi, .kind = ValueKind::Choice, .caption = msg::AyrintiliBilancoFirmasi, .page = gecici::EklerSayfasi, .section = "tsAyrintiliBilanco"},
    };
    // Each sumTarget here must match the control of a field in the list above; IndTutari, for
    // example, points to IndirimToplami, and clIst_2 to txtEkIstKarTop. Each of those targets is
    // marked computed. The mask \d{10}\d? takes ten digits with an optional eleventh, so
    // 1234567890 and 12345678901 both match, in step with the length limit of 11. Column names do
    // not always follow their grid: the columns of Dipnot2 begin with clDipnot1_789, and those of
    // Dipnot3, Dipnot4 and Dipnot5 with cl13, cl15 and cl16. BrutFirma and clIslHesOze_1 are
    // locked and name a choice box instead.
    descriptor.grids = {
        {.name = gecici::Indirimler,
         .columns = {
             {.name = gecici::IndTuru, .caption = msg::Turu, .maxLength = 3, .lookup = rehber::Indirimler},
             {.name = gecici::IndAciklama, .caption = msg::Aciklama, .maxLength = 250},
             {.name = gecici::IndTutari, .kind = ValueKind::Amount, .caption = msg::Tutari, .sumTarget = gecici::IndirimToplami},
         },
         .parameters = kTumParametreler,
         .caption = msg::GridIndirimler,
         .page = gecici::MatrahSayfasi},
        {.name = gecici::Firmalar,
         .columns = {
             {.name = gecici::FirmaVkn, .caption = msg::FirmaVkn, .mask = "\\d{10}\\d?", .maxLength = 11},
             {.name = gecici::FirmaUnvan, .caption = msg::Unvan, .maxLength = 60},
             {.name = gecici::TespitSekli, .kind = ValueKind::Choice, .caption = msg::TespitSekli, .lookup = rehber::KazancTespitSekilleri, .parameters = kTumParametreler},
             {.name = gecici::PayOrani, .kind = ValueKind::Amount, .caption = msg::PayOrani},
         },
         .parameters = kTumParametreler,
         .caption = msg::GridFirmalar,
         .page = gecici::VergiSayfasi},
        {.name = gecici::BrutKazanc,
         .columns = {
             {.name = gecici::BrutFirma, .caption = msg::BrutFirma, .parameters = kTumParametreler, .editable = false, .choiceBox = "cbGelGecDonIcerVKN"},
             {.name = gecici::FaaliyetKodu, .caption = msg::FaaliyetKodu, .mask = "\\d{6}", .maxLength = 6},
             {.name = gecici::BrutSatis, .kind = ValueKind::Amount, .caption = msg::BrutSatis, .sumTarget = gecici::ToplamBrutSatis},
         },
         .parameters = kTumParametreler,
         .caption = msg::GridBrutKazanc,
         .page = gecici::VergiSayfasi},
        {.name = gecici::EgitimSaglik,
         .columns = {
             {.name = "clEgiSagHarEki_1", .kind = ValueKind::Choice, .caption = msg::clEgiSagHarEki_1, .lookup = rehber::HarcamaTurleri, .parameters = kTumParametreler},
             {.name = "clEgiSagHarEki_2", .caption = msg::clEgiSagHarEki_2, .mask = "\\d{10}\\d?", .maxLength = 11, .parameters = kTumParametreler},
             {.name = "clEgiSagHarEki_3", .caption = msg::clEgiSagHarEki_3, .maxLength = 50, .parameters = kTumParametreler},
             {.name = "clEgiSagHarEki_4", .kind = ValueKind::Choice, .caption = msg::clEgiSagHarEki_4, .lookup = rehber::BelgeTurleri, .parameters = kTumParametreler},
             {.name = "clEgiSagHarEki_5", .kind = ValueKind::Date, .caption = msg::clEgiSagHarEki_5, .datePicker = true},
             {.name = "clEgiSagHarEki_6", .caption = msg::clEgiSagHarEki_6, .maxLength = 9, .parameters = kTumParametreler},
             {.name = "clEgiSagHarEki_7", .kind = ValueKind::Amount, .caption = msg::clEgiSagHarEki_7, .parameters = kTumParametreler},
         },
         .parameters = kTumParametreler,
         .caption = msg::GridEgitimSaglik,
         .page = gecici::EklerSayfasi},
        {.name = gecici::SerbestMeslek,
         .columns = {
             {.name = "clSerMesKazIli_1", .caption = msg::Unvan, .parameters = kTumParametreler},
             {.name = "clSerMesKazIli_2", .kind = ValueKind::Integer, .caption = msg::clSerMesKazIli_2, .parameters = kTumParametreler},
             {.name = "clSerMesKazIli_3", .kind = ValueKind::Amount, .caption = msg::clSerMesKazIli_3, .parameters = kTumParametreler},
             {.name = "clSerMesKazIli_4", .kind = ValueKind::Amount, .caption = msg::clSerMesKazIli_4, .parameters = kTumParametreler},
             {.name = "clSerMesKazIli_5", .kind = ValueKind::Amount, .caption = msg::Kar, .parameters = kTumParametreler, .sumTarget = "txtEkSerMesKazKar", .editable = false},
             {.name = "clSerMesKazIli_6", .kind = ValueKind::Amount, .caption = msg::Zarar, .parameters = kTumParametreler, .sumTarget = "txtEkSerMesKazZarar", .editable = false},
             {.name = "clSerMesKazIli_7", .kind = ValueKind::Amount, .caption = msg::KesilenGelirVergisi, .parameters = kTumParametreler, .sumTarget = "txtEkSerMesKazKesGelVer"},
         },
         .parameters = kTumParametreler,
         .caption = msg::GridSerbestMeslek,
         .page = gecici::EklerSayfasi},
        {.name = gecici::SinaiMulkiyet,
         .columns = {
             {.name = "clSinMulHakIst_1", .kind = ValueKind::Choice, .caption = msg::clSinMulHakIst_1, .lookup = rehber::PatentBelgeleri, .parameters = kTumParametreler},
             {.name = "clSinMulHakIst_2", .caption = msg::clSinMulHakIst_2, .parameters = kTumParametreler},
             {.name = "clSinMulHakIst_3", .kind = ValueKind::Date, .caption = msg::clSinMulHakIst_3, .datePicker = true},
             {.name = "clSinMulHakIst_4", .kind = ValueKind::Amount, .caption = msg::clSinMulHakIst_4, .parameters = kTumParametreler},
             {.name = "clSinMulHakIst_5", .kind = ValueKind::Choice, .caption = msg::clSinMulHakIst_5, .lookup = rehber::KazancTurleri, .parameters = kTumParametreler},
         },
         .parameters = kTumParametreler,
         .caption = msg::GridSinaiMulkiyet,
         .page = gecici::EklerSayfasi},
        {.name = gecici::YurtDisiEgitim,
         .columns = {
             {.name = "clYurDisMukKis_1", .caption = msg::clYurDisMukKis_1, .parameters = kTumParametreler},
             {.name = "clYurDisMukKis_2", .kind = ValueKind::Date, .caption = msg::clYurDisMukKis_2, .datePicker = true},
             {.name = "clYurDisMukKis_3", .caption = msg::clYurDisMukKis_3, .lookup = rehber::UlkeKodlari},
             {.name = "clYurDisMukKis_4", .caption = msg::clYurDisMukKis_4, .parameters = kTumParametreler},
             {.name = "clYurDisMukKis_5", .caption = msg::clYurDisMukKis_5, .lookup = rehber::IlIlce},
             {.name = "clYurDisMukKis_6", .caption = msg::clYurDisMukKis_6, .lookup = rehber::EgitimIsletmeTuru},
             {.name = "clYurDisMukKis_7", .caption = msg::FaturaKurumAdi, .parameters = kTumParametreler},
             {.name = "clYurDisMukKis_8", .kind = ValueKind::Date, .caption = msg::FaturaTarihi, .datePicker = true},
             {.name = "clYurDisMukKis_9", .caption = msg::FaturaSeriSiraNo, .parameters = kTumParametreler},
             {.name = "clYurDisMukKis_10", .kind = ValueKind::Amount, .caption = msg::clYurDisMukKis_10, .parameters = kTumParametreler},
         },
         .parameters = kTumParametreler,
         .caption = msg::GridYurtDisiEgitim,
         .page = gecici::EklerSayfasi},
        {.name = gecici::YurtDisiSaglik,
         .columns = {
             {.name = "clYurDisMukKis_1_1", .caption = msg::clYurDisMukKis_1_1, .parameters = kTumParametreler},
             {.name = "clYurDisMukKis_1_2", .kind = ValueKind::Date, .caption = msg::clYurDisMukKis_1_2, .datePicker = true},
             {.name = "clYurDisMukKis_1_3", .caption = msg::clYurDisMukKis_1_3, .lookup = rehber::UlkeKodlari},
             {.name = "clYurDisMukKis_1_4", .caption = msg::clYurDisMukKis_1_4, .parameters = kTumParametreler},
             {.name = "clYurDisMukKis_1_5", .caption = msg::clYurDisMukKis_1_5, .lookup = rehber::IlIlce},
             {.name = "clYurDisMukKis_1_6", .caption = msg::clYurDisMukKis_1_6, .lookup = rehber::SaglikIsletmeTuru},
             {.name = "clYurDisMukKis_1_7", .caption = msg::clYurDisMukKis_1_7, .lookup = rehber::SaglikKlinikTuru},
             {.name = "clYurDisMukKis_1_8", .caption = msg::FaturaKurumAdi, .parameters = kTumParametreler},
             {.name = "clYurDisMukKis_1_9", .kind = ValueKind::Date, .caption = msg::FaturaTarihi, .datePicker = true},
             {.name = "clYurDisMukKis_1_10", .caption = msg::FaturaSeriSiraNo, .parameters = kTumParametreler},
             {.name = "clYurDisMukKis_1_11", .kind = ValueKind::Amount, .caption = msg::clYurDisMukKis_1_11, .parameters = kTumParametreler},
         },
         .parameters = kTumParametreler,
         .caption = msg::GridYurtDisiSaglik,
         .page = gecici::EklerSayfasi},
        {.name = gecici::IstisnaTablosu,
         .columns = {
             {.name = "clIst_1", .caption = msg::clIst_1, .lookup = rehber::Istisna},
             {.name = "clIst_2", .kind = ValueKind::Amount, .caption = msg::Kar, .parameters = kTumParametreler, .sumTarget = "txtEkIstKarTop"},
             {.name = "clIst_3", .kind = ValueKind::Amount, .caption = msg::Zarar, .parameters = kTumParametreler, .sumTarget = "txtEkIstZararTop"},
         },
         .parameters = kTumParametreler,
         .caption = msg::GridIstisnaTablosu,
         .page = gecici::EklerSayfasi},
        {.name = gecici::IsletmeHesabi,
         .columns = {
             {.name = "clIslHesOze_1", .caption = msg::clIslHesOze_1, .parameters = kTumParametreler, .editable = false, .choiceBox = "cbIslHesOze_1"},
             {.name = "clIslHesOze_2", .kind = ValueKind::Amount, .caption = msg::clIslHesOze_2, .parameters = kTumParametreler},
             {.name = "clIslHesOze_3", .kind = ValueKind::Amount, .caption = msg::clIslHesOze_3, .parameters = kTumParametreler},
             {.name = "clIslHesOze_4", .kind = ValueKind::Amount, .caption = msg::clIslHesOze_4, .parameters = kTumParametreler},
             {.name = "clIslHesOze_5", .kind = ValueKind::Amount, .caption = msg::clIslHesOze_5, .parameters = kTumParametreler},
             {.name = "clIslHesOze_6", .kind = ValueKind::Amount, .caption = msg::clIslHesOze_6, .parameters = kTumParametreler},
             {.name = "clIslHesOze_7", .kind = ValueKind::Amount, .caption = msg::clIslHesOze_7, .parameters = kTumParametreler},
             {.name = "clIslHesOze_8", .kind = ValueKind::Amount, .caption = msg::Zarar, .parameters = kTumParametreler, .editable = false},
             {.name = "clIslHesOze_9", .kind = ValueKind::Amount, .caption = msg::Kar, .parameters = kTumParametreler, .editable = false},
         },
         .parameters = kTumParametreler,
         .caption = msg::GridIsletmeHesabi,
         .page = gecici::EklerSayfasi},
        {.name = gecici::Dipnot1,
         .columns = {
             {.name = "clDipnot1Aciklama", .caption = msg::Aciklama, .lookup = rehber::AyrintiliBilancoDipnotlari},
             {.name = "clDipnot1Deger", .caption = msg::clDipnot1Deger},
         },
         .parameters = kTumParametreler,
         .caption = msg::GridDipnot1,
         .page = gecici::EklerSayfasi},
        {.name = gecici::Dipnot2,
         .columns = {
             {.name = "clDipnot1_789Aciklama", .caption = msg::Aciklama, .lookup = rehber::DipNotTip2Bilgileri},
             {.name = "clDipnot1_789Doviz", .kind = ValueKind::Choice, .caption = msg::clDipnot1_789Doviz, .lookup = rehber::DovizCinsleri},
             {.name = "clDipnot1_789Miktar", .caption = msg::clDipnot1_789Miktar},
             {.name = "clDipnot1_789TLKur", .kind = ValueKind::Quantity, .caption = msg::clDipnot1_789TLKur},
             {.name = "clDipnot1_789Tutar", .kind = ValueKind::Amount, .caption = msg::ToplamTutar},
         },
         .parameters = kTumParametreler,
         .caption = msg::GridDipnot2,
         .page = gecici::EklerSayfasi},
        {.name = gecici::Dipnot3,
         .columns = {
             {.name = "cl13SerTuru", .caption = msg::Turu},
             {.name = "cl13SerTertibi", .caption = msg::cl13SerTertibi},
             {.name = "cl13SerAdedi", .caption = msg::cl13SerAdedi},
             {.name = "cl13SerUsleri", .kind = ValueKind::Integer, .caption = msg::cl13SerUsleri},
             {.name = "cl13SerToplamTutar", .kind = ValueKind::Amount, .caption = msg::ToplamTutar},
         },
         .parameters = kTumParametreler,
         .caption = msg::GridDipnot3,
         .page = gecici::EklerSayfasi},
        {.name = gecici::Dipnot4,
         .columns = {
             {.name = "cl15IsletmeAdi", .caption = msg::Adi},
             {.name = "cl15IsletmePayOrani", .kind = ValueKind::Rate, .caption = msg::PayOrani},
             {.name = "cl15IsletmeTutari", .kind = ValueKind::Amount, .caption = msg::Tutari},
         },
         .parameters = kTumParametreler,
         .caption = msg::GridDipnot4,
         .page = gecici::EklerSayfasi},
        {.name = gecici::Dipnot5,
         .columns = {
             {.name = "cl16SerAdi", .caption = msg::Adi},
             {.name = "cl16SerPayOrani", .kind = ValueKind::Rate, .caption = msg::PayOrani},
             {.name = "cl16SerTopSer", .kind = ValueKind::Amount, .caption = msg::cl16SerTopSer},
             {.name = "cl16SerSonDonKar", .kind = ValueKind::Amount, .caption = msg::cl16SerSonDonKar},
         },
         .parameters = kTumParametreler,
         .caption = msg::GridDipnot5,
         .page = gecici::EklerSayfasi},
    };
    // This has to follow the assignment of the field list above, which replaces whatever the list
    // held before; an Add placed ahead of it would be lost. The same holds for the grids added
    // next. The field is the counterpart of AyrintiliBilancoFirmasi: a choice with no parameters,
    // on the same page but in its own section.
    descriptor.fields.Add({.control = GelirTablosuFirmasi,
                           .kind = ValueKind::Choice,
                           .caption = msg::GelirTablosuFirmasi,
                           .page = EklerSayfasi,
                           .section = "tsGelirTablosu"});
    // Add hands back the list, so the three statement grids are chained in one expression. The
    // first three arguments of Tablo are all plain strings, in the order grid, caption column,
    // amount column. The compiler cannot notice two of them being swapped, so check the order
    // whenever a statement is added. The sheet must belong to the same statement as the names,
    // since its captions become the rows of the grid: AktifGrid goes with StatementSheet::Aktif().
    descriptor.grids
        .Add(Tablo(GelirTablosuGrid, GelirTablosuAciklama, GelirTablosuCariDonem, msg::GelirTablosu,
                   StatementSheet::GelirTablosu()))
        .Add(Tablo(AktifGrid, AktifAciklama, AktifCariDonem, msg::Aktif, StatementSheet::Aktif()))
        .Add(Tablo(PasifGrid, PasifAciklama, PasifCariDonem, msg::Pasif, StatementSheet::Pasif()));
    // The XML rows arrive ready made and are not derived from the fields and grids above. Adding a
    // field or a column in this function does not by itself add anything to this list, so the two
    // have to be kept in step by hand.
    descriptor.xml = GeciciVergiXmlRows_23();
    descriptor.fileCode = "GGECICI_23";
    // A commercial profit, and the company whose profit it is.
    descriptor.required.Add({.target = gecici::TicariKar, .value = "1000"});
    // Cells are keyed by column name rather than by position, so a column may be left out;
    // TespitSekli is, in this row. Values are given as text even for amounts. They have to satisfy
    // the limits of their columns: 1234567890 has the ten digits that the FirmaVkn mask asks for,
    // ORNEK TICARET takes 13 of the 60 characters allowed, and the activity code 471101 in the
    // next entry has exactly the six digits of its mask. Whoever tightens a mask or a length
    // should check these entries too.
    descriptor.required.Add({.target = gecici::Firmalar,
                             .cells = {{gecici::FirmaVkn, "1234567890"},
                                       {gecici::FirmaUnvan, "ORNEK TICARET"},
                                       {gecici::PayOrani, "100"}}});
    // Its gross sales, by activity.
    descriptor.required.Add(
        {.target = gecici::BrutKazanc,
         .cells = {{gecici::BrutFirma, "#0"}, {gecici::FaaliyetKodu, "471101"}, {gecici::BrutSatis, "1000"}}});
    return descriptor;
}

// Describes version 24 as a list of differences from 23: more columns for domestic and foreign
// education and health spending, separate profit, loss and exemption columns for industrial
// property rights, new captions, and the totals that go with them. Grids that are not mentioned
// here are left as the base has them. A change meant for 23 alone therefore cannot simply be made
// in GeciciVergi_23; it also has to be undone here.
VersionDescriptor GeciciVergi_24()
{
    using namespace gecici;
    // Runs the whole builder of 23 and derives the new version from its result. This must come
    // first, because the statements below look up grids and columns that only the base has
    // created. The version string is set by this call, and it has to equal the one given to
    // kVersion24. The XML rows and the file code are assigned anew further down.
    VersionDescriptor descriptor = GeciciVergi_23().Next("24");
    // The reference matters: the edits below must reach the column list inside the descriptor.
    // Taken by value, they would change a copy and be lost at the end of the function.
    RowList<ColumnRow>& harcamalar = descriptor.grids[EgitimSaglik].columns;
    // The second argument of Add names a column that is already in the list, to which the new one
    // is tied. The calls build on one another: clEgiSagHarEki_8 refers to clEgiSagHarEki_3 from
    // version 23, clEgiSagHarEki_9 to clEgiSagHarEki_8, and clEgiSagHarEki_10 to clEgiSagHarEki_9.
    // Reordering them would make a call refer to a column that does not exist yet.
    // clEgiSagHarEki_11 names no such column. The number at the end of a name is therefore no
    // guide to where the column stands, and columns should be looked up by name.
    harcamalar
        .Add({.name = "clEgiSagHarEki_8",
              .kind = ValueKind::Choice,
              .caption = msg::AdinaKisi,
              .lookup = rehber::AdinaKisiTurleri,
              .parameters = kTumParametreler},
             "clEgiSagHarEki_3")
        .Add({.name = "clEgiSagHarEki_9",
              .caption = msg::AdinaVknTckn,
              .mask = "\\d{10}\\d?",
              .maxLength = 11,
              .parameters = kTumParametreler},
             "clEgiSagHarEki_8")
        .Add({.name = "clEgiSagHarEki_10", .caption = msg::AdinaUnvan, .parameters = kTumParametreler},
             "clEgiSagHarEki_9")
        .Add({.name = "clEgiSagHarEki_11", .kind = ValueKind::Amount, .caption = msg::BeyanEdilecekTutar});
    // Only the caption changes for this column and the two that follow. Their names, kinds and
    // limits stay as in 23, so code that finds them by name needs no change. This one still takes
    // its choices from rehber::BelgeTurleri, although the columns added further down under the
    // same caption use rehber::FaturaTurleri.
    harcamalar["clEgiSagHarEki_4"].caption = msg::DuzenlenenFaturaTuru;
    // From here the date and serial number columns share their captions with the invoice columns
    // of the two foreign service grids, such as clYurDisMukKis_8 and clYurDisMukKis_9. A new
    // wording for these messages shows up in all three grids.
    harcamalar["clEgiSagHarEki_5"].caption = msg::FaturaTarihi;
    harcamalar["clEgiSagHarEki_6"].caption = msg::FaturaSeriSiraNo;
    // The exemption of a right is half of its profit, in a column of its own; the old one is no longer asked, and
    // only kept for drafts and sheets.
    descriptor.grids[SinaiMulkiyet].columns["clSinMulHakIst_4"].hidden = true;
    // All three columns are inserted against the same column, clSinMulHakIst_5, instead of each
    // against the one before. Their order among themselves thus depends on the order of these
    // calls, so keep the sequence when editing. Profit and loss can be edited, while
    // clSinMulHakIst_8 is locked because its amount is a result. Each column names a total that
    // version 23 does not have; the matching fields, txtSinMulHakIstKar, txtSinMulHakIstZarar and
    // txtSinMulHakIstKazTut, are added in the loop below, and the names must stay identical in
    // both places.
    descriptor.grids[SinaiMulkiyet]
        .columns.Insert({.name = "clSinMulHakIst_6",
                 .kind = ValueKind::Amount,
                 .caption = msg::Kar,
                 .parameters = kTumParametreler,
                 .sumTarget = "txtSinMulHakIstKar"},
                "clSinMulHakIst_5")
        .Insert({.name = "clSinMulHakIst_7",
                 .kind = ValueKind::Amount,
                 .caption = msg::Zarar,
                 .parameters = kTumParametreler,
                 .sumTarget = "txtSinMulHakIstZarar"},
                "clSinMulHakIst_5")
        .Insert({.name = "clSinMulHakIst_8",
                 .kind = ValueKind::Amount,
                 .caption = msg::IstisnayaKonuKazanc,
                 .parameters = kTumParametreler,
                 .sumTarget = "txtSinMulHakIstKazTut",
                 .editable = false},
                "clSinMulHakIst_5");
    // The education grid had ten columns in 23, so the new one takes the next number, 11. It is
    // tied to clYurDisMukKis_7, the column for the name of the institution on the invoice, which
    // keeps the invoice details together. Watch the similar names: clYurDisMukKis_11 belongs to
    // this grid, whereas clYurDisMukKis_1_1 and clYurDisMukKis_1_11 belong to the health grid.
    descriptor.grids[YurtDisiEgitim].columns.Add({.name = "clYurDisMukKis_11",
                                                  .kind = ValueKind::Choice,
                                                  .caption = msg::DuzenlenenFaturaTuru,
                                                  .lookup = rehber::FaturaTurleri,
                                                  .parameters = kTumParametreler},
                                                 "clYurDisMukKis_7");
    // The same column for the health grid, with both numbers shifted by one. That grid has an
    // extra column for the type of clinic, clYurDisMukKis_1_7, so the institution on the invoice
    // is number 8 instead of 7, and eleven columns existed before, which makes the new one number
    // 12. Copying the numbers of the education grid would tie the column to the clinic type
    // instead.
    descriptor.grids[YurtDisiSaglik].columns.Add({.name = "clYurDisMukKis_1_12",
                                                  .kind = ValueKind::Choice,
                                                  .caption = msg::DuzenlenenFaturaTuru,
                                                  .lookup = rehber::FaturaTurleri,
                                                  .parameters = kTumParametreler},
                                                 "clYurDisMukKis_1_8");
    // Adds seventeen amount fields, thirteen computed and four entered. The entered ones pass
    // false: the costs and the deduction amount of each foreign service grid. Only the three
    // totals of SinaiMulkiyet are named by a sumTarget; no column in this file names the others,
    // so a column definition alone does not account for their values. In EgitimSaglik each caption
    // appears twice, as with txtEgiSagHarEkiGTTut and txtEgiSagHarEkiGTBeyTut, and only the
    // control name tells the pair apart. The elements of a braced list are const, so each row is
    // copied before it is added.
    for (FieldRow row : {ToplamAlani("txtEgiSagHarEkiEHTTut", msg::EgitimHarcamalariToplami, EgitimSaglik),
                         ToplamAlani("txtEgiSagHarEkiEHTBeyTut", msg::EgitimHarcamalariToplami, EgitimSaglik),
                         ToplamAlani("txtEgiSagHarEkiSHTTut", msg::SaglikHarcamalariToplami, EgitimSaglik),
                         ToplamAlani("txtEgiSagHarEkiSHTBeyTut", msg::SaglikHarcamalariToplami, EgitimSaglik),
                         ToplamAlani("txtEgiSagHarEkiGTTut", msg::GenelToplam, EgitimSaglik),
                         ToplamAlani("txtEgiSagHarEkiGTBeyTut", msg::GenelToplam, EgitimSaglik),
                         ToplamAlani("txtSinMulHakIstKar", msg::Kar, SinaiMulkiyet),
                         ToplamAlani("txtSinMulHakIstZarar", msg::Zarar, SinaiMulkiyet),
                         ToplamAlani("txtSinMulHakIstKazTut", msg::IstisnayaKonuKazanc, SinaiMulkiyet),
                         ToplamAlani("txtYurDisEgHizToplam", msg::Toplam, YurtDisiEgitim),
                         ToplamAlani("txtYurDisEgHizMalGid", msg::MaliyetVeGiderler, YurtDisiEgitim, false),
                         ToplamAlani("txtYurDisEgHizVudKar", msg::VudKar, YurtDisiEgitim),
                         ToplamAlani("txtYurDisEgHizIndTutE", msg::IndirimTutariEgitim, YurtDisiEgitim, false),
                         ToplamAlani("txtYurDisMukKisToplam", msg::Toplam, YurtDisiSaglik),
                         ToplamAlani("txtYurDisMukKisMalGid", msg::MaliyetVeGiderler, YurtDisiSaglik, false),
                         ToplamAlani("txtYurDisMukKisVudKar", msg::VudKar, YurtDisiSaglik),
                         ToplamAlani("txtYurDisMukKisIndTutS", msg::IndirimTutariSaglik, YurtDisiSaglik, false)})
        descriptor.fields.Add(row);
    // Replaces the XML rows as a whole, where the fields and grids above were edited on top of 23.
    // The columns and totals added in this function do not enter the XML through this function
    // itself; GeciciVergiXmlRows_24 has to supply them.
    descriptor.xml = GeciciVergiXmlRows_24();
    // The code is in mixed case here and in capitals for 23, so it cannot be composed from the
    // version string. Write it out for each version.
    descriptor.fileCode = "GGecici_24";
    return descriptor;
}

namespace {

// The builder is passed as a pointer, so the long tables are not built by this line itself.
// Nothing in this file uses the object by name, and the unnamed namespace keeps other source files
// from naming it, so any effect it has comes from its construction. It should therefore not be
// removed as an unused constant. If this code goes into a static library, a linker may leave out
// an object file that nothing refers to, and these two objects with it.
const DeclarationVersion kVersion23{TBeyannameTipi::btGeciciVergi, "23", &GeciciVergi_23, &OpenGeciciVergi};
// Differs from the entry for 23 only in the version string and the builder; both versions are
// opened by OpenGeciciVergi, which therefore has to cope with the fields and columns of either. A
// further version needs a builder and an entry like this one, with the same string that its
// builder passes to Next.
const DeclarationVersion kVersion24{TBeyannameTipi::btGeciciVergi, "24", &GeciciVergi_24, &OpenGeciciVergi};

} // namespace

} // namespace tavelmor
