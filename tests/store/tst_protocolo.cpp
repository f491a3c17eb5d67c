/*
 * Tests the exam settings: period types, periods that refer to a type, protocols that hold an
 * ordered list of links to periods, and the table of measuring intervals. CarregaListas fills the
 * settings object, and the pointers between these objects lead into its lists, so tests that
 * compare pointers load it first. Changes are made through the objects and checked with SQL, or
 * made with SQL and checked through the objects. The database starts with two types, four periods,
 * two protocols and four links, and many expected identifiers and counts follow from that.
 */
#include "ambienteentidades.h"
#include "store/intervalos.h"
#include "store/periodoprotocolo.h"

#include <QTest>
#include <memory>

using datahora::Arredonda9;
using datahora::CodificaData;
using datahora::CodificaHora;

// One slot per entity or rule. valorQueNaoCabe covers rejected values for all three kinds of
// stored object at once.
class TstProtocolo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tipoPeriodo();
    void periodoQueCruzaAMeiaNoite();
    void periodoLido();
    void protocoloDoEstoque();
    void protocoloGravaERecupera();
    void protocoloAtualizaSoQuandoModificado();
    void periodosDoProtocolo();
    void excluiProtocolo();
    void protocoloSemLinha();
    void fimDoExame_data();
    void fimDoExame();
    void buscasNaConfiguracao();
    void intervalos();
    void valorQueNaoCabe();

private:
    std::unique_ptr<TAmbienteEntidades> m_amb;
};

// The lists are not loaded here, so that a test can first insert rows with SQL and then have
// CarregaListas pick them up.
void TstProtocolo::init()
{
    m_amb = std::make_unique<TAmbienteEntidades>();
}
void TstProtocolo::cleanup()
{
    m_amb.reset();
}

// Takes a type through insert, both ways of reading, update and deletion. The upper and lower
// limit of each pair differ, so exchanged columns would show.
void TstProtocolo::tipoPeriodo()
{
    TTipoPeriodo t;
    t.AjustaNome(QStringLiteral("Sesta"));
    t.AjustaTipo(TTipoPeriodo::Sono);
    t.AjustaLimiteMaiorPAS(125);
    t.AjustaLimiteMenorPAS(95);
    t.AjustaLimiteMaiorPAD(75);
    t.AjustaLimiteMenorPAD(55);
    t.AjustaLimiteMaiorFC(95);
    t.AjustaLimiteMenorFC(45);
    t.Grava();
    QCOMPARE(t.PegaID(), 3); // the stock types hold 1 and 2
    // Adds trailing blanks behind the object's back; both reads below must return the name without
    // them.
    m_amb->Executa(QStringLiteral("UPDATE TIPOSPERIODOS SET NOME = 'Sesta   ' WHERE ID = 3"));

    // Shared by the read by identifier and the read from a query, which must give the same object.
    auto confere = [](const TTipoPeriodo& c) {
        QCOMPARE(c.PegaID(), 3);
        QCOMPARE(c.PegaNome(), QStringLiteral("Sesta"));
        QCOMPARE(c.PegaTipo(), 1);
        QCOMPARE(c.PegaLimiteMaiorPAS(), 125);
        QCOMPARE(c.PegaLimiteMenorPAS(), 95);
        QCOMPARE(c.PegaLimiteMaiorPAD(), 75);
        QCOMPARE(c.PegaLimiteMenorPAD(), 55);
        QCOMPARE(c.PegaLimiteMaiorFC(), 95);
        QCOMPARE(c.PegaLimiteMenorFC(), 45);
        QCOMPARE(c.PegaEstado(), TObjetoPersistente::Gravado);
    };
    TTipoPeriodo porId;
    porId.Recupera(3);
    confere(porId);
    db::TConsulta q(m_amb->Conexao(), QStringLiteral("SELECT * FROM TIPOSPERIODOS WHERE ID = 3"));
    q.Abre();
    TTipoPeriodo daLinha;
    daLinha.RecuperaDoDataSet(q);
    confere(daLinha);

    // Same value as loaded, so the object stays Gravado; the 99 below is what makes the save
    // write.
    daLinha.AjustaLimiteMaiorFC(95);
    QCOMPARE(daLinha.PegaEstado(), TObjetoPersistente::Gravado);
    daLinha.AjustaLimiteMaiorFC(99);
    daLinha.Grava();
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT LIMITEMAIORFC FROM TIPOSPERIODOS WHERE ID = 3")).toInt(), 99);
    daLinha.Apaga();
    // Only the two stock types are left.
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM TIPOSPERIODOS")), 2);
}

// Times are kept as texts, and a final time earlier than the initial one is stored as given: 22:00
// to 05:59 is neither refused nor turned round.
void TstProtocolo::periodoQueCruzaAMeiaNoite()
{
    m_amb->CarregaListas();
    // Loaded before the period is used, because a period that is read looks up its type among the
    // loaded ones.
    TTipoPeriodo* sono = m_amb->Config()->PegaTipoPeriodoPorId(2);
    QVERIFY(sono);
    TPeriodo p;
    p.AjustaNome(QStringLiteral("Noite longa"));
    p.AjustaTipoPeriodo(sono);
    p.AjustaHoraInicial(QStringLiteral("22:00"));
    p.AjustaHoraFinal(QStringLiteral("05:59"));
    p.AjustaIntervalo(20);
    p.AjustaBip(true);
    p.Grava();
    // The table holds the type's identifier, not the object.
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT TIPOPERIODO FROM PERIODOS WHERE ID = %1").arg(p.PegaID())).toInt(), 2);

    TPeriodo lido;
    lido.Recupera(p.PegaID());
    QCOMPARE(lido.PegaNome(), QStringLiteral("Noite longa"));
    QCOMPARE(lido.PegaHoraInicial(), QStringLiteral("22:00"));
    QCOMPARE(lido.PegaHoraFinal(), QStringLiteral("05:59"));
    QCOMPARE(lido.PegaIntervalo(), 20);
    QVERIFY(lido.PegaBip());
    // The very same object, not an equal copy: the period points into the settings list.
    QCOMPARE(lido.PegaTipoPeriodo(), sono);

    lido.AjustaHoraFinal(QStringLiteral("05:59"));
    QCOMPARE(lido.PegaEstado(), TObjetoPersistente::Gravado);
    // Changing only the type is enough to mark the period, and the new identifier reaches the row.
    lido.AjustaTipoPeriodo(m_amb->Config()->PegaTipoPeriodoPorId(1));
    lido.Grava();
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT TIPOPERIODO FROM PERIODOS WHERE ID = %1").arg(p.PegaID())).toInt(), 1);
    lido.Apaga();
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PERIODOS")), 4);
}

// Reads a row with padded texts, a BIP other than 0 or 1 and an unknown type, then saves it to see
// what is preserved and what is changed.
void TstProtocolo::periodoLido()
{
    // Must come before CarregaListas, or period 9 would not be in the list.
    m_amb->Executa(
        QStringLiteral("INSERT INTO PERIODOS (ID, NOME, TIPOPERIODO, HORAINICIAL, HORAFINAL, INTERVALO, BIP) "
                       "VALUES (9, ' Tarde  ', 42, ' 13:00', '17:59 ', 15, 5)"));
    m_amb->CarregaListas();
    TPeriodo* tarde = m_amb->Config()->PegaPeriodoPorId(9);
    QVERIFY(tarde);
    QCOMPARE(tarde->PegaNome(), QStringLiteral("Tarde"));         // trimmed
    QCOMPARE(tarde->PegaHoraInicial(), QStringLiteral(" 13:00")); // times are not
    QCOMPARE(tarde->PegaHoraFinal(), QStringLiteral("17:59 "));
    QVERIFY(tarde->PegaBip());
    QVERIFY(!tarde->PegaTipoPeriodo()); // type 42 is not loaded
    // An actual change, needed for the save to write the row at all.
    tarde->AjustaIntervalo(30);
    tarde->Grava();
    // The 5 was read as true and is written back as 1.
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT BIP FROM PERIODOS WHERE ID = 9")).toInt(), 1);
    // The pointer to the type is null, yet the identifier read from the row is kept and written
    // back, so saving does not lose the reference.
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT TIPOPERIODO FROM PERIODOS WHERE ID = 9")).toInt(), 42);
}

// Checks that loading links everything together: the protocol to its links, each link back to its
// protocol and on to the shared period, and the period to its type.
void TstProtocolo::protocoloDoEstoque()
{
    m_amb->CarregaListas();
    TConfiguracao* c = m_amb->Config();
    TProtocoloMRPA* mrpa = c->PegaProtocoloPorId(1);
    QVERIFY(mrpa);
    QCOMPARE(mrpa->PegaNome(), QStringLiteral("Protocolo de MRPA 3 dias"));
    QCOMPARE(mrpa->PegaTipo(), 1);
    QCOMPARE(mrpa->PegaDuracao(), 3);
    QCOMPARE(mrpa->PegaTipoDuracao(), 0);
    QCOMPARE(mrpa->PegaEstado(), TObjetoPersistente::Gravado);
    QCOMPARE(mrpa->PegaPeriodos().PegaQuantidade(), 2);
    TPeriodoProtocolo* manha = mrpa->PegaPeriodo(0);
    QCOMPARE(mrpa->PegaPeriodoAtual(), manha);
    QCOMPARE(manha->PegaProtocolo(), mrpa);
    QCOMPARE(manha->PegaPeriodo(), c->PegaPeriodoPorId(3));
    QCOMPARE(mrpa->PegaPeriodo(1)->PegaPeriodo(), c->PegaPeriodoPorId(4));
    // PegaPeriodo also moves the current position. Asking for the third of two periods returns
    // null and leaves PegaPeriodoAtual null too, so the order of these two checks matters.
    QVERIFY(!mrpa->PegaPeriodo(2));
    QVERIFY(!mrpa->PegaPeriodoAtual());

    TProtocoloMRPA* mapa = c->PegaProtocoloPorId(2);
    QVERIFY(mapa->PegaEfetuarDesenco());
    // Goes the whole way from protocol to link, period and type.
    QCOMPARE(mapa->PegaPeriodo(1)->PegaPeriodo()->PegaTipoPeriodo()->PegaTipo(), int(TTipoPeriodo::Sono));

    // Loaded on its own, outside the settings object's list, a protocol
    // still owns its links.
    TProtocoloMRPA avulso;
    avulso.Recupera(2);
    QCOMPARE(avulso.PegaPeriodos().PegaQuantidade(), 2);
    // The link points back to this object and not to the protocol with the same identifier in the
    // settings list.
    QCOMPARE(avulso.PegaPeriodo(0)->PegaProtocolo(), &avulso);
    QCOMPARE(avulso.PegaEstado(), TObjetoPersistente::Gravado);
}

// Saves a new protocol with two periods and reads it back by identifier and from a query.
void TstProtocolo::protocoloGravaERecupera()
{
    m_amb->CarregaListas();
    TConfiguracao* c = m_amb->Config();
    auto* p = new TProtocoloMRPA;
    c->Protocolos.Adiciona(p);
    p->AjustaNome(QStringLiteral("MAPA 48 horas"));
    p->AjustaObservacoes(QStringLiteral("Duas noites.\r\nDescartar a primeira hora."));
    p->AjustaDuracao(48);
    // Unit 1 means hours, so this is 48 hours; the discarded part below is one hour.
    p->AjustaTipoDuracao(1);
    p->AjustaDuracaoDescarte(1);
    p->AjustaTipoDuracaoDescarte(1);
    p->AjustaGravador(3);
    p->AjustaTipo(21);
    p->AjustaEfetuarDesenco(true);
    p->AjustaUnificarPeriodos(true);
    p->AdicionaPeriodo(c->PegaPeriodoPorId(1));
    p->AdicionaPeriodo(c->PegaPeriodoPorId(2));
    QCOMPARE(p->PegaPeriodoAtual(), p->PegaPeriodo(1));
    p->Grava();
    // The stock protocols hold 1 and 2.
    QCOMPARE(p->PegaID(), 3);
    // Saving the protocol also inserted its two links; they are not saved separately.
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS WHERE IDPROTOCOLO = 3")), 2);
    QCOMPARE(p->PegaPeriodo(0)->PegaID(), 5); // PERIODOSPROTOCOLOS counter: 4 in stock

    // Periods are compared as pointers into the settings list, in the order they were added.
    auto confere = [&](TProtocoloMRPA& l) {
        QCOMPARE(l.PegaID(), 3);
        QCOMPARE(l.PegaEstado(), TObjetoPersistente::Gravado);
        QCOMPARE(l.PegaNome(), QStringLiteral("MAPA 48 horas"));
        QCOMPARE(l.PegaObservacoes(), QStringLiteral("Duas noites.\r\nDescartar a primeira hora."));
        QCOMPARE(l.PegaDuracao(), 48);
        QCOMPARE(l.PegaTipoDuracao(), 1);
        QCOMPARE(l.PegaDuracaoDescarte(), 1);
        QCOMPARE(l.PegaTipoDuracaoDescarte(), 1);
        QCOMPARE(l.PegaGravador(), 3);
        QCOMPARE(l.PegaTipo(), 21);
        QVERIFY(l.PegaEfetuarDesenco());
        QVERIFY(l.PegaUnificarPeriodos());
        QCOMPARE(l.PegaPeriodos().PegaQuantidade(), 2);
        QCOMPARE(l.PegaPeriodo(0)->PegaPeriodo(), c->PegaPeriodoPorId(1));
        QCOMPARE(l.PegaPeriodo(1)->PegaPeriodo(), c->PegaPeriodoPorId(2));
    };
    TProtocoloMRPA porId;
    porId.Recupera(3);
    confere(porId);
    db::TConsulta q(m_amb->Conexao(), QStringLiteral("SELECT * FROM PROTOCOLOS WHERE ID = 3"));
    q.Abre();
    TProtocoloMRPA daLinha;
    // The row comes from PROTOCOLOS alone, which does not hold the links, so they have to be
    // fetched as part of this call.
    daLinha.RecuperaDoDataSet(q);
    confere(daLinha);

    // Names and notes are trimmed when read.
    m_amb->Executa(QStringLiteral("UPDATE PROTOCOLOS SET NOME = '  MAPA 48 horas  ' WHERE ID = 3"));
    TProtocoloMRPA aparado;
    aparado.Recupera(3);
    QCOMPARE(aparado.PegaNome(), QStringLiteral("MAPA 48 horas"));
}

// Shows both sides of saving: an unchanged protocol leaves the row alone, a changed one writes its
// other fields too.
void TstProtocolo::protocoloAtualizaSoQuandoModificado()
{
    m_amb->CarregaListas();
    TProtocoloMRPA* p = m_amb->Config()->PegaProtocoloPorId(2);
    p->AjustaDuracao(24);
    p->AjustaNome(QStringLiteral("Protocolo de MAPA 24 horas"));
    QCOMPARE(p->PegaEstado(), TObjetoPersistente::Gravado);
    // Puts a value in the row that the loaded object does not know about, to reveal whether a save
    // touches it.
    m_amb->Executa(QStringLiteral("UPDATE PROTOCOLOS SET GRAVADOR = 9 WHERE ID = 2"));
    p->Grava();
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT GRAVADOR FROM PROTOCOLOS WHERE ID = 2")).toInt(), 9);
    p->AjustaDuracao(25);
    p->Grava();
    // The update wrote the loaded GRAVADOR, 0, over the 9. The two columns are joined so that one
    // comparison covers both.
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT DURACAO || '/' || GRAVADOR FROM PROTOCOLOS WHERE ID = 2")).toString(),
             QStringLiteral("25/0"));
}

// Takes one stored protocol through adding, changing, removing and clearing its periods, then
// through a reload. Each step starts from the links left by the one before, so the order matters.
void TstProtocolo::periodosDoProtocolo()
{
    m_amb->CarregaListas();
    TConfiguracao* c = m_amb->Config();
    TProtocoloMRPA* p = c->PegaProtocoloPorId(1);
    // A marker: it goes back to 0 only if the protocol's own row is written.
    m_amb->Executa(QStringLiteral("UPDATE PROTOCOLOS SET GRAVADOR = 9 WHERE ID = 1"));

    // A new period on a stored protocol: one link inserted, the row updated.
    p->AdicionaPeriodo(c->PegaPeriodoPorId(2));
    // Nothing of the protocol itself has changed; the new link alone produces this state.
    QCOMPARE(p->PegaEstado(), TObjetoPersistente::Modificado);
    p->Grava();
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS WHERE IDPROTOCOLO = 1")), 3);
    QCOMPARE(
        m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS WHERE IDPROTOCOLO = 1 AND IDPERIODO = 2")),
        1);
    // Back to 0, so the row was updated along with the inserted link.
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT GRAVADOR FROM PROTOCOLOS WHERE ID = 1")).toInt(), 0);

    // Only a link changed: the protocol is stored but reports the link's state.
    p->PegaPeriodo(2)->AjustaPeriodo(c->PegaPeriodoPorId(1));
    // PegaEstadoProprio leaves the links out and PegaEstado takes them in, which is why the two
    // differ here.
    QCOMPARE(p->PegaEstadoProprio(), TObjetoPersistente::Gravado);
    QCOMPARE(p->PegaEstado(), TObjetoPersistente::Modificado);
    p->Grava();
    QCOMPARE(p->PegaEstado(), TObjetoPersistente::Gravado);
    QCOMPARE(
        m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS WHERE IDPROTOCOLO = 1 AND IDPERIODO = 1")),
        1);

    TPeriodoProtocolo* manha = p->PegaPeriodo(0);
    // Takes the link out of the live ones, 3 to 2, at once; its row is deleted by the save that
    // follows.
    p->RemovePeriodo(manha);
    QCOMPARE(p->PegaPeriodos().PegaQuantidade(), 2);
    p->Grava();
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS WHERE IDPROTOCOLO = 1")), 2);
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS WHERE ID = 3")), 0);
    // Removing a link must not take the protocol with it.
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOS")), 2);

    // LimpaPeriodos leaves the protocol's own state alone; the links go at the next save.
    p->LimpaPeriodos();
    QCOMPARE(p->PegaEstado(), TObjetoPersistente::Gravado);
    // The new link makes the protocol report Modificado again. The same save inserts it and
    // deletes the two cleared ones, so LIST returns this single period.
    p->AdicionaPeriodo(c->PegaPeriodoPorId(1));
    p->Grava();
    QCOMPARE(
        m_amb->Valor(QStringLiteral("SELECT LIST(IDPERIODO) FROM PROTOCOLOSPERIODOS WHERE IDPROTOCOLO = 1")).toString(),
        QStringLiteral("1"));

    // A reload does not lose the links it reads again.
    p->Recupera(1);
    // The total includes removed items. If the reload kept the old link there as removed, the next
    // save would delete the row that has just been read.
    QCOMPARE(p->PegaPeriodos().PegaQuantidadeTotal(), 1);
    // A change in the protocol itself, so that the save really runs over the reloaded links.
    p->AjustaGravador(4);
    p->Grava();
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS WHERE IDPROTOCOLO = 1")), 1);
}

// Deleting a protocol also deletes its links, while the links of the other protocol and the
// periods, which protocols share, remain.
void TstProtocolo::excluiProtocolo()
{
    m_amb->CarregaListas();
    m_amb->Config()->PegaProtocoloPorId(2)->Apaga();
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOS")), 1);
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS WHERE IDPROTOCOLO = 2")), 0);
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS")), 2);
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM PERIODOS")), 4); // the library stays
}

// Two empty cases: a protocol whose row exists but has no links, and an identifier with no row at
// all.
void TstProtocolo::protocoloSemLinha()
{
    m_amb->Executa(
        QStringLiteral("INSERT INTO PROTOCOLOS (ID, NOME, DURACAO, TIPODURACAO, TIPO) VALUES (8, 'Vazio', 1, 1, 0)"));
    TProtocoloMRPA vazio;
    vazio.Recupera(8);
    QCOMPARE(vazio.PegaPeriodos().PegaQuantidadeTotal(), 0);

    TProtocoloMRPA p;
    // Set beforehand to tell a field that is left alone from one that ends at -1.
    p.AjustaTipo(20);
    p.Recupera(99);
    // After a load without a row these three hold -1, while the type keeps its 20. The state is
    // Gravado all the same, so it does not show that the row was missing.
    QCOMPARE(p.PegaTipoDuracao(), -1);
    QCOMPARE(p.PegaTipoDuracaoDescarte(), -1);
    QCOMPARE(p.PegaGravador(), -1);
    QCOMPARE(p.PegaTipo(), 20); // left as it was
    QCOMPARE(p.PegaID(), 99);
    QCOMPARE(p.PegaEstado(), TObjetoPersistente::Gravado);
}

// Unit 0 counts days and the other units used here, 1, 5 and 7, all count hours. A discard in days
// ends at midnight; one in hours runs from the exact start.
void TstProtocolo::fimDoExame_data()
{
    QTest::addColumn<int>("duracao");
    QTest::addColumn<int>("tipoDuracao");
    QTest::addColumn<int>("descarte");
    QTest::addColumn<int>("tipoDescarte");
    QTest::addColumn<double>("inicio");
    QTest::addColumn<double>("fimExame");
    QTest::addColumn<double>("fimDescarte");
    // 28 February of a leap year, so dia + 1 is the 29th and dia + 2 is 1 March.
    const double dia = CodificaData(2024, 2, 28);
    // From 08:30, 24 hours end at 08:30 the next day and the discard of 2 hours ends at 10:30.
    QTest::newRow("24 horas, descarte de 2 horas") << 24 << 1 << 2 << 1 << dia + CodificaHora(8, 30)
                                                   << dia + 1 + CodificaHora(8, 30) << dia + CodificaHora(10, 30);
    // The exam ends five days later at the same 15:00, but the discard ends at 00:00 of the next
    // day: only 9 hours are discarded.
    QTest::newRow("5 dias, descarte de 1 dia")
        << 5 << 0 << 1 << 0 << dia + CodificaHora(15, 0) << dia + 5 + CodificaHora(15, 0) << dia + 1;
    // 23:00 plus 2 hours is 01:00 of the following day. Units 5 and 7 show that hours are not tied
    // to the value 1.
    QTest::newRow("descarte de 2 horas passa da meia-noite")
        << 48 << 5 << 2 << 7 << dia + CodificaHora(23, 0) << dia + 2 + CodificaHora(23, 0)
        << dia + 1 + CodificaHora(1, 0);
    // Midnight at the beginning of the first day comes before the 09:15 start, so nothing of the
    // exam is discarded.
    QTest::newRow("descarte de 0 dias termina à meia-noite do início")
        << 3 << 0 << 0 << 0 << dia + CodificaHora(9, 15) << dia + 3 + CodificaHora(9, 15) << dia;
}

void TstProtocolo::fimDoExame()
{
    QFETCH(int, duracao);
    QFETCH(int, tipoDuracao);
    QFETCH(int, descarte);
    QFETCH(int, tipoDescarte);
    QFETCH(double, inicio);
    QFETCH(double, fimExame);
    QFETCH(double, fimDescarte);
    // Never saved: both calculations need only these four fields and the start.
    TProtocoloMRPA p;
    p.AjustaDuracao(duracao);
    p.AjustaTipoDuracao(tipoDuracao);
    p.AjustaDuracaoDescarte(descarte);
    p.AjustaTipoDuracaoDescarte(tipoDescarte);
    // Fractions such as 2/24 of a day are not exact in binary, and the two sides get there by
    // different sums, so both are rounded before they are compared.
    QCOMPARE(Arredonda9(p.CalculaFimExame(inicio)), Arredonda9(fimExame));
    QCOMPARE(Arredonda9(p.CalculaFimDescarte(inicio)), Arredonda9(fimDescarte));
}

// Searches by name are exact: another letter case or one trailing blank finds nothing, and what is
// not found comes back as null.
void TstProtocolo::buscasNaConfiguracao()
{
    m_amb->CarregaListas();
    TConfiguracao* c = m_amb->Config();
    TProtocoloMRPA* mrpa = c->PegaProtocoloPorId(1);
    QCOMPARE(c->PegaProtocoloPorNome(QStringLiteral("Protocolo de MRPA 3 dias")), mrpa);
    QVERIFY(!c->PegaProtocoloPorNome(QStringLiteral("protocolo de mrpa 3 dias")));
    QVERIFY(!c->PegaProtocoloPorNome(QStringLiteral("Protocolo de MRPA 3 dias ")));
    QCOMPARE(c->PegaPeriodoPorNome(QStringLiteral("Período de Sono (MAPA)")), c->PegaPeriodoPorId(2));
    QCOMPARE(c->PegaTipoPeriodoPorNome(QStringLiteral("Vigília")), c->PegaTipoPeriodoPorId(1));
    QVERIFY(!c->PegaTipoPeriodoPorId(7));
    // A removed protocol waits in the tail but is no longer found.
    c->Protocolos.Remove(mrpa);
    QVERIFY(!c->PegaProtocoloPorId(1));
    QVERIFY(!c->PegaProtocoloPorNome(QStringLiteral("Protocolo de MRPA 3 dias")));
    // Still two in all: removal hides the protocol from the searches but keeps it in the
    // collection.
    QCOMPARE(c->Protocolos.PegaQuantidadeTotal(), 2);
}

// The list, the description for a number of minutes and the minutes for a description all come
// from the INTERVALOS table through the connection passed in.
void TstProtocolo::intervalos()
{
    db::TConexao& con = m_amb->Conexao();
    const QStringList lista = PegaListaIntervalos(con);
    QCOMPARE(lista.size(), m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM INTERVALOS")));
    QVERIFY(lista.contains(QStringLiteral("1 hora")));
    QCOMPARE(PegaDescricaoIntervalo(con, 60), QStringLiteral("1 hora"));
    QCOMPARE(PegaMinutosIntervalo(con, QStringLiteral("1 hora")), 60);
    // Each description must lead to its minutes and back to itself, which fails if two
    // descriptions share the same minutes.
    for (const QString& descricao : lista)
        QCOMPARE(PegaDescricaoIntervalo(con, PegaMinutosIntervalo(con, descricao)), descricao);
    // Unknown minutes give an empty text and an unknown description gives -1; neither throws.
    QCOMPARE(PegaDescricaoIntervalo(con, 7), QString());
    QCOMPARE(PegaMinutosIntervalo(con, QStringLiteral("7 minutos")), -1);
    // The letter case counts, so this is a different description.
    QCOMPARE(PegaMinutosIntervalo(con, QStringLiteral("1 HORA")), -1);
    QCOMPARE(PegaMinutosIntervalo(con, QString()), -1);
    QCOMPARE(PegaMinutosIntervalo(con, QString(60, u'x')), -1); // longer than the column
}

// A value that does not fit is refused with an error and never shortened, on updates of a protocol
// and a period and on the insert of a type.
void TstProtocolo::valorQueNaoCabe()
{
    m_amb->CarregaListas();
    TProtocoloMRPA* p = m_amb->Config()->PegaProtocoloPorId(2);
    // One character more than the 100 the message mentions.
    p->AjustaNome(QString(101, u'N'));
    const QString erro = TAmbienteEntidades::ErroAoGravar(*p);
    QVERIFY2(erro.contains(QStringLiteral("\"Nome\" do protocolo aceita no máximo 100")), qPrintable(erro));
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT NOME FROM PROTOCOLOS WHERE ID = 2")).toString(),
             QStringLiteral("Protocolo de MAPA 24 horas"));

    TPeriodo* periodo = m_amb->Config()->PegaPeriodoPorId(1);
    // Still a time to the eye, but too long for the column; the row must keep 07:00.
    periodo->AjustaHoraInicial(QStringLiteral("07:00:00:000"));
    QVERIFY_THROWS_EXCEPTION(db::EBancoDeDados, periodo->Grava());
    QCOMPARE(m_amb->Valor(QStringLiteral("SELECT HORAINICIAL FROM PERIODOS WHERE ID = 1")).toString(),
             QStringLiteral("07:00"));

    TTipoPeriodo tipo;
    // Short enough, but ☾ cannot be stored in the column's character set, so the insert is refused
    // and only the stock types remain.
    tipo.AjustaNome(QStringLiteral("Sono ☾"));
    QVERIFY_THROWS_EXCEPTION(db::EBancoDeDados, tipo.Grava());
    QCOMPARE(m_amb->Conta(QStringLiteral("SELECT COUNT(*) FROM TIPOSPERIODOS")), 2);
}

QTEST_GUILESS_MAIN(TstProtocolo)
#include "tst_protocolo.moc"
