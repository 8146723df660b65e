/*
 * Turns one parsed SOAP envelope into one answer. The handle method sends it to the partner
 * operations or to the login and profile actions, unless a forced error replaces the work. A login
 * opens a session in the shared State, and later calls must carry that session, which is resolved
 * to an account index before account data is touched. Operations then read or change that
 * account's freights, requests, documents and profile in place, and row builders turn the records
 * into reply fields. Refusals of a request's content travel as an error text in a normal reply,
 * while bad sessions and unknown actions become SOAP faults.
 */
#include "service.h"

#include <cmath>

#include <QCryptographicHash>
#include <QUrl>
#include <algorithm>

namespace backoffice {

namespace {
// The error text of a reply that succeeded. checkProfileChange returns the same value, so
// profileSave can both compare against it and send it on.
const QString ok = QStringLiteral("0");
// One text for two cases, a session that does not resolve and an account that is not a partner, so
// the caller cannot tell them apart.
const QString sessionRefused = QStringLiteral("Sessao_Parceiro_Invalida: a sessao nao pertence a um parceiro ativo");

// The HTTP status is 200 even when the error is not "0": a caller has to read the error in the
// envelope to know whether the operation worked.
SoapAnswer reply(const Envelope& env, const ReplyWriter& w, const QString& error = ok)
{
    return {200, w.envelope(env.entry, env.ns, error)};
}

// Uses an empty writer, so no values or records accompany the code. profileSave also sends its "0"
// through here, because an accepted change has nothing to return.
SoapAnswer errorReply(const Envelope& env, const QString& error)
{
    return reply(env, ReplyWriter(), error);
}

// An invalid date gives an empty string, so a date that was never set becomes an empty field.
QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

// Accepts exactly yyyy-MM-dd, with spaces around it allowed. Callers must test the result before
// using it, since there is no default date.
std::optional<QDate> parseDate(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
    // The length test refuses text that starts with a valid date but goes on, such as
    // "2024-03-05T00:00:00" with its 19 characters.
    if (!d.isValid() || text.trimmed().size() != 10)
        return std::nullopt;
    return d;
}

// Writes a flag in one of three spellings, so readers must accept them all. Style 4 gives 4 % 3 =
// 1 and so "true" or "false"; style 2 writes "True" when on and an empty text when off.
QString flagText(bool on, int style)
{
    switch (style % 3) {
    case 1: return on ? QStringLiteral("true") : QStringLiteral("false");
    case 2: return on ? QStringLiteral("True") : QString();
    default: return on ? QStringLiteral("1") : QStringLiteral("0");
    }
}

// Letter case and outer spaces do not matter. Anything else, including an empty text, counts as
// false.
bool isTrue(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true");
}

// Builds the row for both History and Agenda. With agendaView off the field names are the same for
// every freight; with it on, they depend on the agenda number. Agenda 9 gets the older names, 8
// gets the single cargo field, and 12, divisible by 3 and by 4, gets both variations.
Fields freightRow(const Freight& f, const QString& lang, bool agendaView)
{
    Fields r;
    r.append({QStringLiteral("Agenda"), QString::number(f.agenda)});
    r.append({QStringLiteral("Data_Origem"), iso(f.loading)});
    r.append({QStringLiteral("Data_Destino"), iso(f.delivery)});
    r.append({QStringLiteral("Estado"), statusCode(f.status)});
    r.append({QStringLiteral("Estado_Descricao"), statusDescription(f.status, f.variant, lang)});
    // Derived from the status, so this field and Estado cannot disagree.
    r.append({QStringLiteral("Anulado"), f.status == Cancelled ? QStringLiteral("1") : QStringLiteral("0")});
    // The scheduling view writes some rows with the older field names.
    const bool oldNames = agendaView && f.agenda % 3 == 0;
    // In these rows Tipo_Carga holds the text from cargoName and Tipo_Carga_Descricao is absent.
    // In the others Tipo_Carga holds the stored code and the text has its own field.
    const bool cargoCodeOnly = agendaView && f.agenda % 4 == 0;
    // Called once per end of the route, with the suffix completing the field names. Under the
    // older names the town is written as plain "Origem" or "Destino" instead of "Cidade_Origem" or
    // "Cidade_Destino".
    auto place = [&](const Place& p, const QString& suffix) {
        r.append({QStringLiteral("Pais_") + suffix, p.country});
        r.append({oldNames ? suffix : QStringLiteral("Cidade_") + suffix, p.townName});
        r.append({QStringLiteral("Nome_") + suffix, p.name});
        r.append({QStringLiteral("Morada_") + suffix, p.street});
        r.append({QStringLiteral("Telefone_") + suffix, p.phone});
        r.append({QStringLiteral("Telemovel_") + suffix, p.mobile});
    };
    place(f.origin, QStringLiteral("Origem"));
    place(f.destination, QStringLiteral("Destino"));
    if (cargoCodeOnly) {
        r.append({QStringLiteral("Tipo_Carga"), cargoName(f.cargo, lang)});
    } else {
        r.append({QStringLiteral("Tipo_Carga"), f.cargo});
        r.append({QStringLiteral("Tipo_Carga_Descricao"), cargoName(f.cargo, lang)});
    }
    r.append({QStringLiteral("Quantidade"), f.quantity});
    r.append({QStringLiteral("Quantidade_Origem"), f.quantityOrigin});
    r.append({QStringLiteral("Quantidade_Destino"), f.quantityDestination});
    // The plate also changes its name with the older rows, so a reader has to look under both.
    r.append({oldNames ? QStringLiteral("Matricula") : QStringLiteral("Chave"), f.plate});
    r.append({QStringLiteral("Reboque"), f.trailer});
    r.append({QStringLiteral("Reboque2"), f.trailer2});
    r.append({QStringLiteral("Guia_Remessa"), f.cmr});
    r.append({QStringLiteral("Guia_Transporte"), f.guide});
    if (agendaView)
        r.append({QStringLiteral("Documento_Cliente"), QString::number(f.customerDoc)});
    return r;
}

// Builds one row of the Requests list. Quantities and the price go out as the text that Save
// stored, not as reformatted numbers.
Fields requestRow(const Request& q, const QString& lang)
{
    Fields r;
    r.append({QStringLiteral("Pedido"), QString::number(q.pedido)});
    r.append({QStringLiteral("Pedido_Id"), q.pedidoId});
    r.append({QStringLiteral("Data_Origem"), iso(q.loading)});
    r.append({QStringLiteral("Data_Destino"), iso(q.delivery)});
    auto place = [&](const Place& p, const QString& suffix) {
        r.append({QStringLiteral("Pais_") + suffix, p.country});
        r.append({QStringLiteral("Estado_") + suffix, p.state});
        // The suffix comes first in this one name, giving "Origem_Codigo". It carries the town
        // code, while "Cidade_Origem" carries the town's name.
        r.append({suffix + QStringLiteral("_Codigo"), p.town});
        r.append({QStringLiteral("Cidade_") + suffix, p.townName});
        r.append({QStringLiteral("Nome_") + suffix, p.name});
        r.append({QStringLiteral("Telefone_") + suffix, p.phone});
        r.append({QStringLiteral("Morada_") + suffix, p.street});
    };
    place(q.origin, QStringLiteral("Origem"));
    place(q.destination, QStringLiteral("Destino"));
    r.append({QStringLiteral("Tipo_Carga_Codigo"), q.cargo});
    // The cargo text moves to Tipo_Carga for numbers such as 2, 7 and 12. The code stays in
    // Tipo_Carga_Codigo in either case, so that field is the steady one to read.
    if (q.pedido % 5 == 2)
        r.append({QStringLiteral("Tipo_Carga"), cargoName(q.cargo, lang)});
    else
        r.append({QStringLiteral("Tipo_Carga_Descricao"), cargoName(q.cargo, lang)});
    r.append({QStringLiteral("Quantidade"), q.quantity});
    r.append({QStringLiteral("Quantidade_Fretes"), q.freights});
    r.append({QStringLiteral("Valor_Proposto"), q.price});
    r.append({QStringLiteral("Guia_Transporte"), q.guide});
    r.append({QStringLiteral("Observacoes"), q.notes});
    // The five flags share the request's flagStyle, so one row never mixes spellings, though two
    // rows may differ.
    r.append({QStringLiteral("Marcado"), flagText(q.marked, q.flagStyle)});
    r.append({QStringLiteral("Validado"), flagText(q.validated, q.flagStyle)});
    r.append({QStringLiteral("Rejeitado"), flagText(q.rejected, q.flagStyle)});
    r.append({QStringLiteral("Anulado"), flagText(q.voided, q.flagStyle)});
    r.append({QStringLiteral("Cancelado"), flagText(q.cancelled, q.flagStyle)});
    // A request without a freight has agenda 0, which is sent as an empty text rather than as a
    // number.
    r.append({QStringLiteral("Agenda"), q.agenda > 0 ? QString::number(q.agenda) : QString()});
    // The two rejection fields exist only in rejected rows; elsewhere they are absent, not empty.
    if (q.rejected) {
        r.append({QStringLiteral("Motivo_Rejeicao"), rejectionReason(q.reason, lang)});
        r.append({QStringLiteral("Observacao_Rejeicao"), rejectionNote(q.reason, lang)});
    }
    return r;
}

// The gate for both Cancel and Save. Marking, validating or rejecting a request, or giving it an
// agenda number, is each enough to close it to further changes.
bool isDraft(const Request& q) { return !q.marked && !q.validated && !q.rejected && q.agenda == 0; }

// The path depends only on the company, the agenda number and n, so asking for the same documents
// again yields the same URLs. The first 12 hex digits of the hash are split 8 and 4 by a hyphen,
// and n alone separates the attachments of one freight.
QString attachmentPath(const Account& a, const Freight& f, int n)
{
    const QByteArray hash = QCryptographicHash::hash((a.company + QString::number(f.agenda)).toUtf8(),
                                                     QCryptographicHash::Sha1).toHex();
    return QStringLiteral("/File/%1-%2_%3.pdf")
        .arg(QString::fromLatin1(hash.left(8)), QString::fromLatin1(hash.mid(8, 4)))
        .arg(n);
}

// Invoice and Finance.Print answer with these values instead of a document: the print address and
// the parameters that go with it. The session is the one the request came with, and an account
// without a country is given as PT.
Fields printValues(const State& state, const Account& a, const QString& session, const QString& report, int document,
                   const QString& type)
{
    return {
        {QStringLiteral("Servidor"), state.filesBase + QStringLiteral("/print")},
        {QStringLiteral("Relatorio"), report},
        {QStringLiteral("Empresa"), a.company},
        {QStringLiteral("Documento"), QString::number(document)},
        {QStringLiteral("Tipo_Documento"), type},
        {QStringLiteral("Pais"), a.country.isEmpty() ? QStringLiteral("PT") : a.country},
        {QStringLiteral("Sessao"), session},
    };
}

// Character data of the profile document: what escapeText writes, with the characters
// that XML text cannot hold as such (controls, carriage return) as numeric references,
// so that every text a change request carried reads back unchanged.
QString profileText(const QString& value)
{
    // Ordinary characters collect in run and are escaped together. References are appended outside
    // escapeText, which would otherwise escape their ampersand. For "a", carriage return, "b" the
    // result grows as "a", then "&#13;", then "b".
    QString out;
    QString run;
    for (const QChar ch : value) {
        const char16_t c = ch.unicode();
        if (c == 0)
            continue; // no reference can carry it
        // Tab and line feed stay in the run as they are, while carriage return becomes a reference
        // because XML parsers normalise a literal one to a line feed.
        if ((c < 0x20 && c != u'\t' && c != u'\n') || c == 0x7F) {
            out += escapeText(run) + QLatin1String("&#") + QString::number(c) + QLatin1Char(';');
            run.clear();
        } else {
            run += ch;
        }
    }
    // Adds the text after the last reference. For a value with no control characters this is the
    // whole result.
    return out + escapeText(run);
}

// The profile as the XML text that travels inside the Profile element.
QString profileXml(const Profile& p)
{
    ReplyWriter w;
    // Only the value is escaped. The name goes in as given, so it must already be a valid element
    // name, as the literals below are.
    auto el = [](const QString& name, const QString& value) {
        return QLatin1Char('<') + name + QLatin1Char('>') + profileText(value) + QLatin1String("</") + name + QLatin1Char('>');
    };
    QString x = QStringLiteral("<EntityProfile>");
    // An empty RequestOnly is left out entirely instead of being written as an empty element.
    if (!p.requestOnly.isEmpty())
        x += el(QStringLiteral("RequestOnly"), p.requestOnly);
    x += el(QStringLiteral("Pending"), p.pending ? QStringLiteral("1") : QStringLiteral("0"));
    x += QLatin1String("<Addresses>");
    for (const ProfileAddress& a : p.addresses) {
        // A change request has to send Id and Version back unchanged, because checkProfileChange
        // looks the address up by one and compares the other.
        x += QLatin1String("<Address>") + el(QStringLiteral("Id"), a.id) + el(QStringLiteral("Version"), a.version)
            + el(QStringLiteral("Editable"), a.editable ? QStringLiteral("1") : QStringLiteral("0"))
            + el(QStringLiteral("Morada1"), a.morada1) + el(QStringLiteral("Numero"), a.numero)
            + el(QStringLiteral("Morada2"), a.morada2) + el(QStringLiteral("Localidade"), a.localidade)
            + el(QStringLiteral("Codigo_Postal"), a.codigoPostal)
            + el(QStringLiteral("Descricao_Postal"), a.descricaoPostal) + QLatin1String("</Address>");
    }
    x += QLatin1String("</Addresses><Contacts>");
    for (const ProfileContact& c : p.contacts) {
        // Editable is spelled "true" or "false" for contacts but "1" or "0" for addresses, so a
        // reader needs to understand both.
        x += QLatin1String("<Contact>") + el(QStringLiteral("Id"), c.id) + el(QStringLiteral("Version"), c.version)
            + el(QStringLiteral("Name"), c.name)
            + el(QStringLiteral("Editable"), c.editable ? QStringLiteral("true") : QStringLiteral("false"))
            + QLatin1String("<Numbers>");
        // A number has no Id of its own. Its Type identifies it within the contact, and that is
        // what a change request is matched on.
        for (const ProfileNumber& n : c.numbers)
            x += QLatin1String("<Number>") + el(QStringLiteral("Type"), n.type) + el(QStringLiteral("Kind"), n.kind)
                + el(QStringLiteral("Version"), n.version) + el(QStringLiteral("Value"), n.value)
                + el(QStringLiteral("Extension"), n.extension) + QLatin1String("</Number>");
        x += QLatin1String("</Numbers></Contact>");
    }
    x += QLatin1String("</Contacts></EntityProfile>");
    return x;
}

QString childText(const pugi::xml_node& node, const char* name) { return ownText(childByLocalName(node, name)); }

// The records of an accepted change request, kept until it is approved.
void keepProposal(Profile& p, const pugi::xml_node& proposal)
{
    // The earlier proposal is dropped first, so the lists hold just the records of this request.
    // Nothing is validated here; the caller must have received "0" from checkProfileChange
    // beforehand.
    p.proposedAddresses.clear();
    p.proposedContacts.clear();
    for (pugi::xml_node a = childByLocalName(proposal, "Addresses").first_child(); a; a = a.next_sibling()) {
        // Skips whitespace text, comments and foreign elements that may stand between the records.
        if (a.type() != pugi::node_element || localName(a) != QLatin1String("Address"))
            continue;
        // The version is not copied, since it only served to compare the request with the stored
        // record during the check.
        ProfileAddress r;
        r.id = childText(a, "Id");
        r.editable = true;
        r.morada1 = childText(a, "Morada1");
        r.numero = childText(a, "Numero");
        r.morada2 = childText(a, "Morada2");
        r.localidade = childText(a, "Localidade");
        r.codigoPostal = childText(a, "Codigo_Postal");
        r.descricaoPostal = childText(a, "Descricao_Postal");
        p.proposedAddresses.append(r);
    }
    for (pugi::xml_node c = childByLocalName(proposal, "Contacts").first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || localName(c) != QLatin1String("Contact"))
            continue;
        ProfileContact r;
        r.id = childText(c, "Id");
        r.name = childText(c, "Name");
        // Type, value and extension are taken from the request, and the two fields between them
        // stay empty.
        for (pugi::xml_node n = childByLocalName(c, "Numbers").first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_element && localName(n) == QLatin1String("Number"))
                r.numbers.append({childText(n, "Type"), QString(), QString(), childText(n, "Value"), childText(n, "Extension")});
        p.proposedContacts.append(r);
    }
}

// Checks one change request against the stored profile: the result code, "0" when it
// can be accepted.
QString checkProfileChange(const Profile& p, const pugi::xml_node& proposal)
{
    // The checks run in a fixed order and the first failure decides the code. A waiting proposal
    // comes first, so a second request gets "7" even if its content is also wrong.
    if (p.pending)
        return QStringLiteral("7");
    // Both conditions must hold: the profile can be edited, and it is edited by request. An empty
    // RequestOnly therefore gives "2".
    if (!(p.canEdit == QLatin1String("1") || p.canEdit.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        || !isTrue(p.requestOnly))
        return QStringLiteral("2");
    // Without a proposal node there is nothing to look at, and this ends with the same code as
    // invalid content.
    if (!proposal)
        return QStringLiteral("4");
    // Counts addresses and contacts together, so a request may carry just one of the two kinds.
    int records = 0;
    // Longest accepted text per address field, counted in QString characters. A Morada1 of 80
    // passes and one of 81 gives "4".
    const struct { const char* name; int max; } fields[] = {{"Morada1", 80}, {"Numero", 50}, {"Morada2", 80},
                                                           {"Localidade", 60}, {"Codigo_Postal", 10},
                                                           {"Descricao_Postal", 60}};
    for (pugi::xml_node a = childByLocalName(proposal, "Addresses").first_child(); a; a = a.next_sibling()) {
        if (a.type() != pugi::node_element || localName(a) != QLatin1String("Address"))
            continue;
        ++records;
        const QString id = childText(a, "Id");
        // An unknown Id and an outdated Version share the code "3". The version comparison keeps a
        // change based on old data from being accepted over a newer record.
        auto it = std::find_if(p.addresses.begin(), p.addresses.end(), [&](const ProfileAddress& x) { return x.id == id; });
        if (it == p.addresses.end() || it->version != childText(a, "Version"))
            return QStringLiteral("3");
        if (!it->editable)
            return QStringLiteral("5");
        for (const auto& f : fields) {
            const QString v = childText(a, f.name);
            if (v.size() > f.max)
                return QStringLiteral("4");
        }
        // The only address field that must have content; the others may be empty. Spaces alone do
        // not count.
        if (childText(a, "Morada1").trimmed().isEmpty())
            return QStringLiteral("4");
    }
    for (pugi::xml_node c = childByLocalName(proposal, "Contacts").first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || localName(c) != QLatin1String("Contact"))
            continue;
        ++records;
        const QString id = childText(c, "Id");
        // Same rule as for addresses: the contact must exist and its version must match exactly.
        auto it = std::find_if(p.contacts.begin(), p.contacts.end(), [&](const ProfileContact& x) { return x.id == id; });
        if (it == p.contacts.end() || it->version != childText(c, "Version"))
            return QStringLiteral("3");
        if (!it->editable)
            return QStringLiteral("5");
        const QString name = childText(c, "Name");
        // The blank test trims, but the length limit applies to the name as sent, outer spaces
        // included.
        if (name.trimmed().isEmpty() || name.size() > 50)
            return QStringLiteral("4");
        for (pugi::xml_node n = childByLocalName(c, "Numbers").first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element || localName(n) != QLatin1String("Number"))
                continue;
            const QString type = childText(n, "Type");
            // The search is limited to this contact's numbers, so a request can change existing
            // numbers but cannot introduce a new type.
            auto num = std::find_if(it->numbers.begin(), it->numbers.end(),
                                    [&](const ProfileNumber& x) { return x.type == type; });
            if (num == it->numbers.end() || num->version != childText(n, "Version"))
                return QStringLiteral("3");
            if (childText(n, "Value").size() > 50 || childText(n, "Extension").size() > 50)
                return QStringLiteral("4");
        }
    }
    // Reached only when no record failed. A proposal with no address or contact would change
    // nothing and is refused.
    return records == 0 ? QStringLiteral("4") : ok;
}
} // namespace

// The counterpart of reply for requests that are refused outright: the caller chooses the HTTP
// status, and the body is a SOAP fault rather than a reply envelope.
SoapAnswer Service::fault(const QString& text, int status)
{
    return {status, faultEnvelope(text)};
}

// A forced error is answered before the action is looked at, so no session is opened and no data
// changes. Otherwise the entry alone selects the path, and anything but "SX" goes to mob.
SoapAnswer Service::handle(const Envelope& env, bool testEndpoint, const std::optional<QString>& forcedError)
{
    if (forcedError)
        return errorReply(env, *forcedError);
    if (env.entry == QLatin1String("SX"))
        return partner(env);
    return mob(env, testEndpoint);
}

// The two logins work without a session; the profile actions need one. Only the test login cares
// about which endpoint received the call.
SoapAnswer Service::mob(const Envelope& env, bool testEndpoint)
{
    if (env.action == QLatin1String("Entity.User.Login")) {
        if (env.param(QStringLiteral("Services")) != QLatin1String("norvela.partners"))
            return errorReply(env, QStringLiteral("Servico desconhecido"));
        const int i = m_state.findAccount(env.param(QStringLiteral("Email")));
        // An unknown email gets the same "1" as a refused account or a wrong password below, so
        // the reply does not reveal which it was.
        if (i < 0)
            return errorReply(env, QStringLiteral("1"));
        const Account& a = m_state.accounts()[i];
        // The password is compared exactly as sent.
        const auto pw = std::find_if(env.params.begin(), env.params.end(),
                                     [](const auto& p) { return p.first == QLatin1String("Password"); });
        // The test for a missing password has to stand before the comparison, which dereferences
        // the iterator.
        if (a.refused || pw == env.params.end() || pw->second != a.password)
            return errorReply(env, QStringLiteral("1"));
        ReplyWriter w;
        // The session is opened only here, after every check has passed, so a failed login leaves
        // none behind.
        w.add({{QStringLiteral("Session"), m_state.openSession(i)},
               {QStringLiteral("Entity"), QString::number(a.entity)},
               {QStringLiteral("Enterprise"), a.company},
               {QStringLiteral("user"), a.user},
               {QStringLiteral("Server"), QStringLiteral("Norvela (demo)")},
               {QStringLiteral("Name"), a.name},
               {QStringLiteral("level"), a.level},
               {QStringLiteral("Country"), a.country},
               {QStringLiteral("VatNumber"), a.vat},
               {QStringLiteral("Langue"), a.language}});
        return reply(env, w);
    }
    if (env.action == QLatin1String("Trans.Test.Login")) {
        // On the normal endpoint this is a fault, as for an unknown action, not an error inside a
        // reply.
        if (!testEndpoint)
            return fault(QStringLiteral("Trans.Test.Login so existe no servico de teste"));
        if (env.param(QStringLiteral("Profile")) != QLatin1String("Partner"))
            return errorReply(env, QStringLiteral("Perfil desconhecido"));
        // Neither email nor password is read: testAccount picks the account. Its result is used as
        // an index directly, so it must name an existing account.
        const int i = m_state.testAccount();
        const Account& a = m_state.accounts()[i];
        ReplyWriter w;
        w.add({{QStringLiteral("Session"), m_state.openSession(i)},
               {QStringLiteral("user"), a.user},
               {QStringLiteral("Name"), a.name},
               {QStringLiteral("Enterprise"), a.company},
               {QStringLiteral("Entity"), QString::number(a.entity)},
               {QStringLiteral("Server"), QStringLiteral("Norvela (teste)")},
               {QStringLiteral("level"), a.level},
               {QStringLiteral("Country"), a.country}});
        return reply(env, w);
    }
    if (env.action == QLatin1String("Trans.Profile.Read") || env.action == QLatin1String("Trans.Profile.Save")) {
        // The session is resolved once for both actions, so profileRead and profileSave can rely
        // on a valid account index.
        const int account = m_state.sessionAccount(env.session);
        if (account < 0)
            return fault(QStringLiteral("Sessao_Invalida: a sessao nao existe ou expirou"));
        // The outer condition leaves just two possible actions, so the ending is enough to tell
        // them apart.
        return env.action.endsWith(QLatin1String("Read")) ? profileRead(env, account) : profileSave(env, account);
    }
    return fault(QStringLiteral("Accao desconhecida: %1").arg(env.action));
}

// Returns the stored records, not the proposed ones. While a proposal waits, the caller sees the
// old values together with Pending set to "1".
SoapAnswer Service::profileRead(const Envelope& env, int account)
{
    const Profile& p = m_state.data(account).profile;
    ReplyWriter w;
    w.add(QStringLiteral("Name"), m_state.accounts()[account].name);
    w.add(QStringLiteral("CanEdit"), p.canEdit);
    w.add(QStringLiteral("Profile"), profileXml(p));
    return reply(env, w);
}

// Checks first and stores only on "0", so a refused request leaves an earlier proposal and the
// pending flag as they were. Once accepted, further saves get "7" for as long as the flag stays
// set.
SoapAnswer Service::profileSave(const Envelope& env, int account)
{
    Profile& p = m_state.data(account).profile;
    const QString code = checkProfileChange(p, env.profile);
    if (code == ok) {
        p.pending = true;  // kept for approval; the records themselves do not change
        keepProposal(p, env.profile);
    }
    return errorReply(env, code);
}

// The session and partner checks come before the action name is examined, so an unknown action
// without a valid session is reported as a session problem. Each operation below ends in its own
// return.
SoapAnswer Service::partner(const Envelope& env)
{
    const int account = m_state.sessionAccount(env.session);
    if (account < 0 || !m_state.accounts()[account].partner)
        return fault(sessionRefused);
    const QString prefix = QStringLiteral("Trans.Partner.");
    if (!env.action.startsWith(prefix))
        return fault(QStringLiteral("Accao desconhecida: %1").arg(env.action));
    // Keeps what follows the prefix, so "Trans.Partner.Finance.Print" becomes "Finance.Print".
    const QString op = env.action.mid(prefix.size());
    const Account& a = m_state.accounts()[account];
    // A reference into the state: what Cancel and Save do to it is seen by the next call on the
    // same account.
    AccountData& data = m_state.data(account);
    // The descriptions follow the request's language, however it names it.
    QString lang = env.param(QStringLiteral("Language"));
    // Language wins if it is not blank, then Lingua, then Codigo_Lingua. A request with none of
    // them leaves lang blank for the lookups.
    for (const char* other : {"Lingua", "Codigo_Lingua"})
        if (lang.trimmed().isEmpty())
            lang = env.param(QLatin1String(other));
    ReplyWriter w;

    // Only the exact texts "C" and "F" are accepted. Callers turn an empty result into an error
    // instead of assuming a role.
    auto role = [&]() -> std::optional<QString> {
        const QString t = env.param(QStringLiteral("Tipo_Entidade"));
        if (t == QLatin1String("C") || t == QLatin1String("F"))
            return t;
        return std::nullopt;
    };
    // The role is part of the key, so a freight is not found under the other role even if the
    // number is right. Numbers are compared as text: " 7 " matches 7, but "007" does not. Null
    // means not found.
    auto findFreight = [&](const QString& agenda, const QString& r) -> const Freight* {
        for (const Freight& f : data.freights)
            if (QString::number(f.agenda) == agenda.trimmed() && f.role == r)
                return &f;
        return nullptr;
    };
    // One gate for the whole group, placed before the individual operations. An account of another
    // level gets this error even for a Finance operation that does not exist.
    const bool finance = op.startsWith(QLatin1String("Finance."));
    if (finance && a.level != QLatin1String("7"))
        return errorReply(env, QStringLiteral("Acesso negado a conta corrente"));

    // Has nothing left to test: coming this far already means that the session is valid and
    // belongs to a partner.
    if (op == QLatin1String("Check")) {
        w.add(QStringLiteral("Partner"), QStringLiteral("1"));
        return reply(env, w);
    }
    // Sends the requests in stored order. Save puts new ones at the front, so they come first.
    if (op == QLatin1String("Requests")) {
        for (const Request& q : data.requests)
            w.addRecord(requestRow(q, lang));
        return reply(env, w);
    }
    if (op == QLatin1String("History") || op == QLatin1String("Agenda")) {
        const auto start = parseDate(env.param(QStringLiteral("Data_Inicio")));
        const auto end = parseDate(env.param(QStringLiteral("Data_Fim")));
        // Both dates are needed even when History asks for one freight by number and does not use
        // them.
        if (!start || !end)
            return errorReply(env, QStringLiteral("Data invalida"));
        // Holds pointers into data.freights, which must not be modified until the rows are
        // written.
        QList<const Freight*> list;
        if (op == QLatin1String("History")) {
            const auto r = role();
            if (!r)
                return errorReply(env, QStringLiteral("Tipo_Entidade invalido"));
            if (env.has(QStringLiteral("Agenda"))) {
                // One freight by number: the dates do not narrow it.
                if (const Freight* f = findFreight(env.param(QStringLiteral("Agenda")), *r))
                    list.append(f);
            } else {
                // The period is tested on the loading date and includes both its first and last
                // day.
                for (const Freight& f : data.freights)
                    if (f.role == *r && f.loading >= *start && f.loading <= *end)
                        list.append(&f);
                // Latest loading first. The stable sort keeps freights of the same day in their
                // stored order, so repeated calls list them alike.
                std::stable_sort(list.begin(), list.end(),
                                 [](const Freight* x, const Freight* y) { return x->loading > y->loading; });
            }
            for (const Freight* f : list)
                w.addRecord(freightRow(*f, lang, false));
            return reply(env, w);
        }
        const QString view = env.param(QStringLiteral("Vista"));
        if (view != QLatin1String("pedidos") && view != QLatin1String("agendados"))
            return errorReply(env, QStringLiteral("Vista invalida"));
        // Agenda takes no Tipo_Entidade: it is fixed to role "F", and its rows keep the stored
        // order.
        for (const Freight& f : data.freights) {
            if (f.role != QLatin1String("F") || f.loading < *start || f.loading > *end)
                continue;
            const bool open = f.status == Confirmed || f.status == Planned || f.status == Pending || f.status == InProgress;
            // The view "pedidos" shows the four open states, while "agendados" shows everything
            // not cancelled. An open freight therefore appears in both.
            if (view == QLatin1String("pedidos") ? open : (f.status != Cancelled))
                list.append(&f);
        }
        for (const Freight* f : list)
            w.addRecord(freightRow(*f, lang, true));
        return reply(env, w);
    }
    if (op == QLatin1String("Combos")) {
        const QString type = env.param(QStringLiteral("Tipo"));
        QList<Fields> rows;
        if (type == QLatin1String("pais"))
            rows = countries(lang);
        else if (type == QLatin1String("carga"))
            rows = cargoTypes(lang);
        else if (type == QLatin1String("estado")) {
            // Districts depend on a country, and towns below on a country and a district, so a
            // missing parent is an error rather than an empty list.
            if (!env.has(QStringLiteral("Pais")))
                return errorReply(env, QStringLiteral("Falta o pais"));
            rows = districts(env.param(QStringLiteral("Pais")), lang);
        } else if (type == QLatin1String("cidade")) {
            if (!env.has(QStringLiteral("Pais")) || !env.has(QStringLiteral("Estado")))
                return errorReply(env, QStringLiteral("Falta o pais ou o distrito"));
            rows = towns(env.param(QStringLiteral("Pais")), env.param(QStringLiteral("Estado")));
        } else {
            return errorReply(env, QStringLiteral("Tipo de lista desconhecido"));
        }
        for (const Fields& r : rows)
            w.addRecord(r);
        return reply(env, w);
    }
    if (op == QLatin1String("Invoice") || op == QLatin1String("Documents")) {
        const auto r = role();
        if (!r)
            return errorReply(env, QStringLiteral("Tipo_Entidade invalido"));
        // Shared by both operations: the freight must exist in the requested role before its
        // invoice or attachments are considered.
        const Freight* f = findFreight(env.param(QStringLiteral("Agenda")), *r);
        if (!f)
            return errorReply(env, QStringLiteral("Frete inexistente"));
        if (op == QLatin1String("Invoice")) {
            // An invoice number of zero or less means there is none. Documents does not refuse
            // such a freight and sends the number as it stands.
            if (f->invoice <= 0)
                return errorReply(env, QStringLiteral("Documento inexistente"));
            w.add(printValues(m_state, a, env.session, QStringLiteral("FaturaFrete"), f->invoice, QStringLiteral("FT")));
            return reply(env, w);
        }
        w.add(QStringLiteral("Documento_Entidade"), QString::number(f->invoice));
        static const char* const names[] = {"", "Guia de transporte.pdf", "Fotografias da carga.pdf"};
        // Attachments count from 1 and the names from 0, hence n - 1. The first name is empty: its
        // row carries an empty Nome_Ficheiro, while the file is registered under a title such as
        // "CMR 120" for agenda 120.
        for (int n = 1; n <= f->attachments; ++n) {
            const QString path = attachmentPath(a, *f, n);
            const QString title = QString::fromUtf8(names[n - 1]);
            // Registered while the answer is built, so the URL in the row refers to a path the
            // state already knows.
            m_state.registerFile(path, title.isEmpty() ? QStringLiteral("CMR %1").arg(f->agenda) : title);
            w.addRecord({{QStringLiteral("Ficheiro"), QString::number(n)},
                         {QStringLiteral("Nome_Ficheiro"), title},
                         {QStringLiteral("URL"), m_state.filesBase + path}});
        }
        return reply(env, w);
    }
    if (op == QLatin1String("Cancel")) {
        const QString number = env.param(QStringLiteral("Pedido"));
        auto it = std::find_if(data.requests.begin(), data.requests.end(),
                               [&](const Request& q) { return QString::number(q.pedido) == number; });
        if (it == data.requests.end())
            return errorReply(env, QStringLiteral("Pedido inexistente"));
        // A request that has been sent on cannot be withdrawn here; only a draft is removed, and
        // then it is erased rather than flagged.
        if (!isDraft(*it))
            return errorReply(env, QStringLiteral("So rascunhos podem ser cancelados"));
        data.requests.erase(it);
        // Uses the number from the request, as the iterator is no longer valid after the erase.
        w.add(QStringLiteral("Pedido"), number);
        return reply(env, w);
    }
    if (op == QLatin1String("Save")) {
        // The caller's own key for the request. It is required for updates too, and the stored key
        // is replaced by it.
        const QString key = env.param(QStringLiteral("Pedido_Id"));
        if (key.isEmpty())
            return errorReply(env, QStringLiteral("Falta Pedido_Id"));
        Request* existing = nullptr;
        // With a number the request must already exist. Without one, the key is searched, so
        // sending the same new request twice updates the first copy instead of creating a
        // duplicate.
        if (env.has(QStringLiteral("Pedido"))) {
            for (Request& q : data.requests)
                if (QString::number(q.pedido) == env.param(QStringLiteral("Pedido")))
                    existing = &q;
            if (!existing)
                return errorReply(env, QStringLiteral("Pedido inexistente"));
        } else {
            for (Request& q : data.requests)
                if (q.pedidoId == key)
                    existing = &q;
        }
        if (existing && !isDraft(*existing))
            return errorReply(env, QStringLiteral("O pedido ja foi enviado"));
        // Works on a copy, because the checks below can still fail. The stored request changes
        // only at the end, so a refused Save leaves it whole.
        Request q = existing ? *existing : Request();
        // The number is drawn before the checks, so a new request that is refused leaves a gap in
        // the numbering.
        if (!existing)
            q.pedido = data.nextRequest++;
        q.pedidoId = key;
        q.cargo = env.param(QStringLiteral("Tipo_Carga"));
        q.quantity = env.param(QStringLiteral("Quantidade"));
        q.freights = env.param(QStringLiteral("Quantidade_Fretes"));
        q.price = env.param(QStringLiteral("Preco"));
        q.guide = env.param(QStringLiteral("Guia_Transporte"));
        q.notes = env.param(QStringLiteral("Observacoes"));
        // Marking ends the draft state: once this is stored, isDraft is false and later Save or
        // Cancel calls are refused.
        q.marked = env.param(QStringLiteral("Marcar")) == QLatin1String("1");
        const auto loading = parseDate(env.param(QStringLiteral("Data_Origem")));
        const auto delivery = parseDate(env.param(QStringLiteral("Data_Destino")));
        // Delivery on the loading day is allowed; only an earlier one is refused.
        if (!loading || !delivery || *delivery < *loading)
            return errorReply(env, QStringLiteral("Datas invalidas"));
        q.loading = *loading;
        q.delivery = *delivery;
        bool okNumber = false;
        // Accepts a decimal comma or point on a temporary copy, so "12,5" is tested as 12.5 but
        // stored as sent. A thousands separator fails: "1.234,5" becomes "1.234.5", which is not a
        // number.
        const double quantity = QString(q.quantity).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okNumber);
        // cargoName giving back the code itself is taken to mean that the code is unknown.
        if (cargoName(q.cargo, lang) == q.cargo || !okNumber || quantity <= 0)
            return errorReply(env, QStringLiteral("Carga ou quantidade invalida"));
        bool okCount = false;
        const int count = q.freights.trimmed().toInt(&okCount);
        // A whole number from 1 to 99; "2,5" fails the conversion.
        if (!okCount || count < 1 || count > 99)
            return errorReply(env, QStringLiteral("Numero de fretes invalido"));
        bool okPrice = false;
        const double price = QString(q.price).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okPrice);
        if (!okPrice || !std::isfinite(price) || price <= 0)
            return errorReply(env, QStringLiteral("Valor invalido"));
        // Runs the same checks for both ends. The town code arrives under the bare suffix,
        // "Origem" or "Destino", and is looked up together with its country and district.
        for (const QString& suffix : {QStringLiteral("Origem"), QStringLiteral("Destino")}) {
            Place p = townPlace(env.param(QStringLiteral("Pais_") + suffix), env.param(QStringLiteral("Estado_") + suffix),
                                env.param(suffix));
            // An empty town code is how a failed lookup shows. The contact details are filled in
            // only after a known place has been found.
            if (p.town.isEmpty())
                return errorReply(env, QStringLiteral("Local invalido: %1").arg(suffix));
            p.name = env.param(QStringLiteral("Nome_") + suffix);
            p.phone = env.param(QStringLiteral("Telefone_") + suffix);
            p.street = env.param(QStringLiteral("Morada_") + suffix);
            if (p.name.trimmed().isEmpty() || p.phone.trimmed().isEmpty())
                return errorReply(env, QStringLiteral("Falta o contacto: %1").arg(suffix));
            (suffix == QLatin1String("Origem") ? q.origin : q.destination) = p;
        }
        // The pointer is still valid because the list has not changed since the search. A new
        // request goes to the front.
        if (existing)
            *existing = q;
        else
            data.requests.prepend(q);
        w.add(QStringLiteral("Pedido"), QString::number(q.pedido));
        return reply(env, w);
    }
    if (op == QLatin1String("Finance.Addresses")) {
        for (const auto& [code, text] : data.addresses)
            w.addRecord({{QStringLiteral("Codigo_Morada"), code}, {QStringLiteral("Morada"), text}});
        return reply(env, w);
    }
    if (op == QLatin1String("Finance.Statement") || op == QLatin1String("Finance.Debt")) {
        const auto start = parseDate(env.param(QStringLiteral("Data_Inicio")));
        const auto end = parseDate(env.param(QStringLiteral("Data_Fim")));
        if (!start || !end)
            return errorReply(env, QStringLiteral("Data invalida"));
        const QString address = env.param(QStringLiteral("Morada"));
        // An empty address and "%" both mean no filter; any other text must equal the document's
        // address exactly.
        const bool all = address.isEmpty() || address == QLatin1String("%");
        const bool debt = op.endsWith(QLatin1String("Debt"));
        // The fields that statement and debt rows have in common. Sistema is on for the balance
        // rows, which use the numbers -1 for opening and 0 for closing, and an odd style spells it
        // "true" instead of "1".
        auto head = [&](int document, const QString& description, bool system, int style) {
            Fields r;
            r.append({QStringLiteral("Empresa"), a.company});
            r.append({QStringLiteral("Documento"), QString::number(document)});
            r.append({QStringLiteral("Descricao"), description});
            r.append({QStringLiteral("Sistema"), system ? (style % 2 ? QStringLiteral("true") : QStringLiteral("1"))
                                                        : QStringLiteral("0")});
            return r;
        };
        // Integer amounts, so adding them up brings no rounding. Documents before the period are
        // folded into this one figure, and those after it are ignored.
        qint64 opening = 0;
        QList<const FinanceDoc*> inPeriod;
        for (const FinanceDoc& d : data.documents) {
            if (!all && d.address != address)
                continue;
            // The debt list is limited to FT documents that are not cancelled and still have
            // something outstanding; the statement takes every type.
            if (debt && (d.type != QLatin1String("FT") || d.cancelled || d.outstanding == 0))
                continue;
            // A statement with an earlier debit of 1000 and credit of 400 opens at 600. The debt
            // list adds what is still outstanding instead.
            if (d.date < *start)
                opening += debt ? d.outstanding : d.debit - d.credit;
            else if (d.date <= *end)
                inPeriod.append(&d);
        }
        if (!debt) {
            Fields o = head(-1, balanceDescription(true, lang), true, 0);
            o.append({QStringLiteral("Anulado"), QStringLiteral("0")});
            o.append({QStringLiteral("Data_Movimento"), iso(*start)});
            // The sign chooses the column: 600 goes to debit, -600 goes to credit as 600, and zero
            // leaves both empty.
            o.append({QStringLiteral("Valor_Debito"), opening > 0 ? amountText(opening, 0) : QString()});
            o.append({QStringLiteral("Valor_Credito"), opening < 0 ? amountText(-opening, 0) : QString()});
            w.addRecord(o);
            for (const FinanceDoc* d : inPeriod) {
                Fields r = head(d->number, documentDescription(*d, lang), false, 0);
                r.append({QStringLiteral("Anulado"), d->cancelled ? QStringLiteral("1") : QStringLiteral("0")});
                // Document numbers such as 1, 5 and 9 carry a time part after the date, so readers
                // must accept both forms.
                r.append({QStringLiteral("Data_Movimento"),
                          d->number % 4 == 1 ? iso(d->date) + QStringLiteral("T00:00:00") : iso(d->date)});
                r.append({QStringLiteral("Valor_Debito"), d->debit != 0 ? amountText(d->debit, d->style()) : QString()});
                // A zero credit is empty for most numbers, but "0,00" when the number is divisible
                // by 3; both mean no credit.
                r.append({QStringLiteral("Valor_Credito"),
                          d->credit != 0 ? amountText(d->credit, d->style()) : (d->number % 3 ? QString() : QStringLiteral("0,00"))});
                r.append({QStringLiteral("Tipo_Documento"), d->type});
                r.append({QStringLiteral("Morada"), d->address});
                w.addRecord(r);
            }
            // Marks the end of the period without stating a balance: both amounts stay empty, so
            // the figure has to come from the opening row and the movements.
            Fields c = head(0, balanceDescription(false, lang), true, 1);
            c.append({QStringLiteral("Anulado"), QStringLiteral("0")});
            c.append({QStringLiteral("Data_Movimento"), iso(*end)});
            c.append({QStringLiteral("Valor_Debito"), QString()});
            c.append({QStringLiteral("Valor_Credito"), QString()});
            w.addRecord(c);
            return reply(env, w);
        }
        // Unlike the statement, the debt list does close with a figure. An opening of 500 plus
        // outstanding amounts of 200 and 50 ends at 750.
        qint64 total = opening;
        Fields o = head(-1, balanceDescription(true, lang), true, 0);
        o.append({QStringLiteral("Data_Documento"), iso(*start)});
        o.append({QStringLiteral("Data_Vencimento"), QString()});
        o.append({QStringLiteral("Valor_Total"), QString()});
        o.append({QStringLiteral("Valor_Divida"), amountText(opening, 1)});
        w.addRecord(o);
        for (const FinanceDoc* d : inPeriod) {
            total += d->outstanding;
            Fields r = head(d->number, documentDescription(*d, lang), false, 0);
            r.append({QStringLiteral("Anulado"), QStringLiteral("0")});
            r.append({QStringLiteral("Data_Documento"), iso(d->date)});
            r.append({QStringLiteral("Data_Vencimento"), iso(d->due)});
            r.append({QStringLiteral("Valor_Total"), amountText(d->total, d->style())});
            // The next style number is used here, so the two amounts of one row are formatted with
            // different styles.
            r.append({QStringLiteral("Valor_Divida"), amountText(d->outstanding, d->style() + 1)});
            r.append({QStringLiteral("Tipo_Documento"), d->type});
            w.addRecord(r);
        }
        Fields c = head(0, balanceDescription(false, lang), true, 0);
        c.append({QStringLiteral("Data_Documento"), iso(*end)});
        c.append({QStringLiteral("Data_Vencimento"), QString()});
        c.append({QStringLiteral("Valor_Total"), QString()});
        c.append({QStringLiteral("Valor_Divida"), amountText(total, 0)});
        w.addRecord(c);
        return reply(env, w);
    }
    if (op == QLatin1String("Finance.Print")) {
        const QString number = env.param(QStringLiteral("Documento"));
        // A cancelled document is skipped and ends in the same error as a number that does not
        // exist. The report name comes from the type, as in "Documento_FT".
        for (const FinanceDoc& d : data.documents)
            if (QString::number(d.number) == number && !d.cancelled) {
                w.add(printValues(m_state, a, env.session, QStringLiteral("Documento_") + d.type, d.number, d.type));
                return reply(env, w);
            }
        return errorReply(env, QStringLiteral("Documento inexistente"));
    }
    // Reached when the prefix was right but no operation matched. The fault names the full action
    // as it was sent.
    return fault(QStringLiteral("Accao desconhecida: %1").arg(env.action));
}

} // namespace backoffice
