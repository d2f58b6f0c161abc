/*
 * Runs TMuhSgkBeyannamesiXmlHazirla on stub forms and checks the XML it produces: whole files text
 * for text, fragments and child orders for special cases, and the descriptors' xml rows against
 * the schema trees. A test alters the fields and grids of a March2025 or January2025 form, builds
 * a writer with a version's descriptor, calls Build and then, where the name matters, FileName.
 * Given just the form and the descriptor, the writer also applies the version's rules, which can
 * end the build and leave messages in form.errors; with an empty third argument the fill runs
 * alone, which FillOnly wraps.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/xml/xml_binding.h"
#include "declarations/withholding/muhsgk_checks.h"
#include "declarations/withholding/muhsgk_fixture.h"
#include "declarations/withholding/muhsgk_versions.h"
#include "declarations/withholding/muhsgk_xml_writer.h"
#include "support/declaration_stub.h"
#include "support/printers.h"

#include <QMap>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

// Looks in the first variant alone, and the version must be registered there, because the result
// of Find is used unchecked. Tests of the second variant call Find themselves.
const VersionDescriptor& Version(const char* surum)
{
    return DeclarationVersion::Find(TBeyannameTipi::btMuhSgk, surum)->Descriptor();
}

/// The file as text; it is written in ISO-8859-9.
QString Text(const QByteArray& file)
{
    return QStringDecoder("ISO-8859-9").decode(file);
}

/// The fill alone, without the version's rules, of a version of either variant.
QString FillOnly(StubDeclaration& form, TBeyannameTipi tipi, const char* surum)
{
    // The empty third argument is what leaves the rules out, so a form may hold a lone cell or an
    // odd value without being refused for it. The result is dereferenced without a check, so this
    // helper suits forms whose fill either succeeds or throws.
    TMuhSgkBeyannamesiXmlHazirla writer(form, DeclarationVersion::Find(tipi, surum)->Descriptor(), {});
    return Text(*writer.Build());
}

QString FillOnly(StubDeclaration& form, const char* surum = "15")
{
    return FillOnly(form, TBeyannameTipi::btMuhSgk, surum);
}

TEST(MuhSgkXmlWriter, AMonthsDeclarationIsWrittenElementForElement)
{
    March2025 form;
    // Without a third argument the version's rules run as well. A refusal would show in
    // form.errors, which is why the assertion after Build prints them.
    TMuhSgkBeyannamesiXmlHazirla writer(form, Version("15"));
    const std::optional<QByteArray> file = writer.Build();
    ASSERT_TRUE(file) << form.errors.join('\n').toStdString();
    // Amounts carry at least one decimal, so 60000 reads 60000.0, while the count of workers is a
    // bare 2. Deductions that do not exist stand as 0.0, but a calisanBilgileri without figures
    // keeps its code alone, as 000 and 002 to 005 do. With nothing written off and nothing
    // deducted, 6000.0 runs unchanged from toplamKesintiTutari through terkinSonrasiTutar and
    // tahakkukEden to odenecek; the stamp duty of 155.4 goes apart into odenecekDamgaVergisi.
    EXPECT_EQ(Text(*file), QString::fromUtf8(R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname kodVer="MuhSgk_15">
  <genel>
    <idari>
      <vdKodu>034251</vdKodu>
      <donem>
        <yil>2025</yil>
        <tip>aylik</tip>
        <ay>3</ay>
      </donem>
    </idari>
    <mukellef>
      <vergiNo>1234567890</vergiNo>
      <soyadi>ÖRNEK TİCARET A.Ş.</soyadi>
    </mukellef>
    <hsv sifat="kendisi"/>
    <duzenleyen>
      <tcKimlikNo>10000000146</tcKimlikNo>
      <adi>AYŞE</adi>
      <soyadi>YILMAZ</soyadi>
    </duzenleyen>
  </genel>
  <ozel>
    <subeNo>0</subeNo>
    <matrahBildirimleri>
      <matrahBildirimi>
        <turKodu>012</turKodu>
        <gayrisafiTutar>60000.0</gayrisafiTutar>
        <kesintiTutari>6000.0</kesintiTutari>
      </matrahBildirimi>
    </matrahBildirimleri>
    <toplamGayrisafiTutar>60000.0</toplamGayrisafiTutar>
    <toplamKesintiTutari>6000.0</toplamKesintiTutari>
    <terkinTutari5225>0.0</terkinTutari5225>
    <terkinTutari5746>0.0</terkinTutari5746>
    <terkinTutari4691>0.0</terkinTutari4691>
    <terkinSonrasiTutar>6000.0</terkinSonrasiTutar>
    <mahsuplar>
      <tevkifatTutari>0.0</tevkifatTutari>
      <m678tevkifatTutari>0.0</m678tevkifatTutari>
      <gvkMd33MahsupTutar>0.0</gvkMd33MahsupTutar>
      <mevduatVadeDegisiklikTevkifatTutari>0.0</mevduatVadeDegisiklikTevkifatTutari>
      <mahsupToplami>0.0</mahsupToplami>
    </mahsuplar>
    <calisanIsciler>
      <calisanBilgileri>
        <calisanBilgisi>000</calisanBilgisi>
      </calisanBilgileri>
      <calisanBilgileri>
        <calisanBilgisi>001</calisanBilgisi>
        <toplamCalisan>2</toplamCalisan>
        <gelirVergisiMatrahi>51000.0</gelirVergisiMatrahi>
        <auIstisnaGV>5000.0</auIstisnaGV>
        <auIstisnaDV>300.0</auIstisnaDV>
        <gelirVergisiKesintisi>6000.0</gelirVergisiKesintisi>
        <damgaVergisiKesintisi>155.4</damgaVergisiKesintisi>
      </calisanBilgileri>
      <calisanBilgileri>
        <calisanBilgisi>002</calisanBilgisi>
      </calisanBilgileri>
      <calisanBilgileri>
        <calisanBilgisi>003</calisanBilgisi>
      </calisanBilgileri>
      <calisanBilgileri>
        <calisanBilgisi>004</calisanBilgisi>
      </calisanBilgileri>
      <calisanBilgileri>
        <calisanBilgisi>005</calisanBilgisi>
      </calisanBilgileri>
    </calisanIsciler>
    <matrah>60000.0</matrah>
    <tahakkukEden>6000.0</tahakkukEden>
    <mahsup>0.0</mahsup>
    <tecilEdilecekTutar>0.0</tecilEdilecekTutar>
    <odenecek>6000.0</odenecek>
    <iadeEdilecek>0.0</iadeEdilecek>
    <odenecekDamgaVergisi>155.4</odenecekDamgaVergisi>
    <ekler>
      <isyeriCalisanSGKBilgileri>
        <calisanlarinIsyeriBilgileri>
          <calisanlarinIsyeriBilgisi>
            <isyeriTur>1</isyeriTur>
            <isyeriKod>0</isyeriKod>
            <ticaretSicilNo>123456</ticaretSicilNo>
            <ticaretSicilMudurluk>34</ticaretSicilMudurluk>
            <isyeriFaaliyetKod>471101</isyeriFaaliyetKod>
            <isyeriAdi>MERKEZ</isyeriAdi>
            <isyeriAdresNo>1234567890.0</isyeriAdresNo>
            <isyeriMulkiyetDurum>1</isyeriMulkiyetDurum>
          </calisanlarinIsyeriBilgisi>
        </calisanlarinIsyeriBilgileri>
      </isyeriCalisanSGKBilgileri>
    </ekler>
    <beyanimVarYok>1</beyanimVarYok>
  </ozel>
</beyanname>
)"));
    // Checked on the raw bytes, since the comparison above sees the text after decoding: in
    // ISO-8859-9 the letters Ö, İ and Ş are the single bytes D6, DD and DE. The literal is split
    // after \xDD because C and A are hexadecimal digits too, and an unbroken literal would draw
    // them into the escape.
    EXPECT_TRUE(file->contains("\xD6RNEK T\xDD"
                               "CARET A.\xDE."));
    // The parts are the tax office's code, the taxpayer's number, the version's code, and the
    // first and last day of the month written as day, month and year without separators.
    EXPECT_EQ(writer.FileName(), "034251_1234567890_MuhSgk_15_01032025-31032025");

    // Whether the taxpayer will declare in the months that follow is the last word of `ozel`, whatever it holds.
    form.fields["chkBeyanEdilecekBilgimYok"] = false;
    // The writer reads the form again here, so the changed box shows at once: ticked gives 1,
    // unticked gives 2. The employees' block stays, as the answer concerns later months and not
    // this one.
    const QString unticked = Text(*TMuhSgkBeyannamesiXmlHazirla(form, Version("15")).Build());
    EXPECT_TRUE(unticked.contains("<beyanimVarYok>2</beyanimVarYok>\n  </ozel>"));
    EXPECT_TRUE(unticked.contains("<calisanIsciler>"));
}

/// A version held to the tree of its schema, and whether it has what the tree's later version adds to it.
struct TreeVersion {
    TBeyannameTipi tipi;
    const char* surum;
    // Read differently by the two tests that use it. In the first, true lets a row be found in the
    // later tree when the earlier one lacks it; in the second, false forbids the elements that
    // came with the later version.
    bool added;
};

TEST(MuhSgkXmlWriter, EveryRowIsAnElementOfTheSchemaOfItsKind)
{
    const XmlTree& tree15 = XmlTree::Load(":/declarations/withholding/xml_tree_15.txt");
    const XmlTree& tree16 = XmlTree::Load(":/declarations/withholding/xml_tree_16.txt");
    // Walks the tree from its top by the path's segments. A segment that is not found turns the
    // node into null and the rest of the loop keeps it so, which makes an unknown path come back
    // as null. The segment is a copy because remove() changes it in place to drop the mark of a
    // list, as in "calisanBilgileri[]".
    const auto element = [](const XmlTree& tree, const QString& path) {
        const XmlTree::Element* node = &tree.Top();
        for (QString segment : path.split('/'))
            node = node ? node->Find(segment.remove("[]")) : nullptr;
        return node;
    };
    int rows = 0;
    // The second variant's schema of version 7 has the elements of the first's 15, and its version 8 those of 16.
    const TreeVersion versions[] = {{TBeyannameTipi::btMuhSgk, "15", false},
                                    {TBeyannameTipi::btMuhSgk, "16", true},
                                    {TBeyannameTipi::btMuhSgk2, "7", false},
                                    {TBeyannameTipi::btMuhSgk2, "8", true}};
    for (const auto& version : versions) {
        for (const XmlRow& row : DeclarationVersion::Find(version.tipi, version.surum)->Descriptor().xml) {
            // Paths with '@' stay out of both the comparison and the count, so the minimum at the
            // end is reached by element rows alone.
            if (row.path.contains('@'))
                continue;
            ++rows;
            // The earlier tree is asked first, and the later one just for versions marked as
            // having its additions. A row of version 15 or 7 that names an element known to tree16
            // alone therefore fails the assertion below instead of passing unnoticed.
            const XmlTree::Element* found = element(tree15, row.path);
            if (!found && version.added)
                found = element(tree16, row.path);
            ASSERT_TRUE(found) << row.path.toStdString();
            // A path ending in "[]" stands for one item of a list, so its element must be a
            // Record. For a leaf the comparison works in both directions: an Integer element needs
            // the format Integer or Count, and those formats may not be used for another kind.
            // Rows whose source is "=" are exempt from this, and so are elements that have
            // children.
            if (row.path.endsWith("[]"))
                EXPECT_EQ(found->kind, XmlTree::Kind::Record) << row.path.toStdString();
            else if (found->children.isEmpty() && row.source != "=")
                EXPECT_EQ(found->kind == XmlTree::Kind::Integer,
                          row.format == ValueFormat::Integer || row.format == ValueFormat::Count)
                    << row.path.toStdString();
        }
    }
    // Guards against a hollow pass: if the descriptors' tables came back empty, the loops above
    // would check nothing and still succeed.
    EXPECT_GT(rows, 400);
}

/// The paths of a tree's leaves, as "ozel/ekler/a/b/c", without the marks of collections.
QStringList LeavesOf(const XmlTree::Element& element, const QString& path = {})
{
    QStringList leaves;
    for (const XmlTree::Element& child : element.children) {
        const QString at = path.isEmpty() ? child.name : path + '/' + child.name;
        // Records and collections are entered and contribute just a segment of the path, so a list
        // and its item both appear in it, as in
        // "ozel/calisanIsciler/calisanBilgileri/toplamCalisan". Leaves come out depth first, in
        // the order of the schema.
        if (child.kind == XmlTree::Kind::Record || child.kind == XmlTree::Kind::Collection)
            leaves << LeavesOf(child, at);
        else
            leaves << at;
    }
    return leaves;
}

TEST(MuhSgkXmlWriter, TheVersionsOfTheReworkedEmployeesWriteEveryElementOfTheirSchemaThatTheyFill)
{
    // Version 20's schema is 21's without the mine's licence registry and the ship employees. The second variant's
    // versions 11 and 12 have the schemas of 20 and 21, and leave out the payments and the workplaces' annex, which
    // their windows have not.
    const XmlTree& tree = XmlTree::Load(":/declarations/withholding/xml_tree_21.txt");
    const QString maden =
        "ozel/ekler/yeraltiVeYerustuMadenIsletmeleriBildirimi/yeraltiYerustuIsletmeBilgileri/yeraltiYerustuIsletmeBilgisi";
    const QString gemi = "ozel/ekler/k4490GemiCalisanBildirimi";
    // Compares the licence registry as one exact path and the ship employees as a whole subtree.
    // The added '/' keeps a sibling whose name merely begins like the ship block's from being
    // taken for part of it.
    const auto only21 = [&](const QString& path) {
        return path == maden + "/ruhsatSicilBilgisi" || path == gemi || path.startsWith(gemi + '/');
    };
    // What neither version writes: three blocks of the head and the period's dates, which no step fills, the annexes'
    // totals, and whether the insured employees' notification covers an earlier one.
    const QStringList blocks = {"genel/gonderen", "genel/ymm", "genel/darMukellefTemsilcisi"};
    // These two blocks serve two purposes in the second variant: their leaves are folded into the
    // block's name, and that name is then expected among the missing. They also account for the 2
    // taken off the number of lists further down.
    const QStringList firstVariantOnly = {"ozel/odemeBildirimleri", "ozel/ekler/isyeriCalisanSGKBilgileri"};
    // Some entries are whole blocks, such as "genel/ymm", and the others single leaves. The blocks
    // can stand here under one name because their leaves are folded into it before the comparison.
    // A leaf that a version starts or stops writing has to be removed from or added to this list.
    const QStringList unwritten = {
        "genel/idari/donem/dilim",
        "genel/idari/donem/baslangic",
        "genel/idari/donem/bitis",
        "genel/gonderen",
        "genel/ymm",
        "genel/darMukellefTemsilcisi",
        "ozel/sgkBildirgeleri/sgkOncekiniKapsar",
        "ozel/ekler/argeGelirVergisiStopajiTesvik/topTerkinEdilecek",
        "ozel/ekler/kulturYatirimlariVeGirisimleri/toplamIsciSayisi",
        "ozel/ekler/kulturYatirimlariVeGirisimleri/terkinEdilecekToplamKT",
        "ozel/ekler/kulturYatirimlariVeGirisimleri/topBrutUcretKY",
        "ozel/ekler/kulturYatirimlariVeGirisimleri/topHgvKY",
        "ozel/ekler/kulturYatirimlariVeGirisimleri/topTerkinAzamiKY",
        "ozel/ekler/kulturYatirimlariVeGirisimleri/topMahsupKY",
        "ozel/ekler/kulturYatirimlariVeGirisimleri/topMahsupKalanKY",
        "ozel/ekler/kulturYatirimlariVeGirisimleri/topTerkinEdilecekKY",
        "ozel/ekler/kulturYatirimlariVeGirisimleri/topBrutUcretKG",
        "ozel/ekler/kulturYatirimlariVeGirisimleri/topHgvKG",
        "ozel/ekler/kulturYatirimlariVeGirisimleri/topTerkinAzamiKG",
        "ozel/ekler/kulturYatirimlariVeGirisimleri/topMahsupKG",
        "ozel/ekler/kulturYatirimlariVeGirisimleri/topMahsupKalanKG",
        "ozel/ekler/kulturYatirimlariVeGirisimleri/topTerkinEdilecekKG",
        "ozel/ekler/tevkifatTutarlariBildirimi/topUcretTutari",
        "ozel/ekler/tevkifatTutarlariBildirimi/topTutarMatrah",
        "ozel/ekler/tevkifatTutarlariBildirimi/topTutarHGV",
        "ozel/ekler/tevkifatTutarlariBildirimiIade/topUcretTutariIade",
        "ozel/ekler/tevkifatTutarlariBildirimiIade/topTutarMatrahIade",
        "ozel/ekler/tevkifatTutarlariBildirimiIade/topTutarGVTIade",
        "ozel/ekler/tevkifatTutarlariBildirimiIade/topTutarRedIade",
    };
    // All four versions are held against the one tree of 21. Versions 20 and 11 differ from it by
    // what only21 names, and 21 and 12 may use it in full.
    const TreeVersion versions[] = {{TBeyannameTipi::btMuhSgk, "20", false},
                                    {TBeyannameTipi::btMuhSgk, "21", true},
                                    {TBeyannameTipi::btMuhSgk2, "11", false},
                                    {TBeyannameTipi::btMuhSgk2, "12", true}};
    for (const auto& version : versions) {
        const bool second = version.tipi == TBeyannameTipi::btMuhSgk2;
        const std::string surum = (second ? "MuhSgk2_" : "MuhSgk_") + std::string(version.surum);
        QStringList written;
        // The children of each list's item in the order of the rows, which is the file's.
        QMap<QString, QStringList> items;
        for (const XmlRow& row : DeclarationVersion::Find(version.tipi, version.surum)->Descriptor().xml) {
            if (row.path.contains('@'))
                continue;
            const QString path = QString(row.path).remove("[]");
            if (!version.added)
                EXPECT_FALSE(only21(path)) << surum << ' ' << path.toStdString();
            // HasPath takes the path with its marks, whereas the walk after it uses the stripped
            // one. It has to be an assertion: the walk dereferences each found element without a
            // check, so an unknown segment would otherwise end in a null pointer.
            ASSERT_TRUE(tree.HasPath(row.path)) << surum << ' ' << row.path.toStdString();
            const XmlTree::Element* element = &tree.Top();
            for (const QString& segment : path.split('/'))
                element = element->Find(segment);
            // The row of a list item is no leaf. Skipping it here keeps it out of the written
            // paths, which are later compared with leaves alone.
            if (row.path.endsWith("[]")) {
                EXPECT_EQ(element->kind, XmlTree::Kind::Record) << row.path.toStdString();
                continue;
            }
            if (row.source != "=")
                EXPECT_EQ(element->kind == XmlTree::Kind::Integer,
                          row.format == ValueFormat::Integer || row.format == ValueFormat::Count)
                    << surum << ' ' << row.path.toStdString();
            written << path;
            // The last mark is taken so that a list inside another list is filed under its own
            // item. For "ozel/calisanIsciler/calisanBilgileri[]/toplamCalisan" the key is
            // everything up to and including "[]" and the value is "toplamCalisan". A path outside
            // any list gives -1 and is not filed.
            const qsizetype item = row.path.lastIndexOf("[]/");
            if (item > 0)
                items[row.path.left(item + 2)] << row.path.mid(item + 3);
        }
        // Every other element of the version's schema is one of those left out.
        QStringList missing;
        // The leaf is taken by value because the loop below may replace it with the name of its
        // block.
        for (QString leaf : LeavesOf(tree.Top())) {
            if (written.contains(leaf) || (!version.added && only21(leaf)))
                continue;
            // Folds a leaf into the block it lies in, so that "genel/ymm" is listed once and not
            // leaf by leaf. No block's path lies within another's, so at most one of them applies
            // to a leaf.
            for (const QString& block : blocks + (second ? firstVariantOnly : QStringList())) {
                if (leaf.startsWith(block + '/'))
                    leaf = block;
            }
            // Several leaves of one block now bear the same name, and the expected list has it
            // once.
            if (!missing.contains(leaf))
                missing << leaf;
        }
        QStringList expected = unwritten + (second ? firstVariantOnly : QStringList());
        missing.sort();
        expected.sort();
        // Equality catches changes in both directions: an element that a version no longer writes
        // appears as an extra entry, and one that it begins to write is lacking. Both lists are
        // sorted first, since the order of the schema and that of the list above do not matter
        // here.
        EXPECT_EQ(missing, expected) << surum;
        // An item's children are written in the schema's order, but for two whose order the writer keeps as the
        // authority's readers take it: a month's stamp-duty exemption before its income tax, and a technology-zone
        // workplace's project before its address.
        const QMap<QString, QStringList> ownOrder = {
            {"ozel/calisanIsciler/calisanBilgileri[]",
             {"calisanBilgisi", "toplamCalisan", "gelirVergisiMuaf", "sgkMuaf", "gelirVergisiMatrahi", "auIstisnaGV",
              "auIstisnaDV", "gelirVergisiKesintisi", "damgaVergisiKesintisi"}},
            {"ozel/ekler/gvk4691KapsamindakiBildirim/isyeriBilgileri4691/isyeriBilgisi[]",
             {"isyeriIlIlce", "vdKodu", "toplamIsci", "isyeriYeniSubeKod", "isyeriEskiSubeKod", "isyeriSiraNo",
              "isyeriIlKod", "isyeriAraciSiraNo", "isyeriProjeKodu", "isyeriAdres", "isYeriBolge"}}};
        // Every list of the schema is written, but the ships' before version 21 and the payments' and the workplaces'
        // in the second variant.
        EXPECT_EQ(items.size(), tree.Count(XmlTree::Kind::Collection) - (version.added ? 0 : 1) - (second ? 2 : 0))
            << surum;
        // From here on it is order that is tested. The walk needs no null check, as each key was
        // cut from a path that HasPath has already confirmed.
        for (auto item = items.begin(); item != items.end(); ++item) {
            const XmlTree::Element* element = &tree.Top();
            for (const QString& segment : QString(item.key()).remove("[]").split('/'))
                element = element->Find(segment);
            QStringList declared;
            // Goes through the schema's children and keeps those the version writes. Unwritten
            // ones drop out without disturbing the order of the rest, and a child written twice
            // would make the two lists differ, since it is declared once.
            for (const XmlTree::Element& child : element->children) {
                if (item.value().contains(child.name))
                    declared << child.name;
            }
            // The order declared by the schema is the default of value(), used for the items
            // without an entry in ownOrder. The two items entered there are compared with their
            // own order instead, and a new exception has to be added there by its key, with the
            // "[]" at its end.
            EXPECT_EQ(item.value(), ownOrder.value(item.key(), declared)) << surum << ' ' << item.key().toStdString();
        }
    }
}

TEST(MuhSgkXmlWriter, TheCapacityAndTheCitizensNumberNameTheFilesParts)
{
    March2025 form;
    // A capacity of 1 gives "diger" where the untouched form gives "kendisi". Once a citizen
    // number is present it joins the tax number in the block, and it takes the tax number's place
    // in the file's name.
    form.fields["rgDuzenlemeHSV"] = 1;
    form.fields["txtTcKimlikNo"] = "10000000146";
    TMuhSgkBeyannamesiXmlHazirla writer(form, Version("15"), {});
    const QString file = Text(*writer.Build());
    EXPECT_TRUE(file.contains("<hsv sifat=\"diger\"/>"));
    EXPECT_EQ(ChildrenOf(file, "mukellef"), "vergiNo soyadi tcKimlikNo");
    EXPECT_EQ(writer.FileName(), "034251_10000000146_MuhSgk_15_01032025-31032025");
}

TEST(MuhSgkXmlWriter, AnIdentityTextOfBlanksIsWrittenAsGivenButTheRegisterAndTheMail)
{
    // A number, name or phone of blanks alone is given: the taxpayer's as typed, the others' empty; a register number
    // or an e-mail of blanks is none. The same in every version and in the second variant.
    const std::pair<TBeyannameTipi, const char*> versions[] = {{TBeyannameTipi::btMuhSgk, "15"},
                                                               {TBeyannameTipi::btMuhSgk, "20"},
                                                               {TBeyannameTipi::btMuhSgk, "21"},
                                                               {TBeyannameTipi::btMuhSgk2, "12"}};
    for (const auto& [tipi, surum] : versions) {
        March2025 form;
        form.fields["txtAdi"] = "  ";
        form.fields["txtEposta"] = "  ";
        form.fields["txtDuzenlemeVergiKNo"] = "  ";
        form.fields["txtDuzenlemeTicaretSicilNo"] = " ";
        form.fields["txtBynDuzTelNo__2"] = "   ";
        form.fields["txtBynDuzEPosta"] = " ";
        const QString file = FillOnly(form, tipi, surum);
        // The fragment stops short of the closing tag of mukellef on purpose: in version 21 an
        // empty tcKimlikNo follows before it, so the same text can serve for the versions tested
        // here.
        EXPECT_TRUE(file.contains("<soyadi>ÖRNEK TİCARET A.Ş.</soyadi>\n      <adi>  </adi>")) << file.toStdString();
        EXPECT_TRUE(file.contains("<hsv sifat=\"kendisi\">\n      <vergiNo/>\n    </hsv>")) << file.toStdString();
        // The closing tag directly after telNo also shows that the blank e-mail left no element of
        // its own behind the phone.
        EXPECT_TRUE(file.contains("<soyadi>YILMAZ</soyadi>\n      <telNo/>\n    </duzenleyen>")) << file.toStdString();
        // The search covers the whole file, so it answers for the taxpayer's e-mail and the
        // preparer's at once.
        EXPECT_FALSE(file.contains("eposta")) << surum;
        EXPECT_FALSE(file.contains("ticSicilNo")) << surum;
    }
}

TEST(MuhSgkXmlWriter, FromVersion21TheNumberThatNamesNoFileIsReadIntoAnEmptyElementLast)
{
    // Version 21 reads both numbers back from the taxpayer's block for the file's name, the tax number first, and
    // a number that the taxpayer has not stays there empty; the versions before it leave the block as written.
    struct Case {
        const char* surum;
        // Typed into the form as it stands, the empty text included. The value "-" is no number
        // but a switch: the tax number is taken off the form and a citizen number put in its
        // place.
        const char* tcKimlikNo;
        const char* children;
        const char* identity;
    };
    const Case cases[] = {
        {"15", "", "vergiNo soyadi", "1234567890"},
        {"20", "", "vergiNo soyadi", "1234567890"},
        {"21", "", "vergiNo soyadi tcKimlikNo", "1234567890"},
        {"21", "10000000146", "vergiNo soyadi tcKimlikNo", "10000000146"},
        {"21", "-", "soyadi tcKimlikNo vergiNo", "10000000146"},
    };
    for (const Case& test : cases) {
        March2025 form(test.surum);
        if (QString(test.tcKimlikNo) == u"-") {
            // The field is removed, not emptied, to give a taxpayer who has no tax number at all.
            // The expected block then begins with soyadi, and vergiNo turns up behind tcKimlikNo
            // as the empty element left by the search for the file's name.
            form.fields.remove("txtVergiKimlikNo");
            form.fields["txtTcKimlikNo"] = "10000000146";
        } else {
            form.fields["txtTcKimlikNo"] = test.tcKimlikNo;
        }
        TMuhSgkBeyannamesiXmlHazirla writer(form, Version(test.surum), {});
        const QString file = Text(*writer.Build());
        EXPECT_EQ(ChildrenOf(file, "mukellef"), test.children) << test.surum << " " << test.tcKimlikNo;
        // One empty number is expected for version 21 when either number is lacking: tcKimlikNo
        // for the row with "", vergiNo for the row with "-". With both numbers given there is
        // nothing to leave empty, and versions 15 and 20 add no such element, so the count is 0
        // there.
        EXPECT_EQ(file.count("<tcKimlikNo/>") + file.count("<vergiNo/>"),
                  QString(test.surum) == u"21" && QString(test.tcKimlikNo) != u"10000000146" ? 1 : 0)
            << file.toStdString();
        EXPECT_EQ(writer.FileName(), QString("034251_%1_MuhSgk_%2_01032025-31032025").arg(test.identity, test.surum));
    }
}

TEST(MuhSgkXmlWriter, TotalsStandOnlyWithTheirTableAndTheStampDutyOnlyWhenThereIsOne)
{
    March2025 form;
    form.fields["txtTevDamgaVergisi"] = "7,59";
    // section() with 0 and 9 takes the first ten names, and damgaVergileri is the tenth. In the
    // month's file without this duty, calisanIsciler follows mahsuplar directly, so the block
    // comes from the field filled above. The amount is typed with a comma and written with a
    // point.
    EXPECT_EQ(ChildrenOf(FillOnly(form), "ozel").section(' ', 0, 9),
              "subeNo matrahBildirimleri toplamGayrisafiTutar toplamKesintiTutari terkinTutari5225 terkinTutari5746 "
              "terkinTutari4691 terkinSonrasiTutar mahsuplar damgaVergileri");
    EXPECT_TRUE(FillOnly(form).contains("<tevkifatDamgaVergisi>7.59</tevkifatDamgaVergisi>"));
    // The stamp-duty field is still filled at this point. That subeNo is followed at once by
    // calisanIsciler shows that the totals, the deductions and damgaVergileri all depend on the
    // table having rows.
    form.grids.remove("cxgrdtblvwVergiyeTabiIslemler");
    EXPECT_EQ(ChildrenOf(FillOnly(form), "ozel").section(' ', 0, 1), "subeNo calisanIsciler");
}

TEST(MuhSgkXmlWriter, AnInsuredEmployeeHasTheEntryAndExitThatAreGiven)
{
    March2025 form;
    // An entry day of 0 stands for no entry, while the exit has both its day and month. The cells
    // are given as text, whole numbers and a decimal, so the row also tries out how each of these
    // is turned into text.
    form.grids["cxtblvwSgkBildirimleri"] = {{{"clSgkBilIsYeriSiraNo", "0001234"},
                                             {"clSgkBilPrimOdGunu", "30"},
                                             {"clSgkBiliseGirisGun", 0},
                                             {"clSgkBilistenCikisGun", 12},
                                             {"clSgkBilistenCikisAy", 3},
                                             {"clSgkBilHizmetYil", "2025"},
                                             {"clSgkBilHakEdilenUcret", 26005.5_d}}};
    const QString employee = ChildrenOf(FillOnly(form), "sgkCalisanBilgisi");
    // Positions 13 to 20 count from 0 and span the wage to rapCalisti. The exit's day and month
    // follow primIkramiye with no entry between them. The reason for leaving and the other texts
    // that were not given keep their elements, unlike a day or a month without a value.
    EXPECT_EQ(employee.section(' ', 13, 20),
              "hakEdilenUcret primIkramiye istenCikisGun istenCikisAy istenCikisNedeni eksikGunNedeni meslekKod "
              "rapCalisti");
    const QString file = FillOnly(form);
    // The number is typed as "0001234" and loses its leading zeros, because the element holds a
    // number and not a text.
    EXPECT_TRUE(file.contains("<isyeriSiraNo>1234</isyeriSiraNo>"));
    EXPECT_TRUE(file.contains("<hakEdilenUcret>26005.5</hakEdilenUcret>"));
    EXPECT_FALSE(file.contains("uzakCalismaGun"));
}

TEST(MuhSgkXmlWriter, TheAnnexesFollowTheirPagesOrderAndNameTheirFieldOfActivityAfterTheirRows)
{
    March2025 form;
    // The tables are filled in another order than the annexes have in the file, so the expected
    // sequence below can come from the writer alone. The workplaces' annex among them belongs to
    // the month's form and is not set here.
    form.grids["cxgrdtblvwGVTT3"] = {{{"clGVTTGVSeesol", "10001"}}, {{"clGVTTGVSeesol", "10002"}}};
    form.grids["cxgrdtblvwGG7M"] = {{{"clGG7MgvGeciKiik", "12345678901"}, {"clGG7MgvGeciTeifOr", 15}}};
    form.grids["cxgrdtblvwGVSE"] = {{{"clGVSEGVtojIiTu", "1"}}};
    form.grids["cxgrdtblvwIEHE"] = {{{"clIEHEGV33tiaml", "2025"}, {"clIEHEGV33tiam", "03"}}};
    form.fields["txtFaaliyetKonusu"] = "Yazılım";
    form.fields["txtFaaliyetKonusuGVTevTutar"] = "Üretim";
    const QString file = FillOnly(form);
    EXPECT_EQ(ChildrenOf(file, "ekler"),
              "argeGelirVergisiStopajiTesvik isyeriCalisanSGKBilgileri gvkGecici72KapsamindakiBildirim "
              "yurtDisiIsletmeIndirimBildirimi tevkifatTutarlariBildirimiIade");
    EXPECT_EQ(ChildrenOf(file, "argeGelirVergisiStopajiTesvik"), "argeTerkinEdilecekTutarlar");
    EXPECT_EQ(ChildrenOf(file, "tevkifatTutarlariBildirimiIade"), "tevIsyerleriIade tevkifatFaaliyetKonusuIade");
    EXPECT_EQ(file.count("<tevIsyeriIade>"), 2);
    // section(' ', 6) runs from the seventh name to the end, so it also proves that nothing
    // follows iadeEdilecekGv.
    EXPECT_EQ(ChildrenOf(file, "sporcuBildirimi").section(' ', 6), "hesaplananGv asgariIstVergi iadeEdilecekGv");
    EXPECT_EQ(ChildrenOf(file, "ucretIndirimBildirimi").section(' ', 0, 2), "faaliyetKonu yil ay");
    EXPECT_TRUE(file.contains("<yil>2025</yil>") && file.contains("<ay>03</ay>"));
    // Without its rows a sheet's field of activity stays out.
    EXPECT_FALSE(file.contains("tevkifatTutarlariBildirimi>"));

    // The time a researcher worked is typed as a date.
    form.grids["cxgrdtblvwBKBI2"] = {{{"clBKBIkaun50linCisanre", "15.03.2025"}}};
    // The date 15.03.2025 is written as its digits without the points. A text that is no date,
    // such as "3 ay" below, stops the build with an exception rather than reaching the file.
    EXPECT_TRUE(FillOnly(form).contains("<calisilanSure>15032025</calisilanSure>"));
    form.grids["cxgrdtblvwBKBI2"][0]["clBKBIkaun50linCisanre"] = "3 ay";
    EXPECT_THROW(TMuhSgkBeyannamesiXmlHazirla(form, Version("15"), {}).Build(), Exception);
    // The faulty cell has to go before the next check; otherwise that build could throw because of
    // it and say nothing about the year.
    form.grids.remove("cxgrdtblvwBKBI2");

    // A wage's year that is no whole number cannot be written.
    form.grids["cxgrdtblvwIEHE"][0]["clIEHEGV33tiaml"] = "";
    TMuhSgkBeyannamesiXmlHazirla writer(form, Version("15"), {});
    EXPECT_THROW(writer.Build(), Exception);
}

TEST(MuhSgkXmlWriter, AWorkersCountThatIsNoCountStopsTheFileNamingItsTableRowAndColumn)
{
    // The technology zone's workplaces take their counts as text; a count is written without its leading zeros, and
    // one that is no whole number of 0 or more, which the file's count cannot hold, is refused in both variants.
    const QString place = QString::fromUtf8("G.v.k. 4691-bildirim Kapsamında Bulunan İşyerlerine İlişkin Bilgiler "
                                            "tablosunun 2. satırındaki Çalıştırılan Toplam İşçi Sayısı ");
    const struct {
        // Typed into the cell as text. " 3 " shows that blanks around the number are dropped, and
        // "0" that zero is still a count. "2,5" and "on iki" are refused as no whole number,
        // whereas "-1" is one and gets a message of its own about being below zero.
        const char* count;
        const char* written; // the element, or empty where the file is refused
        const char* refusal;
    } cases[] = {
        {"012", "<toplamIsci>12</toplamIsci>", ""}, {" 3 ", "<toplamIsci>3</toplamIsci>", ""},
        {"0", "<toplamIsci>0</toplamIsci>", ""},    {"on iki", "", "bir tam sayı olmalıdır."},
        {"2,5", "", "bir tam sayı olmalıdır."},     {"-1", "", "sıfırdan küçük olamaz."},
    };
    const std::pair<TBeyannameTipi, const char*> versions[] = {
        {TBeyannameTipi::btMuhSgk, "15"}, {TBeyannameTipi::btMuhSgk2, "11"}, {TBeyannameTipi::btMuhSgk2, "12"}};
    for (const auto& [tipi, surum] : versions) {
        for (const auto& c : cases) {
            March2025 form;
            form.data.BeyannameTipi = tipi;
            form.data.Surum = surum;
            // The tested count sits in the second row, behind a valid one, so that the message has
            // to name row 2 and not simply the first. The first row's "0012" shows the loss of
            // leading zeros in a case that is written.
            form.grids["cxgrdtblvwG4KB2"] = {{{"clG4KBgv46isriciyi", "1"}, {"clG4KBgv46isriyeSiNo", "0012"}},
                                             {{"clG4KBgv46isriciyi", c.count}, {"clG4KBgv46isriyeSiNo", "7"}}};
            const std::string at = std::string(surum) + " \"" + c.count + '"';
            // Both outcomes are checked against the same table. If a count that should be refused
            // is written, c.written is empty and the expectation fails; if a good count is
            // refused, the message is compared with the place alone and differs. No separate flag
            // for the expected outcome is needed.
            try {
                const QString file = FillOnly(form, tipi, surum);
                EXPECT_TRUE(*c.written && file.contains(QString::fromUtf8(c.written))) << at;
                EXPECT_TRUE(file.contains("<isyeriSiraNo>12</isyeriSiraNo>")) << at;
            } catch (const Exception& error) {
                EXPECT_EQ(QString::fromUtf8(error.what()), place + QString::fromUtf8(c.refusal)) << at;
            }
        }
    }
}

TEST(MuhSgkXmlWriter, LaterVersionsDifferInTheirCodeAndListTheSharesGivenToEmployeesLastAmongTheAnnexes)
{
    March2025 base;
    const QString v15 = Text(*TMuhSgkBeyannamesiXmlHazirla(base, Version("15")).Build());
    for (const char* surum : {"16", "17", "18", "19", "20", "21"}) {
        March2025 form(surum);
        TMuhSgkBeyannamesiXmlHazirla writer(form, Version(surum));
        const std::optional<QByteArray> file = writer.Build();
        ASSERT_TRUE(file) << surum << form.errors.join('\n').toStdString();
        // A fresh copy for each version, since replace() works in place and v15 must stay as the
        // pattern for the next. Starting from a whole file means that any difference besides the
        // code, and besides version 21's extra element, fails the comparison.
        QString expected = QString(v15).replace("MuhSgk_15", QString("MuhSgk_") + surum);
        // Version 21 leaves the citizen's number that it reads for the file's name in the taxpayer's block, empty.
        if (QString(surum) == u"21")
            expected.replace("</soyadi>\n    </mukellef>", "</soyadi>\n      <tcKimlikNo/>\n    </mukellef>");
        EXPECT_EQ(Text(*file), expected) << surum;
        EXPECT_EQ(writer.FileName(), QString("034251_1234567890_MuhSgk_%1_01032025-31032025").arg(surum));
    }
    EXPECT_EQ(Version("19").grids.Find("cxgrdtblvwVergiyeTabiIslemler")->columns.Find("clVTIOdemeTurKodu")->lookup,
              "odemeturkodlari19");

    // From version 16 on, whatever else the later versions change.
    for (const char* surum : {"16", "17", "18", "19", "20", "21"}) {
        March2025 form(surum);
        form.grids["cxgrdtblvwGvkMad17Kap"] = {PaySenediVerilen()};
        const QString file = Text(*TMuhSgkBeyannamesiXmlHazirla(form, Version(surum)).Build());
        // The form has the workplaces' annex already, so the position of the shares behind it can
        // be seen. This build applies the rules too, which shows that the unchanged row passes
        // them.
        EXPECT_EQ(ChildrenOf(file, "ekler"), "isyeriCalisanSGKBilgileri gvk17KapsamindakiUcretBildirimi") << surum;
        EXPECT_EQ(ChildrenOf(file, "gvk17KapsamindakiUcretBilgisi"),
                  "adSoyad tcKimlikNo senetVerilisTarihi yillikBurutUcret senetRayicBedel saglananMenfaat istisnaTutar "
                  "istisnaGelirVergisi");
        EXPECT_TRUE(file.contains("<senetVerilisTarihi>15082024</senetVerilisTarihi>"));
        EXPECT_TRUE(file.contains("<beyanimVarYok>1</beyanimVarYok>\n  </ozel>"));

        // Shares given before article 17 applied are refused, and no file is written.
        form.grids["cxgrdtblvwGvkMad17Kap"][0]["clGvkMad17Kap_3"] = QDate(2024, 8, 1);
        // The limit is 2 August 2024, and 1 August is the nearest day to be refused; the row's own
        // date, 15 August, has just passed. The rules run because the third argument is absent,
        // and the refusal reaches the caller as EAbort.
        EXPECT_THROW(TMuhSgkBeyannamesiXmlHazirla(form, Version(surum)).Build(), EAbort);
        // The reason is read from the form and not from the exception. value(0) gives an empty
        // text if no message was recorded, so that case fails the comparison instead of reading
        // past the end of the list.
        EXPECT_EQ(form.errors.value(0),
                  "GVK Madde 17 Pay Senedi Verilen Hizmet Erbabına Sağlanan Menfaate İlişkin Bilgiler "
                  "Tablosunun 1.satırdaki Pay Senetlerinin Veriliş Tarihi 02.08.2024 tarihinden "
                  "önce olamaz.")
            << surum;
    }
}

TEST(MuhSgkXmlWriter, TheSecondVariantsMonthHasNoPaymentsNorWorkplacesAndItsInsuredWorkersBlock)
{
    January2025 form;
    const VersionDescriptor& v7 = DeclarationVersion::Find(TBeyannameTipi::btMuhSgk2, "7")->Descriptor();
    TMuhSgkBeyannamesiXmlHazirla writer(form, v7);
    const std::optional<QByteArray> file = writer.Build();
    ASSERT_TRUE(file) << form.errors.join('\n').toStdString();
    // Rows 012 and 302 bear the same gross, and the totals count it once: 30000.0 and 509.3 are
    // the figures of 012 alone, while the 30.32 of 302 goes to damgaVergileri. The insured
    // worker's figures agree with them, as hgv 3825.0 less aUIstisnaGV 3315.7 is gvKesinti 509.3.
    // Unlike the first variant's 15, version 7 already ends mukellef with an empty tcKimlikNo.
    // There is no ekler, since no annex has a row.
    EXPECT_EQ(Text(*file), QString::fromUtf8(R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname kodVer="MuhSgk2_7">
  <genel>
    <idari>
      <vdKodu>006101</vdKodu>
      <donem>
        <yil>2025</yil>
        <tip>aylik</tip>
        <ay>1</ay>
      </donem>
    </idari>
    <mukellef>
      <vergiNo>1234567890</vergiNo>
      <soyadi>ÖRNEK TİCARET A.Ş.</soyadi>
      <tcKimlikNo/>
    </mukellef>
    <hsv sifat="kendisi"/>
    <duzenleyen>
      <tcKimlikNo>10000000146</tcKimlikNo>
      <adi>AYŞE</adi>
      <soyadi>YILMAZ</soyadi>
    </duzenleyen>
  </genel>
  <ozel>
    <subeNo>0</subeNo>
    <matrahBildirimleri>
      <matrahBildirimi>
        <turKodu>012</turKodu>
        <gayrisafiTutar>30000.0</gayrisafiTutar>
        <kesintiTutari>509.3</kesintiTutari>
      </matrahBildirimi>
      <matrahBildirimi>
        <turKodu>302</turKodu>
        <gayrisafiTutar>30000.0</gayrisafiTutar>
        <kesintiTutari>30.32</kesintiTutari>
      </matrahBildirimi>
    </matrahBildirimleri>
    <toplamGayrisafiTutar>30000.0</toplamGayrisafiTutar>
    <toplamKesintiTutari>509.3</toplamKesintiTutari>
    <terkinTutari5225>0.0</terkinTutari5225>
    <terkinTutari5746>0.0</terkinTutari5746>
    <terkinTutari4691>0.0</terkinTutari4691>
    <terkinSonrasiTutar>509.3</terkinSonrasiTutar>
    <mahsuplar>
      <tevkifatTutari>0.0</tevkifatTutari>
      <m678tevkifatTutari>0.0</m678tevkifatTutari>
      <gvkMd33MahsupTutar>0.0</gvkMd33MahsupTutar>
      <mevduatVadeDegisiklikTevkifatTutari>0.0</mevduatVadeDegisiklikTevkifatTutari>
      <mahsupToplami>0.0</mahsupToplami>
    </mahsuplar>
    <damgaVergileri>
      <tevkifatDamgaVergisi>30.32</tevkifatDamgaVergisi>
    </damgaVergileri>
    <calisanIsciler>
      <calisanBilgileri>
        <calisanBilgisi>000</calisanBilgisi>
      </calisanBilgileri>
      <calisanBilgileri>
        <calisanBilgisi>001</calisanBilgisi>
        <toplamCalisan>1</toplamCalisan>
        <gelirVergisiMatrahi>25500.0</gelirVergisiMatrahi>
        <auIstisnaGV>3315.7</auIstisnaGV>
        <auIstisnaDV>197.38</auIstisnaDV>
        <gelirVergisiKesintisi>509.3</gelirVergisiKesintisi>
        <damgaVergisiKesintisi>30.32</damgaVergisiKesintisi>
      </calisanBilgileri>
    </calisanIsciler>
    <matrah>30000.0</matrah>
    <tahakkukEden>509.3</tahakkukEden>
    <mahsup>0.0</mahsup>
    <tecilEdilecekTutar>0.0</tecilEdilecekTutar>
    <odenecek>509.3</odenecek>
    <iadeEdilecek>0.0</iadeEdilecek>
    <odenecekDamgaVergisi>30.32</odenecekDamgaVergisi>
    <sgkBildirgeleri>
      <sgkCalisanBilgileri>
        <sgkCalisanBilgisi>
          <belgeMahiyet>A</belgeMahiyet>
          <belgeTuru>01</belgeTuru>
          <kanun>05510</kanun>
          <isyeriYeniSubeKod>01</isyeriYeniSubeKod>
          <isyeriEskiSubeKod>01</isyeriEskiSubeKod>
          <isyeriSiraNo>1234</isyeriSiraNo>
          <isyeriIlKod>006</isyeriIlKod>
          <isyeriAraciSiraNo>001</isyeriAraciSiraNo>
          <sigortaliSicil/>
          <tckno>10000000146</tckno>
          <ad>AYŞE</ad>
          <soyad>YILMAZ</soyad>
          <gun>30</gun>
          <hakEdilenUcret>30000.0</hakEdilenUcret>
          <primIkramiye>0.0</primIkramiye>
          <istenCikisNedeni/>
          <eksikGunNedeni/>
          <meslekKod>2411.01</meslekKod>
          <rapCalisti/>
          <tahakkukNeden>A</tahakkukNeden>
          <hizmetAy>01</hizmetAy>
          <hizmetYil>2025</hizmetYil>
          <gvMuafMi>H</gvMuafMi>
          <ilgiliDonemGvMatrah>25500.0</ilgiliDonemGvMatrah>
          <gvEngellilikOran>0</gvEngellilikOran>
          <hgv>3825.0</hgv>
          <aUIstisnaGV>3315.7</aUIstisnaGV>
          <gvKesinti>509.3</gvKesinti>
          <aUIstisnaDV>197.38</aUIstisnaDV>
          <damgaVKesinti>30.32</damgaVKesinti>
        </sgkCalisanBilgisi>
      </sgkCalisanBilgileri>
    </sgkBildirgeleri>
    <beyanimVarYok>1</beyanimVarYok>
  </ozel>
</beyanname>
)"));
    EXPECT_EQ(writer.FileName(), "006101_1234567890_MuhSgk2_7_01012025-31012025");
    // Versions 8 to 10 without a share given to an employee write version 7's file under their own code and name.
    for (const char* surum : {"8", "9", "10"}) {
        January2025 bare(surum);
        TMuhSgkBeyannamesiXmlHazirla later(bare,
                                           DeclarationVersion::Find(TBeyannameTipi::btMuhSgk2, surum)->Descriptor());
        const std::optional<QByteArray> laterFile = later.Build();
        ASSERT_TRUE(laterFile) << surum << bare.errors.join('\n').toStdString();
        // Text() returns a new string on each call, so the replacement changes a temporary and
        // leaves the file of version 7 intact for the next round.
        EXPECT_EQ(Text(*laterFile), Text(*file).replace("MuhSgk2_7", QString("MuhSgk2_") + surum)) << surum;
        EXPECT_EQ(later.FileName(), QString("006101_1234567890_MuhSgk2_%1_01012025-31012025").arg(surum));
    }

    // A taxpayer by citizen number alone names the file by it, and its tax number is read into an empty element last.
    January2025 kisi;
    kisi.fields.remove("txtVergiKimlikNo");
    kisi.fields["txtTcKimlikNo"] = "10000000078";
    // The rules are left out here, so the test is of the identity block and the name alone. In the
    // block the citizen number comes before the empty vergiNo, because that one is added at the
    // end when the name is formed.
    TMuhSgkBeyannamesiXmlHazirla kisiWriter(kisi, v7, {});
    const QString kisiFile = Text(*kisiWriter.Build());
    EXPECT_TRUE(kisiFile.contains("<soyadi>ÖRNEK TİCARET A.Ş.</soyadi>\n      <tcKimlikNo>10000000078</tcKimlikNo>\n"
                                  "      <vergiNo/>\n    </mukellef>"))
        << kisiFile.toStdString();
    EXPECT_EQ(kisiWriter.FileName(), "006101_10000000078_MuhSgk2_7_01012025-31012025");

    // A culture certificate's number and telephone stand as the cells hold them, and as 0 where they are empty.
    January2025 kultur;
    kultur.grids["cxgrdtblvwKYVG"] = {{{"clKYVGkybBgeru", "1"}, {"clKYVGkybBgeyi", 12}}};
    // The row has no telephone cell, which gives isyeriTelNo its 0. The certificate's number 12
    // comes from a whole-number cell and is written without a decimal, unlike an amount.
    const QString kulturFile = Text(*TMuhSgkBeyannamesiXmlHazirla(kultur, v7, {}).Build());
    EXPECT_TRUE(kulturFile.contains("<belgeSayisi>12</belgeSayisi>")) << kulturFile.toStdString();
    EXPECT_TRUE(kulturFile.contains("<isyeriTelNo>0</isyeriTelNo>")) << kulturFile.toStdString();

    // Version 8 lists the shares given to employees under article 17 last among the annexes, after the R&D annex
    // that comes first.
    January2025 v8("8");
    v8.grids["cxgrdtblvwGVSK"] = {{{"clGVSKGVtojIlc", "ANKARA/ÇANKAYA"},
                                   {"clGVSKGVtojVod", "006101"},
                                   {"clGVSKGVtojPsolSis", 0},
                                   {"clGVSKGVtojSil", "1234567"},
                                   {"clGVSKGVtojAes", "MERKEZ"}}};
    v8.grids["cxgrdtblvwGvkMad17Kap"] = {PaySenediVerilen()};
    // One row in each of two tables is enough for two annexes. The position of the shares can be
    // judged just because another annex precedes them; the case where they stand alone follows
    // below and ends differently.
    const QString file8 = FillOnly(v8, TBeyannameTipi::btMuhSgk2, "8");
    EXPECT_TRUE(file8.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\n<beyanname kodVer=\"MuhSgk2_8\">"));
    EXPECT_EQ(ChildrenOf(file8, "ekler"), "argeGelirVergisiStopajiTesvik gvk17KapsamindakiUcretBildirimi");
    EXPECT_TRUE(file8.contains("</ekler>\n    <beyanimVarYok>1</beyanimVarYok>\n  </ozel>"));

    // Without an earlier annex the list makes an `ekler` of its own, after `beyanimVarYok`, as version 8 writes it
    // last; version 11 writes its annexes before `beyanimVarYok`.
    v8.grids.remove("cxgrdtblvwGVSK");
    const QString alone8 = FillOnly(v8, TBeyannameTipi::btMuhSgk2, "8");
    EXPECT_EQ(ChildrenOf(alone8, "ekler"), "gvk17KapsamindakiUcretBildirimi");
    // With no ekler to join, version 8 opens one behind beyanimVarYok. A reader of these files
    // must not count on beyanimVarYok being the last child of ozel in that version, though it is
    // when another annex exists.
    EXPECT_TRUE(alone8.contains("<beyanimVarYok>1</beyanimVarYok>\n    <ekler>")) << alone8.toStdString();
    EXPECT_TRUE(alone8.contains("</ekler>\n  </ozel>"));
    January2025 alone11("11");
    // The shares' row is still in v8, as the other table was the one removed. Using the same row
    // makes the version the difference between this file and the one before.
    alone11.grids["cxgrdtblvwGvkMad17Kap"] = v8.grids["cxgrdtblvwGvkMad17Kap"];
    const QString file11Alone = FillOnly(alone11, TBeyannameTipi::btMuhSgk2, "11");
    EXPECT_TRUE(file11Alone.contains("</ekler>\n    <beyanimVarYok>1</beyanimVarYok>\n  </ozel>"));

    // Version 11 writes its R&D employees by their wage bases and taxes, no longer their hours, and names its file
    // with a small "s".
    January2025 v11("11");
    v11.grids["cxgrdtblvwGVSK"] = v8.grids["cxgrdtblvwGVSK"];
    v11.grids["cxgrdtblvwGvkMad17Kap"] = v8.grids["cxgrdtblvwGvkMad17Kap"];
    // The amounts form a chain that can be followed: 7500 less 3315.70 leaves 4184.30, and 95
    // hundredths of that are 3975.085, which rounds to the 3975.09 in the last cell. The rules do
    // not run in this build, so a changed figure would have to be carried through the chain by
    // hand.
    v11.grids["cxgrdtblvwGVSE"] = {{{"clGVSEGVtojIiTu", "1"},
                                    {"clGVSEGVtojCisAdya", "AYŞE YILMAZ"},
                                    {"clGVSEGVtojCisTC", "10000000146"},
                                    {"clGVSEGVtojButreopm", Decimal(60000)},
                                    {"clGVSEGVtojAeUettri", Decimal(50000)},
                                    {"clGVSEGVtojAeH", Decimal(160)},
                                    {"clGVSEGVAzUcMat", Decimal(40000)},
                                    {"clGVSEGVTesUcMatUzHesVerTut", Decimal(6000)},
                                    {"clGVSEGVUcMatUzHesVerTut", Decimal(7500)},
                                    {"clGVSEGVMahEdVerTut", 3315.70_d},
                                    {"clGVSEGVAsUcVerTut", 4184.30_d},
                                    {"clGVSEGVtojTkira", "95"},
                                    {"clGVSEGVtojTkidiceut", 3975.09_d}}};
    TMuhSgkBeyannamesiXmlHazirla writer11(v11, DeclarationVersion::Find(TBeyannameTipi::btMuhSgk2, "11")->Descriptor(),
                                          {});
    const QString file11 = Text(*writer11.Build());
    EXPECT_TRUE(file11.contains("<beyanname kodVer=\"MuhSgk2_11\">"));
    EXPECT_EQ(writer11.FileName(), "006101_1234567890_Muhsgk2_11_01012025-31012025");
    EXPECT_EQ(ChildrenOf(file11, "ekler"), "argeGelirVergisiStopajiTesvik gvk17KapsamindakiUcretBildirimi");
    // Twelve elements come from the thirteen cells of the row, since the hours have no element in
    // this version. The rate precedes the amount it yields, as in the cells.
    EXPECT_EQ(ChildrenOf(file11, "argeTerkinEdilecekTutar"),
              "isciTuru argeAdSoyad calisanTCKN burutUcretToplam argeUcretMatrahi argeTesvikKapsamiAzamiUcret "
              "argeTesvikKapsamiMatrahVergisi argeCalismayaIliskinUcretVergisi argeMahsupAsgariUcretVergisi "
              "argeMahsupSonrasiAsgariUcretVergisi terkinOrani terkinEdilecekTutar");
    EXPECT_TRUE(file11.contains("<terkinEdilecekTutar>3975.09</terkinEdilecekTutar>"));
    EXPECT_TRUE(file11.contains("<terkinOrani>95</terkinOrani>"));
    // An empty write-off rate, a whole number, stands as 0, as in version 7.
    v11.grids["cxgrdtblvwGVSE"][0].remove("clGVSEGVtojTkira");
    EXPECT_TRUE(FillOnly(v11, TBeyannameTipi::btMuhSgk2, "11").contains("<terkinOrani>0</terkinOrani>"));
    EXPECT_TRUE(file11.contains("</ekler>\n    <beyanimVarYok>1</beyanimVarYok>\n  </ozel>"));

    // Unticked, the taxpayer will declare in the months that follow.
    form.fields["chkBeyanEdilecekBilgimYok"] = false;
    EXPECT_TRUE(
        Text(*TMuhSgkBeyannamesiXmlHazirla(form, v7).Build()).contains("<beyanimVarYok>2</beyanimVarYok>\n  </ozel>"));
}

} // namespace
} // namespace tavelmor
