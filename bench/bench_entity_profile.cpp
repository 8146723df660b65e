// The profile document reader: a profile of 10, 100 and 1,000 addresses and contacts,
// against a bare pugixml parse of the same bytes; and two hostile documents (an entity
// bomb at the front, one deep nest at the bound) that must be refused at the cost of a
// scan. The envelope writer for a change request of 100 records.
#include "profile/entity_profile.h"
#include "profile/entity_profile_service.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {

// Makes `records` addresses and as many contacts, each contact with two numbers. The text mixes
// numeric references, an escaped ampersand and raw UTF-8 bytes, so a reader has to handle all
// three forms.
QByteArray profileDocument(int records)
{
    QByteArray x = "<EntityProfile><RequestOnly>true</RequestOnly><Pending>0</Pending><Addresses>";
    for (int i = 0; i < records; ++i)
        x += "<Address><Id>M" + QByteArray::number(i) + "</Id><Version>0x00000000000a3f2" + QByteArray::number(i) +
             "</Version><Editable>1</Editable><Morada1>Rua da Esta&#231;&#227;o &amp; Filhos</Morada1><Numero>12</Numero>"
             "<Morada2>Armaz\xC3\xA9m B</Morada2><Localidade>Alverca do Ribatejo</Localidade>"
             "<Codigo_Postal>2615-100</Codigo_Postal><Descricao_Postal>ALVERCA DO RIBATEJO</Descricao_Postal></Address>";
    x += "</Addresses><Contacts>";
    // The literal for the name is split after \xA1 because a hex escape takes in all hex digits
    // that follow, and the "fe" of "fego" would become part of it.
    for (int i = 0; i < records; ++i)
        x += "<Contact><Id>C" + QByteArray::number(i) + "</Id><Version>v</Version><Name>Tr\xC3\xA1" "fego</Name>"
             "<Editable>true</Editable><Numbers><Number><Type>Tel</Type><Kind>phone</Kind><Version>v</Version>"
             "<Value>+351 219 580 100</Value><Extension>21</Extension></Number><Number><Type>E_Mail</Type>"
             "<Kind>email</Kind><Version>v</Version><Value>a@b.example</Value></Number></Numbers></Contact>";
    return x + "</Contacts></EntityProfile>";
}

void readProfile(benchmark::State& state)
{
    // Built before the loop, so the cost of making the document is not timed.
    const QByteArray doc = profileDocument(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readProfileDocument(doc, QStringLiteral("x"), true));
    // Gives a rate in bytes per second, which can be set beside that of bareParse at the same
    // record count.
    state.SetBytesProcessed(state.iterations() * doc.size());
}
BENCHMARK(readProfile)->Arg(10)->Arg(100)->Arg(1000);

void bareParse(benchmark::State& state)
{
    const QByteArray doc = profileDocument(int(state.range(0)));
    for (auto _ : state) {
        // The document is created inside the loop, so its allocation and release count towards
        // each parse. load_buffer works on its own copy, which leaves the bytes unchanged for the
        // next pass.
        pugi::xml_document d;
        benchmark::DoNotOptimize(d.load_buffer(doc.constData(), size_t(doc.size())));
    }
    state.SetBytesProcessed(state.iterations() * doc.size());
}
BENCHMARK(bareParse)->Arg(10)->Arg(100)->Arg(1000);

void refuseEntityBomb(benchmark::State& state)
{
    QByteArray bomb = "<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity repeats the one before it ten times. "a" is 10 characters, a1 is 100, a2 is
    // 1,000 and a9 would be 10 to the power of 10, all from less than a kilobyte of input.
    for (int i = 1; i < 10; ++i)
        bomb += "<!ENTITY a" + QByteArray::number(i) + " \"" + QByteArray("&a" + QByteArray(i > 1 ? QByteArray::number(i - 1) : "") + ";").repeated(10) + "\">";
    bomb += "]><EntityProfile><Pending>&a9;</Pending></EntityProfile>";
    for (auto _ : state)
        benchmark::DoNotOptimize(readProfileDocument(bomb, QStringLiteral("x"), true));
}
BENCHMARK(refuseEntityBomb);

void refuseDeepNest(benchmark::State& state)
{
    // The nest is well formed, with 100,000 opening tags matched by as many closing ones: 300,000
    // plus 400,000 bytes. Depth is thus what sets it apart, not broken syntax.
    const QByteArray deep = QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(readProfileDocument(deep, QStringLiteral("x"), true));
    state.SetBytesProcessed(state.iterations() * deep.size());
}
BENCHMARK(refuseDeepNest);

// Times the writing alone, since the tree is built once before the loop and reused by each pass.
void writeChangeRequest(benchmark::State& state)
{
    ProfileNode p = ProfileNode::element(QStringLiteral("Profile"));
    ProfileNode& addresses = p.add(ProfileNode::element(QStringLiteral("Addresses")));
    for (int i = 0; i < 100; ++i) {
        ProfileNode& a = addresses.add(ProfileNode::element(QStringLiteral("Address")));
        // One element per entry of addressFields. The value holds accented letters, the three
        // characters that need escaping in XML text and one character beyond 16 bits, which
        // QString stores as a surrogate pair.
        for (const AddressField& f : addressFields)
            a.add(profileElement(QString::fromLatin1(f.name), QStringLiteral("Pra\u00e7a S\u00e3o Jo\u00e3o <&> \U0001F69A")));
    }
    p.add(ProfileNode::element(QStringLiteral("Contacts")));
    for (auto _ : state)
        benchmark::DoNotOptimize(EntityProfileService::envelope(QStringLiteral("s"), QStringLiteral("Trans.Profile.Save"), p, 1));
}
BENCHMARK(writeChangeRequest);

} // namespace

BENCHMARK_MAIN();
