/*
 * Holds the words of the help tour in fifteen languages and hands them out for the language of a
 * HelpTexts object. There are two tables: one with the short labels of the page and one with a
 * long text per step. Both are constants built at compile time and are laid out alike, a list of
 * keys and then one row of texts per language. Labels are read by key through the subscript
 * operator, step texts by number through body(). A step text is a single string with its heading
 * in the first line, and HelpPage takes it apart for display.
 */
#include "help/help_texts.h"

#include <utility>

namespace {

using K = HelpText;
// Texts are matched to keys by position alone: the third string of a language is its "previous",
// whatever it says. A new label therefore needs an enumerator, a key, a higher count in the type
// and a string at the same place in each of the fifteen rows. The language codes in the comments
// are for the reader; the compiler does not see them, so the rows must keep the order in which
// texts::column() numbers the languages. Swapping two rows would compile and show the wrong
// language. "chapter" names the step chooser for screen readers.
constexpr texts::Table<HelpText, 5> kTable{
    {{
        {K::title, "title"}, {K::next, "next"}, {K::previous, "previous"}, {K::finish, "finish"}, {K::chapter, "chapter"},
    }},
    {{
        /* PT */ {"Como utilizar", "Seguinte", "Anterior", "Concluir", "Capítulo"},
        /* GB */ {"How to use", "Next", "Previous", "Finish", "Chapter"},
        /* ES */ {"Cómo utilizar", "Siguiente", "Anterior", "Finalizar", "Capítulo"},
        /* GL */ {"Como utilizar", "Seguinte", "Anterior", "Finalizar", "Capítulo"},
        /* CA */ {"Com s'utilitza", "Següent", "Anterior", "Finalitza", "Capítol"},
        /* EU */ {"Nola erabili", "Hurrengoa", "Aurrekoa", "Amaitu", "Kapitulua"},
        /* FR */ {"Mode d'emploi", "Suivant", "Précédent", "Terminer", "Chapitre"},
        /* DE */ {"Anleitung", "Weiter", "Zurück", "Fertig", "Kapitel"},
        /* IT */ {"Come si usa", "Avanti", "Indietro", "Fine", "Capitolo"},
        /* NL */ {"Gebruiksaanwijzing", "Volgende", "Vorige", "Voltooien", "Hoofdstuk"},
        /* GA */ {"Conas é a úsáid", "Ar aghaidh", "Roimhe seo", "Críochnaigh", "Caibidil"},
        /* SV */ {"Så här använder du appen", "Nästa", "Föregående", "Slutför", "Kapitel"},
        /* DA */ {"Sådan bruges det", "Næste", "Forrige", "Udfør", "Kapitel"},
        /* FI */ {"Käyttöohje", "Seuraava", "Edellinen", "Valmis", "Luku"},
        /* NB */ {"Slik bruker du appen", "Neste", "Forrige", "Fullfør", "Kapittel"},
    }},
};
// Stops the build when the keys are out of order, before a wrong label can reach the screen. It
// looks at the keys and cannot tell whether the strings of a language stand in the right order.
static_assert(kTable.keysInOrder());

// One text per step; the first line is the step's heading, "\n\n" separates paragraphs.
constexpr texts::Table<HelpStep, 5> kSteps{
    {{
        {HelpStep::access, "access"}, {HelpStep::request, "request"}, {HelpStep::requests, "requests"},
        {HelpStep::finance, "finance"}, {HelpStep::settings, "settings"},
    }},
    {{
        /* PT */ {
            "Acesso e tarefas\n"
            "A área Parceiro é reservada a entidades com viaturas registadas. Confirme a entidade do login. "
            "Test é demonstração e não envia pedidos reais.\n\n"
            "Fretes para realizar mostra trabalhos atribuídos à sua transportadora. Agendados mostra o planeamento. "
            "Abra um registo para conferir origem, destino, carga e datas. Não confunda estes fretes com os pedidos "
            "que enviou à Norvela.\n\n"
            "Os custos internos dos combinados da Norvela não são apresentados ao parceiro.",

            "Pedir frete à Norvela\n"
            "Use esta opção quando tem uma carga e precisa que a Norvela a transporte. Não é necessário selecionar "
            "um preço combinado.\n\n"
            "Preencha origem e destino, nomes e telefones de contacto, moradas e localidades, tipo de carga, "
            "quantidade, número de fretes e guia. Indique as datas e o valor que propõe pagar à transportadora "
            "Norvela. Quantidade não é número de fretes.\n\n"
            "A data sugerida é o próximo dia de segunda a sexta; não verifica feriados. Reveja os dados antes de "
            "guardar rascunho ou enviar. O envio fica sujeito à aceitação do valor e do frete; não regista "
            "diretamente na agenda.",

            "Rascunhos, envio e histórico\n"
            "Na pesquisa de rascunhos, abra uma linha para continuar, corrigir, anular ou enviar. Rascunho é "
            "editável; Requerido está enviado e aguarda análise; Registado foi aceite e associado à agenda; "
            "Recusado não foi aceite. Registado não significa transporte concluído.\n\n"
            "Pedidos enviados e registados não podem ser alterados. Antes de repetir uma operação após erro, "
            "atualize e procure o pedido para evitar duplicados.\n\n"
            "No histórico de fretes, escolha Como cliente para pesquisar pela entidade do frete, ou Como fornecedor "
            "pela transportadora. Pedidos enviados é uma lista separada dos fretes. Ajuste datas, estado e pesquisa "
            "para localizar um registo.",

            "Conta Corrente e Documentos em Dívida\n"
            "Só estão disponíveis para nível 7. Mostram apenas os movimentos e documentos da entidade do login, "
            "tanto como cliente como fornecedora. Não permitem consultar outras entidades.\n\n"
            "Escolha o período e os filtros. Na Conta Corrente confira movimentos e saldos. Em Dívida, o saldo "
            "acumulado soma progressivamente as linhas apresentadas. O ícone do documento abre a segunda via quando "
            "disponível e autorizada.\n\n"
            "Se não abrir, confira a ligação e as permissões. Uma página vazia não comprova ausência de dívida.",

            "Definições e apoio\n"
            "Escolha a língua; a alteração aplica-se imediatamente aos menus e às telas. Na app, biometria e avisos "
            "de atualização dependem do dispositivo e das permissões. Na web use as opções disponíveis.\n\n"
            "Use Voltar para regressar e Sair para terminar o acesso. O modo Test não substitui o seu login real.\n\n"
            "Se precisar de apoio, indique a opção, o número do pedido ou frete e a mensagem de erro. Nunca partilhe "
            "a senha. Este guia só informa: não envia, altera nem aceita pedidos.",
        },
        /* GB */ {
            "Access and tasks\n"
            "Partner access requires an entity with registered vehicles. Check your login entity. Test is a "
            "demonstration and sends no real requests.\n\n"
            "Assigned freight shows jobs assigned to your carrier. Scheduled shows planning. Open a record to check "
            "origin, destination, cargo and dates. These jobs are not the requests you have sent to Norvela.\n\n"
            "Norvela’s internal agreed costs are not shown to partners.",

            "Request freight from Norvela\n"
            "Use this when you have a load and need Norvela to carry it. You do not select an agreed price.\n\n"
            "Enter origin and destination, contact names and telephone numbers, addresses and towns, cargo, "
            "quantity, number of transports and transport document. Enter dates and the amount you propose paying "
            "to carrier Norvela. Quantity is not the number of transports.\n\n"
            "The suggested date is the next Monday-to-Friday day; public holidays are not checked. Review everything "
            "before saving a draft or sending. Submission requires acceptance of the amount and transport; it does "
            "not register directly in the schedule.",

            "Drafts, submission and history\n"
            "In draft search, open a row to continue, correct, cancel or send. Draft is editable; Requested is "
            "submitted and awaiting review; Registered is accepted and linked to the schedule; Rejected is not "
            "accepted. Registered does not mean the transport is completed.\n\n"
            "Submitted and registered requests cannot be edited. After an error, refresh and look for the request "
            "before repeating to avoid duplicates.\n\n"
            "In freight history, choose As customer to search by the freight entity, or As supplier by the carrier. "
            "Submitted requests are a separate list from freight. Adjust dates, status and search to find a record.",

            "Current account and outstanding documents\n"
            "Available only at level 7. They show only your login entity’s transactions and documents, as both "
            "customer and supplier, never other entities.\n\n"
            "Choose the period and filters. Check transactions and balances in Current account. In outstanding "
            "documents, the running balance progressively adds the displayed rows. The document icon opens a copy "
            "when available and authorised.\n\n"
            "If it will not open, check connectivity and permissions. A blank page does not prove there is no debt.",

            "Settings and support\n"
            "Choose the language; changes apply immediately to menus and screens. App biometrics and update "
            "notifications depend on the device and permissions. On the website, use the available options.\n\n"
            "Use Back to return and Sign out to end access. Test does not replace your real login.\n\n"
            "For support, give the menu option, request or freight number and error message. Never share your "
            "password. This guide only informs: it does not submit, change or accept requests.",
        },
        /* ES */ {
            "Acceso y tareas\n"
            "El área de socios está reservada a entidades con vehículos registrados. Compruebe la entidad con la que "
            "ha iniciado sesión. Test es una demostración y no envía solicitudes reales.\n\n"
            "Portes por realizar muestra los trabajos asignados a su empresa transportista. Programados muestra la "
            "planificación. Abra un registro para comprobar el origen, el destino, la carga y las fechas. No "
            "confunda estos portes con las solicitudes que ha enviado a Norvela.\n\n"
            "Los costes internos de los precios acordados de Norvela no se muestran al socio.",

            "Solicitar porte a Norvela\n"
            "Utilice esta opción cuando tenga una carga y necesite que Norvela la transporte. No es necesario "
            "seleccionar un precio acordado.\n\n"
            "Indique el origen y el destino, los nombres y teléfonos de contacto, las direcciones y localidades, el "
            "tipo de carga, la cantidad, el número de portes y la carta de porte. Indique las fechas y el importe "
            "que propone pagar al transportista Norvela. La cantidad no es el número de portes.\n\n"
            "La fecha sugerida es el siguiente día de lunes a viernes; no se tienen en cuenta los festivos. Revise "
            "los datos antes de guardar el borrador o enviar. El envío queda sujeto a la aceptación del importe y "
            "del porte; no se registra directamente en la agenda.",

            "Borradores, envío e historial\n"
            "En la búsqueda de borradores, abra una línea para continuar, corregir, anular o enviar. Borrador se "
            "puede editar; Solicitado está enviado y pendiente de análisis; Registrado se ha aceptado y asociado a "
            "la agenda; Rechazado no se ha aceptado. Registrado no significa que el porte esté finalizado.\n\n"
            "Las solicitudes enviadas y registradas no se pueden modificar. Antes de repetir una operación tras un "
            "error, actualice y busque la solicitud para evitar duplicados.\n\n"
            "En el historial de portes, elija Como cliente para buscar por la entidad del porte, o Como proveedor "
            "para buscar por el transportista. Las solicitudes enviadas son una lista distinta de la de portes. "
            "Ajuste las fechas, el estado y la búsqueda para localizar un registro.",

            "Cuenta corriente y documentos pendientes de pago\n"
            "Solo están disponibles para el nivel 7. Muestran únicamente los movimientos y documentos de la entidad "
            "con la que ha iniciado sesión, tanto como cliente como proveedora. No permiten consultar otras "
            "entidades.\n\n"
            "Elija el período y los filtros. En Cuenta corriente, compruebe los movimientos y los saldos. En "
            "Documentos pendientes de pago, el saldo acumulado suma progresivamente las líneas mostradas. El icono "
            "del documento abre la copia cuando está disponible y autorizada.\n\n"
            "Si no se abre, compruebe la conexión y los permisos. Una página vacía no demuestra que no haya deuda.",

            "Ajustes y asistencia\n"
            "Elija el idioma; el cambio se aplica de inmediato a los menús y las pantallas. En la aplicación, la "
            "biometría y los avisos de actualización dependen del dispositivo y de los permisos. En la web, utilice "
            "las opciones disponibles.\n\n"
            "Use Volver para regresar y Cerrar sesión para terminar el acceso. El modo Test no sustituye a su inicio "
            "de sesión real.\n\n"
            "Si necesita asistencia, indique la opción, el número de la solicitud o del porte y el mensaje de error. "
            "No comparta nunca su contraseña. Esta guía solo informa: no envía, modifica ni acepta solicitudes.",
        },
        /* GL */ {
            "Acceso e tarefas\n"
            "A área de socios está reservada a entidades con vehículos rexistrados. Comprobe a entidade coa que "
            "iniciou sesión. Test é unha demostración e non envía solicitudes reais.\n\n"
            "Portes por realizar mostra os traballos asignados á súa empresa transportista. Programados mostra a "
            "planificación. Abra un rexistro para comprobar a orixe, o destino, a carga e as datas. Non confunda "
            "estes portes coas solicitudes que enviou a Norvela.\n\n"
            "Os custos internos dos prezos acordados de Norvela non se lle mostran ao socio.",

            "Solicitar porte a Norvela\n"
            "Use esta opción cando teña unha carga e precise que Norvela a transporte. Non é necesario seleccionar "
            "un prezo acordado.\n\n"
            "Indique a orixe e o destino, os nomes e teléfonos de contacto, os enderezos e localidades, o tipo de "
            "carga, a cantidade, o número de portes e a carta de porte. Indique as datas e o importe que propón "
            "pagar ao transportista Norvela. A cantidade non é o número de portes.\n\n"
            "A data suxerida é o seguinte día de luns a venres; non se teñen en conta os festivos. Revise os datos "
            "antes de gardar o borrador ou enviar. O envío queda suxeito á aceptación do importe e do porte; non se "
            "rexistra directamente na axenda.",

            "Borradores, envío e historial\n"
            "Na busca de borradores, abra unha liña para continuar, corrixir, anular ou enviar. Borrador pódese "
            "editar; Solicitado está enviado e pendente de análise; Rexistrado foi aceptado e asociado á axenda; "
            "Rexeitado non foi aceptado. Rexistrado non significa que o porte estea finalizado.\n\n"
            "As solicitudes enviadas e rexistradas non se poden modificar. Antes de repetir unha operación despois "
            "dun erro, actualice e busque a solicitude para evitar duplicados.\n\n"
            "No historial de portes, escolla Como cliente para buscar pola entidade do porte, ou Como provedor para "
            "buscar polo transportista. As solicitudes enviadas son unha lista distinta da dos portes. Axuste as "
            "datas, o estado e a busca para localizar un rexistro.",

            "Conta corrente e documentos pendentes de pagamento\n"
            "Só están dispoñibles para o nivel 7. Mostran unicamente os movementos e documentos da entidade coa que "
            "iniciou sesión, tanto como cliente como provedora. Non permiten consultar outras entidades.\n\n"
            "Escolla o período e os filtros. En Conta corrente, comprobe os movementos e os saldos. En Documentos "
            "pendentes de pagamento, o saldo acumulado suma progresivamente as liñas mostradas. A icona do "
            "documento abre a copia cando está dispoñible e autorizada.\n\n"
            "Se non se abre, comprobe a conexión e os permisos. Unha páxina baleira non demostra que non haxa "
            "débeda.",

            "Axustes e asistencia\n"
            "Escolla o idioma; o cambio aplícase de inmediato aos menús e ás pantallas. Na aplicación, a biometría "
            "e os avisos de actualización dependen do dispositivo e dos permisos. Na web, use as opcións "
            "dispoñibles.\n\n"
            "Use Volver para regresar e Pechar sesión para rematar o acceso. O modo Test non substitúe o seu inicio "
            "de sesión real.\n\n"
            "Se precisa asistencia, indique a opción, o número da solicitude ou do porte e a mensaxe de erro. Non "
            "comparta nunca o seu contrasinal. Esta guía só informa: non envía, modifica nin acepta solicitudes.",
        },
        /* CA */ {
            "Accés i tasques\n"
            "L'àrea de socis està reservada a entitats amb vehicles registrats. Comproveu l'entitat amb què heu "
            "iniciat la sessió. Test és una demostració i no envia sol·licituds reals.\n\n"
            "Transports per fer mostra els treballs assignats a la vostra empresa transportista. Programats mostra "
            "la planificació. Obriu un registre per comprovar l'origen, la destinació, la càrrega i les dates. No "
            "confongueu aquests transports amb les sol·licituds que heu enviat a Norvela.\n\n"
            "Els costos interns dels preus acordats de Norvela no es mostren al soci.",

            "Sol·licitar un transport a Norvela\n"
            "Feu servir aquesta opció quan tingueu una càrrega i necessiteu que Norvela la transporti. No cal "
            "seleccionar cap preu acordat.\n\n"
            "Indiqueu l'origen i la destinació, els noms i telèfons de contacte, les adreces i localitats, el tipus "
            "de càrrega, la quantitat, el nombre de transports i la carta de port. Indiqueu les dates i l'import que "
            "proposeu pagar al transportista Norvela. La quantitat no és el nombre de transports.\n\n"
            "La data suggerida és el dia següent de dilluns a divendres; no es tenen en compte els festius. Reviseu "
            "les dades abans de desar l'esborrany o d'enviar. L'enviament queda subjecte a l'acceptació de l'import "
            "i del transport; no es registra directament a l'agenda.",

            "Esborranys, enviament i historial\n"
            "A la cerca d'esborranys, obriu una línia per continuar, corregir, anul·lar o enviar. Esborrany es pot "
            "editar; Sol·licitat s'ha enviat i està pendent d'anàlisi; Registrat s'ha acceptat i associat a "
            "l'agenda; Rebutjat no s'ha acceptat. Registrat no vol dir que el transport estigui finalitzat.\n\n"
            "Les sol·licituds enviades i registrades no es poden modificar. Abans de repetir una operació després "
            "d'un error, actualitzeu i cerqueu la sol·licitud per evitar duplicats.\n\n"
            "A l'historial de transports, trieu Com a client per cercar per l'entitat del transport, o Com a proveïdor per "
            "cercar pel transportista. Les sol·licituds enviades són una llista separada dels transports. Ajusteu les "
            "dates, l'estat i la cerca per localitzar un registre.",

            "Compte corrent i documents pendents de pagament\n"
            "Només estan disponibles per al nivell 7. Mostren únicament els moviments i documents de l'entitat amb "
            "què heu iniciat la sessió, tant com a client com a proveïdora. No permeten consultar altres "
            "entitats.\n\n"
            "Trieu el període i els filtres. A Compte corrent, comproveu els moviments i els saldos. A Documents "
            "pendents de pagament, el saldo acumulat suma progressivament les línies mostrades. La icona del "
            "document obre la còpia quan està disponible i autoritzada.\n\n"
            "Si no s'obre, comproveu la connexió i els permisos. Una pàgina buida no demostra que no hi hagi deute.",

            "Paràmetres i assistència\n"
            "Trieu l'idioma; el canvi s'aplica immediatament als menús i a les pantalles. A l'aplicació, la "
            "biometria i els avisos d'actualització depenen del dispositiu i dels permisos. Al web, feu servir les "
            "opcions disponibles.\n\n"
            "Feu servir Enrere per tornar i Tanca la sessió per acabar l'accés. El mode Test no substitueix el "
            "vostre inici de sessió real.\n\n"
            "Si necessiteu assistència, indiqueu l'opció, el número de la sol·licitud o del transport i el missatge "
            "d'error. No compartiu mai la contrasenya. Aquesta guia només informa: no envia, modifica ni accepta "
            "sol·licituds.",
        },
        /* EU */ {
            "Sarbidea eta zereginak\n"
            "Bazkideen eremua ibilgailu erregistratuak dituzten entitateentzat dago gordeta. Egiaztatu saioa "
            "hasteko erabili duzun entitatea. Test erakustaldi bat da, eta ez du benetako eskaerarik bidaltzen.\n\n"
            "Egiteko bidalketak atalak zure garraio-enpresari esleitutako lanak erakusten ditu. Programatuak atalak "
            "plangintza erakusten du. Ireki erregistro bat jatorria, helmuga, karga eta datak egiaztatzeko. Ez "
            "nahastu bidalketa hauek Norvelari bidali dizkiozun eskaerekin.\n\n"
            "Norvelaren adostutako prezioen barne-kostuak ez zaizkio bazkideari erakusten.",

            "Eskatu bidalketa Norvelari\n"
            "Erabili aukera hau karga bat duzunean eta Norvelak garraiatzea behar duzunean. Ez da beharrezkoa "
            "adostutako preziorik hautatzea.\n\n"
            "Adierazi jatorria eta helmuga, kontaktuen izenak eta telefonoak, helbideak eta herriak, karga mota, "
            "kantitatea, bidalketa kopurua eta garraio-agiria. Adierazi datak eta Norvela garraiolariari ordaintzea "
            "proposatzen duzun zenbatekoa. Kantitatea ez da bidalketa kopurua.\n\n"
            "Iradokitako data astelehenetik ostiralera bitarteko hurrengo eguna da; jaiegunak ez dira egiaztatzen. "
            "Berrikusi datuak zirriborroa gorde edo bidali aurretik. Bidalitako eskaera zenbatekoa eta bidalketa "
            "onartzearen menpe dago; ez da zuzenean agendan erregistratzen.",

            "Zirriborroak, bidaltzea eta historia\n"
            "Zirriborroen bilaketan, ireki lerro bat jarraitzeko, zuzentzeko, ezeztatzeko edo bidaltzeko. "
            "Zirriborroa editatu daiteke; Eskatua bidalita dago eta azterketaren zain; Erregistratua onartu eta "
            "agendarekin lotu da; Baztertua ez da onartu. Erregistratua izateak ez du esan nahi bidalketa amaitu "
            "denik.\n\n"
            "Bidalitako eta erregistratutako eskaerak ezin dira aldatu. Errore baten ondoren eragiketa bat "
            "errepikatu aurretik, freskatu eta bilatu eskaera, bikoiztuak saihesteko.\n\n"
            "Bidalketen historian, aukeratu Bezero gisa bidalketaren entitatearen arabera bilatzeko, edo Hornitzaile "
            "gisa garraiolariaren arabera bilatzeko. Bidalitako eskaerak bidalketetatik bereizitako zerrenda bat "
            "dira. Doitu datak, egoera eta bilaketa erregistro bat aurkitzeko.",

            "Kontu korrontea eta ordaintzeke dauden dokumentuak\n"
            "7. mailarako soilik daude erabilgarri. Saioa hasteko erabili duzun entitatearen mugimenduak eta "
            "dokumentuak soilik erakusten dituzte, bai bezero gisa bai hornitzaile gisa. Ezin dira beste entitate "
            "batzuk kontsultatu.\n\n"
            "Aukeratu aldia eta iragazkiak. Kontu korrontean, egiaztatu mugimenduak eta saldoak. Ordaintzeke dauden "
            "dokumentuetan, saldo metatuak erakutsitako lerroak batzen ditu pixkanaka. Dokumentuaren ikonoak kopia "
            "irekitzen du, erabilgarri eta baimenduta dagoenean.\n\n"
            "Irekitzen ez bada, egiaztatu konexioa eta baimenak. Orri huts batek ez du frogatzen zorrik ez "
            "dagoenik.",

            "Ezarpenak eta laguntza\n"
            "Aukeratu hizkuntza; aldaketa berehala aplikatzen zaie menuei eta pantailei. Aplikazioan, biometria eta "
            "eguneratze-abisuak gailuaren eta baimenen araberakoak dira. Webean, erabili eskuragarri dauden "
            "aukerak.\n\n"
            "Erabili Itzuli atzera egiteko eta Amaitu saioa sarbidea amaitzeko. Test moduak ez du zure benetako "
            "saio-hasiera ordezten.\n\n"
            "Laguntza behar baduzu, adierazi aukera, eskaeraren edo bidalketaren zenbakia eta errore-mezua. Ez "
            "partekatu inoiz pasahitza. Gida honek informatu besterik ez du egiten: ez du eskaerarik bidaltzen, "
            "aldatzen edo onartzen.",
        },
        /* FR */ {
            "Accès et tâches\n"
            "L'espace Partenaire est réservé aux entités disposant de véhicules enregistrés. Vérifiez l'entité avec "
            "laquelle vous êtes connecté. Test est une démonstration et n'envoie aucune demande réelle.\n\n"
            "Transports à réaliser affiche les missions attribuées à votre entreprise de transport. Planifiés affiche la "
            "planification. Ouvrez un enregistrement pour vérifier l'origine, la destination, la marchandise et les "
            "dates. Ne confondez pas ces transports avec les demandes que vous avez envoyées à Norvela.\n\n"
            "Les coûts internes des prix convenus de Norvela ne sont pas présentés au partenaire.",

            "Demander un transport à Norvela\n"
            "Utilisez cette option lorsque vous avez une marchandise à transporter et que vous avez besoin que "
            "Norvela s'en charge. Il n'est pas nécessaire de sélectionner un prix convenu.\n\n"
            "Saisissez l'origine et la destination, les noms et téléphones des contacts, les adresses et localités, "
            "le type de marchandise, la quantité, le nombre de transports et la lettre de voiture. Indiquez les dates et "
            "le montant que vous proposez de payer au transporteur Norvela. La quantité n'est pas le nombre de "
            "transports.\n\n"
            "La date proposée est le prochain jour du lundi au vendredi\u00A0; les jours fériés ne sont pas "
            "vérifiés. Vérifiez les données avant d'enregistrer un brouillon ou d'envoyer. L'envoi est soumis à "
            "l'acceptation du montant et du transport\u00A0; il n'est pas enregistré directement dans l'agenda.",

            "Brouillons, envoi et historique\n"
            "Dans la recherche de brouillons, ouvrez une ligne pour continuer, corriger, annuler ou envoyer. "
            "Brouillon est modifiable\u00A0; Demandé a été envoyé et attend l'examen\u00A0; Enregistré a été "
            "accepté et associé à l'agenda\u00A0; Refusé n'a pas été accepté. Enregistré ne signifie pas que le "
            "transport est terminé.\n\n"
            "Les demandes envoyées et enregistrées ne peuvent pas être modifiées. Avant de répéter une opération "
            "après une erreur, actualisez et recherchez la demande pour éviter les doublons.\n\n"
            "Dans l'historique des transports, choisissez En tant que client pour rechercher par l'entité du transport, ou En "
            "tant que fournisseur pour rechercher par le transporteur. Les demandes envoyées forment une liste "
            "distincte des transports. Ajustez les dates, le statut et la recherche pour trouver un enregistrement.",

            "Compte courant et documents impayés\n"
            "Disponibles uniquement au niveau 7. Ils n'affichent que les mouvements et documents de l'entité avec "
            "laquelle vous êtes connecté, en tant que client comme en tant que fournisseur, jamais ceux d'autres "
            "entités.\n\n"
            "Choisissez la période et les filtres. Dans Compte courant, vérifiez les mouvements et les soldes. Dans "
            "Documents impayés, le solde cumulé additionne progressivement les lignes affichées. L'icône du document "
            "ouvre le duplicata lorsqu'il est disponible et autorisé.\n\n"
            "S'il ne s'ouvre pas, vérifiez la connexion et les autorisations. Une page vide ne prouve pas l'absence "
            "de dette.",

            "Paramètres et assistance\n"
            "Choisissez la langue\u00A0; la modification s'applique immédiatement aux menus et aux écrans. Dans "
            "l'application, la biométrie et les notifications de mise à jour dépendent de l'appareil et des "
            "autorisations. Sur le site web, utilisez les options disponibles.\n\n"
            "Utilisez Retour pour revenir en arrière et Se déconnecter pour mettre fin à l'accès. Le mode Test ne "
            "remplace pas votre connexion réelle.\n\n"
            "Pour obtenir de l'aide, indiquez l'option du menu, le numéro de la demande ou du transport et le message "
            "d'erreur. Ne communiquez jamais votre mot de passe. Ce guide est uniquement informatif\u00A0: il "
            "n'envoie, ne modifie ni n'accepte aucune demande.",
        },
        /* DE */ {
            "Zugang und Aufgaben\n"
            "Der Partnerbereich ist Unternehmen mit registrierten Fahrzeugen vorbehalten. Prüfen Sie das "
            "Unternehmen, mit dem Sie angemeldet sind. Test ist eine Demonstration und sendet keine echten "
            "Anfragen.\n\n"
            "Zugewiesene Frachtaufträge zeigt die Aufträge, die Ihrem Transportunternehmen zugewiesen sind. Geplant "
            "zeigt die Planung. Öffnen Sie einen Eintrag, um Abgangsort, Bestimmungsort, Ladung und Termine zu prüfen. "
            "Verwechseln Sie diese Frachtaufträge nicht mit den Anfragen, die Sie an Norvela gesendet haben.\n\n"
            "Die internen Kosten der vereinbarten Preise von Norvela werden Partnern nicht angezeigt.",

            "Frachtauftrag bei Norvela anfragen\n"
            "Verwenden Sie diese Option, wenn Sie eine Ladung haben, die Norvela befördern soll. Ein vereinbarter "
            "Preis muss nicht ausgewählt werden.\n\n"
            "Geben Sie Abgangsort und Bestimmungsort, Namen und Telefonnummern der Ansprechpartner, Adressen und Orte, "
            "Ladungsart, Menge, Anzahl der Frachtaufträge und Frachtbrief ein. Geben Sie die Termine und den Betrag "
            "an, den Sie dem Frachtführer Norvela zu zahlen vorschlagen. Die Menge ist nicht die Anzahl der "
            "Frachtaufträge.\n\n"
            "Das vorgeschlagene Datum ist der nächste Tag von Montag bis Freitag; Feiertage werden nicht geprüft. "
            "Prüfen Sie alle Angaben, bevor Sie einen Entwurf speichern oder senden. Das Senden setzt die Annahme "
            "des Betrags und des Frachtauftrags voraus; es erfolgt keine direkte Eintragung in den Terminplan.",

            "Entwürfe, Senden und Verlauf\n"
            "Öffnen Sie in der Entwurfssuche eine Zeile, um fortzufahren, zu korrigieren, zu stornieren oder zu "
            "senden. Entwurf ist bearbeitbar; Angefragt ist gesendet und wartet auf Prüfung; Registriert wurde "
            "angenommen und dem Terminplan zugeordnet; Abgelehnt wurde nicht angenommen. Registriert bedeutet "
            "nicht, dass der Transport abgeschlossen ist.\n\n"
            "Gesendete und registrierte Anfragen können nicht geändert werden. Aktualisieren Sie nach einem Fehler "
            "die Ansicht und suchen Sie die Anfrage, bevor Sie den Vorgang wiederholen, um Duplikate zu "
            "vermeiden.\n\n"
            "Wählen Sie im Frachtverlauf Als Kunde, um nach dem Unternehmen des Frachtauftrags zu suchen, oder Als "
            "Lieferant, um nach dem Frachtführer zu suchen. Gesendete Anfragen sind eine von den Frachtaufträgen "
            "getrennte Liste. Passen Sie Datum, Status und Suche an, um einen Eintrag zu finden.",

            "Kontokorrent und offene Posten\n"
            "Nur für Stufe 7 verfügbar. Angezeigt werden ausschließlich die Buchungen und Belege des Unternehmens, "
            "mit dem Sie angemeldet sind, sowohl als Kunde als auch als Lieferant, niemals die anderer "
            "Unternehmen.\n\n"
            "Wählen Sie den Zeitraum und die Filter. Prüfen Sie unter Kontokorrent die Buchungen und Salden. Unter "
            "Offene Posten summiert der laufende Saldo die angezeigten Zeilen fortlaufend. Das Belegsymbol öffnet "
            "eine Kopie, wenn sie verfügbar und freigegeben ist.\n\n"
            "Wenn sie sich nicht öffnet, prüfen Sie die Verbindung und die Berechtigungen. Eine leere Seite beweist "
            "nicht, dass keine offenen Beträge bestehen.",

            "Einstellungen und Support\n"
            "Wählen Sie die Sprache; die Änderung gilt sofort für Menüs und Bildschirme. In der App hängen "
            "Biometrie und Update-Hinweise vom Gerät und von den Berechtigungen ab. Nutzen Sie im Web die "
            "verfügbaren Optionen.\n\n"
            "Mit Zurück kehren Sie zurück, mit Abmelden beenden Sie den Zugang. Der Modus Test ersetzt nicht Ihre "
            "echte Anmeldung.\n\n"
            "Wenn Sie Unterstützung benötigen, nennen Sie die Menüoption, die Nummer der Anfrage oder des "
            "Frachtauftrags und die Fehlermeldung. Geben Sie niemals Ihr Passwort weiter. Diese Anleitung dient nur "
            "zur Information: Sie sendet, ändert oder akzeptiert keine Anfragen.",
        },
        /* IT */ {
            "Accesso e attività\n"
            "L'area Partner è riservata alle entità con veicoli registrati. Verifica l'entità con cui hai effettuato "
            "l'accesso. Test è una dimostrazione e non invia richieste reali.\n\n"
            "Spedizioni da effettuare mostra i lavori assegnati alla tua impresa di trasporto. Programmati mostra la "
            "pianificazione. Apri un record per controllare origine, destinazione, carico e date. Non confondere "
            "queste spedizioni con le richieste che hai inviato a Norvela.\n\n"
            "I costi interni dei prezzi concordati di Norvela non vengono mostrati al partner.",

            "Richiedere una spedizione a Norvela\n"
            "Usa questa opzione quando hai un carico e hai bisogno che Norvela lo trasporti. Non è necessario "
            "selezionare un prezzo concordato.\n\n"
            "Inserisci origine e destinazione, nomi e telefoni dei contatti, indirizzi e località, tipo di carico, "
            "quantità, numero di spedizioni e documento di trasporto. Indica le date e l'importo che proponi di "
            "pagare al vettore Norvela. La quantità non è il numero di spedizioni.\n\n"
            "La data suggerita è il prossimo giorno dal lunedì al venerdì; i giorni festivi non vengono verificati. "
            "Controlla i dati prima di salvare la bozza o di inviare. L'invio è soggetto all'accettazione "
            "dell'importo e della spedizione; non viene registrato direttamente in agenda.",

            "Bozze, invio e cronologia\n"
            "Nella ricerca delle bozze, apri una riga per continuare, correggere, annullare o inviare. Bozza è "
            "modificabile; Richiesto è stato inviato ed è in attesa di verifica; Registrato è stato accettato e "
            "associato all'agenda; Rifiutato non è stato accettato. Registrato non significa che il trasporto sia "
            "completato.\n\n"
            "Le richieste inviate e registrate non possono essere modificate. Dopo un errore, aggiorna e cerca la "
            "richiesta prima di ripetere l'operazione, per evitare duplicati.\n\n"
            "Nella cronologia delle spedizioni, scegli Come cliente per cercare in base all'entità della spedizione, "
            "oppure Come fornitore per cercare in base al vettore. Le richieste inviate sono un elenco separato "
            "dalle spedizioni. Modifica date, stato e ricerca per trovare un record.",

            "Estratto conto e documenti insoluti\n"
            "Disponibili solo per il livello 7. Mostrano esclusivamente i movimenti e i documenti dell'entità con "
            "cui hai effettuato l'accesso, sia come cliente sia come fornitore, mai quelli di altre entità.\n\n"
            "Scegli il periodo e i filtri. In Estratto conto controlla movimenti e saldi. In Documenti insoluti, il "
            "saldo progressivo somma via via le righe visualizzate. L'icona del documento apre la copia quando è "
            "disponibile e autorizzata.\n\n"
            "Se non si apre, controlla la connessione e le autorizzazioni. Una pagina vuota non dimostra l'assenza "
            "di debiti.",

            "Impostazioni e assistenza\n"
            "Scegli la lingua; la modifica si applica subito ai menu e alle schermate. Nell'app, la biometria e gli "
            "avvisi di aggiornamento dipendono dal dispositivo e dalle autorizzazioni. Sul web, usa le opzioni "
            "disponibili.\n\n"
            "Usa Indietro per tornare ed Esci per terminare l'accesso. La modalità Test non sostituisce il tuo "
            "accesso reale.\n\n"
            "Se hai bisogno di assistenza, indica l'opzione del menu, il numero della richiesta o della spedizione e "
            "il messaggio di errore. Non condividere mai la password. Questa guida è solo informativa: non invia, "
            "modifica né accetta richieste.",
        },
        /* NL */ {
            "Toegang en taken\n"
            "Het partnergedeelte is voorbehouden aan entiteiten met geregistreerde voertuigen. Controleer met welke "
            "entiteit u bent ingelogd. Test is een demonstratie en verzendt geen echte aanvragen.\n\n"
            "Toegewezen vrachtopdrachten toont de opdrachten die aan uw vervoersbedrijf zijn toegewezen. Gepland "
            "toont de planning. Open een record om herkomst, bestemming, lading en data te controleren. Verwar deze "
            "vrachtopdrachten niet met de aanvragen die u naar Norvela hebt verzonden.\n\n"
            "De interne kosten van de afgesproken prijzen van Norvela worden niet aan de partner getoond.",

            "Vrachtopdracht aanvragen bij Norvela\n"
            "Gebruik deze optie wanneer u een lading hebt die Norvela moet vervoeren. U hoeft geen afgesproken prijs "
            "te selecteren.\n\n"
            "Vul herkomst en bestemming in, namen en telefoonnummers van contactpersonen, adressen en plaatsen, soort "
            "lading, hoeveelheid, aantal vrachtopdrachten en vrachtbrief. Vul de data in en het bedrag dat u "
            "voorstelt te betalen aan vervoerder Norvela. De hoeveelheid is niet het aantal vrachtopdrachten.\n\n"
            "De voorgestelde datum is de eerstvolgende dag van maandag tot en met vrijdag; feestdagen worden niet "
            "gecontroleerd. Controleer alle gegevens voordat u een concept opslaat of verzendt. Verzending is "
            "onderworpen aan acceptatie van het bedrag en de vrachtopdracht; de aanvraag wordt niet rechtstreeks in "
            "de agenda opgenomen.",

            "Concepten, verzending en geschiedenis\n"
            "Open bij het zoeken naar concepten een regel om verder te gaan, te corrigeren, te annuleren of te "
            "verzenden. Concept kan worden bewerkt; Aangevraagd is verzonden en wacht op beoordeling; Geregistreerd "
            "is geaccepteerd en aan de agenda gekoppeld; Afgewezen is niet geaccepteerd. Geregistreerd betekent niet "
            "dat het transport is afgerond.\n\n"
            "Verzonden en geregistreerde aanvragen kunnen niet worden gewijzigd. Vernieuw na een fout de gegevens en "
            "zoek de aanvraag op voordat u iets herhaalt, om dubbele aanvragen te voorkomen.\n\n"
            "Kies in de vrachtgeschiedenis Als klant om te zoeken op de entiteit van de vrachtopdracht, of Als "
            "leverancier om te zoeken op de vervoerder. Verzonden aanvragen vormen een aparte lijst, los van de "
            "vrachtopdrachten. Pas data, status en zoekopdracht aan om een record te vinden.",

            "Rekening-courant en openstaande documenten\n"
            "Alleen beschikbaar op niveau 7. Ze tonen uitsluitend de boekingen en documenten van de entiteit waarmee "
            "u bent ingelogd, zowel als klant als als leverancier, nooit die van andere entiteiten.\n\n"
            "Kies de periode en de filters. Controleer in Rekening-courant de boekingen en saldi. In Openstaande "
            "documenten telt het lopende saldo de getoonde regels stap voor stap op. Het documentpictogram opent een "
            "kopie wanneer die beschikbaar is en u er toegang toe hebt.\n\n"
            "Als deze niet opent, controleer dan de verbinding en de machtigingen. Een lege pagina bewijst niet dat "
            "er geen schuld is.",

            "Instellingen en ondersteuning\n"
            "Kies de taal; de wijziging geldt direct voor menu's en schermen. In de app zijn biometrie en "
            "updatemeldingen afhankelijk van het apparaat en de machtigingen. Gebruik op de website de beschikbare "
            "opties.\n\n"
            "Gebruik Terug om terug te gaan en Uitloggen om de toegang te beëindigen. Test vervangt uw echte login "
            "niet.\n\n"
            "Vermeld voor ondersteuning de menuoptie, het nummer van de aanvraag of vrachtopdracht en de "
            "foutmelding. Deel nooit uw wachtwoord. Deze handleiding is alleen informatief: ze verzendt, wijzigt of "
            "accepteert geen aanvragen.",
        },
        /* GA */ {
            "Rochtain agus tascanna\n"
            "Tá limistéar na gcomhpháirtithe curtha in áirithe d'eintitis a bhfuil feithiclí cláraithe acu. "
            "Seiceáil an t-eintiteas lenar shínigh tú isteach. Is taispeántas é Test agus ní sheolann sé iarratais "
            "fhíora.\n\n"
            "Taispeánann Coinsíneachtaí sannta na jabanna a sannadh do do chomhlacht iompair. Taispeánann "
            "Sceidealaithe an phleanáil. Oscail taifead chun an bunáit, an ceann scríbe, an lasta agus na dátaí a "
            "sheiceáil. Ná measc na coinsíneachtaí seo leis na hiarratais a sheol tú chuig Norvela.\n\n"
            "Ní thaispeántar costais inmheánacha phraghsanna comhaontaithe Norvela don chomhpháirtí.",

            "Iarr coinsíneacht ar Norvela\n"
            "Úsáid é seo nuair atá lasta agat agus gur gá duit go n-iompródh Norvela é. Ní gá praghas comhaontaithe "
            "a roghnú.\n\n"
            "Iontráil an bunáit agus an ceann scríbe, ainmneacha agus uimhreacha teileafóin na dteagmhálaithe, "
            "seoltaí agus bailte, an cineál lasta, an chainníocht, líon na gcoinsíneachtaí agus an doiciméad "
            "iompair. Iontráil na dátaí agus an méid a mholann tú a íoc leis an iompróir Norvela. Ní hionann an "
            "chainníocht agus líon na gcoinsíneachtaí.\n\n"
            "Is é an dáta a mholtar an chéad lá eile idir Luan agus Aoine; ní sheiceáiltear laethanta saoire "
            "poiblí. Athbhreithnigh gach rud sula sábhálfaidh tú dréacht nó sula seolfaidh tú é. Braitheann an "
            "aighneacht ar ghlacadh leis an méid agus leis an gcoinsíneacht; ní chláraítear go díreach sa sceideal "
            "í.",

            "Dréachtaí, aighneacht agus stair\n"
            "I gcuardach na ndréachtaí, oscail ró chun leanúint ar aghaidh, chun é a cheartú, a chealú nó a "
            "sheoladh. Is féidir Dréacht a chur in eagar; tá Iarrtha seolta agus ag feitheamh ar athbhreithniú; "
            "glacadh le Cláraithe agus tá sé nasctha leis an sceideal; níor glacadh le Diúltaithe. Ní chiallaíonn "
            "Cláraithe go bhfuil an t-iompar críochnaithe.\n\n"
            "Ní féidir iarratais a seoladh ná iarratais chláraithe a chur in eagar. Tar éis earráide, athnuaigh "
            "agus cuardaigh an t-iarratas sula ndéanfaidh tú an oibríocht arís, ionas nach mbeidh dúblaigh ann.\n\n"
            "I stair na gcoinsíneachtaí, roghnaigh Mar chustaiméir chun cuardach de réir eintiteas na "
            "coinsíneachta, nó Mar sholáthraí chun cuardach de réir an iompróra. Is liosta ar leith ó na "
            "coinsíneachtaí iad na hiarratais a seoladh. Coigeartaigh na dátaí, an stádas agus an cuardach chun "
            "taifead a aimsiú.",

            "Cuntas reatha agus doiciméid gan íoc\n"
            "Ar fáil ar leibhéal 7 amháin. Ní thaispeánann siad ach idirbhearta agus doiciméid an eintitis lenar "
            "shínigh tú isteach, mar chustaiméir agus mar sholáthraí araon, agus ní thaispeánann siad eintitis eile "
            "riamh.\n\n"
            "Roghnaigh an tréimhse agus na scagairí. Seiceáil idirbhearta agus iarmhéideanna in Cuntas reatha. In "
            "Doiciméid gan íoc, suimíonn an t-iarmhéid reatha na rónna a thaispeántar, ceann ar cheann. Osclaíonn "
            "deilbhín an doiciméid cóip nuair atá sí ar fáil agus údaraithe.\n\n"
            "Mura n-osclaíonn sí, seiceáil an nascacht agus na ceadanna. Ní chruthaíonn leathanach bán nach bhfuil "
            "aon fhiach ann.",

            "Socruithe agus tacaíocht\n"
            "Roghnaigh an teanga; cuirtear athruithe i bhfeidhm láithreach ar roghchláir agus ar scáileáin. San "
            "aip, braitheann bithmhéadracht agus fógraí nuashonraithe ar an ngléas agus ar na ceadanna. Ar an suíomh "
            "gréasáin, úsáid na roghanna atá ar fáil.\n\n"
            "Úsáid Siar chun filleadh agus Sínigh amach chun an rochtain a chríochnú. Ní thagann Test in ionad do "
            "shínithe isteach fíor.\n\n"
            "Le haghaidh tacaíochta, tabhair rogha an roghchláir, uimhir an iarratais nó na coinsíneachta agus an "
            "teachtaireacht earráide. Ná roinn do phasfhocal riamh. Is le haghaidh eolais amháin an treoir seo: ní "
            "sheolann, ní athraíonn agus ní ghlacann sí le hiarratais.",
        },
        /* SV */ {
            "Åtkomst och uppgifter\n"
            "Partnerområdet är förbehållet enheter med registrerade fordon. Kontrollera vilken enhet du har loggat "
            "in med. Test är en demonstration och skickar inga riktiga förfrågningar.\n\n"
            "Tilldelade fraktuppdrag visar uppdrag som har tilldelats ditt transportföretag. Schemalagda visar "
            "planeringen. Öppna en post för att kontrollera avsändningsort, destination, gods och datum. Blanda inte "
            "ihop dessa fraktuppdrag med de förfrågningar som du har skickat till Norvela.\n\n"
            "Norvelas interna kostnader för avtalade priser visas inte för partnern.",

            "Begär fraktuppdrag från Norvela\n"
            "Använd det här alternativet när du har gods som Norvela ska transportera. Du behöver inte välja något "
            "avtalat pris.\n\n"
            "Ange avsändningsort och destination, kontakternas namn och telefonnummer, adresser och orter, godstyp, "
            "mängd, antal fraktuppdrag och fraktsedel. Ange datum och det belopp som du föreslår att betala till "
            "transportören Norvela. Mängden är inte antalet fraktuppdrag.\n\n"
            "Det föreslagna datumet är nästa dag måndag–fredag; helgdagar kontrolleras inte. Granska alla uppgifter "
            "innan du sparar ett utkast eller skickar. Förfrågan förutsätter att beloppet och fraktuppdraget "
            "godkänns; den registreras inte direkt i schemat.",

            "Utkast, skickande och historik\n"
            "Öppna en rad i utkastsökningen för att fortsätta, rätta, makulera eller skicka. Utkast kan redigeras; "
            "Begärd har skickats och väntar på granskning; Registrerad har godkänts och kopplats till schemat; "
            "Avvisad har inte godkänts. Registrerad betyder inte att transporten är slutförd.\n\n"
            "Skickade och registrerade förfrågningar kan inte ändras. Uppdatera efter ett fel och leta upp "
            "förfrågan innan du upprepar åtgärden, så undviker du dubbletter.\n\n"
            "Välj Som kund i frakthistoriken för att söka på fraktuppdragets enhet, eller Som leverantör för att "
            "söka på transportören. Skickade förfrågningar är en separat lista, skild från fraktuppdragen. Justera "
            "datum, status och sökning för att hitta en post.",

            "Kontoutdrag och obetalda dokument\n"
            "Endast tillgängligt på nivå 7. Här visas bara transaktioner och dokument för den enhet som du har "
            "loggat in med, både som kund och som leverantör, aldrig för andra enheter.\n\n"
            "Välj period och filter. Kontrollera transaktioner och saldon i Kontoutdrag. I Obetalda dokument "
            "summerar det löpande saldot de visade raderna successivt. Dokumentikonen öppnar en kopia när den finns "
            "och du har behörighet.\n\n"
            "Om den inte öppnas kontrollerar du anslutningen och behörigheterna. En tom sida bevisar inte att det "
            "inte finns någon skuld.",

            "Inställningar och support\n"
            "Välj språk; ändringen gäller direkt för menyer och skärmar. I appen beror biometri och "
            "uppdateringsaviseringar på enheten och behörigheterna. På webbplatsen använder du de tillgängliga "
            "alternativen.\n\n"
            "Använd Tillbaka för att gå tillbaka och Logga ut för att avsluta åtkomsten. Test ersätter inte din "
            "riktiga inloggning.\n\n"
            "Ange menyalternativet, numret på förfrågan eller fraktuppdraget och felmeddelandet när du behöver "
            "support. Dela aldrig ditt lösenord. Den här guiden är bara informativ: den skickar, ändrar eller "
            "godkänner inga förfrågningar.",
        },
        /* DA */ {
            "Adgang og opgaver\n"
            "Partnerområdet er forbeholdt enheder med registrerede køretøjer. Kontrollér, hvilken enhed du er logget "
            "ind med. Test er en demonstration og sender ingen rigtige anmodninger.\n\n"
            "Tildelte fragtopgaver viser opgaver, der er tildelt dit transportfirma. Planlagte viser planlægningen. "
            "Åbn en post for at kontrollere afsendersted, destination, gods og datoer. Forveksl ikke disse "
            "fragtopgaver med de anmodninger, du har sendt til Norvela.\n\n"
            "Norvelas interne omkostninger i de aftalte priser vises ikke for partneren.",

            "Anmod Norvela om en fragtopgave\n"
            "Brug denne mulighed, når du har gods, som Norvela skal transportere. Du skal ikke vælge en aftalt "
            "pris.\n\n"
            "Angiv afsendersted og destination, kontaktpersoners navne og telefonnumre, adresser og byer, godstype, "
            "mængde, antal fragtopgaver og fragtbrev. Angiv datoer og det beløb, du foreslår at betale til "
            "transportøren Norvela. Mængden er ikke antallet af fragtopgaver.\n\n"
            "Den foreslåede dato er den næste dag fra mandag til fredag; helligdage kontrolleres ikke. Gennemgå alle "
            "oplysninger, før du gemmer en kladde eller sender. Afsendelsen forudsætter, at beløbet og fragtopgaven "
            "accepteres; den registreres ikke direkte i kalenderen.",

            "Kladder, afsendelse og historik\n"
            "Åbn en linje i kladdesøgningen for at fortsætte, rette, annullere eller sende. Kladde kan redigeres; "
            "Anmodet er sendt og afventer gennemgang; Registreret er accepteret og knyttet til kalenderen; Afvist er "
            "ikke accepteret. Registreret betyder ikke, at transporten er afsluttet.\n\n"
            "Sendte og registrerede anmodninger kan ikke ændres. Efter en fejl skal du opdatere og søge efter "
            "anmodningen, før du gentager handlingen, så du undgår dubletter.\n\n"
            "Vælg Som kunde i fragthistorikken for at søge efter fragtopgavens enhed eller Som leverandør for at "
            "søge efter transportøren. Sendte anmodninger er en separat liste, adskilt fra fragtopgaverne. Justér "
            "datoer, status og søgning for at finde en post.",

            "Kontoudtog og ubetalte dokumenter\n"
            "Kun tilgængelig på niveau 7. Her vises kun posteringer og dokumenter for den enhed, du er logget ind "
            "med, både som kunde og som leverandør, aldrig for andre enheder.\n\n"
            "Vælg periode og filtre. Kontrollér posteringer og saldi i Kontoudtog. I Ubetalte dokumenter lægger den "
            "løbende saldo de viste linjer sammen efterhånden. Dokumentikonet åbner en kopi, når den er "
            "tilgængelig, og du har adgang til den.\n\n"
            "Hvis den ikke åbnes, skal du kontrollere forbindelsen og tilladelserne. En tom side beviser ikke, at "
            "der ikke er nogen gæld.",

            "Indstillinger og support\n"
            "Vælg sprog; ændringen gælder straks for menuer og skærmbilleder. I appen afhænger biometri og "
            "opdateringsmeddelelser af enheden og tilladelserne. På webstedet skal du bruge de tilgængelige "
            "muligheder.\n\n"
            "Brug Tilbage for at gå tilbage og Log ud for at afslutte adgangen. Test erstatter ikke dit rigtige "
            "login.\n\n"
            "Hvis du har brug for support, så oplys menupunktet, nummeret på anmodningen eller fragtopgaven og "
            "fejlmeddelelsen. Del aldrig din adgangskode. Denne vejledning er kun til information: den sender, "
            "ændrer eller accepterer ikke anmodninger.",
        },
        /* FI */ {
            "Käyttöoikeus ja tehtävät\n"
            "Kumppanialue on tarkoitettu vain yhteisöille, joilla on rekisteröityjä ajoneuvoja. Tarkista yhteisö, "
            "jolla kirjauduit sisään. Test on esittely eikä lähetä todellisia pyyntöjä.\n\n"
            "Toteutettavat rahdit näyttää kuljetusyrityksellesi osoitetut työt. Aikataulutetut näyttää "
            "suunnitelman. Avaa tietue, niin voit tarkistaa lähtöpaikan, määränpään, tavaran ja päivämäärät. Älä "
            "sekoita näitä rahteja Norvelalle lähettämiisi pyyntöihin.\n\n"
            "Norvelan sovittujen hintojen sisäisiä kustannuksia ei näytetä kumppanille.",

            "Pyydä rahtia Norvelalta\n"
            "Käytä tätä, kun sinulla on kuorma, joka Norvelan pitää kuljettaa. Sovittua hintaa ei tarvitse "
            "valita.\n\n"
            "Syötä lähtöpaikka ja määränpää, yhteyshenkilöiden nimet ja puhelinnumerot, osoitteet ja paikkakunnat, "
            "tavaralaji, määrä, rahtien lukumäärä ja rahtikirja. Syötä päivämäärät ja summa, jonka ehdotat "
            "maksettavaksi rahdinkuljettaja Norvelalle. Määrä ei ole rahtien lukumäärä.\n\n"
            "Ehdotettu päivämäärä on seuraava päivä maanantain ja perjantain väliltä; pyhäpäiviä ei tarkisteta. "
            "Tarkista kaikki tiedot ennen kuin tallennat luonnoksen tai lähetät. Lähetys edellyttää summan ja "
            "rahdin hyväksymistä; sitä ei kirjata suoraan aikatauluun.",

            "Luonnokset, lähettäminen ja historia\n"
            "Avaa luonnoshaussa rivi, jos haluat jatkaa, korjata, perua tai lähettää. Luonnos on muokattavissa; "
            "Pyydetty on lähetetty ja odottaa käsittelyä; Rekisteröity on hyväksytty ja liitetty aikatauluun; "
            "Hylätty tarkoittaa, ettei pyyntöä hyväksytty. Rekisteröity ei tarkoita, että kuljetus olisi valmis.\n\n"
            "Lähetettyjä ja rekisteröityjä pyyntöjä ei voi muokata. Virheen jälkeen päivitä näkymä ja etsi pyyntö "
            "ennen kuin toistat toiminnon, jotta vältät kaksoiskappaleet.\n\n"
            "Valitse rahtihistoriassa Asiakkaana, jos haluat hakea rahdin yhteisön mukaan, tai Toimittajana, jos "
            "haluat hakea rahdinkuljettajan mukaan. Lähetetyt pyynnöt ovat eri luettelo kuin rahdit. Säädä "
            "päivämääriä, tilaa ja hakua, niin löydät tietueen.",

            "Tiliote ja maksamattomat asiakirjat\n"
            "Käytettävissä vain tasolla 7. Niissä näytetään vain sen yhteisön tapahtumat ja asiakirjat, jolla "
            "kirjauduit sisään, sekä asiakkaana että toimittajana, ei koskaan muiden yhteisöjen tietoja.\n\n"
            "Valitse jakso ja suodattimet. Tarkista tapahtumat ja saldot kohdassa Tiliote. Kohdassa Maksamattomat asiakirjat "
            "juokseva saldo laskee näytetyt rivit yhteen rivi riviltä. Asiakirjakuvake avaa kopion, kun se on "
            "saatavilla ja sinulla on siihen oikeus.\n\n"
            "Jos se ei aukea, tarkista yhteys ja käyttöoikeudet. Tyhjä sivu ei todista, ettei velkaa ole.",

            "Asetukset ja tuki\n"
            "Valitse kieli; muutos tulee heti voimaan valikoissa ja näkymissä. Sovelluksessa biometriikka ja "
            "päivitysilmoitukset riippuvat laitteesta ja käyttöoikeuksista. Käytä verkkosivustolla käytettävissä "
            "olevia vaihtoehtoja.\n\n"
            "Palaa valitsemalla Takaisin ja lopeta käyttö valitsemalla Kirjaudu ulos. Test ei korvaa todellista "
            "kirjautumistasi.\n\n"
            "Kun tarvitset tukea, kerro valikon kohta, pyynnön tai rahdin numero ja virheilmoitus. Älä koskaan jaa "
            "salasanaasi. Tämä opas on vain tiedoksi: se ei lähetä, muuta eikä hyväksy pyyntöjä.",
        },
        /* NB */ {
            "Tilgang og oppgaver\n"
            "Partnerområdet er forbeholdt enheter med registrerte kjøretøy. Kontroller hvilken enhet du er logget "
            "inn med. Test er en demonstrasjon og sender ingen ekte forespørsler.\n\n"
            "Tildelte fraktoppdrag viser oppdrag som er tildelt transportfirmaet ditt. Planlagt viser planleggingen. "
            "Åpne en post for å kontrollere avsendersted, destinasjon, gods og datoer. Ikke bland disse "
            "fraktoppdragene sammen med forespørslene du har sendt til Norvela.\n\n"
            "Norvelas interne kostnader i de avtalte prisene vises ikke for partneren.",

            "Be Norvela om et fraktoppdrag\n"
            "Bruk dette alternativet når du har gods som Norvela skal frakte. Du trenger ikke å velge en avtalt "
            "pris.\n\n"
            "Fyll inn avsendersted og destinasjon, kontaktpersoners navn og telefonnumre, adresser og steder, "
            "godstype, mengde, antall fraktoppdrag og fraktbrev. Fyll inn datoer og beløpet du foreslår å betale til "
            "transportøren Norvela. Mengden er ikke antallet fraktoppdrag.\n\n"
            "Den foreslåtte datoen er neste dag fra mandag til fredag; helligdager kontrolleres ikke. Gå gjennom "
            "alle opplysningene før du lagrer et utkast eller sender. Innsendingen forutsetter at beløpet og "
            "fraktoppdraget godtas; den registreres ikke direkte i kalenderen.",

            "Utkast, innsending og historikk\n"
            "Åpne en linje i utkastsøket for å fortsette, rette, kansellere eller sende. Utkast kan redigeres; "
            "Forespurt er sendt og venter på behandling; Registrert er godtatt og knyttet til kalenderen; Avvist er "
            "ikke godtatt. Registrert betyr ikke at transporten er fullført.\n\n"
            "Sendte og registrerte forespørsler kan ikke endres. Etter en feil må du oppdatere og søke etter "
            "forespørselen før du gjentar handlingen, for å unngå duplikater.\n\n"
            "Velg Som kunde i frakthistorikken for å søke etter fraktoppdragets enhet, eller Som leverandør for å "
            "søke etter transportøren. Sendte forespørsler er en egen liste, atskilt fra fraktoppdragene. Juster "
            "datoer, status og søk for å finne en post.",

            "Kontoutskrift og ubetalte dokumenter\n"
            "Bare tilgjengelig på nivå 7. Her vises bare transaksjoner og dokumenter for enheten du er logget inn "
            "med, både som kunde og som leverandør, aldri for andre enheter.\n\n"
            "Velg periode og filtre. Kontroller transaksjoner og saldoer i Kontoutskrift. I Ubetalte dokumenter "
            "legger den løpende saldoen sammen de viste linjene fortløpende. Dokumentikonet åpner en kopi når den er "
            "tilgjengelig og du har tilgang til den.\n\n"
            "Hvis den ikke åpnes, kontroller tilkoblingen og tillatelsene. En tom side beviser ikke at det ikke "
            "finnes gjeld.",

            "Innstillinger og støtte\n"
            "Velg språk; endringen gjelder umiddelbart for menyer og skjermbilder. I appen avhenger biometri og "
            "oppdateringsvarsler av enheten og tillatelsene. På nettstedet bruker du de tilgjengelige "
            "alternativene.\n\n"
            "Bruk Tilbake for å gå tilbake og Logg ut for å avslutte tilgangen. Test erstatter ikke den ekte "
            "påloggingen din.\n\n"
            "Hvis du trenger støtte, oppgi menyvalget, nummeret på forespørselen eller fraktoppdraget og "
            "feilmeldingen. Del aldri passordet ditt. Denne veiledningen er bare til informasjon: den sender, "
            "endrer eller godtar ingen forespørsler.",
        },
    }},
};
// The order matters more here than for the labels, because body() uses the step number directly as
// the row: 0 access, 1 request, 2 requests, 3 finance, 4 settings. stepKeys in HelpPage follows
// the same order, so the finance text appears beside the "statement" and "debt" entries.
// Neighbouring string literals join without a separator: the space before a closing quote belongs
// to the sentence, and a comma lost between two steps would merge them into one text.
static_assert(kSteps.keysInOrder());

} // namespace

// The parameter has no name because its value does not matter: its type picks the overload, so
// code written for any text enum can ask for the matching table. The table itself is local to this
// source file and is reached from elsewhere through this function. The reference stays valid for
// the whole run, as the table has static storage.
const texts::Table<HelpText, 5>& tableOf(HelpText)
{
    return kTable;
}

// Same scheme for the step texts: a HelpStep argument, whichever it is, selects this table. The
// bodies name menu entries and request states in words, such as Scheduled or Registered.
// HelpPage::label() takes its labels from other tables, so these sentences do not follow when a
// label is changed there and have to be edited in each language.
const texts::Table<HelpStep, 5>& tableOf(HelpStep)
{
    return kSteps;
}

// Serves twice on the page: as the text of the title bar and as the name of the progress bar for
// screen readers. A change of wording shows up in both.
QString HelpTexts::title() const
{
    return (*this)[HelpText::title];
}

// Label of the right-hand button while another step follows; on the last step HelpPage::refresh()
// puts finish() in its place.
QString HelpTexts::next() const
{
    return (*this)[HelpText::next];
}

// Read once, when the page is built. The button is hidden on the first step but keeps this text,
// so refresh() need not set it again.
QString HelpTexts::previous() const
{
    return (*this)[HelpText::previous];
}

// Takes the place of next() on the last step, where the same button closes the page. Both texts
// share one button, so a long translation of either has to fit in half the row.
QString HelpTexts::finish() const
{
    return (*this)[HelpText::finish];
}

// Returns the heading and the paragraphs together, with the line ends still in; splitting and HTML
// are left to HelpPage::refresh(). For step 3 in English the text begins with "Current account and
// outstanding documents", and the paragraphs follow after the first line end.
QString HelpTexts::body(int step) const
{
    // Checked before the cast below, which would turn -1 into a huge row number. HelpPage has a
    // stepCount of its own, also 5: if that one grew alone, the added step would get an empty text
    // from here, which the page shows as an empty heading with the body hidden.
    if (step < 0 || step >= stepCount)
        return {};
    // Goes to the table directly, since the steps are not keys of HelpText. The language and
    // `fold` give the column, the step gives the row, and no search by key takes place.
    return kSteps.at(texts::column(m_language, fold), static_cast<std::size_t>(step));
}

// Gives out the whole table, for code that wants to go through all languages and steps instead of
// asking for one text. It needs no object, as no language is involved. The return type is written
// with stepCount while the table is declared with 5, so the two cannot drift apart: with different
// counts the return below would not compile.
const texts::Table<HelpStep, HelpTexts::stepCount>& HelpTexts::steps()
{
    return kSteps;
}
