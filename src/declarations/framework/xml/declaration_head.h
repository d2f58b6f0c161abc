#pragma once

// The head that every declaration file shares: the root `beyanname` with its version code and currency, the general
// part `genel` with the administrative data and the identity blocks, and the marker `beyanimYok`. Each type is a
// handle on a node of the tree; reading a child creates it, so the file holds what a writer touched, in that order.
// A family's file adds `ozel` under the root through `Node()`.

#include "declarations/framework/xml/xml_node.h"

namespace tavelmor {

/// A typed view of one element. It owns nothing; the document does.
class XmlHandle {
public:
    explicit XmlHandle(XmlNode& node) : node_(&node) {}
    XmlNode& Node() const { return *node_; }

protected:
    XmlNode* node_;
};

/// `mukellef`, `duzenleyen`, `gonderen`, `ymm`, `darMukellefTemsilcisi`: an identity, eight texts in this order.
class TXMLKimlikBilgileri_type : public XmlHandle {
public:
    using XmlHandle::XmlHandle;
    QString VergiNo() const;
    QString Soyadi() const;
    QString Adi() const;
    QString TcKimlikNo() const;
    QString TicSicilNo() const;
    QString Eposta() const;
    QString AlanKodu() const;
    QString TelNo() const;
    void SetVergiNo(const QString& value) const;
    void SetSoyadi(const QString& value) const;
    void SetAdi(const QString& value) const;
    void SetTcKimlikNo(const QString& value) const;
    void SetTicSicilNo(const QString& value) const;
    void SetEposta(const QString& value) const;
    void SetAlanKodu(const QString& value) const;
    void SetTelNo(const QString& value) const;
};

/// `hsv`: who gives the declaration, and in which capacity ("kendisi", "diger").
class TXMLHsv_type : public TXMLKimlikBilgileri_type {
public:
    using TXMLKimlikBilgileri_type::TXMLKimlikBilgileri_type;
    QString Sifat() const;
    void SetSifat(const QString& value) const;
};

/// `donem`: the period. `tip` is "aylik", "3aylik", "gecici" or "geciciozel".
class TXMLDonem_type : public XmlHandle {
public:
    using XmlHandle::XmlHandle;
    QString Tip() const;
    int Yil() const;
    int Ay() const;
    int Dilim() const;
    QString Baslangic() const;
    QString Bitis() const;
    void SetTip(const QString& value) const;
    void SetYil(int value) const;
    void SetAy(int value) const;
    void SetDilim(int value) const;
    void SetBaslangic(const QString& value) const;
    void SetBitis(const QString& value) const;
};

/// `idari`: the tax office and the period.
class TXMLIdari_type : public XmlHandle {
public:
    using XmlHandle::XmlHandle;
    QString VdKodu() const;
    TXMLDonem_type Donem() const;
    void SetVdKodu(const QString& value) const;
};

/// `genel`.
class TXMLGenel_type : public XmlHandle {
public:
    using XmlHandle::XmlHandle;
    TXMLIdari_type Idari() const;
    TXMLKimlikBilgileri_type Mukellef() const;
    TXMLHsv_type Hsv() const;
    TXMLKimlikBilgileri_type Duzenleyen() const;
    TXMLKimlikBilgileri_type Gonderen() const;
    TXMLKimlikBilgileri_type Ymm() const;
    TXMLKimlikBilgileri_type DarMukellefTemsilcisi() const;
};

/// The root `beyanname`.
class TXMLBeyanname_type : public XmlHandle {
public:
    using XmlHandle::XmlHandle;
    QString KodVer() const;
    QString ParaBirimi() const;
    TXMLGenel_type Genel() const;
    /// The empty marker that there is nothing to declare; reading it places it.
    XmlNode& BeyanimYok() const;
    void SetKodVer(const QString& value) const;
    void SetParaBirimi(const QString& value) const;
};

} // namespace tavelmor
