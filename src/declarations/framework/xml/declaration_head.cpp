/*
 * Ties typed getters and setters to the element and attribute names of the declaration's head.
 * Callers start with a `TXMLBeyanname_type` on the root and go down through `Genel` to the period
 * or an identity block, each step wrapping the node that `Child` returns in a new handle. The
 * handles cache no values: each call goes to the node, so two handles on one element work on the
 * same data.
 */
#include "declarations/framework/xml/declaration_head.h"

namespace tavelmor {

QString TXMLKimlikBilgileri_type::VergiNo() const
{
    // Stays text, like the block's other numbers: an integer would turn "0123" into 123.
    return node_->ChildText("vergiNo");
}

QString TXMLKimlikBilgileri_type::Soyadi() const
{
    return node_->ChildText("soyadi");
}

QString TXMLKimlikBilgileri_type::Adi() const
{
    return node_->ChildText("adi");
}

QString TXMLKimlikBilgileri_type::TcKimlikNo() const
{
    return node_->ChildText("tcKimlikNo");
}

QString TXMLKimlikBilgileri_type::TicSicilNo() const
{
    return node_->ChildText("ticSicilNo");
}

QString TXMLKimlikBilgileri_type::Eposta() const
{
    return node_->ChildText("eposta");
}

QString TXMLKimlikBilgileri_type::AlanKodu() const
{
    return node_->ChildText("alanKodu");
}

QString TXMLKimlikBilgileri_type::TelNo() const
{
    return node_->ChildText("telNo");
}

void TXMLKimlikBilgileri_type::SetVergiNo(const QString& value) const
{
    // The setters can be const because they change the node and leave the handle's pointer as it
    // is.
    node_->SetChildText("vergiNo", value);
}

void TXMLKimlikBilgileri_type::SetSoyadi(const QString& value) const
{
    node_->SetChildText("soyadi", value);
}

void TXMLKimlikBilgileri_type::SetAdi(const QString& value) const
{
    node_->SetChildText("adi", value);
}

void TXMLKimlikBilgileri_type::SetTcKimlikNo(const QString& value) const
{
    node_->SetChildText("tcKimlikNo", value);
}

void TXMLKimlikBilgileri_type::SetTicSicilNo(const QString& value) const
{
    node_->SetChildText("ticSicilNo", value);
}

void TXMLKimlikBilgileri_type::SetEposta(const QString& value) const
{
    node_->SetChildText("eposta", value);
}

void TXMLKimlikBilgileri_type::SetAlanKodu(const QString& value) const
{
    node_->SetChildText("alanKodu", value);
}

void TXMLKimlikBilgileri_type::SetTelNo(const QString& value) const
{
    node_->SetChildText("telNo", value);
}

QString TXMLHsv_type::Sifat() const
{
    // An attribute of the element itself, whereas the inherited identity texts are its children.
    return node_->Attribute("sifat");
}

void TXMLHsv_type::SetSifat(const QString& value) const
{
    node_->SetAttribute("sifat", value);
}

QString TXMLDonem_type::Tip() const
{
    return node_->ChildText("tip");
}

int TXMLDonem_type::Yil() const
{
    return node_->ChildInteger("yil");
}

int TXMLDonem_type::Ay() const
{
    return node_->ChildInteger("ay");
}

int TXMLDonem_type::Dilim() const
{
    return node_->ChildInteger("dilim");
}

QString TXMLDonem_type::Baslangic() const
{
    return node_->ChildText("baslangic");
}

QString TXMLDonem_type::Bitis() const
{
    return node_->ChildText("bitis");
}

void TXMLDonem_type::SetTip(const QString& value) const
{
    // Stored as given, so the caller supplies the period word in the file's own spelling.
    node_->SetChildText("tip", value);
}

void TXMLDonem_type::SetYil(int value) const
{
    node_->SetChildInteger("yil", value);
}

void TXMLDonem_type::SetAy(int value) const
{
    node_->SetChildInteger("ay", value);
}

void TXMLDonem_type::SetDilim(int value) const
{
    node_->SetChildInteger("dilim", value);
}

void TXMLDonem_type::SetBaslangic(const QString& value) const
{
    // Takes finished text; no date is formatted at this level.
    node_->SetChildText("baslangic", value);
}

void TXMLDonem_type::SetBitis(const QString& value) const
{
    node_->SetChildText("bitis", value);
}

QString TXMLIdari_type::VdKodu() const
{
    return node_->ChildText("vdKodu");
}

TXMLDonem_type TXMLIdari_type::Donem() const
{
    // The handle points into the tree, so `Donem().SetYil(2024)` changes the document although the
    // handle is a temporary.
    return TXMLDonem_type(node_->Child("donem"));
}

void TXMLIdari_type::SetVdKodu(const QString& value) const
{
    node_->SetChildText("vdKodu", value);
}

TXMLIdari_type TXMLGenel_type::Idari() const
{
    // Calling `Idari` before `Mukellef` on a new tree also puts `idari` first in the file.
    return TXMLIdari_type(node_->Child("idari"));
}

TXMLKimlikBilgileri_type TXMLGenel_type::Mukellef() const
{
    return TXMLKimlikBilgileri_type(node_->Child("mukellef"));
}

TXMLHsv_type TXMLGenel_type::Hsv() const
{
    return TXMLHsv_type(node_->Child("hsv"));
}

TXMLKimlikBilgileri_type TXMLGenel_type::Duzenleyen() const
{
    return TXMLKimlikBilgileri_type(node_->Child("duzenleyen"));
}

TXMLKimlikBilgileri_type TXMLGenel_type::Gonderen() const
{
    return TXMLKimlikBilgileri_type(node_->Child("gonderen"));
}

TXMLKimlikBilgileri_type TXMLGenel_type::Ymm() const
{
    // Call this only when the block belongs in the file, since reading it is enough to place
    // `ymm`.
    return TXMLKimlikBilgileri_type(node_->Child("ymm"));
}

TXMLKimlikBilgileri_type TXMLGenel_type::DarMukellefTemsilcisi() const
{
    return TXMLKimlikBilgileri_type(node_->Child("darMukellefTemsilcisi"));
}

QString TXMLBeyanname_type::KodVer() const
{
    return node_->Attribute("kodVer");
}

QString TXMLBeyanname_type::ParaBirimi() const
{
    return node_->Attribute("paraBirimi");
}

TXMLGenel_type TXMLBeyanname_type::Genel() const
{
    return TXMLGenel_type(node_->Child("genel"));
}

XmlNode& TXMLBeyanname_type::BeyanimYok() const
{
    // Returns the bare node, as the marker has no typed fields; a caller that only wants it placed
    // can ignore the result.
    return node_->Child("beyanimYok");
}

void TXMLBeyanname_type::SetKodVer(const QString& value) const
{
    // Takes the whole code, such as "KDV1_37", with prefix and version already joined.
    node_->SetAttribute("kodVer", value);
}

void TXMLBeyanname_type::SetParaBirimi(const QString& value) const
{
    node_->SetAttribute("paraBirimi", value);
}

} // namespace tavelmor
