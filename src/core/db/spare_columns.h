#pragma once

// The suite's tables keep spare columns (YEDEK1, C_YEDEK2, S_YEDEK1 ...) that later versions gave a meaning, each its
// own in each table. This is the one place that knows which: code names a spare column by the constant here, so that a
// reader sees what it holds and a search finds every use. The project's own tables declare none.
//
// A namespace holds one table's columns (several tables where they share one set); SQL text takes the constant by
// concatenation or `arg`, and rows and parameters are read and set by it.

namespace tavelmor::spare {

/// TBLTAVAPRM, the accounting parameters.
namespace tavaprm {
/// "E": vouchers ask for the document date; "H" (the default) otherwise.
inline constexpr char BelgeTarihiSorulur[] = "YEDEK1";
/// The decimals of amounts, 2 by default.
inline constexpr char TutarOndalik[] = "YEDEK2";
/// "E": voucher numbers run per branch, and a month's voucher numbers take the branch as prefix.
inline constexpr char SubeBazindaFisNo[] = "YEDEK3";
/// "E": each branch keeps its own books.
inline constexpr char SubeliDefter[] = "YEDEK4";
/// The consolidated method: "E", "I", "B" or "H" (the default, none); with DOVIZLI_TAVELMOR it selects the columns
/// that the valuations restate.
inline constexpr char KonsolideYontem[] = "YEDEK8";
/// Where inflation gain and loss comes from: "P" (the default) monetary accounts, "N" non-monetary ones.
inline constexpr char EnflasyonFarkKaynagi[] = "YEDEK9";
/// "E": numeric fields print as text, amounts whole and without their cents; "H" (the default) otherwise.
inline constexpr char TutarlarKurussuz[] = "YEDEK10";
} // namespace tavaprm

/// TBLTAVMAS, the voucher headers.
namespace tavmas {
/// "X": carried over to the next period.
inline constexpr char DevredildiIsareti[] = "YEDEK2";
/// The set of books and the voucher's origin: "U" for the IFRS ledger; "X" an inflation adjustment voucher, whose
/// lines may stand without an amount.
inline constexpr char Defter[] = "YEDEK6";
/// "H": not audited; "E" on an audited voucher; NULL where audits are off.
inline constexpr char Denetim[] = "YEDEK7";
/// The number of the transfer that brought the voucher; 0 for one entered here.
inline constexpr char AktarimNo[] = "YEDEK8";
} // namespace tavmas

/// TBLTAVFIS, the voucher lines.
namespace tavfis {
/// The B forms' mark: "H" left out, "E" included, "K" included as an electronic document.
inline constexpr char BFormIsareti[] = "YEDEK8";
/// The days until the line falls due.
inline constexpr char VadeGunu[] = "YEDEK5";
/// 1 on a rounding line that posting added; 0 or NULL on every other.
inline constexpr char YuvarlamaSatiri[] = "YEDEK6";
/// Columns with no meaning, that posting writes as 0 as the suite does.
inline constexpr char Sifir3[] = "YEDEK3";
inline constexpr char Sifir4[] = "YEDEK4";
inline constexpr char Sifir7[] = "YEDEK7";
inline constexpr char Sifir10[] = "YEDEK10";
} // namespace tavfis

/// TBLTAVFISEK, the e-ledger documents of voucher lines (also through TAVFISEKR).
namespace tavfisek {
/// The way of payment, up to 50 characters.
inline constexpr char OdemeTuru[] = "S_YEDEK1";
} // namespace tavfisek

/// The deductible VAT of a document, in TBLTAVFISEK, TBLFATUIRSEK, TBLDEKOTRAEK and TBLKASAEK alike.
namespace indkdv {
/// The date of the document whose VAT it is (the purchase invoice's); NULL where none was given.
inline constexpr char AlisTarihi[] = "D_YEDEK1";
} // namespace indkdv

/// TBLFATUIRS, the invoices and dispatch notes.
namespace fatuirs {
/// The invoice's special tax: its special consumption tax, or the special communication tax where invoices keep one.
inline constexpr char OzelVergi[] = "F_YEDEK3";
/// The actual date of the invoice, where it differs from TARIH.
inline constexpr char FiiliTarih[] = "D_YEDEK10";
} // namespace fatuirs

/// TBLFATUIRSEK, further data of an invoice.
namespace fatuirsek {
/// The added value of the VAT, when not 0.
inline constexpr char KdvEkDeger[] = "F_YEDEK1";
/// The added value of the VAT's base, when not 0.
inline constexpr char KdvMatrahEkDeger[] = "F_YEDEK2";
} // namespace fatuirsek

/// TBLDEKOTRAEK and TBLKASAEK, further data of a receipt line and of a cash line.
namespace dekontek {
/// The text of the document (its type, in the cash book's), up to 50 characters.
inline constexpr char BelgeTipi[] = "S_YEDEK1";
} // namespace dekontek

/// TBLINDKDVPRM, the deductible VAT's parameters.
namespace indkdvprm {
/// "E": entry asks for the document's deductible VAT; "H" (the default) otherwise.
inline constexpr char BelgeSorulur[] = "C_YEDEK1";
/// The length to which the lists cut a party's name; 0 for none.
inline constexpr char IsimSiniri[] = "I_YEDEK1";
} // namespace indkdvprm

/// TBLMUPLAN, the chart of accounts.
namespace muplan {
/// "E": the account is adjusted for inflation and valued in currency; "H" (the default) otherwise.
inline constexpr char Duzeltilecek[] = "YEDEK5";
/// "E": a monetary account; "H" (the default) otherwise, and always for one that is not adjusted.
inline constexpr char Parasal[] = "YEDEK6";
} // namespace muplan

/// TBLKASA, the cash lines.
namespace kasa {
/// The VAT within TUTAR; 0 for none.
inline constexpr char KdvTutari[] = "YEDEK5";
/// The B forms' mark: "E" a line for the forms, "K" an e-document's line.
inline constexpr char BFormIsareti[] = "YEDEK6";
} // namespace kasa

/// TBLDEKOTRA, the receipt lines.
namespace dekotra {
/// The B forms' mark: "E" a line for the forms, "K" an e-document's line.
inline constexpr char BFormIsareti[] = "YEDEK1";
/// The VAT that the line carries itself ("same-line VAT"); 0 for none.
inline constexpr char AyniSatirKdv[] = "YEDEK3";
} // namespace dekotra

/// TBLKALEMDETAY, details of invoice lines.
namespace kalemdetay {
/// The operation type of a sales line, which the carried-forward VAT passes on.
inline constexpr char IslemTipi[] = "I_YEDEK1";
/// The withholding ratio: its numerator and its denominator.
inline constexpr char TevkifatPay[] = "F_YEDEK1";
inline constexpr char TevkifatPayda[] = "F_YEDEK2";
} // namespace kalemdetay

/// TBLSTHAR and TBLSIPATRA, the stock and order lines.
namespace sthar {
/// The parcel a line belongs to, 0 for none; the VAT lists leave the lines of -1 out of the base.
inline constexpr char Koli[] = "L_YEDEK9";
/// The reference code of the line.
inline constexpr char ReferansKodu[] = "S_YEDEK1";
/// A further mark of a stock movement: on an outgoing one, "I" books it to the first of the other sales accounts; on
/// a transfer (kind "B"), "D" is one that the costing leaves out where it runs by local warehouse or takes the
/// branches together.
inline constexpr char EkIsaret[] = "C_YEDEK6";
} // namespace sthar

/// TBLSTSABITEK, further data of a stock card.
namespace stsabitek {
/// The card's extra unit, by its key in TBLSTBIRIM.
inline constexpr char EkBirim[] = "I_YEDEK1";
} // namespace stsabitek

/// TBLIHRMASRAFDEKONT, the expense receipts of an export file.
namespace ihrmasrafdekont {
/// The VAT of the expense.
inline constexpr char Kdv[] = "F_YEDEK1";
/// "E": the receipt asks for the VAT lists.
inline constexpr char ListeSorulur[] = "C_YEDEK2";
/// 1 listed, 0 not, NULL not decided yet.
inline constexpr char Listelendi[] = "I_YEDEK1";
} // namespace ihrmasrafdekont

/// TBLYKDV_RECETE and TBLYKDV_KULLANIM, the carried-forward VAT's usage of recipes.
namespace ykdv {
/// The operation type of the sales lines.
inline constexpr char SatisIslemTipi[] = "SATIS_I_YEDEK1";
} // namespace ykdv

/// TBLSTOKHESDEG, the stock accounts that the stock valuation restates.
namespace stokhesdeg {
/// How: "B" (the default) by simple average, "D" by turnover rate.
inline constexpr char Yontem[] = "YEDEK1";
} // namespace stokhesdeg

/// TBLEFATURA, the e-invoices' envelopes.
namespace efatura {
/// A code of the envelope that the e-document services keep; the control of rejected invoices leaves out 3.
inline constexpr char ZarfKodu[] = "YEDEK4";
} // namespace efatura

/// TBLBFORMU, the rows of the B forms.
namespace bformu {
/// The amount as gathered, before it is cut to whole liras.
inline constexpr char ToplananTutar[] = "F_YEDEK1";
/// The count of documents and the amount that the form reports.
inline constexpr char BildirilenSayi[] = "I_YEDEK4";
inline constexpr char BildirilenTutar[] = "F_YEDEK4";
} // namespace bformu

/// TBLBNKPARAMSUBE, the bank module's parameters of a branch.
namespace bnkparamsube {
/// "H", or none, where card payments are not processed through the bank.
inline constexpr char KartOdemeleri[] = "YEDEK1";
} // namespace bnkparamsube

/// TBLMSENPAR, TBLBSENPAR, TBLMCEKPAR and TBLBCEKPAR, the parameters of notes and cheques.
namespace cekparam {
/// "E": the voucher line of a paper names its printed serial rather than its number.
inline constexpr char SeridenAciklama[] = "YEDEK2";
} // namespace cekparam

/// TBLBEYANNAME, the register of declarations.
namespace beyanname {
/// The version that the declaration was moved to, where it differs from its own.
inline constexpr char YeniSurum[] = "S_YEDEK1";
/// The payroll companies of a payroll-linked declaration, as a list: "('A','B')".
inline constexpr char PersonelSirketleri[] = "S_YEDEK2";
} // namespace beyanname

/// TBLBEYANNAMEPRMTANIM, the field parameters of a declaration.
namespace beyannameprmtanim {
/// Its spare columns, which carry no meaning here and go with a definition that is copied.
inline constexpr char Yedekler[] =
    "C_YEDEK1, C_YEDEK2, I_YEDEK1, I_YEDEK2, F_YEDEK1, F_YEDEK2, D_YEDEK1, D_YEDEK2, S_YEDEK1, S_YEDEK2";
} // namespace beyannameprmtanim

/// TBLBEYANBASIM, the values of declaration pages (and BEYANUNVAN and the other views over it).
namespace beyanbasim {
/// The row number of a value of an annex; NULL on a page's own values.
inline constexpr char EkSatirNo[] = "L_YEDEK1";
/// On a page's row of print margins (ALANADI empty): the left and the top margin.
inline constexpr char SolKenar[] = "L_YEDEK1";
inline constexpr char UstKenar[] = "L_YEDEK2";
} // namespace beyanbasim

/// TBLBEYANREHBER, the declarations' lookup lists, whose TAG gives each further value its meaning: a rate, a group, a
/// province, an article, a country's own code, a deposit's product and unit.
namespace beyanrehber {
inline constexpr char Ek1[] = "CYEDEK1";
inline constexpr char Ek2[] = "CYEDEK2";
} // namespace beyanrehber

/// TBLTEVKIFATKOD, the withholding codes of invoices.
namespace tevkifatkod {
/// The operation type of the returns' annexes.
inline constexpr char IslemTuru[] = "I_YEDEK3";
} // namespace tevkifatkod

/// TBLEFATSERI, the e-invoice series of a branch.
namespace efatseri {
/// Empty for an e-invoice series, "A" for an e-archive one.
inline constexpr char Tur[] = "C_YEDEK1";
} // namespace efatseri

/// TBLSIRKET of a payroll database, its companies.
namespace bordrosirket {
/// "A": the company is in use.
inline constexpr char Durum[] = "CP_YEDEK2";
} // namespace bordrosirket

/// TBLPARAM, the general parameters.
namespace param {
/// The excise duty account of purchases, of sales, of purchase returns and of sales returns.
inline constexpr char AlisOtvHesabi[] = "YEDEK1";
inline constexpr char SatisOtvHesabi[] = "YEDEK2";
inline constexpr char AlisIadeOtvHesabi[] = "YEDEK3";
inline constexpr char SatisIadeOtvHesabi[] = "YEDEK4";
/// The name of the currency unit ("TL"), and of its hundredth ("Kr").
inline constexpr char TamParaBirimi[] = "YEDEK6";
inline constexpr char OndalikParaBirimi[] = "YEDEK7";
/// "E": project codes are kept.
inline constexpr char ProjeUygulamasi[] = "YEDEK11";
/// "E": serial numbers are kept.
inline constexpr char SeriTakibi[] = "YEDEK12";
/// "E" (the default): Enter moves to the next field.
inline constexpr char EnterTusDestegi[] = "YEDEK14";
/// A flag that the suite reads and gives no meaning here, "H" by default.
inline constexpr char Yedek15Param[] = "YEDEK15";
/// "E": mixed parcels.
inline constexpr char KarmaKoli[] = "YEDEK16";
/// "E": the special closing checks the project.
inline constexpr char OzelHesapProjeKontrol[] = "YEDEK17";
/// "E": discounts of purchase returns per item; the same column is also the message beep.
inline constexpr char AlisIadeIskontoMalBazinda[] = "YEDEK18";
/// "E": the special closing is not shown.
inline constexpr char OzelHesapGosterilmez[] = "YEDEK19";
/// "E": banks are posted.
inline constexpr char BankaEntegre[] = "YEDEK20";
/// The sales code (its first digit) of the discount of purchase returns, of sales returns, of excise duty on
/// purchases and on sales.
inline constexpr char AlisIadeIskontoSatisKodu[] = "YEDEK21";
inline constexpr char SatisIadeIskontoSatisKodu[] = "YEDEK22";
inline constexpr char AlisOtvSatisKodu[] = "YEDEK23";
inline constexpr char SatisOtvSatisKodu[] = "YEDEK24";
/// 1: discounts of sales returns per item.
inline constexpr char SatisIadeIskontoMalBazinda[] = "YEDEK25";
/// The colour of the focused control (the default is the theme's), and the second colour (0: the theme's).
inline constexpr char AktifRenk[] = "YEDEK31";
inline constexpr char IkinciRenk[] = "YEDEK32";
/// The base of rounding.
inline constexpr char YuvarlamaBazi[] = "YEDEK33";
/// 1: user-defined programs.
inline constexpr char KullaniciProgramlari[] = "YEDEK34";
/// "E": KPM programs may run.
inline constexpr char KpmCalisabilir[] = "YEDEK60";
} // namespace param

/// TBLKODPRM, the payroll's general parameters.
namespace kodprm {
/// "E": user-defined programs.
inline constexpr char KullaniciProgramlari[] = "YEDEK5";
} // namespace kodprm

/// TBLKULLANPROGP, a user's rights in a program.
namespace kullanprogp {
/// The online integration right.
inline constexpr char OnlineEntegrasyon[] = "YEDEK3";
/// The integration right; "V" follows the company's default.
inline constexpr char Entegrasyon[] = "YEDEK4";
/// The program's date lock, from and to.
inline constexpr char TarihKilidiBaslangic[] = "YEDEK5";
inline constexpr char TarihKilidiBitis[] = "YEDEK6";
} // namespace kullanprogp

/// TBLCARIPARAM, the current accounts' parameters.
namespace cariparam {
/// How current accounts are kept: "0" common, "1" per unit and branch, "2" per branch.
inline constexpr char CariKullanimTipi[] = "C_YEDEK1";
} // namespace cariparam

/// TBLSTOKPARAM, the stock parameters.
namespace stokparam {
/// "E": costs include the branches.
inline constexpr char SubeDahilMaliyet[] = "C_YEDEK2";
/// "E": flexible structures, and how they are described ("A", "K" or "Y", the default).
inline constexpr char EsnekYapi[] = "C_YEDEK5";
inline constexpr char EsnekAciklamaTipi[] = "C_YEDEK8";
/// "E": costs by date.
inline constexpr char TarihBazliMaliyet[] = "C_YEDEK6";
/// "E": costs not by branch.
inline constexpr char SubesizMaliyet[] = "C_YEDEK7";
} // namespace stokparam

/// TBLISLETMELER, the business units.
namespace isletmeler {
/// Two flags of the unit that the session's registration passes on to the payroll as it finds them.
inline constexpr char BordroBayragi3[] = "C_YEDEK3";
inline constexpr char BordroBayragi4[] = "C_YEDEK4";
} // namespace isletmeler

/// TBLCASABIT, the current accounts.
namespace casabit {
/// The lock: "B" for invoices, "C" for all, "D" for the listed programs; blank for none.
inline constexpr char Kilit[] = "C_YEDEK1";
} // namespace casabit

/// TBLOTOSERINUM, the automatic serial numbering.
namespace otoserinum {
/// "1": the definition serves the linked items; otherwise those that its KISIT selects.
inline constexpr char BagliStoklar[] = "C_YEDEK2";
} // namespace otoserinum

/// KDINESNELERI, the user-defined programs.
namespace kdinesneleri {
/// A number that the suite keeps with the program and passes on.
inline constexpr char EkNumara[] = "I_YEDEK1";
} // namespace kdinesneleri

/// TBLURTYENIALANTABLO, the user-defined fields.
namespace yenialan {
/// "E": a line below the field.
inline constexpr char Cizgili[] = "C_YEDEK1";
} // namespace yenialan

/// TBLRAPORTASLAK, the report drafts.
namespace raportaslak {
/// The group that the user filed the draft under.
inline constexpr char Grup[] = "S_YEDEK1";
/// The published web report, 0 for none.
inline constexpr char WebRaporu[] = "I_YEDEK1";
} // namespace raportaslak

/// TBLRAPORTASLAKYETKILILER, who may use a draft.
namespace raportaslakyetkili {
/// The branch in which the user or group may use it.
inline constexpr char Sube[] = "S_YEDEK1";
} // namespace raportaslakyetkili

} // namespace tavelmor::spare
