#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace tavelmor {

/// One `Rapor` element of a report list; writing a member writes the document.
class TRaporType {
public:
    explicit TRaporType(const QDomElement& element);

    /// The two numbers raise `EConvertError` when their element holds none.
    int Tip() const;
    int Modul() const;
    QString Grup() const;
    QString Baslik() const;
    QString DosyaAdi() const;
    void SetTip(quint8 type);
    void SetModul(int modul);
    void SetGrup(const QString& group);
    void SetBaslik(const QString& title);
    void SetDosyaAdi(const QString& fileName);

private:
    QString Text(const char* name) const;
    int Number(const char* name) const;
    void SetText(const char* name, const QString& text);

    QDomElement element_;
};

/// The list of reports that the host and scripts fill and walk: RaporListesi/Raporlar/Rapor.
class TReportList {
public:
    TReportList();

    void ClearReportList();
    /// Without the XML declaration.
    QString XMLData() const;
    /// Raises `EConvertError`, and keeps the list, when the text is no such document.
    void SetXMLData(const QString& xml);

    QList<TRaporType> Items() const;
    TRaporType Add();
    /// A position beyond the last item appends.
    TRaporType Insert(int position);

private:
    QList<QDomElement> ItemElements() const;

    QDomDocument document_;
};

/// The session's report list, made on first use.
TReportList& PrepareReportList();

} // namespace tavelmor
