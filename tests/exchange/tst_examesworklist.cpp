// The worklist window's rules on a test database and a real worklist
// server: display names, dates, filters and order; the modality list in
// the settings store; the query's rows, columns and colours and its
// failures; the actions on items and on exams in progress.
#include "bancoteste.h"
#include "exchange/examesworklist.h"
#include "mensagensteste.h"
#include "pacientesexamesteste.h"
#include "platform/registro.h"
#include "relogioteste.h"
#include "servidoresdicom.h"
#include "store/configuracao.h"
#include "store/datamodule.h"

#include <QtTest>
#include <cmath>
#include <memory>

using dicom::TItemWorklist;
using T = TExamesWorklist;

namespace {

// Five worklist items in Latin-1 and UTF-8, two of them for the same patient on different days and
// one without a birth date. The tests find them by accession number: ABC123, XYZ789 and UTF001
// belong to the three UIDs below.
const QStringList kItens{QStringLiteral("latin1_silva.dump"), QStringLiteral("latin1_conceicao.dump"),
                         QStringLiteral("utf8_avila.dump"), QStringLiteral("latin1_silva_anterior.dump"),
                         QStringLiteral("latin1_sem_nascimento.dump")};
// These must match the UIDs in the item files, because an exam in the database is tied to its
// worklist row by this value.
const QString kUidSilva = QStringLiteral("1.2.826.0.1.3680043.10.543.101");
const QString kUidConceicao = QStringLiteral("1.2.826.0.1.3680043.10.543.102");
const QString kUidAvila = QStringLiteral("1.2.826.0.1.3680043.10.543.103");

TItemWorklist Item(const QString& nome, const QString& data, const QString& hora, const QString& accession = {},
                   const QString& modality = QStringLiteral("BPM"))
{
    TItemWorklist i;
    i[TItemWorklist::NomePaciente] = nome;
    i[TItemWorklist::DataInicio] = data;
    i[TItemWorklist::HoraInicio] = hora;
    i[TItemWorklist::AccessionNumber] = accession;
    i[TItemWorklist::Modality] = modality;
    i[TItemWorklist::IdPaciente] = QStringLiteral("PR-") + accession.toLower();
    i[TItemWorklist::StudyInstanceUID] = QStringLiteral("1.2.3.") + QString::number(accession.size());
    return i;
}

QString LeModalidades()
{
    TRegistro r;
    // Opened without creating the key, so that reading does not change the store. A missing key
    // gives a text that no stored list would equal.
    return r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\DICOM\\Filtros"), false)
        ? r.LeTexto(QStringLiteral("FiltroWorklistModalities"))
        : QStringLiteral("<ausente>");
}

void GravaModalidades(const QString& valor)
{
    TRegistro r;
    r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\DICOM\\Filtros"), true);
    r.EscreveTexto(QStringLiteral("FiltroWorklistModalities"), valor);
    // Written out at once so that the model finds the value when it loads its filters.
    r.Sincroniza();
}

// A test database, the in-progress list, the recording patients side and
// the model, with the worklist peer's settings when one is given.
struct TCenario : TBaseWorklistTeste {
    // Built in the constructor body once the settings are pointed at the servers. As a member of
    // the derived struct it is destroyed before the database and the patients side it was given.
    std::unique_ptr<T> modelo;

    explicit TCenario(const TServidorDicomTeste* worklist = nullptr, const TServidorDicomTeste* envio = nullptr)
    {
        ApontaServidoresDicom(configuracao, worklist, envio);
        modelo = std::make_unique<T>(banco.Conexao(), Andamento(), pacientes);
    }
    TModeloConsulta& Andamento() { return pDataModule->pSQLClientDataSetAndamento; }
    db::TConexao& Conexao() { return banco.Conexao(); }
    // The worklist row whose accession number is 'accession'.
    int Linha(const QString& accession) const
    {
        // Rows are sorted and change with a query, so tests look a row up by accession number
        // after loading. The -1 for no match is the same value associaRecusado passes to mean that
        // no item is chosen.
        for (int i = 0; i < modelo->Linhas(); ++i)
            if (modelo->Celula(i, T::ColAccession) == accession)
                return i;
        return -1;
    }
    // Makes the in-progress row of exam 'id' current.
    void SelecionaAndamento(int id)
    {
        // If the id is not in the list, the current row stays as it was.
        for (int i = 0; i < Andamento().Quantidade(); ++i)
            if (Andamento().Valor(i, QStringLiteral("ID")).toInt() == id)
                Andamento().AjustaLinhaAtual(i);
    }
    QVariant Coluna(int idExame, const QString& coluna)
    {
        // Reads the row straight from the database, past the model and its lists. A missing exam
        // gives an invalid QVariant, which counts as null and converts to 0 or to an empty text.
        db::TConsulta q(Conexao(), QStringLiteral("SELECT * FROM EXAMES WHERE ID = :ID"));
        q.Param(QStringLiteral("ID")).AjustaInteiro(idExame);
        q.Abre();
        return q.Vazia() ? QVariant() : q.Campo(coluna).Valor();
    }
};

} // namespace

// Slots that query start their own worklist server before the scenario, since the scenario copies
// the server's address into the settings.
class TstExamesWorklist : public QObject {
    Q_OBJECT
private slots:
    void separaCampos_data();
    void separaCampos();
    void converteDataHora_data();
    void converteDataHora();
    void filtros_data();
    void filtros();
    void ordem_data();
    void ordem();
    void modalidadesGuardadas();
    void consultaPreencheGrade();
    void coresDasLinhas();
    void consultaSemConfiguracao_data();
    void consultaSemConfiguracao();
    void consultaFalha_data();
    void consultaFalha();
    void pesquisa();
    void testaServidores();
    void iniciaExameDoItem_data();
    void iniciaExameDoItem();
    void abreExameEmAndamento();
    void associa_data();
    void associa();
    void associaRecusado_data();
    void associaRecusado();
    void associaFalhaBanco();
    void retira();
    void enviaTodos();
};

void TstExamesWorklist::separaCampos_data()
{
    QTest::addColumn<QString>("dicom");
    QTest::addColumn<QString>("exibido");
    // DICOM keeps a name as family, given, middle, prefix, suffix; it is shown as prefix, given,
    // middle, family, suffix. The empty middle part here must not leave a double blank.
    QTest::newRow("prefixo") << "SILVA^JOSE^^DR" << "DR JOSE SILVA";
    QTest::newRow("cinco") << "SILVA^JOSE^CARLOS^DR^JR" << "DR JOSE CARLOS SILVA JR";
    QTest::newRow("so familia") << "SILVA" << "SILVA";
    QTest::newRow("vazio") << "" << "";
    // Two empty parts in a row, middle and prefix, still count as positions, so NETA is taken as
    // the suffix and goes last.
    QTest::newRow("sufixo sem meio") << "LIMA^ANA^^^NETA" << "ANA LIMA NETA";
}

void TstExamesWorklist::separaCampos()
{
    QFETCH(QString, dicom);
    QFETCH(QString, exibido);
    QCOMPARE(T::SeparaCampos(dicom), exibido);
}

void TstExamesWorklist::converteDataHora_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("hora");
    QTest::addColumn<QString>("dataExibida");
    QTest::addColumn<QString>("horaExibida");
    QTest::newRow("completas") << "20240315" << "083000" << "15/03/2024" << "08:30:00";
    // The fraction of a second is dropped and the first six digits are shown.
    QTest::newRow("hora com fracao") << "20240315" << "083000.25" << "15/03/2024" << "08:30:00";
    // Values too short to be a full date or time pass through untouched, instead of being padded
    // or cut into a wrong one.
    QTest::newRow("curtas: como recebidas") << "202403" << "0830" << "202403" << "0830";
    QTest::newRow("vazias") << "" << "" << "" << "";
}

void TstExamesWorklist::converteDataHora()
{
    QFETCH(QString, data);
    QFETCH(QString, hora);
    QFETCH(QString, dataExibida);
    QFETCH(QString, horaExibida);
    QCOMPARE(T::ConverteData(data), dataExibida);
    QCOMPARE(T::ConverteHora(hora), horaExibida);
}

void TstExamesWorklist::filtros_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QStringList>("aceitos");
    QTest::newRow("nome em minusculas") << "nome" << "silva" << QStringList{"A1"};
    // The search runs on the displayed name: "dr jose" matches "DR JOSE SILVA" but would not be
    // found in the raw "SILVA^JOSE^^DR".
    QTest::newRow("nome exibido com prefixo") << "nome" << "dr jose" << QStringList{"A1"};
    // Only a to z change case, so "conceição" becomes "CONCEIçãO" and does not match "CONCEIÇÃO".
    // The next row finds it with the capitals typed.
    QTest::newRow("nome acentuado: so a-z mudam") << "nome" << "conceição" << QStringList{};
    QTest::newRow("nome acentuado exato") << "nome" << "CONCEIÇÃO" << QStringList{"B22"};
    // Part of the value is enough and case is ignored: the item's id is "PR-b22".
    QTest::newRow("prontuario") << "prontuario" << "pr-b2" << QStringList{"B22"};
    QTest::newRow("uid") << "uid" << "1.2.3.3" << QStringList{"B22"};
    QTest::newRow("modality parcial") << "modality" << "bp" << QStringList{"A1", "B22"};
    QTest::newRow("modality outra") << "modality" << "ECG" << QStringList{"C333"};
    // Unlike name, record number and modality, the accession number is compared as typed, so "a1"
    // does not find "A1". Part of it is still enough, as the next row shows.
    QTest::newRow("accession sensivel a caixa") << "accession" << "a1" << QStringList{};
    QTest::newRow("accession") << "accession" << "C3" << QStringList{"C333"};
    QTest::newRow("data marcada") << "data" << "16/03/2024" << QStringList{"B22"};
}

void TstExamesWorklist::filtros()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QStringList, aceitos);
    const QList<TItemWorklist> itens{Item("SILVA^JOSE^^DR", "20240315", "083000", "A1"),
                                     Item("CONCEIÇÃO^MARIA", "20240316", "090000", "B22"),
                                     Item("LIMA^ANA", "20240315", "100000", "C333", "ECG")};
    // A filter left at its default lets everything through, so each row exercises just the one
    // field it sets.
    TFiltrosWorklist f;
    if (campo == u"nome")
        f.nome = valor;
    else if (campo == u"prontuario")
        f.prontuario = valor;
    else if (campo == u"uid")
        f.studyInstanceUID = valor;
    else if (campo == u"modality")
        f.modality = valor;
    else if (campo == u"accession")
        f.accessionNumber = valor;
    else {
        // The date takes part only when it is ticked, so both members have to be set.
        f.dataSelecionada = true;
        f.data = QDate::fromString(valor, QStringLiteral("dd/MM/yyyy"));
    }
    QStringList obtidos;
    for (const TItemWorklist& i : T::FiltraEOrdena(itens, f))
        obtidos << i[TItemWorklist::AccessionNumber];
    // Sorted here because the order of the result is the subject of ordem().
    obtidos.sort();
    QCOMPARE(obtidos, aceitos);
}

void TstExamesWorklist::ordem_data()
{
    QTest::addColumn<QList<TItemWorklist>>("itens");
    QTest::addColumn<QStringList>("ordem");
    // Items 2 and 4 share name and date and are separated by the time: 09:00 before 10:00. Item 1
    // is a day later and comes last in spite of its early hour.
    QTest::newRow("nome exibido, depois data, depois hora")
        << QList<TItemWorklist>{Item("SILVA^JOSE^^DR", "20240316", "080000", "1"),
                                Item("SILVA^JOSE^^DR", "20240315", "100000", "2"),
                                Item("LIMA^ANA", "20240320", "080000", "3"),
                                Item("SILVA^JOSE^^DR", "20240315", "090000", "4")}
        << QStringList{"3", "4", "2", "1"}; // "ANA LIMA", then "DR JOSE SILVA" by date and time
    // The order is that of signed bytes: an accented letter counts as negative and so sorts before
    // the plain ones, and "ÉRICA LIMA" precedes "ANA SOUZA".
    QTest::newRow("letra acentuada antes de A")
        << QList<TItemWorklist>{Item("SOUZA^ANA", "20240315", "080000", "1"),
                                Item("LIMA^ÉRICA", "20240315", "080000", "2"),
                                Item("ZANON^BRUNO", "20240315", "080000", "3")}
        << QStringList{"2", "1", "3"}; // "ÉRICA LIMA" first
    // The end of the shorter name counts as a zero byte: an accented letter
    // after the common part sorts before it, a plain one after it.
    QTest::newRow("prefixo seguido de letra acentuada")
        << QList<TItemWorklist>{Item("JOSE", "20240315", "080000", "1"), Item("JOSÉ", "20240315", "080000", "2"),
                                Item("JOS", "20240315", "080000", "3")}
        << QStringList{"2", "3", "1"};
    // Shown as "b beta" and "A ALFA", these are compared as "B BETA" and "A ALFA".
    QTest::newRow("so a-z em maiusculas")
        << QList<TItemWorklist>{Item("beta^b", "20240315", "080000", "1"),
                                Item("ALFA^A", "20240315", "080000", "2")}
        << QStringList{"2", "1"};
    // Equal keys must keep the order in which the server sent them, so the sort has to be a stable
    // one.
    QTest::newRow("empates na ordem recebida")
        << QList<TItemWorklist>{Item("LIMA^ANA", "20240315", "080000", "1"),
                                Item("LIMA^ANA", "20240315", "080000", "2"),
                                Item("LIMA^ANA", "20240315", "080000", "3")}
        << QStringList{"1", "2", "3"};
    // Times compare as text after conversion: "09:30:00" comes before "1000" because '0' is less
    // than '1'. Taken as numbers, 1000 would come before 93000.
    QTest::newRow("hora curta como recebida")
        << QList<TItemWorklist>{Item("LIMA^ANA", "20240315", "1000", "1"),
                                Item("LIMA^ANA", "20240315", "093000", "2")}
        << QStringList{"2", "1"};
}

void TstExamesWorklist::ordem()
{
    QFETCH(QList<TItemWorklist>, itens);
    QFETCH(QStringList, ordem);
    QStringList obtida;
    // Default filters accept each item, so only the ordering is at work here.
    for (const TItemWorklist& i : T::FiltraEOrdena(itens, TFiltrosWorklist()))
        obtida << i[TItemWorklist::AccessionNumber];
    QCOMPARE(obtida, ordem);
}

void TstExamesWorklist::modalidadesGuardadas()
{
    TWorklistTeste wl(kItens);
    TCenario c(&wl);
    // A stored list with mixed case, an empty entry and a repeated code. Loading it has to give
    // two codes, ECG and OT.
    GravaModalidades(QStringLiteral("ot,ECG,,Ot"));
    c.modelo->CarregaFiltros(QStringLiteral("ECG"));
    QCOMPARE(c.modelo->Filtros.modality, QStringLiteral("ECG"));
    // Code strings: kept in upper case, as they go out.
    QCOMPARE(c.modelo->ListaModalidades(), (QStringList{"ECG", "OT"}));
    QVERIFY(!c.modelo->Filtros.dataSelecionada);
    // A date is filled in ready for use but left unticked, so it does not restrict the first
    // query.
    QCOMPARE(c.modelo->Filtros.data, QDate(2024, 3, 15));

    // a modality searched for the first time is kept at once; it joins the
    // box's list only after a search that showed an item
    c.modelo->CarregaServidores(c.configuracao);
    c.modelo->Filtros.modality = QStringLiteral("XA");
    // True means that the query was made, not that something was found. The one row counted next
    // is the empty row of a grid without items.
    QVERIFY(c.modelo->Pesquisa());
    QCOMPARE(c.modelo->Linhas(), 1);
    // XA is stored although nothing was found for it, and the stored list is kept in alphabetical
    // order.
    QCOMPARE(LeModalidades(), QStringLiteral("ECG,OT,XA"));
    QCOMPARE(c.modelo->ListaModalidades(), (QStringList{"ECG", "OT"}));
    // Typed in lower case: the peer gets (and answers) the code in upper
    // case, and that is what is kept.
    c.modelo->Filtros.modality = QStringLiteral("bpm");
    QVERIFY(c.modelo->Pesquisa());
    QCOMPARE(c.mensagens.Quantidade(), 0);
    QCOMPARE(c.modelo->Linhas(), 5);
    // In the open window a new code goes to the end of the box's list, while the stored list
    // checked next has it in sorted place.
    QCOMPARE(c.modelo->ListaModalidades(), (QStringList{"ECG", "OT", "BPM"}));
    QCOMPARE(LeModalidades(), QStringLiteral("BPM,ECG,OT,XA"));

    // a later window offers them all; no modality set gives "BPM"
    T outro(c.Conexao(), c.Andamento(), c.pacientes);
    // With an empty argument the modality falls back to "BPM". XA, absent from the first window's
    // box, is offered here because it was stored.
    outro.CarregaFiltros(QString());
    QCOMPARE(outro.Filtros.modality, QStringLiteral("BPM"));
    QCOMPARE(outro.ListaModalidades(), (QStringList{"BPM", "ECG", "OT", "XA"}));
}

void TstExamesWorklist::consultaPreencheGrade()
{
    TWorklistTeste wl(kItens);
    TCenario c(&wl);
    TPacientesExamesTeste::InserePaciente(c.Conexao(), 10, QStringLiteral("MARIA CONCEIÇÃO"),
                                          datahora::CodificaData(1980, 1, 2));
    // Inserted before the query so that the item of the same UID comes up with this exam's id. The
    // last two arguments are the DICOM flag and the status, 2 being an exam already sent.
    TPacientesExamesTeste::InsereExame(c.Conexao(), 501, 10, kUidConceicao, 1, 2);
    // Inicia() loads the filters and the servers and runs the first query, so the grid is ready
    // when it returns.
    c.modelo->Inicia(c.configuracao);
    QVERIFY(c.modelo->GradeHabilitada());
    QVERIFY(c.modelo->WorklistAcessivel);
    QCOMPARE(c.mensagens.Quantidade(), 0);
    QCOMPARE(c.modelo->Linhas(), 5);
    QStringList nomes;
    for (int i = 0; i < c.modelo->Linhas(); ++i)
        nomes << c.modelo->Celula(i, T::ColNome) + u' ' + c.modelo->Celula(i, T::ColData);
    // Sorted by displayed name with the accented one first; the two items of the same patient
    // follow by date.
    QCOMPARE(nomes, (QStringList{"ÉLIO ÁVILA 15/03/2024", "DR JOSE SILVA 14/03/2024", "DR JOSE SILVA 15/03/2024",
                                 "MARIA CONCEIÇÃO 16/03/2024", "PEDRO SOUZA 17/03/2024"}));
    const int s = c.Linha(QStringLiteral("ABC123"));
    // One value per column, in column order, so this list has to grow along with kColunas. The
    // last value is the id of the item's exam, with "0" for none.
    const QStringList esperado{"DR JOSE SILVA", "M", "10/04/1965", kUidSilva, "P001", "BPM", "15/03/2024",
                               "08:30:00", "ABC123", "1.72", "80", "LIMA^ANA", "MAPA 24 horas", "SILVA^JOSE^^DR", "0"};
    for (int col = 0; col < T::kColunas; ++col)
        QCOMPARE(c.modelo->Celula(s, col), esperado.at(col));
    // This item's time came with four digits and is shown as received.
    QCOMPARE(c.modelo->Celula(c.Linha(QStringLiteral("ABC100")), T::ColHora), QStringLiteral("1000"));
    QCOMPARE(c.modelo->Celula(c.Linha(QStringLiteral("XYZ789")), T::ColIdExame), QStringLiteral("501"));
    QCOMPARE(c.modelo->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Study Instance UID"));
    // The description column is filled but has no heading.
    QCOMPARE(c.modelo->headerData(12, Qt::Horizontal).toString(), QString());
}

void TstExamesWorklist::coresDasLinhas()
{
    TWorklistTeste wl(kItens);
    TCenario c(&wl);
    TPacientesExamesTeste::InserePaciente(c.Conexao(), 10, QStringLiteral("X"), 0);
    // Ávila: an exam in progress (status 1); Conceição: sent (status 2)
    TPacientesExamesTeste::InsereExame(c.Conexao(), 501, 10, kUidAvila, 1, 1);
    TPacientesExamesTeste::InsereExame(c.Conexao(), 502, 10, kUidConceicao, 1, 2);
    // Three states are set up: Ávila's exam is on the in-progress list, Conceição's is finished,
    // and Silva's item has no exam yet.
    c.modelo->Inicia(c.configuracao);
    QCOMPARE(c.modelo->CorLinha(c.Linha(QStringLiteral("UTF001"))), T::kCorEmAndamento);
    QCOMPARE(c.modelo->CorLinha(c.Linha(QStringLiteral("XYZ789"))), T::kCorRealizado);
    QCOMPARE(c.modelo->CorLinha(c.Linha(QStringLiteral("ABC123"))), T::kCorPendente);
    // The colour reaches the view through the background role of an ordinary cell too, not just
    // through CorLinha.
    QCOMPARE(c.modelo->data(c.modelo->index(c.Linha(QStringLiteral("ABC123")), 4), Qt::BackgroundRole).value<QColor>(),
             T::kCorPendente);

    // the in-progress test answers for the UID, not for column 14
    TPacientesExamesTeste::InsereExame(c.Conexao(), 503, 10, kUidSilva, 1, 0);
    // Refreshing the in-progress list is enough to change the colour. The exam id in the row dates
    // from the last query and stays "0" until the next one.
    c.Andamento().Atualiza();
    QCOMPARE(c.modelo->CorLinha(c.Linha(QStringLiteral("ABC123"))), T::kCorEmAndamento);
    QCOMPARE(c.modelo->Celula(c.Linha(QStringLiteral("ABC123")), T::ColIdExame), QStringLiteral("0"));

    // an exam withdrawn from the list: its item is done
    db::TConsulta(c.Conexao(), QStringLiteral("UPDATE EXAMES SET DCM_EXAMEDICOM = 0 WHERE ID = 501")).Executa();
    // Exam 501 is no longer in progress, but the row still carries its id from the query, and a
    // row with an exam that is not in progress counts as done.
    c.Andamento().Atualiza();
    QCOMPARE(c.modelo->CorLinha(c.Linha(QStringLiteral("UTF001"))), T::kCorRealizado);
}

void TstExamesWorklist::consultaSemConfiguracao_data()
{
    QTest::addColumn<QString>("falta");
    QTest::newRow("servidor") << "servidor";
    QTest::newRow("porta 0") << "porta 0";
    QTest::newRow("porta fora de 1-65535") << "porta 70000";
    QTest::newRow("AE local") << "ae";
}

void TstExamesWorklist::consultaSemConfiguracao()
{
    QFETCH(QString, falta);
    TWorklistTeste wl(kItens);
    TCenario c(&wl);
    // For the port out of range the real port is added to 65536. Cut to 16 bits it would be the
    // real port again, and the query would wrongly succeed: 65536 + 11112 = 76648, which wraps to
    // 11112.
    if (falta == u"servidor")
        c.configuracao.AjustaServidorWorklist(QString());
    else if (falta == u"porta 0")
        c.configuracao.AjustaPortaWorklist(0);
    else if (falta == u"porta 70000")
        c.configuracao.AjustaPortaWorklist(65536 + wl.Porta()); // no wrap onto the real port
    else
        c.configuracao.AjustaLocalAEWorklist(QString());
    c.modelo->Inicia(c.configuracao);
    QVERIFY(!c.modelo->WorklistAcessivel);
    QVERIFY(!c.modelo->GradeHabilitada());
    QCOMPARE(c.modelo->Linhas(), 1);
    QVERIFY(c.modelo->LinhaVazia(0));
    // Incomplete settings are not reported as an error. The grid is just disabled with its one
    // empty row, unlike the failed query of consultaFalha.
    QCOMPARE(c.mensagens.Quantidade(), 0);
}

void TstExamesWorklist::consultaFalha_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("AE chamado errado") << "ae";
    QTest::newRow("servidor parado") << "parado";
}

void TstExamesWorklist::consultaFalha()
{
    QFETCH(QString, caso);
    TWorklistTeste wl(kItens);
    TCenario c(&wl);
    c.modelo->Inicia(c.configuracao);
    // A good query comes first, so the checks below prove that a failure clears the five rows
    // already shown.
    QCOMPARE(c.modelo->Linhas(), 5);
    if (caso == u"ae")
        c.configuracao.AjustaTargetAEWorklist(QStringLiteral("OUTRO"));
    else
        wl.Para();
    QList<bool> aguarde;
    // Records each call that shows or hides the wait notice. It has to begin with true and end
    // with false, so the notice does not stay up after an error.
    c.modelo->MostraAguarde = [&](bool v) { aguarde << v; };
    // The model keeps the server data it was last given, so a change in the settings takes effect
    // only after this call.
    c.modelo->CarregaServidores(c.configuracao);
    // The result is true even though the query fails: it was attempted, and the failure is told by
    // the message and the disabled grid.
    QVERIFY(c.modelo->Pesquisa());
    QCOMPARE(c.mensagens.Quantidade(), 1);
    QCOMPARE(c.mensagens.Mensagens().first().titulo, QStringLiteral("Atenção!"));
    QVERIFY(c.mensagens.UltimoTexto().startsWith(QStringLiteral("Erro ao consultar a worklist:\n")));
    // The fixed text has 30 characters with its line break, so a length over 32 means at least
    // three characters of reason.
    QVERIFY(c.mensagens.UltimoTexto().size() > 32); // the reason follows
    QVERIFY(!c.modelo->GradeHabilitada());
    QCOMPARE(c.modelo->Linhas(), 1);
    QVERIFY(!c.modelo->WorklistAcessivel);
    QCOMPARE(aguarde.first(), true);
    QCOMPARE(aguarde.last(), false);
}

void TstExamesWorklist::pesquisa()
{
    TWorklistTeste wl(kItens);
    TCenario c(&wl);
    c.modelo->Inicia(c.configuracao);
    // nothing to search by: a message and no query
    c.modelo->Filtros.modality.clear();
    c.modelo->Filtros.accessionNumber.clear();
    // With the server stopped, an attempted query would give a connection error and clear the
    // grid. One message and five rows prove that none was made.
    wl.Para();
    QVERIFY(!c.modelo->Pesquisa());
    // Textos() gives each message as its title, a colon and its text.
    QCOMPARE(c.mensagens.Textos(), QStringList{"Atenção!: Preencha pelo menos um filtro."});
    QCOMPARE(c.modelo->Linhas(), 5);

    // a ticked date alone is enough
    TWorklistTeste wl2(kItens);
    // The first server is stopped, so the settings move to a second one and have to be loaded into
    // the model again.
    c.configuracao.AjustaPortaWorklist(wl2.Porta());
    c.modelo->CarregaServidores(c.configuracao);
    c.mensagens.Limpa();
    c.modelo->Filtros.dataSelecionada = true;
    c.modelo->Filtros.data = QDate(2024, 3, 15);
    QVERIFY(c.modelo->Pesquisa());
    QCOMPARE(c.mensagens.Quantidade(), 0);
    // Two of the five items are dated 15 March 2024, those of Ávila and Silva.
    QCOMPARE(c.modelo->Linhas(), 2);
    QCOMPARE(c.modelo->Celula(0, T::ColNome), QStringLiteral("ÉLIO ÁVILA"));

    // items returned, none shown: one empty row, the grid enabled
    c.modelo->Filtros.nome = QStringLiteral("ninguém");
    QVERIFY(c.modelo->Pesquisa());
    QCOMPARE(c.modelo->Linhas(), 1);
    QVERIFY(c.modelo->LinhaVazia(0));
    // An empty result leaves the grid enabled, while a failed query or missing settings disable
    // it.
    QVERIFY(c.modelo->GradeHabilitada());
    // The empty row is not an item: starting an exam from it does nothing and says nothing.
    QCOMPARE(c.modelo->IniciaExameDoItem(0), int(T::Permanece));
    QCOMPARE(c.mensagens.Quantidade(), 0);
}

void TstExamesWorklist::testaServidores()
{
    // No items are needed, as only the connection is tested.
    TWorklistTeste wl({});
    TArmazenamentoTeste st;
    TCenario c(&wl, &st);
    QSignalSpy testados(c.modelo.get(), &T::ServidoresTestados);
    c.modelo->CarregaServidores(c.configuracao);
    c.modelo->TestaServidores();
    QVERIFY(c.modelo->WorklistAcessivel);
    QVERIFY(c.modelo->EnvioAcessivel);
    st.Para();
    // The worklist server keeps running but refuses the wrong called AE title, which counts as not
    // accessible just like the stopped store server.
    c.configuracao.AjustaTargetAEWorklist(QStringLiteral("OUTRO"));
    c.modelo->CarregaServidores(c.configuracao);
    c.modelo->TestaServidores();
    QVERIFY(!c.modelo->WorklistAcessivel);
    QVERIFY(!c.modelo->EnvioAcessivel);
    // One signal for each TestaServidores() call, whether the servers answered or not.
    QCOMPARE(testados.count(), 2);
}

void TstExamesWorklist::iniciaExameDoItem_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("accession");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QString>("mensagem");
    // An answer of 0 means that no reply is queued, because these cases end without a question.
    QTest::newRow("em andamento") << "andamento" << "ABC123" << 0 << int(T::Permanece)
                                  << "Atenção: Não é possível editar um exame a partir do worklist. Use a lista de "
                                     "exames em andamento";
    QTest::newRow("ja realizado") << "realizado" << "ABC123" << 0 << int(T::Permanece)
                                  << "Alerta: Este exame já foi realizado.";
    // A patient counts as registered when both displayed name and birth date match: the one
    // inserted by the test is DR JOSE SILVA, born 10/04/1965.
    QTest::newRow("paciente cadastrado, Sim") << "cadastrado" << "ABC123" << int(BotaoSim)
                                              << int(T::NovoExameDaWorklist)
                                              << "Atenção!: Este paciente já foi cadastrado anteriormente.\nDeseja "
                                                 "iniciar um novo exame para este paciente?";
    QTest::newRow("paciente cadastrado, Nao") << "cadastrado" << "ABC123" << int(BotaoNao) << int(T::Permanece)
                                              << "Atenção!: Este paciente já foi cadastrado anteriormente.\nDeseja "
                                                 "iniciar um novo exame para este paciente?";
    QTest::newRow("paciente novo") << "novo" << "XYZ789" << 0 << int(T::NovoPacienteDaWorklist) << "";
    // This item has no birth date, so the message ends with an empty value after its colon, and no
    // patient is prepared.
    QTest::newRow("nascimento invalido") << "novo" << "ND001" << 0 << int(T::Permanece)
                                         << "Atenção!: Data de nascimento inválida no item da worklist: ";
}

void TstExamesWorklist::iniciaExameDoItem()
{
    QFETCH(QString, caso);
    QFETCH(QString, accession);
    QFETCH(int, resposta);
    QFETCH(int, resultado);
    QFETCH(QString, mensagem);
    TWorklistTeste wl(kItens);
    TCenario c(&wl);
    TPacientesExamesTeste::InserePaciente(c.Conexao(), 10, QStringLiteral("DR JOSE SILVA"),
                                          datahora::CodificaData(1965, 4, 10));
    // Inserted under another UID so that the query leaves the row's exam id at "0". The UID is
    // corrected in the database afterwards.
    if (caso == u"andamento")
        // column 14 "0" does not matter: the in-progress test comes first
        TPacientesExamesTeste::InsereExame(c.Conexao(), 501, 10, QStringLiteral("outro"), 1, 0);
    if (caso == u"realizado")
        TPacientesExamesTeste::InsereExame(c.Conexao(), 501, 10, kUidSilva, 0, 2);
    c.modelo->Inicia(c.configuracao);
    // The in-progress list is not refreshed here after the update, so IniciaExameDoItem() has to
    // find the exam's present state by itself.
    if (caso == u"andamento") {
        db::TConsulta(c.Conexao(), QStringLiteral("UPDATE EXAMES SET DCM_STUDYINSTANCEUID = '") + kUidSilva
                                       + QStringLiteral("' WHERE ID = 501"))
            .Executa();
    }
    // Replies are queued before the call, because the question is put and answered inside it.
    if (resposta)
        c.mensagens.Responde(resposta);
    const int linha = c.Linha(accession);
    QCOMPARE(c.modelo->IniciaExameDoItem(linha), resultado);
    QCOMPARE(c.mensagens.Textos().join(u'|'), mensagem);

    // The recording patients side keeps what it was handed: the patient's id, then the item's
    // values as the worklist sent them, with the name still in DICOM form and the height in
    // metres.
    if (caso == u"cadastrado" && resposta == BotaoSim)
        QCOMPARE(c.pacientes.novoExame, (QStringList{"10", "P001", "ABC123", "SILVA^JOSE^^DR", kUidSilva,
                                                     "MAPA 24 horas", "BPM", "LIMA^ANA", "1.72", "80", "1"}));
    else
        QVERIFY(c.pacientes.novoExame.isEmpty());
    // The patient data gets the displayed name, while the pending exam keeps the DICOM name, the
    // UID and the texts of height and weight as they came, so that they can go back out unchanged.
    if (caso == u"novo" && resultado == T::NovoPacienteDaWorklist) {
        QCOMPARE(c.pacientes.pacientePreparado.nome, QStringLiteral("MARIA CONCEIÇÃO"));
        QCOMPARE(c.pacientes.pacientePreparado.prontuario, QStringLiteral("P002"));
        QCOMPARE(c.pacientes.pacientePreparado.nascimento, datahora::CodificaData(1980, 1, 2));
        QCOMPARE(c.pacientes.pacientePreparado.sexo, 1);
        const TExameMRPA* e = c.pacientes.examependente.get();
        QVERIFY(e);
        QCOMPARE(e->PegaDcmAccessionNumber(), QStringLiteral("XYZ789"));
        QCOMPARE(e->PegaDcmPatientName(), QStringLiteral("CONCEIÇÃO^MARIA"));
        QCOMPARE(e->PegaDcmPatientId(), QStringLiteral("P002"));
        QCOMPARE(e->PegaDcmModality(), QStringLiteral("BPM"));
        QCOMPARE(e->PegaDcmStudyInstanceUID(), kUidConceicao);
        QCOMPARE(e->PegaMedicoSolicitante(), QStringLiteral("GONÇALVES^JOÃO"));
        QCOMPARE(e->PegaDcmPatientSize(), QStringLiteral("1.60"));
        QCOMPARE(e->PegaDcmPatientWeight(), QStringLiteral("58.5"));
        QCOMPARE(e->PegaDcmReqProcDesc(), QStringLiteral("Monitorização residencial"));
        QCOMPARE(e->PegaDcmExameDicom(), 1);
    } else {
        // In the other outcomes no exam may be left pending, or it could be attached to the next
        // patient registered.
        QVERIFY(!c.pacientes.examependente);
    }
}

void TstExamesWorklist::abreExameEmAndamento()
{
    TCenario c;
    c.modelo->Inicia(c.configuracao);
    QCOMPARE(c.modelo->AbreExameEmAndamento(), int(T::Permanece)); // empty list
    TPacientesExamesTeste::InserePaciente(c.Conexao(), 10, QStringLiteral("ANA"), 0);
    TPacientesExamesTeste::InsereExame(c.Conexao(), 501, 10, QStringLiteral("Exame sem worklist"));
    // Inicia() read the list while it was still empty, so it has to be read again before a row can
    // be selected.
    c.Andamento().Atualiza();
    c.SelecionaAndamento(501);
    QCOMPARE(c.modelo->AbreExameEmAndamento(), int(T::ExameEmAndamentoAberto));
    QCOMPARE(c.pacientes.aberturas, 1);
}

void TstExamesWorklist::associa_data()
{
    QTest::addColumn<QString>("accession");
    QTest::addColumn<QString>("uidAndamento");
    QTest::addColumn<bool>("pacienteCadastrado");
    QTest::addColumn<double>("peso");
    QTest::addColumn<double>("altura");
    QTest::addColumn<double>("imc");
    QTest::addColumn<QString>("medico");
    // The worklist gives 1.72 m and 80 kg; the exam stores 172 cm, and the index is 80 / (1.72 x
    // 1.72) = 27.04.
    QTest::newRow("1.72 e 80, paciente cadastrado") << "ABC123" << "Exame sem worklist" << true << 80.0 << 172.0
                                                    << 27.04 << "LIMA^ANA";
    // The text that marks an exam without worklist item is recognised whatever its case. The
    // patient is missing here and has to be registered during the association.
    QTest::newRow("uid em minusculas, paciente cadastrado na hora") << "ABC123" << "exame SEM worklist" << false
                                                                    << 80.0 << 172.0 << 27.04 << "LIMA^ANA";
    // Without height and weight in the item the exam keeps its own 175 cm and 70 kg, and the index
    // stays at 70 / (1.75 x 1.75) = 22.86.
    QTest::newRow("altura e peso vazios: os do exame ficam") << "UTF001" << "Exame sem worklist" << true << 70.0
                                                              << 175.0 << 22.86 << "MÜLLER^JÖRG";
}

void TstExamesWorklist::associa()
{
    QFETCH(QString, accession);
    QFETCH(QString, uidAndamento);
    QFETCH(bool, pacienteCadastrado);
    QFETCH(double, peso);
    QFETCH(double, altura);
    QFETCH(double, imc);
    QFETCH(QString, medico);
    TWorklistTeste wl(kItens);
    TCenario c(&wl);
    TPacientesExamesTeste::InserePaciente(c.Conexao(), 10, QStringLiteral("Fulano"), 0);
    // The exam starts under another patient, with values that differ from the first item's, so
    // what the association changes can be told from what it keeps.
    TPacientesExamesTeste::InsereExame(c.Conexao(), 501, 10, uidAndamento, 1, 0, 70, 175, 22.86, "Dr. Antigo");
    int idPaciente = 0;
    if (pacienteCadastrado) {
        idPaciente = 20;
        TPacientesExamesTeste::InserePaciente(c.Conexao(), 20, QStringLiteral("DR JOSE SILVA"),
                                              datahora::CodificaData(1965, 4, 10));
        TPacientesExamesTeste::InserePaciente(c.Conexao(), 21, QStringLiteral("ÉLIO ÁVILA"),
                                              datahora::CodificaData(1970, 1, 31));
        if (accession == u"UTF001")
            idPaciente = 21;
    }
    c.modelo->Inicia(c.configuracao);
    c.SelecionaAndamento(501);
    c.mensagens.Responde(BotaoSim);
    const int linha = c.Linha(accession);
    c.modelo->AssociaExame(linha);

    // The same items are queried again after the association and sort the same way, so 'linha'
    // still points at the item.
    const QString nome = c.modelo->Celula(linha, T::ColNome);
    QCOMPARE(c.mensagens.Textos(),
             QStringList{QStringLiteral("Atenção!: Deseja realmente associar Fulano com %1?").arg(nome)});
    QCOMPARE(c.pacientes.cadastrados, pacienteCadastrado ? QStringList() : QStringList{nome});
    // The id of a patient registered on the spot is not known beforehand and is looked up by name
    // and birth date. The date can be fixed because the one row without a registered patient uses
    // Silva's item.
    if (!pacienteCadastrado)
        idPaciente = c.pacientes.PegaIdPacientePorNomeNascimento(nome, datahora::CodificaData(1965, 4, 10));
    QVERIFY(idPaciente > 0);
    QCOMPARE(c.Coluna(501, "IDPACIENTE").toInt(), idPaciente);
    QCOMPARE(c.Coluna(501, "PESO").toDouble(), peso);
    QCOMPARE(c.Coluna(501, "ALTURA").toDouble(), altura);
    // The tolerance covers the rounding in the expected values: 70 / 3.0625 is 22.857, not exactly
    // 22.86.
    QVERIFY2(std::fabs(c.Coluna(501, "IMC").toDouble() - imc) < 0.005, qPrintable(c.Coluna(501, "IMC").toString()));
    QCOMPARE(c.Coluna(501, "MEDICOSOLICITANTE").toString(), medico);
    QCOMPARE(c.Coluna(501, "DCM_STUDYINSTANCEUID").toString(), c.modelo->Celula(linha, T::ColStudyUID));
    QCOMPARE(c.Coluna(501, "DCM_ACCESSIONNUMBER").toString(), accession);
    QCOMPARE(c.Coluna(501, "DCM_PATIENTNAME").toString(), c.modelo->Celula(linha, T::ColNomeDicom));
    QCOMPARE(c.Coluna(501, "DCM_PATIENTID").toString(), c.modelo->Celula(linha, T::ColProntuario));
    QCOMPARE(c.Coluna(501, "DCM_REQPROCDESC").toString(), c.modelo->Celula(linha, T::ColDescricao));
    // The DICOM columns keep the worklist's own text, metres included, beside the converted ALTURA
    // and PESO checked above.
    QCOMPARE(c.Coluna(501, "DCM_PATIENT_SIZE").toString(), c.modelo->Celula(linha, T::ColAltura));
    QCOMPARE(c.Coluna(501, "DCM_PATIENT_WEIGHT").toString(), c.modelo->Celula(linha, T::ColPeso));
    QCOMPARE(c.Coluna(501, "DCM_MODALITY").toString(), QStringLiteral("BPM"));
    // the lists are read again: the item is done and in progress
    const int nova = c.Linha(accession);
    QCOMPARE(c.modelo->Celula(nova, T::ColIdExame), QStringLiteral("501"));
    QCOMPARE(c.modelo->CorLinha(nova), T::kCorEmAndamento);
}

void TstExamesWorklist::associaRecusado_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    // A UID other than the marker text means that the exam already belongs to a worklist item, and
    // a second association is refused before the question is asked.
    QTest::newRow("exame com worklist")
        << "uid real" << "Atenção!: Este exame não pode ser associado a um novo item da Worklist.";
    QTest::newRow("nenhum item") << "sem item" << "Atenção!: É necessário escolher um exame da Worklist para associar.";
    QTest::newRow("item realizado") << "realizado" << "Atenção!: O exame selecionado na worklist já foi realizado.";
    QTest::newRow("paciente nao cadastrado")
        << "nao cadastrado"
        << "Atenção!: É necessário cadastrar o paciente da worklist para poder associar um exame.\nCorrija os dados "
           "do paciente e tente novamente";
    // Here the question itself is the expected message: the refusal comes from the user, with no
    // further text after it.
    QTest::newRow("resposta Nao") << "nao" << "Atenção!: Deseja realmente associar Fulano com DR JOSE SILVA?";
    // "Não" is preselected: Enter moves nothing.
    QTest::newRow("Enter") << "enter" << "Atenção!: Deseja realmente associar Fulano com DR JOSE SILVA?";
    QTest::newRow("nascimento invalido")
        << "nascimento" << "Atenção!: Data de nascimento inválida no item da worklist: ";
}

void TstExamesWorklist::associaRecusado()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    TWorklistTeste wl(kItens);
    TCenario c(&wl);
    TPacientesExamesTeste::InserePaciente(c.Conexao(), 10, QStringLiteral("Fulano"), 0);
    TPacientesExamesTeste::InserePaciente(c.Conexao(), 20, QStringLiteral("DR JOSE SILVA"),
                                          datahora::CodificaData(1965, 4, 10));
    TPacientesExamesTeste::InsereExame(
        c.Conexao(), 501, 10, caso == u"uid real" ? QStringLiteral("1.2.3.4") : QStringLiteral("Exame sem worklist"),
                      1, 0, 70, 175, 22.86, "Dr. Antigo");
    if (caso == u"realizado")
        TPacientesExamesTeste::InsereExame(c.Conexao(), 502, 20, kUidSilva, 0, 2);
    // The registration is recorded but creates no patient, which leaves the association without
    // one to move the exam to.
    c.pacientes.cadastraDeFato = false;
    c.modelo->Inicia(c.configuracao);
    c.SelecionaAndamento(501);
    // Pressing Enter takes the preselected button, which is a different path from queuing an
    // explicit "Não".
    if (caso == u"enter")
        c.mensagens.RespondeComEnter();
    else
        c.mensagens.Responde(BotaoNao);
    // Conceição is not in the database while Silva is patient 20, so XYZ789 is the item that
    // forces a registration.
    int linha = c.Linha(caso == u"nao cadastrado" ? QStringLiteral("XYZ789") : QStringLiteral("ABC123"));
    if (caso == u"sem item")
        linha = -1;
    if (caso == u"nascimento")
        linha = c.Linha(QStringLiteral("ND001"));
    c.modelo->AssociaExame(linha);
    QCOMPARE(c.mensagens.Textos().join(u'|'), mensagem);
    // Whatever the reason for the refusal, the exam must keep its patient and its weight and gain
    // no accession number.
    QCOMPARE(c.Coluna(501, "IDPACIENTE").toInt(), 10);
    QCOMPARE(c.Coluna(501, "PESO").toDouble(), 70.0);
    QVERIFY(c.Coluna(501, "DCM_ACCESSIONNUMBER").isNull());
    // Registration is tried once, and just in the case that needs it; the other refusals must not
    // create a patient.
    QCOMPARE(c.pacientes.cadastrados.size(), caso == u"nao cadastrado" ? 1 : 0);
}

void TstExamesWorklist::associaFalhaBanco()
{
    TWorklistTeste wl(kItens);
    TCenario c(&wl);
    TPacientesExamesTeste::InserePaciente(c.Conexao(), 10, QStringLiteral("Fulano"), 0);
    TPacientesExamesTeste::InserePaciente(c.Conexao(), 20, QStringLiteral("DR JOSE SILVA"),
                                          datahora::CodificaData(1965, 4, 10));
    TPacientesExamesTeste::InsereExame(c.Conexao(), 501, 10, QStringLiteral("Exame sem worklist"));
    c.modelo->Inicia(c.configuracao);
    c.SelecionaAndamento(501);
    // another station removed the exam after the list was read
    db::TConsulta(c.Conexao(), QStringLiteral("DELETE FROM EXAMES WHERE ID = 501")).Executa();
    c.modelo->AssociaExame(c.Linha(QStringLiteral("ABC123")));
    // The confirmation question and then the error.
    QCOMPARE(c.mensagens.Quantidade(), 2);
    QCOMPARE(c.mensagens.Textos().last(),
             QStringLiteral("Atenção!: Erro ao associar o exame:\nO exame não foi encontrado na base de dados."));
    // Reading the list again after the error removes the exam that no longer exists, so it cannot
    // be chosen a second time.
    QCOMPARE(c.Andamento().Quantidade(), 0); // the list was read again
}

void TstExamesWorklist::retira()
{
    TCenario c;
    TPacientesExamesTeste::InserePaciente(c.Conexao(), 10, QStringLiteral("Fulano"), 0);
    TPacientesExamesTeste::InsereExame(c.Conexao(), 501, 10, kUidSilva, 1, 1);
    TPacientesExamesTeste::InsereExame(c.Conexao(), 502, 10, kUidAvila, 1, 0);
    c.modelo->Inicia(c.configuracao);
    // Both exams carry the DICOM flag and have status 1 or 0, which is what puts them on the
    // in-progress list.
    QCOMPARE(c.Andamento().Quantidade(), 2);
    const QString pergunta = QStringLiteral("Atenção!: Deseja realmente retirar o exame de Fulano da lista de exames "
                                            "pendentes?\n\nApós essa ação, o exame não poderá ser mais enviado para "
                                            "o servidor Dicom.");
    c.SelecionaAndamento(501);
    // "Não" is preselected: Enter withdraws nothing.
    c.mensagens.RespondeComEnter();
    c.modelo->RetiraExame();
    // Switched off again so that the reply queued below decides the second question.
    c.mensagens.RespondeComEnter(false);
    QCOMPARE(c.mensagens.Mensagens().last().padrao, int(BotaoNao));
    QCOMPARE(c.Coluna(501, "DCM_EXAMEDICOM").toInt(), 1);
    c.mensagens.Responde(BotaoSim);
    c.modelo->RetiraExame();
    QCOMPARE(c.mensagens.Textos(), (QStringList{pergunta, pergunta}));
    // Withdrawing clears both the DICOM flag and the status, which was 1, and keeps the exam
    // itself in the database.
    QCOMPARE(c.Coluna(501, "DCM_EXAMEDICOM").toInt(), 0);
    QCOMPARE(c.Coluna(501, "DCM_STATUSEXAME").toInt(), 0);
    QCOMPARE(c.Andamento().Quantidade(), 1);

    // gone meanwhile: the error, and the list read again
    c.mensagens.Limpa();
    c.SelecionaAndamento(502);
    // Deleted behind the list's back: the row is still current there, so the withdrawal starts and
    // then finds no exam to change.
    db::TConsulta(c.Conexao(), QStringLiteral("DELETE FROM EXAMES WHERE ID = 502")).Executa();
    c.modelo->RetiraExame();
    QCOMPARE(c.mensagens.Textos().last(),
             QStringLiteral("Atenção!: Erro ao retirar o exame da lista:\nO exame não foi encontrado na base de dados."));
    QCOMPARE(c.Andamento().Quantidade(), 0);
}

void TstExamesWorklist::enviaTodos()
{
    TArmazenamentoTeste st;
    TCenario c(nullptr, &st);
    TPacientesExamesTeste::InserePaciente(c.Conexao(), 10, QStringLiteral("Fulano"), 0);
    TPacientesExamesTeste::InsereExame(c.Conexao(), 501, 10, "1.1", 1, 1);
    // Status 0 marks an exam that is not ready to send; those with status 1 are the ones picked.
    TPacientesExamesTeste::InsereExame(c.Conexao(), 502, 10, "1.2", 1, 0);
    TPacientesExamesTeste::InsereExame(c.Conexao(), 503, 10, "1.3", 1, 1);
    TPacientesExamesTeste::InsereExame(c.Conexao(), 504, 10, "1.4", 1, 1);
    c.modelo->Inicia(c.configuracao);
    // The first exam fails on purpose to show that the loop goes on with the others.
    c.pacientes.falhaEnvio = {501};
    c.modelo->EnviaTodos();
    QCOMPARE(c.mensagens.Quantidade(), 0); // a failed one is skipped silently
    QList<int> enviados = c.pacientes.enviados;
    // Attempts are recorded, the failed one included. They are sorted because the order of sending
    // is not part of the rule.
    std::sort(enviados.begin(), enviados.end());
    QCOMPARE(enviados, (QList<int>{501, 503, 504}));

    // With the server down the check comes before the loop: one message in total and no exam
    // tried, instead of a failure for each of them.
    st.Para();
    c.pacientes.enviados.clear();
    c.modelo->EnviaTodos();
    QCOMPARE(c.mensagens.Textos(), QStringList{"Erro: Não foi possível acessar o servidor de envio DICOM"});
    QVERIFY(c.pacientes.enviados.isEmpty());
}

QTEST_GUILESS_MAIN(TstExamesWorklist)
#include "tst_examesworklist.moc"
