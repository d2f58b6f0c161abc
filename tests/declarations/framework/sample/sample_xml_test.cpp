/*
 * Exercises a binding that reads and writes an XML document under the rules of a schema tree.
 * Asking the binding for a child or a text places the element in the document if it is not there
 * yet, so the order of calls decides the order in which elements stand. The tree tells which names
 * exist below which parent and whether each is a record, a collection, a text or an integer. A
 * call that does not fit it ends with EDescriptorKey and leaves no element behind.
 */
#include "declarations/framework/sample/xxx_xml.h"
#include "declarations/framework/version_descriptor.h"
#include "platform/errors.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// The document below the XML declaration, as it would be written.
QByteArray Body(const XmlDocument& document)
{
    QByteArray bytes = document.ToBytes();
    // Without a line break indexOf gives -1, so mid starts at 0 and the bytes come back whole.
    return bytes.mid(bytes.indexOf('\n') + 1);
}

TEST(SampleXml, TheTreeHoldsTheWholeSchema)
{
    const XmlTree& tree = XXXBeyannameTree();
    EXPECT_EQ(tree.Count(XmlTree::Kind::Collection), 24);
    EXPECT_EQ(tree.Count(XmlTree::Kind::Record), 28);
    EXPECT_EQ(tree.Count(XmlTree::Kind::Text), 181);
    EXPECT_EQ(tree.Count(XmlTree::Kind::Integer), 12);
    EXPECT_TRUE(tree.HasPath("ozel/tevkifatUygulanmayanlar/tevkifatUygulanmayan[]/oran"));
    EXPECT_TRUE(tree.HasPath("ozel/ekler/turkHavaKuvvetleriBildirimi/turkHavaKuvvetleri/biletAdedi"));
    // A field of an item is reached only through the item's own "[]" step; the collection itself
    // has no oran.
    EXPECT_FALSE(tree.HasPath("ozel/tevkifatUygulanmayanlar/oran"));
    // digerIslem is the item of another collection, so a known name under the wrong parent is no
    // path.
    EXPECT_FALSE(tree.HasPath("ozel/tevkifatUygulanmayanlar/digerIslem[]"));
    EXPECT_FALSE(tree.HasPath("ozel/OdemeSekli7440/x"));
    // Names are matched by case: the schema spells this one with a capital O.
    EXPECT_FALSE(tree.HasPath("ozel/odemeSekli7440"));
}

TEST(SampleXml, ElementsStandInTheOrderTheWriterFirstTouchesThem)
{
    const auto document = NewBeyanname();
    const TXMLBeyannameXXX1_type root(document->Root());
    const XmlBinding ozel = root.Ozel();
    // Reading creates the element empty.
    EXPECT_EQ(ozel.Text("vergiToplami"), "");
    ozel.SetText("krediKarti", "10.0");
    // Setting an empty text still leaves the element in the file, as <toplamMatrah/>.
    ozel.SetText("toplamMatrah", "");
    ozel.SetInteger("OdemeSekli7440", 0);
    ozel.Child("tevkifatUygulanmayanlar").Add().SetInteger("oran", -18);
    ozel.Child("digerIslemler").Add().SetText("matrah", "5.0");
    // Asking for the collection is enough to place it; with no item added it is written as
    // <indirimler/>.
    ozel.Child("indirimler");
    ozel.Child("ekler").Child("turkHavaKuvvetleriBildirimi").Child("turkHavaKuvvetleri").SetInteger("biletAdedi", 3);
    EXPECT_EQ(Body(*document), QByteArray(R"(<beyanname>
  <ozel>
    <vergiToplami/>
    <krediKarti>10.0</krediKarti>
    <toplamMatrah/>
    <OdemeSekli7440>0</OdemeSekli7440>
    <tevkifatUygulanmayanlar>
      <tevkifatUygulanmayan>
        <oran>-18</oran>
      </tevkifatUygulanmayan>
    </tevkifatUygulanmayanlar>
    <digerIslemler>
      <digerIslem>
        <matrah>5.0</matrah>
      </digerIslem>
    </digerIslemler>
    <indirimler/>
    <ekler>
      <turkHavaKuvvetleriBildirimi>
        <turkHavaKuvvetleri>
          <biletAdedi>3</biletAdedi>
        </turkHavaKuvvetleri>
      </turkHavaKuvvetleriBildirimi>
    </ekler>
  </ozel>
</beyanname>
)"));
    // The reads wait until the text is compared, because a read can itself place an element.
    EXPECT_EQ(ozel.Integer("OdemeSekli7440"), 0);
    EXPECT_EQ(ozel.Child("tevkifatUygulanmayanlar").Item(0).Integer("oran"), -18);
}

TEST(SampleXml, CollectionsAddInsertAndCountTheirItems)
{
    const auto document = NewBeyanname();
    const XmlBinding phones =
        TXMLBeyannameXXX_type(document->Root()).Ozel().Child("ekler").Child("yenilenmisCepTelefon");
    for (const char* imei : {"1", "2"})
        phones.Add().SetText("imei", imei);
    phones.Insert(0).SetText("imei", "0");
    // An index of -1 appends: "1", "2" becomes "0", "1", "2" after Insert(0) and then "0", "1",
    // "2", "3".
    phones.Insert(-1).SetText("imei", "3");
    ASSERT_EQ(phones.Count(), 4);
    QStringList imeis;
    for (int index = 0; index < phones.Count(); ++index)
        imeis << phones.Item(index).Text("imei");
    EXPECT_EQ(imeis, QStringList({"0", "1", "2", "3"}));
    // The item was read just above and still has one child, so reading a text that is there adds
    // no second element.
    EXPECT_EQ(phones.Item(2).Xml().Children().size(), 1);
    EXPECT_THROW(phones.Item(4), Exception);
    phones.Delete(0);
    EXPECT_EQ(phones.Item(0).Text("imei"), "1");
    phones.Clear();
    EXPECT_EQ(phones.Count(), 0);
}

TEST(SampleXml, NamesAndKindsTheSchemaLacksAreRefused)
{
    const auto document = NewBeyanname();
    const XmlBinding ozel = TXMLBeyannameXXX_type(document->Root()).Ozel();
    // A name resolves within its own parent only.
    const XmlBinding other = ozel.Child("digerIslemler").Add();
    other.SetText("matrah", "1.0");
    EXPECT_EQ(ozel.Child("tevkifatUygulanmayanlar").Add().Text("matrah"), "");
    EXPECT_EQ(other.Text("matrah"), "1.0");

    EXPECT_THROW(ozel.Text("odemeSekli7440"), EDescriptorKey);
    EXPECT_THROW(ozel.Text("OdemeSekli7440"), EDescriptorKey);
    // The name exists but is a text in the schema, so the integer setter is refused as if the name
    // were missing.
    EXPECT_THROW(ozel.SetInteger("vergiToplami", 1), EDescriptorKey);
    EXPECT_THROW(ozel.Child("vergiToplami"), EDescriptorKey);
    // ozel is a record; items can be added to collections only.
    EXPECT_THROW(ozel.Add(), EDescriptorKey);
    EXPECT_THROW(ozel.Child("indirimler").Text("indirimTuru"), EDescriptorKey);
    // Nothing refused was placed.
    EXPECT_EQ(ozel.Xml().FindChild("odemeSekli7440"), nullptr);

    // Writing through Xml() goes past the kind check of the binding. The integer read then fails
    // on the content, with EConvertError, since name and kind are right.
    ozel.Child("indirilecekKDVODler").Add().Xml().SetChildText("oran", "on sekiz");
    EXPECT_THROW(ozel.Child("indirilecekKDVODler").Item(0).Integer("oran"), EConvertError);
}

} // namespace
} // namespace tavelmor
