// The entity profile service against the demo back office over real HTTP: reading,
// change requests kept pending, version checks, and texts that must come back unchanged.
#include "integration/backoffice_process.h"

#include "base/errors.h"
#include "base/program_config.h"
#include "profile/entity_profile_service.h"
#include "service/api_endpoint.h"
#include "service/partner_backend.h"
#include "service/test_session.h"
#include "support/run_task.h"

#include <QTemporaryDir>
#include <QtTest>

using test_support::run;
using test_support::settle;

namespace {

// Anything derived from std::exception is caught after the profile failure, so a network or login
// error shows up in the comparison as its message instead of ending the run.
QString codeOf(const std::exception_ptr& error)
{
    if (!error)
        return QStringLiteral("none");
    try {
        std::rethrow_exception(error);
    } catch (const EntityProfileFailure& e) {
        return e.code();
    } catch (const std::exception& e) {
        return QStringLiteral("other: ") + QString::fromUtf8(e.what());
    }
}

// A change request for one address (all six fields) and one number of one contact.
ProfileNode changeRequest(const EntityAddress& a, const OrderedMap& values, const EntityContact& c,
                          const EntityContactNumber& n, const QString& value)
{
    // Only the Version fields tell the server which state of a record the request was based on, so
    // a and c must come from the same load for the request to count as current.
    ProfileNode p = ProfileNode::element(QStringLiteral("Profile"));
    // add returns the node it has stored, which lets Address be placed inside Addresses in one
    // expression. Each reference is used up before its parent gets another child, so nothing here
    // depends on earlier siblings staying where they are in memory.
    ProfileNode& address = p.add(ProfileNode::element(QStringLiteral("Addresses")))
                               .add(ProfileNode::element(QStringLiteral("Address")));
    address.add(profileElement(QStringLiteral("Id"), a.identifier));
    address.add(profileElement(QStringLiteral("Version"), a.version));
    // Writes every entry in the order of the map. The callers pass maps that come from a loaded
    // address, so fields that were not edited are sent as well.
    for (const auto& [name, text] : values.entries())
        address.add(profileElement(name, text));
    ProfileNode& contact = p.add(ProfileNode::element(QStringLiteral("Contacts")))
                               .add(ProfileNode::element(QStringLiteral("Contact")));
    contact.add(profileElement(QStringLiteral("Id"), c.identifier));
    contact.add(profileElement(QStringLiteral("Version"), c.version));
    contact.add(profileElement(QStringLiteral("Name"), c.name));
    ProfileNode& number = contact.add(ProfileNode::element(QStringLiteral("Numbers")))
                              .add(ProfileNode::element(QStringLiteral("Number")));
    number.add(profileElement(QStringLiteral("Type"), n.type));
    number.add(profileElement(QStringLiteral("Version"), n.version));
    number.add(profileElement(QStringLiteral("Value"), value));
    number.add(profileElement(QStringLiteral("Extension"), n.extension));
    return p;
}

} // namespace

// All tests talk to one server whose state carries over from one to the next. QtTest runs the
// slots in the order they are declared, so moving a slot changes what the later ones find.
class ProfileBackofficeTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_stateDir;
    // Declared after the state directory on purpose of the teardown order: members are destroyed
    // in reverse, so the server object goes before the directory it was started with is removed.
    BackofficeProcess m_server;

    // Logs in over HTTP on every call, so each service has a session of its own. The login has to
    // succeed before there is anything to test.
    std::shared_ptr<EntityProfileService> serviceFor(const QString& user, const QString& password)
    {
        const Session s = run(PartnerBackend::login(user, password, QStringLiteral("PT")));
        return std::make_shared<EntityProfileService>(s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stateDir.isValid());
        // The server's own output becomes the failure message, which is the quickest way to see
        // why it did not start.
        QVERIFY2(m_server.start({QStringLiteral("--state-dir"), m_stateDir.path()}), qPrintable(m_server.output));
        ProgramConfig config = ProgramConfig::defaults();
        // The endpoints are known only once the server has been started, so the configuration has
        // to be built after that and before the first login.
        config.productionEndpoint = m_server.endpoint;
        config.testEndpoint = m_server.testEndpoint;
        ProgramConfig::setForTests(config);
        TestMode::set(false);
        ApiEndpoint::set(m_server.endpoint);
        HttpClient::setContextFactory({});
    }

    // Before any approval: the control approves every pending request.
    void readOnlyAndPendingAccounts()
    {
        auto norte = serviceFor(QStringLiteral("norte"), QStringLiteral("demo5"));
        const EntityProfile readOnly = run(norte->load());
        // Only the editable flag marks this account on reading; its addresses and contacts are
        // loaded like any other, and the request below is built from them.
        QVERIFY(!readOnly.editable);
        QVERIFY(!readOnly.pending);
        // The request carries the versions that were just read, so the refusal comes from the
        // account and not from stale data.
        QCOMPARE(codeOf(settle(norte->save(changeRequest(readOnly.addresses.first(), readOnly.addresses.first().values,
                                                          readOnly.contacts.first(), readOnly.contacts.first().numbers.first(),
                                                          QStringLiteral("1"))))
                            .error),
                 QStringLiteral("readOnly"));

        auto frota = serviceFor(QStringLiteral("frota"), QStringLiteral("demo7"));
        const EntityProfile pending = run(frota->load());
        // The two flags are independent: an account with a request waiting still reads as
        // editable.
        QVERIFY(pending.editable);
        QVERIFY(pending.pending);
    }

    void changeRequestIsPendingUntilApprovedAndReadsBackUnchanged()
    {
        auto service = serviceFor(QStringLiteral("silva"), QStringLiteral("demo7"));
        const EntityProfile before = run(service->load());
        QCOMPARE(before.name, QStringLiteral("Transportes Silva & Filhos, Lda."));
        QVERIFY(before.editable);
        QVERIFY(!before.pending);
        QCOMPARE(before.addresses.size(), 2);
        // Kept as it was before the change, since its version is needed again after the approval
        // to make a request that is out of date.
        const EntityAddress head = before.addresses.first();
        QCOMPARE(head.values.value("Morada1"), QStringLiteral("Rua da Estação"));
        QCOMPARE(head.values.value("Morada2"), QStringLiteral("Armazém \U0001D538, Doca Cañada / Bjørvika"));
        const EntityContact contact = before.contacts.first();
        const EntityContactNumber phone = contact.numbers.first();
        QCOMPARE(phone.type, QStringLiteral("Tel"));

        // One address line and one phone number; texts that need escaping on the way out
        // and references on the way back.
        OrderedMap values = head.values;
        // Holds markup characters, the ]]> sequence, a tab, two control characters, accented
        // letters and a character beyond the 16-bit range. The text passes through the writer, the
        // server and the reader, and the comparison after the approval needs it back exactly.
        const QString street = QStringLiteral("Praça <D. João> & Filhos ]]> \tfim\x01\x1F ção ñ ø \U0001F69A");
        values.set(QStringLiteral("Morada1"), street);
        // run returning normally is the check that the save was accepted. The load that follows
        // shows the request as pending.
        run(service->save(changeRequest(head, values, contact, phone, QStringLiteral("+351 219 580 199"))));

        const EntityProfile pending = run(service->load());
        QVERIFY(pending.pending);
        QCOMPARE(pending.addresses.first().values.value("Morada1"), QStringLiteral("Rua da Estação")); // not changed yet
        // Apart from the number, this is the request that was accepted a moment ago, with the same
        // versions. What has changed is that one is already waiting, and that gives pending.
        QCOMPARE(codeOf(settle(service->save(changeRequest(head, values, contact, phone, QStringLiteral("1")))).error),
                 QStringLiteral("pending"));

        // Until this call the old values are the ones read back. Afterwards the street and the
        // number are the new ones and the pending flag is off.
        QVERIFY(m_server.controlPost(QStringLiteral("approve-profiles")));
        const EntityProfile after = run(service->load());
        QVERIFY(!after.pending);
        QCOMPARE(after.addresses.first().values.value("Morada1"), street);
        // Morada2 was sent along unchanged, so this shows that a field with characters outside
        // ASCII also survives a request that was not about it.
        QCOMPARE(after.addresses.first().values.value("Morada2"), head.values.value("Morada2"));
        QCOMPARE(after.contacts.first().numbers.first().value, QStringLiteral("+351 219 580 199"));
        // The approval has to give the address a new version, because the conflict check that
        // follows depends on the old one no longer matching.
        QVERIFY(after.addresses.first().version != head.version);

        // A request on the versions read before the approval is stale.
        QCOMPARE(codeOf(settle(service->save(changeRequest(head, values, contact, phone, QStringLiteral("2")))).error),
                 QStringLiteral("conflict"));
        // A record of another entity's version, invalid values, a shared record.
        OrderedMap empty = after.addresses.first().values;
        // All versions are the current ones here, so the empty Morada1 is the only thing left to
        // refuse.
        empty.set(QStringLiteral("Morada1"), QString());
        QCOMPARE(codeOf(settle(service->save(changeRequest(after.addresses.first(), empty, after.contacts.first(),
                                                            after.contacts.first().numbers.first(), QStringLiteral("3"))))
                            .error),
                 QStringLiteral("invalid"));
        // The second address is sent with its own values and its current version, so shared is a
        // property of that record. The invalid request before it was refused and not queued, and
        // this one therefore does not meet a pending request.
        QCOMPARE(codeOf(settle(service->save(changeRequest(after.addresses.at(1), after.addresses.at(1).values,
                                                            after.contacts.first(), after.contacts.first().numbers.first(),
                                                            QStringLiteral("3"))))
                            .error),
                 QStringLiteral("shared"));
    }

    void injectedFailuresGiveTheirCodes()
    {
        auto service = serviceFor(QStringLiteral("silva"), QStringLiteral("demo7"));
        // The fault is tied to the action name, so it hits the read and leaves the login that came
        // before it alone.
        QVERIFY(m_server.controlPost(QStringLiteral("fault"), "Trans.Profile.Read=http500"));
        QCOMPARE(codeOf(settle(service->load()).error), QStringLiteral("loadError"));
        QVERIFY(m_server.controlPost(QStringLiteral("fault"), "Trans.Profile.Save=error:3"));
        // The Profile is empty and carries no version at all, so the conflict can only stem from
        // the injected error 3. The same number gives the same code as in a genuine version clash.
        QCOMPARE(codeOf(settle(service->save(ProfileNode::element(QStringLiteral("Profile")))).error),
                 QStringLiteral("conflict"));
        QVERIFY(m_server.controlPost(QStringLiteral("reset")));
    }
};

QTEST_GUILESS_MAIN(ProfileBackofficeTest)
#include "tst_profile_backoffice.moc"
