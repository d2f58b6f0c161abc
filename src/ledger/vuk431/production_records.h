#pragma once

// Recipes of the period's production: what each product took, read document by document, once with the products'
// codes and once with their serial numbers.

#include "ledger/vuk431/e_records.h"

#include <map>

namespace tavelmor {

/// Codes and serial numbers compare with only a to z in capitals, as the stock module keys them.
QString UpperAscii(const QString& text);

/// A component joined to the product it went into, within one production document.
struct TMamulBilesenRelationData {
    /// The product, and the component's key in the product's list.
    int product;
    QString component;
    QString RelationId;
    friend bool operator==(const TMamulBilesenRelationData&, const TMamulBilesenRelationData&) = default;
};

class TMamulBilesenRelationManager {
public:
    /// Nothing when the relation is there already.
    void AddRelationship(int product, const QString& component, const QString& relationId);
    /// In the order added.
    std::vector<TMamulBilesenRelationData> OfDocument(const QString& relationId) const;
    /// Every relation of the component, of any document: a component taken out of its product has none left.
    void RemoveComponent(int product, const QString& component);
    /// Every relation, in the order added.
    std::vector<TMamulBilesenRelationData> RelationList() const;

private:
    // A year's walk adds a relation for each component of each product of each document: each is found by its
    // document, or by its product and component, never by going through all of them.
    qint64 added_ = 0;
    /// Each document's relations, by the number they were added under.
    std::map<QString, std::map<qint64, TMamulBilesenRelationData>> byDocument_;
    /// Each product and component's documents, with the number of its relation there.
    std::map<std::pair<int, QString>, std::map<QString, qint64>> byComponent_;
};

/// The products of each production document, by document number in any case of a to z: a document number is a
/// code, and a Turkish letter is not folded, or "ı" and "i" would meet under "I".
class TUretimFisStokListManager {
public:
    void AddStokItem(const QString& fisNo, int product);
    void RemoveStokItem(const QString& fisNo, int product);
    /// Empty for a document it does not know.
    std::vector<int> GetUretimFisStokList(const QString& fisNo) const;
    int ToplamFisUretimStokSay() const;

private:
    std::map<QString, std::vector<int>> documents_;
};

/// One record per product code, with its produced and scrap quantities of the period and its components, merged by
/// code; a component that the same document makes is not one of its product's.
void GatherRecipes(const TVUK431FilterData& filter, EKayitPool& pool);
/// One record per product code and serial number, with its serial-numbered components, merged by serial number.
/// With `keepCurrentStock` and a product named in the filter, only that product's records remain.
void GatherRecipeSerials(const TVUK431FilterData& filter, EKayitPool& pool, bool keepCurrentStock);

} // namespace tavelmor
