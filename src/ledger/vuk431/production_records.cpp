#include "ledger/vuk431/production_records.h"

#include "core/db/snapshot_reader.h"
#include "core/db/sql.h"
#include "core/lib/exception_engine.h"
#include "core/lib/text_helpers.h"
#include "ledger/vuk431/e_record_restrictions.h"
#include "platform/data/data_set_error.h"
#include "platform/errors.h"
#include "reporting/parameters/report_fields.h"

#include <algorithm>
#include <exception>
#include <set>

namespace tavelmor {
namespace {

// The consumption lines of the period's production documents: STOK_KODU went into the product STHAR_ACIKLAMA in
// the document FISNO. The rows arrive by document, then by product.
constexpr const char* kRecipeSql = R"(
SELECT STHAR.INCKEYNO, STHAR.STOK_KODU, STHAM.STOK_ADI HAM_STOK_ADI, STHAR.FISNO, STHAR.STHAR_ACIKLAMA,
       STMAMUL.STOK_ADI MAM_STOK_ADI, STSABITEK.TUR%1
  FROM STHAR
  JOIN STSABIT STMAMUL ON STHAR.STHAR_ACIKLAMA = STMAMUL.STOK_KODU
  JOIN STSABIT STHAM ON STHAR.STOK_KODU = STHAM.STOK_KODU
  JOIN STSABITEK ON STMAMUL.STOK_KODU = STSABITEK.STOK_KODU%2
 WHERE STHAR.STHAR_HTUR = 'C' AND STHAR.STHAR_GCKOD = 'C' AND STHAR.STHAR_TARIH BETWEEN :start AND :end)";

// A consumed serial went into the product's serial of the same document, unless the movement or the serial names
// the product's serial itself. That serial is the one on a movement that the session sees: another business unit's
// document of the same number is not this one's.
constexpr const char* kSerialColumns = R"(,
       CASE WHEN STHAR.STHAR_GCKOD = 'G' OR SERIHAM.GCKOD = 'G' THEN SERIHAM.KARSISERI ELSE SERIMAM.SERI_NO END MAMUL_SERI,
       SERIHAM.SERI_NO HAM_SERI, SERIMAM.STRA_INC MAM_STRA_INC, SERIMAM.SIRA_NO MAM_SIRA_NO)";
constexpr const char* kSerialJoins = R"(
  JOIN SERITRA SERIHAM ON STHAR.INCKEYNO = SERIHAM.STRA_INC
  LEFT JOIN SERITRA SERIMAM ON SERIHAM.BELGENO = SERIMAM.BELGENO AND SERIHAM.HARACIK = SERIMAM.STOK_KODU
                           AND SERIHAM.BELGETIP = SERIMAM.BELGETIP AND SERIMAM.GCKOD = 'G' AND SERIHAM.GCKOD = 'C'
                           AND EXISTS (SELECT 1 FROM STHAR M WHERE M.INCKEYNO = SERIMAM.STRA_INC))";

QString MainStatement(bool serials, const QString& conditions)
{
    return QString::fromLatin1(kRecipeSql)
               .arg(serials ? QString::fromLatin1(kSerialColumns) : QString(),
                    serials ? QString::fromLatin1(kSerialJoins) : QString()) +
           conditions;
}

// What the production module gives for each document and product of the main statement, and the products'
// quantities of the period: each is one statement, however many documents there are.
constexpr const char* kComponentsSql = R"(
SELECT P.FISNO, P.MAMUL, C.BILESEN_KODU, C.STHAR_GCMIK
  FROM (SELECT DISTINCT R.FISNO, R.STHAR_ACIKLAMA MAMUL FROM (%1) R) P
 CROSS JOIN LATERAL KSF_FISBILESENGETIR(P.FISNO, P.MAMUL) WITH ORDINALITY C (BILESEN_KODU, STHAR_GCMIK, SIRA)
 ORDER BY P.FISNO, P.MAMUL, C.SIRA)";
constexpr const char* kProducedSql = R"(
SELECT H.STOK_KODU, SUM(H.STHAR_GCMIK) URETIM_MIK, SUM(H.STHAR_GCMIK2) FIRE_MIK FROM STHAR H
 WHERE H.STOK_KODU IN (SELECT R.STHAR_ACIKLAMA FROM (%1) R)
   AND H.STHAR_TARIH BETWEEN :start AND :end AND H.STHAR_GCKOD = 'G' AND H.STHAR_HTUR = 'C'
 GROUP BY H.STOK_KODU)";
constexpr const char* kTraceSql = R"(
SELECT P.FISNO, P.MAMUL, T.STOK_KODU, T.SERI_NO, T.STOK_ADI, T.MIKTAR
  FROM (SELECT DISTINCT R.FISNO, R.STHAR_ACIKLAMA MAMUL FROM (%1) R) P
 CROSS JOIN LATERAL KSP_URET_SERI_IZLE(P.MAMUL, P.FISNO, '', 'E') WITH ORDINALITY T (STOK_KODU, SERI_NO, STOK_ADI,
                                                                                   MIKTAR, SIRA)
 ORDER BY P.FISNO, P.MAMUL, T.SIRA)";
constexpr const char* kSerialProducedSql = R"(
SELECT S.STOK_KODU, S.SERI_NO, SUM(S.MIKTAR) URETIM_MIK, SUM(S.MIKTAR2) FIRE_MIK
  FROM SERITRA S JOIN STHAR ON STHAR.INCKEYNO = S.STRA_INC
 WHERE S.STOK_KODU IN (SELECT R.STHAR_ACIKLAMA FROM (%1) R)
   AND STHAR.STHAR_TARIH BETWEEN :start AND :end AND S.GCKOD = 'G' AND STHAR.STHAR_HTUR = 'C'
 GROUP BY S.STOK_KODU, S.SERI_NO)";

using DocumentProduct = std::pair<QString, QString>;

struct Source {
    QString main;
    Params params;
};

/// The period, the group's restrictions over the movement's columns, and for serials the product of the filter.
Source SourceOf(const TVUK431FilterData& filter, bool serials)
{
    Source source{.main = {}, .params = {{"start", filter.StartDateTime}, {"end", filter.EndDateTime}}};
    QString conditions;
    if (!serials) {
        conditions = LoadRestriction(filter, vuk431detUretimRecete, FieldsOf("STHAR", {}, {}, "STHAR"))
                         .Conditions(KindOf(vuk431detUretimRecete));
    } else if (!filter.CurrentStockCode.trimmed().isEmpty()) {
        // Only the documents that make the chosen product.
        conditions = "\n   AND STHAR.FISNO IN (SELECT STHAR.FISNO" +
                     MainStatement(true, {}).section("\n  FROM STHAR", 1).prepend("\n  FROM STHAR") +
                     " AND STHAR.STHAR_ACIKLAMA = :product)";
        source.params.append({"product", filter.CurrentStockCode});
    }
    source.main = MainStatement(serials, conditions);
    return source;
}

/// The document and product that failed, and why: the server's own words, which tell a user nothing, go into the
/// details, where a rule of the database and a lost connection are told with them.
Exception Failed(const QString& subject, const QString& what, const Exception& error)
{
    const Notice notice = dynamic_cast<const EDatabaseError*>(&error)
                              ? FailureNotice(Caption(subject + what), error, "\r\n")
                              : Notice{.text = subject + what + "\r\n" + error.Message, .details = error.Details};
    Exception failed(notice.text);
    failed.Details = notice.details;
    return failed;
}

/// The production module's statements are read for every document and product at once, which cannot tell on which
/// of them they failed. After such a failure they are read again one by one, in the order of the walk, and the first
/// that fails is raised with its document and product; when none does, the failure stands as it was.
[[noreturn]] void RaiseWhereFailed(const TVUK431FilterData& filter, const Source& source, bool serials,
                                   const std::exception_ptr& failure)
{
    const QString order = serials ? "1, 2, 3" : "1, 2";
    DbRows taken;
    try {
        taken = Select("SELECT DISTINCT R.FISNO, R.STHAR_ACIKLAMA" + QString(serials ? ", R.MAMUL_SERI" : "") +
                           " FROM (" + source.main + ") R ORDER BY " + order,
                       source.params);
    } catch (const Exception&) {
        std::rethrow_exception(failure);
    }
    std::set<QString> counted;
    for (const DbRow& row : taken) {
        const QString document = row["FISNO"].AsString();
        const QString product = row["STHAR_ACIKLAMA"].AsString();
        const QString serial = serials ? row["MAMUL_SERI"].AsString() : QString();
        Params quantities{{"start", filter.StartDateTime}, {"end", filter.EndDateTime}, {"mamul", product}};
        if (serials)
            quantities.append({"seri", serial});
        if (counted.insert(UpperAscii(product) + '\n' + UpperAscii(serial)).second) {
            try {
                Select(serials ? "SELECT SUM(S.MIKTAR) URETIM_MIK, SUM(S.MIKTAR2) FIRE_MIK FROM SERITRA S"
                                 " JOIN STHAR ON STHAR.INCKEYNO = S.STRA_INC"
                                 " WHERE S.STOK_KODU = :mamul AND S.SERI_NO = :seri"
                                 " AND STHAR.STHAR_TARIH BETWEEN :start AND :end AND S.GCKOD = 'G'"
                                 " AND STHAR.STHAR_HTUR = 'C'"
                               : "SELECT SUM(STHAR_GCMIK) URETIM_MIK, SUM(STHAR_GCMIK2) FIRE_MIK FROM STHAR"
                                 " WHERE STOK_KODU = :mamul AND STHAR_TARIH BETWEEN :start AND :end"
                                 " AND STHAR_GCKOD = 'G' AND STHAR_HTUR = 'C'",
                       quantities);
            } catch (const Exception& error) {
                throw serials
                    ? Failed(product + " stok ve " + serial, " seri miktar bilgileri tespit edilemedi.", error)
                    : Failed(product, " stok miktar bilgileri tespit edilemedi.", error);
            }
        }
        try {
            Select(serials ? "SELECT * FROM KSP_URET_SERI_IZLE(:mamul, :fisno, '', 'E')"
                           : "SELECT * FROM KSF_FISBILESENGETIR(:fisno, :mamul)",
                   {{"fisno", document}, {"mamul", product}});
        } catch (const Exception& error) {
            const QString where = document + " fis no icerisinde \r\n" + product;
            throw serials
                ? Failed(where + " stok ve " + serial, " numaralı seri recete bilgileri tespit edilemedi.", error)
                : Failed(where, " stok recete bilgileri tespit edilemedi.", error);
        }
    }
    std::rethrow_exception(failure);
}

/// What the production module gives for the documents, the products' quantities and the consumption lines.
struct RecipeRows {
    DbRows parts;
    DbRows produced;
    DbRows lines;
};

/// Reads the three on one snapshot: a production document that another station saves or deletes meanwhile is in all
/// of them or in none, never a product without what went into it.
RecipeRows ReadRecipeRows(const TVUK431FilterData& filter, const Source& source, bool serials, const char* partsSql,
                          const char* producedSql, const QString& lines)
{
    RecipeRows rows;
    std::exception_ptr failure;
    try {
        ReadOnOneSnapshot([&] {
            try {
                rows.parts = Select(QString::fromLatin1(partsSql).arg(source.main), source.params);
                rows.produced = Select(QString::fromLatin1(producedSql).arg(source.main), source.params);
            } catch (const Exception&) {
                failure = std::current_exception();
                throw;
            }
            rows.lines = Select(lines, source.params);
        });
    } catch (const Exception&) {
        // Looked for once the snapshot's transaction, which the failure ended, is gone.
        if (failure)
            RaiseWhereFailed(filter, source, serials, failure);
        throw;
    }
    return rows;
}

/// What tells a product's components apart: a component's stock code, and a serial-numbered one's code and serial
/// together, as two items may carry the same serial number.
QString ComponentKey(const TVUKEKayitStok& component)
{
    return UpperAscii(component.StokKodu);
}

QString ComponentKey(const TVUKEKayitSeri& component)
{
    return UpperAscii(component.StokKodu) + '\n' + UpperAscii(component.SeriNo);
}

template <class Record>
Record* FindByKey(std::vector<Record>& list, const QString& key)
{
    const auto found = std::ranges::find_if(list, [&](const Record& one) { return ComponentKey(one) == key; });
    return found == list.end() ? nullptr : &*found;
}

/// Adds the quantity to a component of that key, or appends one.
template <class Record>
void MergeComponent(std::vector<Record>& list, Record component)
{
    if (Record* found = FindByKey(list, ComponentKey(component))) {
        if (component.Miktar != 0)
            found->Miktar += component.Miktar;
        return;
    }
    list.push_back(std::move(component));
}

template <class Record>
void RemoveByKey(std::vector<Record>& list, const QString& key)
{
    const auto found = std::ranges::find_if(list, [&](const Record& one) { return ComponentKey(one) == key; });
    if (found != list.end())
        list.erase(found);
}

/// The walk of the consumption lines, shared by both recipes: a product is taken when its document or its key
/// changes, and a document is closed when the next begins. `Record` is a product's record type.
template <class Record>
class RecipeWalk {
public:
    RecipeWalk(std::vector<Record>& products) : products_(products) {}

    /// The product of a row, taken anew when the row's document or product key is not the previous one's.
    template <class Take>
    void Row(const QString& document, const QString& productKey, Take&& take)
    {
        if (productKey == previousProduct_ && document == previousDocument_)
            return;
        if (document != previousDocument_ && !previousDocument_.isEmpty())
            CloseDocument(previousDocument_);
        const int product = take();
        documents_.AddStokItem(document, product);
        previousProduct_ = productKey;
        previousDocument_ = document;
    }

    /// Closes the last document.
    void Finish() { CloseDocument(previousDocument_); }

    void Relate(int product, const QString& component, const QString& document, double quantity)
    {
        relations_.AddRelationship(product, component, document);
        shares_[{product, component}][document] += quantity;
    }

    /// A component that the same document makes is not a component of its product there.
    std::function<bool(const Record& made, const typename decltype(Record::KalemList)::value_type& component)> MadeIs;
    std::function<void(Record& product)> OnClosed;

private:
    void CloseDocument(const QString& document)
    {
        const std::vector<int> made = documents_.GetUretimFisStokList(document);
        for (const TMamulBilesenRelationData& relation : relations_.OfDocument(document)) {
            const auto* component = FindByKey(products_[size_t(relation.product)].KalemList, relation.component);
            if (component &&
                std::ranges::any_of(made, [&](int one) { return MadeIs(products_[size_t(one)], *component); })) {
                // Only this document's share goes: what other documents took of it, bought in, stays.
                std::map<QString, double>& shares = shares_[{relation.product, relation.component}];
                shares.erase(document);
                if (shares.empty()) {
                    RemoveByKey(products_[size_t(relation.product)].KalemList, relation.component);
                } else {
                    double rest = 0;
                    for (const auto& [other, quantity] : shares)
                        rest += quantity;
                    FindByKey(products_[size_t(relation.product)].KalemList, relation.component)->Miktar = rest;
                }
                relations_.RemoveComponent(relation.product, relation.component);
            }
        }
        if (OnClosed) {
            for (const int one : made)
                OnClosed(products_[size_t(one)]);
        }
    }

    std::vector<Record>& products_;
    TUretimFisStokListManager documents_;
    TMamulBilesenRelationManager relations_;
    /// What each document gave a product's component, by the product and the component's key.
    std::map<std::pair<int, QString>, std::map<QString, double>> shares_;
    QString previousProduct_;
    QString previousDocument_;
};

} // namespace

QString UpperAscii(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return upper;
}

void TMamulBilesenRelationManager::AddRelationship(int product, const QString& component, const QString& relationId)
{
    if (!byComponent_[{product, component}].try_emplace(relationId, added_ + 1).second)
        return;
    byDocument_[relationId].emplace(++added_, TMamulBilesenRelationData{product, component, relationId});
}

std::vector<TMamulBilesenRelationData> TMamulBilesenRelationManager::OfDocument(const QString& relationId) const
{
    std::vector<TMamulBilesenRelationData> found;
    if (const auto document = byDocument_.find(relationId); document != byDocument_.end()) {
        for (const auto& [number, relation] : document->second)
            found.push_back(relation);
    }
    return found;
}

void TMamulBilesenRelationManager::RemoveComponent(int product, const QString& component)
{
    const auto documents = byComponent_.find({product, component});
    if (documents == byComponent_.end())
        return;
    for (const auto& [relationId, number] : documents->second) {
        const auto document = byDocument_.find(relationId);
        document->second.erase(number);
        if (document->second.empty())
            byDocument_.erase(document);
    }
    byComponent_.erase(documents);
}

std::vector<TMamulBilesenRelationData> TMamulBilesenRelationManager::RelationList() const
{
    std::map<qint64, TMamulBilesenRelationData> all;
    for (const auto& [relationId, relations] : byDocument_)
        all.insert(relations.begin(), relations.end());
    std::vector<TMamulBilesenRelationData> list;
    for (const auto& [number, relation] : all)
        list.push_back(relation);
    return list;
}

void TUretimFisStokListManager::AddStokItem(const QString& fisNo, int product)
{
    std::vector<int>& list = documents_[UpperAscii(fisNo)];
    if (std::ranges::find(list, product) == list.end())
        list.push_back(product);
}

void TUretimFisStokListManager::RemoveStokItem(const QString& fisNo, int product)
{
    const auto found = documents_.find(UpperAscii(fisNo));
    if (found == documents_.end())
        return;
    std::erase(found->second, product);
    if (found->second.empty())
        documents_.erase(found);
}

std::vector<int> TUretimFisStokListManager::GetUretimFisStokList(const QString& fisNo) const
{
    const auto found = documents_.find(UpperAscii(fisNo));
    return found == documents_.end() ? std::vector<int>{} : found->second;
}

int TUretimFisStokListManager::ToplamFisUretimStokSay() const
{
    int count = 0;
    for (const auto& [document, products] : documents_)
        count += int(products.size());
    return count;
}

void GatherRecipes(const TVUK431FilterData& filter, EKayitPool& pool)
{
    const Source source = SourceOf(filter, false);
    std::map<DocumentProduct, std::vector<TVUKEKayitStok>> components;
    std::map<QString, std::pair<double, double>> produced;
    const RecipeRows rows =
        ReadRecipeRows(filter, source, false, kComponentsSql, kProducedSql,
                       source.main + "\n ORDER BY STHAR.FISNO, STHAR.STHAR_ACIKLAMA, STHAR.INCKEYNO");
    for (const DbRow& row : rows.parts) {
        if (const QString code = row["BILESEN_KODU"].AsString(); !code.isEmpty())
            components[{row["FISNO"].AsString(), row["MAMUL"].AsString()}].push_back(
                {.StokKodu = code, .Miktar = row["STHAR_GCMIK"].AsDouble()});
    }
    for (const DbRow& row : rows.produced)
        produced[row["STOK_KODU"].AsString()] = {row["URETIM_MIK"].AsDouble(), row["FIRE_MIK"].AsDouble()};

    std::vector<TVUKEKayitStok>& products = pool.stocks;
    // The names of the raw materials met so far, for the components that come without one.
    std::map<QString, QString> names;
    RecipeWalk<TVUKEKayitStok> walk(products);
    walk.MadeIs = [](const TVUKEKayitStok& made, const TVUKEKayitStok& component) {
        return made.StokKodu == component.StokKodu;
    };
    walk.OnClosed = [&names](TVUKEKayitStok& product) {
        for (TVUKEKayitStok& component : product.KalemList) {
            if (const auto name = names.find(component.StokKodu); component.StokAd.isEmpty() && name != names.end())
                component.StokAd = name->second;
        }
    };
    for (const DbRow& row : rows.lines) {
        const QString document = row["FISNO"].AsString();
        const QString code = row["STHAR_ACIKLAMA"].AsString();
        walk.Row(document, code, [&] {
            int product = -1;
            for (size_t i = 0; i < products.size() && product < 0; ++i) {
                if (UpperAscii(products[i].StokKodu) == UpperAscii(code))
                    product = int(i);
            }
            if (product < 0) {
                const QString kind = FirstCharacters(row["TUR"].AsString(), 1);
                const auto quantities = produced[code];
                products.push_back({.StokKodu = code,
                                    .StokAd = row["MAM_STOK_ADI"].AsString(),
                                    .Tur = kind.isEmpty() ? "I" : kind,
                                    .FisNo = document,
                                    .UretimMiktar = quantities.first,
                                    .FireMiktar = quantities.second});
                product = int(products.size()) - 1;
            }
            for (const TVUKEKayitStok& component : components[{document, code}]) {
                MergeComponent(products[size_t(product)].KalemList, component);
                walk.Relate(product, ComponentKey(component), document, component.Miktar);
            }
            return product;
        });
        names.try_emplace(row["STOK_KODU"].AsString(), row["HAM_STOK_ADI"].AsString());
    }
    walk.Finish();
}

void GatherRecipeSerials(const TVUK431FilterData& filter, EKayitPool& pool, bool keepCurrentStock)
{
    const Source source = SourceOf(filter, true);
    std::map<DocumentProduct, std::vector<TVUKEKayitSeri>> traces;
    std::map<std::pair<QString, QString>, std::pair<double, double>> produced;
    const RecipeRows rows =
        ReadRecipeRows(filter, source, true, kTraceSql, kSerialProducedSql,
                       source.main + "\n ORDER BY STHAR.FISNO, STHAR.STHAR_ACIKLAMA, MAMUL_SERI, STHAR.INCKEYNO");
    for (const DbRow& row : rows.parts) {
        const QString code = row["STOK_KODU"].AsString();
        const QString serial = row["SERI_NO"].AsString();
        // The trace begins with the product's own serials.
        if (code.isEmpty() || serial.isEmpty() || UpperAscii(code) == UpperAscii(row["MAMUL"].AsString()))
            continue;
        traces[{row["FISNO"].AsString(), row["MAMUL"].AsString()}].push_back({.SeriNo = serial,
                                                                              .StokKodu = code,
                                                                              .StokAd = row["STOK_ADI"].AsString(),
                                                                              .Miktar = row["MIKTAR"].AsDouble()});
    }
    for (const DbRow& row : rows.produced)
        produced[{row["STOK_KODU"].AsString(), row["SERI_NO"].AsString()}] = {row["URETIM_MIK"].AsDouble(),
                                                                              row["FIRE_MIK"].AsDouble()};

    std::vector<TVUKEKayitSeri>& products = pool.serials;
    RecipeWalk<TVUKEKayitSeri> walk(products);
    walk.MadeIs = [](const TVUKEKayitSeri& made, const TVUKEKayitSeri& component) {
        return made.StokKodu == component.StokKodu && made.SeriNo == component.SeriNo;
    };
    for (const DbRow& row : rows.lines) {
        const QString document = row["FISNO"].AsString();
        const QString code = row["STHAR_ACIKLAMA"].AsString();
        const QString serial = row["MAMUL_SERI"].AsString();
        // Each serial of a product is a record of its own.
        walk.Row(document, code + '\n' + serial, [&] {
            int product = -1;
            for (size_t i = 0; i < products.size() && product < 0; ++i) {
                if (UpperAscii(products[i].StokKodu) == UpperAscii(code) &&
                    UpperAscii(products[i].SeriNo) == UpperAscii(serial))
                    product = int(i);
            }
            if (product < 0) {
                const auto quantities = produced[{code, serial}];
                products.push_back({.SeriNo = serial,
                                    .StokKodu = code,
                                    .StokAd = row["MAM_STOK_ADI"].AsString(),
                                    .BelgeNo = document,
                                    .StraInc = row["MAM_STRA_INC"].AsInteger(),
                                    .SiraNo = row["MAM_SIRA_NO"].AsInteger(),
                                    .UretimMiktar = quantities.first,
                                    .FireMiktar = quantities.second});
                product = int(products.size()) - 1;
            }
            for (const TVUKEKayitSeri& component : traces[{document, code}]) {
                MergeComponent(products[size_t(product)].KalemList, component);
                walk.Relate(product, ComponentKey(component), document, component.Miktar);
            }
            return product;
        });
    }
    walk.Finish();
    if (const QString chosen = filter.CurrentStockCode.trimmed(); keepCurrentStock && !chosen.isEmpty())
        std::erase_if(products, [&](const TVUKEKayitSeri& one) { return one.StokKodu != filter.CurrentStockCode; });
}

} // namespace tavelmor
