#pragma once

// The engine of a family whose own code lists are the lines of one catalogue file (lookup_catalogue.h): the shared
// lists first, then the family's by their exact names. A family's engine is this one with its catalogue.

#include "declarations/framework/declaration_engine.h"

namespace tavelmor {

class LookupCatalogue;

class TCatalogueBeyannameEngine : public TBeyannameBaseEngine {
public:
    /// The catalogue outlives the engine: a family keeps it for the process.
    TCatalogueBeyannameEngine(const QString& beyannameNo, const LookupCatalogue& lists);

protected:
    void RehberleriOlustur(const QString& name) override;

private:
    const LookupCatalogue& lists_;
};

} // namespace tavelmor
