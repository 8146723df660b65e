/*
 * Holds the translated texts of the perspective selector in one compile-time table and hands it
 * out through tableOf.
 */
#include "partner/role_texts.h"

#include <utility>

namespace {

using K = ConfirmedHistoryRoleText;
// Each language line lists its texts in the order of the key line, so the ES text for K::customer
// is the second, "Como cliente". A new key needs an entry in each line and a larger table size.
constexpr texts::Table<ConfirmedHistoryRoleText, 3> kTable{
    {{
        {K::label, "label"}, {K::customer, "customer"}, {K::supplier, "supplier"},
    }},
    {{
        /* PT */ {"Perspetiva", "Como cliente", "Como fornecedor"},
        /* GB */ {"Role", "As customer", "As supplier"},
        /* ES */ {"Perspectiva", "Como cliente", "Como proveedor"},
        /* GL */ {"Perspectiva", "Como cliente", "Como provedor"},
        /* CA */ {"Perspectiva", "Com a client", "Com a proveïdor"},
        /* EU */ {"Ikuspegia", "Bezero gisa", "Hornitzaile gisa"},
        /* FR */ {"Rôle", "En tant que client", "En tant que fournisseur"},
        /* DE */ {"Rolle", "Als Kunde", "Als Lieferant"},
        /* IT */ {"Ruolo", "Come cliente", "Come fornitore"},
        /* NL */ {"Rol", "Als klant", "Als leverancier"},
        /* GA */ {"Ról", "Mar chustaiméir", "Mar sholáthraí"},
        /* SV */ {"Roll", "Som kund", "Som leverantör"},
        /* DA */ {"Rolle", "Som kunde", "Som leverandør"},
        /* FI */ {"Rooli", "Asiakkaana", "Toimittajana"},
        /* NB */ {"Rolle", "Som kunde", "Som leverandør"},
    }},
};
// Stops the build if the key line fails the table's order check.
static_assert(kTable.keysInOrder());

} // namespace

// The argument's value is not used; its type alone picks this overload.
const texts::Table<ConfirmedHistoryRoleText, 3>& tableOf(ConfirmedHistoryRoleText)
{
    return kTable;
}
