// The protocol, period and period-type libraries on the embedded engine:
// adding a minute, the day's continuity, the validation order and texts,
// what a protocol stores, the delete rules, the locked "total" type, links
// held only in memory, the return point of a window left without "&Ok",
// empty libraries and choices taken by position.
#include "ambienteconfiguracao.h"
#include "settings/bibliotecas.h"
#include "settings/selecaotipoexame.h"
#include "store/periodo.h"
#include "store/periodoprotocolo.h"
#include "store/protocolo.h"
#include "store/tipoperiodo.h"

#include <QtTest>

namespace {

// Linear search by exact name that gives the position of the first match, or -1. With two items of
// one name it can't reach the second, so the tests on repeated names take the last position
// instead. T must be the element type that the given list really holds.
template <class T>
int Posicao(const TColecaoDeObjetosPersistentes& lista, const QString& nome)
{
    for (int i = 0; i < lista.PegaQuantidade(); ++i)
        if (lista.Item<T>(i)->PegaNome() == nome)
            return i;
    return -1;
}

// Joins the columns of each row with "|", so a whole table compares with a plain list of strings
// and a failure shows the differing row as text. The order of the rows is kept and is part of what
// is compared.
QStringList Linhas(const QList<TLinhaPeriodo>& linhas)
{
    QStringList r;
    for (const TLinhaPeriodo& l : linhas)
        r << l.join(QLatin1Char('|'));
    return r;
}

} // namespace

// Each test plays the user: it writes into a form's Tela fields, calls the button handler, then
// reads Tela, the library objects and the recorded messages. Saving has two steps.
// pBotaoOkEdicaoClick takes the page into the object in memory, and pBotaoOKClick, the window's
// own "&Ok", writes to the database. A test about storage must therefore run the second step or
// GravaConfiguracao before it counts rows.
class TstBibliotecas : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void umMinuto_data();
    void umMinuto();
    void horarios_data();
    void horarios();
    void continuidade_data();
    void continuidade();
    void validacao_data();
    void validacao();
    void mapaGuardaDuracaoEmHoras();
    void periodosDaEdicaoSoComOk();
    void mapaUnificadoDispensaPeriodos();
    void excluiProtocolo_data();
    void excluiProtocolo();
    void novoCanceladoPerguntaExclusao();
    void renomeiaNoLugar();
    void periodoOk_data();
    void periodoOk();
    void tipoPorPosicao();
    void tipoTotalTravado_data();
    void tipoTotalTravado();
    void tipoOk_data();
    void tipoOk();
    void emUsoNoBancoENaMemoria();
    void janelaFechadaSemOkNaoGrava();
    void tiposDoBotaoSaoNovoPontoDeRetorno();
    void bibliotecasVazias();

private:
    // Made in init() and destroyed in cleanup(), so each test and each data row has its own.
    // References from C() and raw pointers to protocols, periods and types must not outlive the
    // test that took them.
    std::unique_ptr<TAmbienteConfiguracao> m_amb;
    TConfiguracao& C() { return *m_amb->Config(); }
    // Dereferences the global controller without a check, so the pointer must be set by the time a
    // test calls this.
    TControladorConfiguracao& Ctl() { return *pControladorConfiguracao; }
    // The statement is read as Latin-1, one character per byte, so it has to stay plain ASCII. An
    // accented name in UTF-8 would turn into two wrong characters and match no row.
    int Conta(const char* sql) { return m_amb->Banco().Conta(QString::fromLatin1(sql)); }
    // A protocol of the library being edited with the given periods.
    void EditaComPeriodos(TFormProtocolos& f, const QString& protocolo, const QStringList& periodos);
    // Goes straight to the library, past the period window and its checks. The period gets the
    // first type of the list, so at least one type must exist, and it is in memory only until
    // something saves.
    TPeriodo* NovoPeriodo(const QString& nome, const QString& inicio, const QString& fim);
};

// QtTest runs this before every test and every data row. The chooser callback is cleared here
// because cleanup() leaves it alone: one set by the test before would otherwise answer for this
// one.
void TstBibliotecas::init()
{
    m_amb = std::make_unique<TAmbienteConfiguracao>();
    AjustaEscolheTipoExame({});
}

// Runs after a failed test too. The window callbacks are set through static functions and some of
// them capture this object and raw pointers into the environment, so they are replaced by empty
// ones before the next test can open a window.
void TstBibliotecas::cleanup()
{
    m_amb.reset();
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::TiposPeriodos, {});
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Periodos, {});
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Protocolos, {});
}

TPeriodo* TstBibliotecas::NovoPeriodo(const QString& nome, const QString& inicio, const QString& fim)
{
    return C().AdicionaPeriodo(nome, C().TiposPeriodos.Item<TTipoPeriodo>(0), inicio, fim, 15, false);
}

// Leaves the form in edit mode with exactly the given periods on the page and nothing accepted
// yet. The form, the protocol and the periods must exist already. The checks inside return from
// this helper only, not from the test that called it.
void TstBibliotecas::EditaComPeriodos(TFormProtocolos& f, const QString& protocolo, const QStringList& periodos)
{
    f.FormShow();
    f.Tela.IndiceProtocolo = Posicao<TProtocoloMRPA>(C().Protocolos, protocolo);
    QVERIFY(f.Tela.IndiceProtocolo >= 0);
    f.pBotaoAlterarClick();
    // The edit modes seen in these tests are 10 for an existing protocol, 20 for a new one and 0
    // when no edit is open.
    QCOMPARE(f.Tela.ModoEdicao, 10);
    // Opening the edit loads the periods the protocol already has. Without this step the given
    // ones would be added after them: the 24-hour MAPA protocol would show its own two first. Only
    // the edit list is emptied, not the protocol.
    Ctl().LimpaPeriodosDoProtocolo();
    for (const QString& p : periodos) {
        // The choice is a position in the period library, so the page's list must follow the same
        // order as C().Periodos.
        f.Tela.IndiceListaPeriodos = Posicao<TPeriodo>(C().Periodos, p);
        QVERIFY(f.Tela.IndiceListaPeriodos >= 0);
        f.pBotaoAdicionaPeriodoClick();
    }
}

// The rows cover the carry from minute to hour (12:59 to 13:00) and the wrap at the end of the day
// (23:59 to 00:00). A blank first digit is read as zero and comes out filled, " 6:59" giving
// "07:00", while text that is no time comes back unchanged.
void TstBibliotecas::umMinuto_data()
{
    QTest::addColumn<QString>("horario");
    QTest::addColumn<QString>("depois");
    QTest::newRow("meia-noite") << "23:59" << "00:00";
    QTest::newRow("hora cheia") << "12:59" << "13:00";
    QTest::newRow("minuto") << "06:30" << "06:31";
    QTest::newRow("zero") << "00:00" << "00:01";
    QTest::newRow("hora de um algarismo") << " 6:59" << "07:00";
    QTest::newRow("não é horário") << "  :  " << "  :  ";
}

void TstBibliotecas::umMinuto()
{
    QFETCH(QString, horario);
    QFETCH(QString, depois);
    QCOMPARE(SomaUmMinuto(horario), depois);
}

// A blank or an underscore may stand for the first digit of the hour, so "_6:05" reads as 06:05. A
// missing last digit of the minutes is refused, as in "12:5". The upper bounds are 23 and 59:
// "24:00" and "12:60" both fail.
void TstBibliotecas::horarios_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("lido"); // "" when refused
    QTest::newRow("normal") << "22:00" << "22:00";
    QTest::newRow("primeiro algarismo em branco") << " 6:00" << "06:00";
    QTest::newRow("máscara com traços") << "_6:05" << "06:05";
    QTest::newRow("em branco") << "  :  " << "";
    QTest::newRow("só os dois pontos") << ":" << "";
    QTest::newRow("24 horas") << "24:00" << "";
    QTest::newRow("60 minutos") << "12:60" << "";
    QTest::newRow("minuto incompleto") << "12:5" << "";
}

void TstBibliotecas::horarios()
{
    QFETCH(QString, texto);
    QFETCH(QString, lido);
    int h = -1, m = -1;
    // The numbers are formatted only after a successful read, since the test makes no claim about
    // h and m when the text is refused.
    const bool ok = LeHorario(texto, h, m);
    QCOMPARE(ok, !lido.isEmpty());
    if (ok)
        QCOMPARE(FormataHorario(h, m), lido);
}

// Both ends of a period belong to it, so the next must start one minute after the last ends. In
// the first row 21:59 is followed by 22:00, and 05:59 by 06:00, which closes the circle. In the
// second both periods hold 22:00 and overlap by that minute.
void TstBibliotecas::continuidade_data()
{
    QTest::addColumn<QStringList>("periodos"); // "start-end" each
    QTest::addColumn<int>("perguntas");
    QTest::newRow("dia inteiro em dois") << QStringList{"06:00-21:59", "22:00-05:59"} << 0;
    QTest::newRow("um minuto sobreposto") << QStringList{"06:00-22:00", "22:00-05:59"} << 1;
    QTest::newRow("só a manhã") << QStringList{"08:00-12:00"} << 1;
    // One period can close the day by itself: the minute after 23:59 is 00:00, its own start.
    QTest::newRow("um período o dia todo") << QStringList{"00:00-23:59"} << 0;
    // Here 11:01 to 11:59 is uncovered and 22:00 to 23:00 is covered twice. Both faults lead to
    // the same single question.
    QTest::newRow("lacuna e sobreposição perguntam uma vez")
        << QStringList{"06:00-11:00", "12:00-23:00", "22:00-05:59"} << 1;
}

void TstBibliotecas::continuidade()
{
    QFETCH(QStringList, periodos);
    QFETCH(int, perguntas);
    QStringList nomes;
    // The text of the row, such as "06:00-21:59", is also the name of the new period, which lets
    // EditaComPeriodos find it again by name.
    for (const QString& p : periodos) {
        const QStringList hs = p.split(QLatin1Char('-'));
        NovoPeriodo(p, hs[0], hs[1]);
        nomes << p;
    }
    // "No" is tried first because it must leave the protocol as it was, so the second pass can
    // start from the same state and answer "Yes". Each pass uses a new form.
    for (bool sim : {false, true}) {
        TFormProtocolos f;
        EditaComPeriodos(f, QStringLiteral("Protocolo de MAPA 24 horas"), nomes);
        // Drops what the pass before recorded; otherwise the second pass would count two
        // questions.
        m_amb->mensagens.Limpa();
        m_amb->mensagens.RespostaPadrao(sim ? BotaoSim : BotaoNao);
        f.pBotaoOkEdicaoClick();
        QCOMPARE(m_amb->mensagens.Quantidade(), perguntas);
        if (perguntas)
            QCOMPARE(m_amb->mensagens.Textos().first(),
                     QStringLiteral("Atenção!: Existem horários sobrepostos e\\ou\nfalhas entre os horários.\n"
                                    "Deseja salvar o protocolo mesmo assim?"));
        const bool gravou = sim || perguntas == 0;
        QCOMPARE(f.Tela.ModoEdicao, gravou ? 0 : 10);
        const auto* p = C().Protocolos.Item<TProtocoloMRPA>(
            Posicao<TProtocoloMRPA>(C().Protocolos, QStringLiteral("Protocolo de MAPA 24 horas")));
        // After "No" the protocol still has its two stock periods. After a save it has as many as
        // the row gave, for example one for "08:00-12:00" and three for the last row.
        QCOMPARE(p->PegaPeriodos().PegaQuantidade(), gravou ? int(nomes.size()) : 2);
        // When no question comes, the first pass has saved already and there is no refusal to
        // test.
        if (gravou)
            break;
    }
}

// The rows fix the order of the checks as well as their texts: each expects one message, that of
// the first rule broken. With both the periods and the name missing, only the period message may
// appear.
void TstBibliotecas::validacao_data()
{
    QTest::addColumn<int>("tipo");          // 0 MAPA, 1 MRPA
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("duracao");       // MAPA: item; MRPA: -1 keeps the text below
    QTest::addColumn<QString>("duracaoMRPA");
    QTest::addColumn<QString>("descarte");
    QTest::addColumn<bool>("comPeriodos");
    QTest::addColumn<QString>("mensagem"); // "" accepted
    const QString branco = QStringLiteral("Atenção!: Existem campos em branco.\nPor favor preencha todos.");
    const QString umDia = QStringLiteral("Atenção!: A duração do protocolo não pode ser menor que 1 dia.");
    const QString semPeriodo =
        QStringLiteral("Atenção!: O protocolo deve possuir pelo menos um período de vigília e um de sono.");
    QTest::newRow("sem período vem antes do nome") << 0 << "" << 0 << "" << "" << false << semPeriodo;
    QTest::newRow("MAPA sem nome") << 0 << "" << 0 << "" << "" << true << branco;
    QTest::newRow("MAPA nome em branco") << 0 << "   " << 0 << "" << "" << true << branco;
    // For MAPA the duration is a position in a list and -1 means nothing chosen, which counts as a
    // blank field.
    QTest::newRow("MAPA sem duração") << 0 << "P" << -1 << "" << "" << true << branco;
    QTest::newRow("MAPA bom") << 0 << "P" << 1 << "" << "" << true << "";
    QTest::newRow("MRPA duração vazia") << 1 << "P" << -1 << "" << "2" << true << branco;
    QTest::newRow("MRPA descarte vazio") << 1 << "P" << -1 << "5" << "" << true << branco;
    // "0" is a filled field, so it passes the blank check and is stopped by the one-day minimum. A
    // discard of "0" has no such minimum and is accepted in the next row.
    QTest::newRow("MRPA duração 0") << 1 << "P" << -1 << "0" << "0" << true << umDia;
    QTest::newRow("MRPA descarte 0") << 1 << "P" << -1 << "3" << "0" << true << "";
}

void TstBibliotecas::validacao()
{
    QFETCH(int, tipo);
    QFETCH(QString, nome);
    QFETCH(int, duracao);
    QFETCH(QString, duracaoMRPA);
    QFETCH(QString, descarte);
    QFETCH(bool, comPeriodos);
    QFETCH(QString, mensagem);
    // Stands in for the exam-type chooser. It gives the row's type only when asked for a new
    // protocol and -1, a closed chooser, for any other mode. The value is captured by copy because
    // the callback stays set after this function returns.
    AjustaEscolheTipoExame([tipo](int modo) { return modo == ModoNovoProtocolo ? tipo : -1; });
    TFormProtocolos f;
    f.FormShow();
    f.pBotaoNovoClick();
    QCOMPARE(f.Tela.ModoEdicao, 20);
    // The same number picks the page: 0 for MAPA, 1 for MRPA.
    QCOMPARE(f.Tela.PaginaTipo, tipo);
    // Periods that close the day: no question.
    if (comPeriodos)
        for (const char* p : {"Período da Manhã (MRPA)", "Período da Noite (MRPA)"}) {
            // The name is converted from UTF-8 because it is a plain char array with accents;
            // another conversion would find no period and give -1.
            f.Tela.IndiceListaPeriodos = Posicao<TPeriodo>(C().Periodos, QString::fromUtf8(p));
            f.pBotaoAdicionaPeriodoClick();
        }
    f.Tela.NomeProtocolo = nome;
    if (tipo == 0)
        f.Tela.Duracao = duracao;
    else {
        f.Tela.DuracaoMRPA = duracaoMRPA;
        f.Tela.Descarte = descarte;
    }
    // From here on just the messages raised by the page's Ok are counted.
    m_amb->mensagens.Limpa();
    f.pBotaoOkEdicaoClick();
    if (mensagem.isEmpty()) {
        QVERIFY2(m_amb->mensagens.Textos().isEmpty(), qPrintable(m_amb->mensagens.Textos().join(QLatin1Char('\n'))));
        QCOMPARE(f.Tela.ModoEdicao, 0);
        // After an accepted edit the controller's current protocol is still the new one, so it can
        // be read without looking it up by name.
        const TProtocoloMRPA* p = Ctl().ProtocoloAtual;
        QCOMPARE(p->PegaNome(), nome);
        QCOMPARE(p->PegaPeriodos().PegaQuantidade(), 2);
        if (tipo == 1)
            QCOMPARE(p->PegaDuracaoDescarte(), descarte.toInt());
    } else {
        // Compares the whole list, so a second message after the right one fails the test too.
        QCOMPARE(m_amb->mensagens.Textos(), QStringList{mensagem});
        // The page stays with what was typed.
        QCOMPARE(f.Tela.ModoEdicao, 20);
        QCOMPARE(f.Tela.NomeProtocolo, nome);
    }
}

void TstBibliotecas::mapaGuardaDuracaoEmHoras()
{
    TFormProtocolos f;
    EditaComPeriodos(f, QStringLiteral("Protocolo de MAPA 24 horas"),
                     {QStringLiteral("Período de Vigília (MAPA)"), QStringLiteral("Período de Sono (MAPA)")});
    // The page holds a position in the list of durations while the database holds hours. "48
    // Horas" is looked up by its text to keep the test free of the list's order, and the row must
    // then hold 48.
    f.Tela.Duracao = int(TTelaProtocolos::DuracoesMAPA().indexOf(QStringLiteral("48 Horas")));
    f.Tela.EfetuarDesenco = false;
    f.pBotaoOkEdicaoClick();
    QVERIFY(m_amb->mensagens.Textos().isEmpty());
    // The page's Ok has changed the object in memory; this call is what writes the row read below.
    QVERIFY(f.pBotaoOKClick());
    db::TConsulta q(m_amb->Banco().Conexao(),
                    QStringLiteral("SELECT DURACAO, TIPODURACAO, EFETUARDESENCO FROM PROTOCOLOS WHERE ID = 2"));
    q.Abre();
    QCOMPARE(q.Campo(0).ComoInteiro(), 48);
    QCOMPARE(q.Campo(1).ComoInteiro(), 1); // the kind of duration is kept
    QCOMPARE(q.Campo(2).ComoInteiro(), 0);
    // Shown again as the library holds it.
    QCOMPARE(f.Tela.Legenda, QStringLiteral("Protocolo de EXAME_MAPA"));
    QCOMPARE(TTelaProtocolos::DuracoesMAPA().value(f.Tela.InformaDuracao), QStringLiteral("48 Horas"));
}

// The edit works on a list of its own. Periods added to or removed from the page must reach
// neither the protocol nor, after a cancel, the database.
void TstBibliotecas::periodosDaEdicaoSoComOk()
{
    const QString nome = QStringLiteral("Protocolo de MAPA 24 horas");
    TProtocoloMRPA* p = C().Protocolos.Item<TProtocoloMRPA>(Posicao<TProtocoloMRPA>(C().Protocolos, nome));
    const int linksAntes = Conta("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS WHERE IDPROTOCOLO = 2");
    TFormProtocolos f;
    EditaComPeriodos(f, nome, {QStringLiteral("Período da Manhã (MRPA)")});
    // Removing the one row and adding another: only the page changes.
    f.Tela.LinhaPeriodo = 0;
    f.pBotaoExcluirPeriodoClick();
    QVERIFY(f.Tela.Periodos.isEmpty());
    f.Tela.IndiceListaPeriodos = Posicao<TPeriodo>(C().Periodos, QStringLiteral("Período da Noite (MRPA)"));
    f.pBotaoAdicionaPeriodoClick();
    QCOMPARE(Linhas(f.Tela.Periodos), QStringList{QStringLiteral("Período da Noite (MRPA)|12:00|23:59")});
    QCOMPARE(p->PegaPeriodos().PegaQuantidade(), 2);
    // The state matters as much as the count: a protocol marked as changed could be written by the
    // save further down, even though its edit was cancelled.
    QCOMPARE(p->PegaEstado(), uint8_t(TObjetoPersistente::Gravado));
    f.pBotaoCancelarEdicaoClick();
    QCOMPARE(p->PegaPeriodos().PegaQuantidade(), 2);
    QCOMPARE(Linhas(f.Tela.InformaPeriodos),
             (QStringList{QStringLiteral("Período de Vigília (MAPA)|07:00|22:59"),
                          QStringLiteral("Período de Sono (MAPA)|23:00|06:59")}));
    // Saves everything that is pending, to show that the cancelled edit left nothing behind. The
    // links are compared with their count from before the form was opened.
    pControladorConfiguracao->GravaConfiguracao();
    QCOMPARE(Conta("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS WHERE IDPROTOCOLO = 2"), linksAntes);
}

// Ticking the box asks first, since it throws the page's periods away. "No" has to undo the tick
// and leave the list alone; "Yes" empties it and turns off both period buttons.
void TstBibliotecas::mapaUnificadoDispensaPeriodos()
{
    TFormProtocolos f;
    EditaComPeriodos(f, QStringLiteral("Protocolo de MAPA 24 horas"),
                     {QStringLiteral("Período de Vigília (MAPA)"), QStringLiteral("Período de Sono (MAPA)")});
    // "No" unticks the box and keeps the periods.
    m_amb->mensagens.Responde(BotaoNao);
    f.pCheckBoxMAPATradicionalClick(true);
    QVERIFY(!f.Tela.MAPATradicional);
    QCOMPARE(f.Tela.Periodos.size(), 2);
    QVERIFY(f.Tela.AdicionaPeriodoHabilitado);
    m_amb->mensagens.Responde(BotaoSim);
    f.pCheckBoxMAPATradicionalClick(true);
    QVERIFY(f.Tela.MAPATradicional);
    QVERIFY(f.Tela.Periodos.isEmpty());
    QVERIFY(!f.Tela.AdicionaPeriodoHabilitado && !f.Tela.ExcluirPeriodoHabilitado);
    // Clears the two questions about the box, so the check after the Ok sees only messages from
    // the validation.
    m_amb->mensagens.Limpa();
    f.pBotaoOkEdicaoClick();
    // One awake and one sleep period: no period is asked for.
    QVERIFY2(m_amb->mensagens.Textos().isEmpty(), qPrintable(m_amb->mensagens.Textos().join(QLatin1Char('\n'))));
    QCOMPARE(f.Tela.ModoEdicao, 0);
    QVERIFY(f.pBotaoOKClick());
    // The save removes the old links as well as setting the flag. The box ticked on the page is
    // UNIFICARPERIODOS = 1 in the row.
    QCOMPARE(Conta("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS WHERE IDPROTOCOLO = 2"), 0);
    QCOMPARE(Conta("SELECT COUNT(*) FROM PROTOCOLOS WHERE ID = 2 AND UNIFICARPERIODOS = 1"), 1);
    // Opened again, the page takes no periods.
    f.pBotaoAlterarClick();
    QVERIFY(!f.Tela.AdicionaPeriodoHabilitado);
}

// The first two rows are refused with a message that is no question. The last two ask the same
// question, and the answer alone decides.
void TstBibliotecas::excluiProtocolo_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("excluido");
    QTest::newRow("usado num exame") << "exame"
                                     << "Pressoria: Este protocolo não pode ser excluído, pois está sendo usado em "
                                        "algum exame."
                                     << false;
    QTest::newRow("o único") << "unico" << "Pressoria: Não é possível excluir o único protocolo existente." << false;
    QTest::newRow("respondido Não") << "nao" << "Pressoria: Deseja realmente excluir o protocolo selecionado?"
                                    << false;
    QTest::newRow("respondido Sim") << "sim" << "Pressoria: Deseja realmente excluir o protocolo selecionado?" << true;
}

void TstBibliotecas::excluiProtocolo()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(bool, excluido);
    const QString nome = QStringLiteral("Protocolo de MAPA 24 horas");
    // The exam exists only as a row in the database, so the refusal must come from a query and not
    // from any list in memory. Protocol 2 is the one named above.
    if (caso == QLatin1String("exame")) {
        db::TConsulta q(m_amb->Banco().Conexao(),
                        QStringLiteral("INSERT INTO EXAMES (ID, IDPACIENTE, IDPROTOCOLO, TIPOEXAME) VALUES (900, 1, 2, 0)"));
        q.Executa();
    }
    // Removes the other protocols until the named one is alone: the first item goes, or the second
    // when the named one is first. The position is worked out anew on each turn because a removal
    // shifts the items after it.
    if (caso == QLatin1String("unico"))
        while (C().Protocolos.PegaQuantidade() > 1)
            C().RemoveProtocolo(C().Protocolos.Item<TProtocoloMRPA>(
                Posicao<TProtocoloMRPA>(C().Protocolos, nome) == 0 ? 1 : 0));
    // "Yes" is the answer for the refused cases too, so a protocol that stays was kept by the rule
    // and not by the reply.
    m_amb->mensagens.RespostaPadrao(caso == QLatin1String("nao") ? BotaoNao : BotaoSim);
    TFormProtocolos f;
    f.FormShow();
    f.Tela.IndiceProtocolo = Posicao<TProtocoloMRPA>(C().Protocolos, nome);
    const int antes = C().Protocolos.PegaQuantidade();
    f.pBotaoExcluirClick();
    QCOMPARE(m_amb->mensagens.Textos(), QStringList{mensagem});
    QCOMPARE(C().Protocolos.PegaQuantidade(), excluido ? antes - 1 : antes);
    QCOMPARE(Posicao<TProtocoloMRPA>(C().Protocolos, nome) < 0, excluido);
    if (excluido) {
        // The list shows the first protocol; the row goes with the save.
        QCOMPARE(f.Tela.IndiceProtocolo, 0);
        QVERIFY(!f.Tela.Protocolos.contains(nome));
        QVERIFY(f.pBotaoOKClick());
        // Until the window's "&Ok" the protocol is gone from the list only. The save deletes its
        // row together with its period links.
        QCOMPARE(Conta("SELECT COUNT(*) FROM PROTOCOLOS WHERE ID = 2"), 0);
        QCOMPARE(Conta("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS WHERE IDPROTOCOLO = 2"), 0);
    }
}

// A new protocol enters the library as soon as "New" is clicked, under the name "Protocolo Vazio".
// Cancelling therefore has to ask whether to delete it, and "No" keeps it: the count stays one
// higher and the protocol stays selected.
void TstBibliotecas::novoCanceladoPerguntaExclusao()
{
    AjustaEscolheTipoExame([](int) { return 1; });
    TFormProtocolos f;
    f.FormShow();
    const int antes = C().Protocolos.PegaQuantidade();
    f.pBotaoNovoClick();
    QCOMPARE(f.Tela.Legenda, QStringLiteral("Protocolo de MRPA"));
    QVERIFY(f.Tela.MRPATradicional);
    QVERIFY(f.Tela.Protocolos.contains(QStringLiteral("Protocolo Vazio")));
    // Never saved: no exam is looked for; the question comes.
    m_amb->mensagens.Responde(BotaoNao);
    f.pBotaoCancelarEdicaoClick();
    QCOMPARE(m_amb->mensagens.Textos(), QStringList{QStringLiteral("Pressoria: Deseja realmente excluir o protocolo selecionado?")});
    QCOMPARE(C().Protocolos.PegaQuantidade(), antes + 1);
    QCOMPARE(f.Tela.ModoEdicao, 0);
    QCOMPARE(f.Tela.Protocolos.value(f.Tela.IndiceProtocolo), QStringLiteral("Protocolo Vazio"));
    // The chooser closed: nothing is made.
    AjustaEscolheTipoExame([](int) { return -1; });
    f.pBotaoNovoClick();
    QCOMPARE(f.Tela.ModoEdicao, 0);
    QCOMPARE(C().Protocolos.PegaQuantidade(), antes + 1);
}

// The expected list is the old one with a single entry replaced, so a rename that moved the
// protocol to the end or sorted the list again would fail.
void TstBibliotecas::renomeiaNoLugar()
{
    TFormProtocolos f;
    // These two periods run from 07:00 to 22:59 and from 23:00 to 06:59. They close the day, so
    // the Ok saves without a question.
    EditaComPeriodos(f, QStringLiteral("Protocolo de MAPA 24 horas"),
                     {QStringLiteral("Período de Vigília (MAPA)"), QStringLiteral("Período de Sono (MAPA)")});
    const int i = f.Tela.IndiceProtocolo;
    const QStringList antes = f.Tela.Protocolos;
    f.Tela.NomeProtocolo = QStringLiteral("MAPA de um dia");
    f.pBotaoOkEdicaoClick();
    QStringList esperado = antes;
    esperado[i] = QStringLiteral("MAPA de um dia");
    QCOMPARE(f.Tela.Protocolos, esperado);
    QCOMPARE(f.Tela.IndiceProtocolo, i);
}

// Empty fields are checked first and stop there with one message. The two times are checked
// together afterwards, so both may be reported at once. ":" is not empty and gets as far as the
// time check, while "" does not.
void TstBibliotecas::periodoOk_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<QString>("gravado"); // "start|end" stored
    const QString vazios = QStringLiteral("Pressoria: Existem campos não preenchidos, por favor corrija.");
    const QString inicial = QStringLiteral("Pressoria: Hora inicial inválida");
    const QString final_ = QStringLiteral("Pressoria: Hora final inválida");
    // An end earlier than the start is valid and means that the period runs into the next day.
    QTest::newRow("atravessa a meia-noite") << "Noite" << 1 << "22:00" << "05:59" << QStringList() << "22:00|05:59";
    QTest::newRow("hora de um algarismo") << "Manhã" << 0 << " 6:00" << "11:59" << QStringList() << "06:00|11:59";
    QTest::newRow("sem nome") << "" << 0 << "06:00" << "11:59" << QStringList{vazios} << "";
    QTest::newRow("sem tipo") << "X" << -1 << "06:00" << "11:59" << QStringList{vazios} << "";
    QTest::newRow("início em branco") << "X" << 0 << ":" << "11:59" << QStringList{inicial} << "";
    QTest::newRow("os dois inválidos") << "X" << 0 << "25:00" << "  :  " << QStringList{inicial, final_} << "";
    QTest::newRow("texto vazio") << "X" << 0 << "" << "11:59" << QStringList{vazios} << "";
}

void TstBibliotecas::periodoOk()
{
    QFETCH(QString, nome);
    QFETCH(int, tipo);
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(QStringList, mensagens);
    QFETCH(QString, gravado);
    TFormPeriodos f;
    f.FormShow();
    // Taken before "New" because a refused period must leave the count as it was: unlike a
    // protocol, a period joins the library only when the page is accepted.
    const int antes = C().Periodos.PegaQuantidade();
    f.pBotaoNovoClick();
    QCOMPARE(f.Tela.Pagina, 1);
    f.Tela.NomePeriodo = nome;
    f.Tela.IndiceTipo = tipo;
    f.Tela.HoraInicial = inicio;
    f.Tela.HoraFinal = fim;
    // Found by its text, so the test depends on the ten-minute choice being there and not on its
    // place in the list.
    f.Tela.IndiceIntervalo = int(f.Tela.Intervalos.indexOf(QStringLiteral("10 minutos")));
    f.pBotaoOkEdicaoClick();
    QCOMPARE(m_amb->mensagens.Textos(), mensagens);
    if (gravado.isEmpty()) {
        QCOMPARE(C().Periodos.PegaQuantidade(), antes);
        QCOMPARE(f.Tela.Pagina, 1);
        // The text stays as typed, blanks included, so the user can correct it.
        QCOMPARE(f.Tela.HoraInicial, inicio);
        return;
    }
    QCOMPARE(C().Periodos.PegaQuantidade(), antes + 1);
    // New periods go to the end, so the old count is the position of the new one.
    const auto* p = C().Periodos.Item<TPeriodo>(antes);
    QCOMPARE(p->PegaHoraInicial() + QLatin1Char('|') + p->PegaHoraFinal(), gravado);
    QCOMPARE(p->PegaIntervalo(), 10);
    // Compares pointers: the period must refer to the library's own type object, not to an equal
    // one.
    QCOMPARE(p->PegaTipoPeriodo(), C().TiposPeriodos.Item<TTipoPeriodo>(tipo));
    QCOMPARE(f.Tela.Pagina, 0);
    QCOMPARE(f.Tela.Periodos.value(f.Tela.IndicePeriodo), nome);
    QVERIFY(f.pBotaoOKClick());
    // Expects exactly one row, which holds as long as no other stored period starts at the time
    // used by the row, 22:00 or 06:00.
    QCOMPARE(m_amb->Banco().Conta(QStringLiteral("SELECT COUNT(*) FROM PERIODOS WHERE HORAINICIAL = '%1'")
                                      .arg(p->PegaHoraInicial())),
             1);
}

// Names need not be unique in the libraries. A lookup by name would stop at the first of two equal
// names, so both halves add a duplicate at the end and choose the last position.
void TstBibliotecas::tipoPorPosicao()
{
    // Two types of the same name: the period takes the one chosen.
    TTipoPeriodo* segundo = C().AdicionaTipoPeriodo(QStringLiteral("Sono"), 1, TLimites{1, 2, 3, 4, 5, 6});
    TFormPeriodos f;
    f.FormShow();
    f.Tela.IndicePeriodo = 0;
    f.pBotaoAlterarClick();
    f.Tela.IndiceTipo = C().TiposPeriodos.PegaQuantidade() - 1;
    f.pBotaoOkEdicaoClick();
    QCOMPARE(C().Periodos.Item<TPeriodo>(0)->PegaTipoPeriodo(), segundo);
    // And shown by position too.
    QCOMPARE(f.Tela.InformaIndiceTipo, C().TiposPeriodos.PegaQuantidade() - 1);
    // The same for a period put into a protocol.
    TPeriodo* copia = NovoPeriodo(C().Periodos.Item<TPeriodo>(1)->PegaNome(), QStringLiteral("01:00"),
                                  QStringLiteral("02:00"));
    TFormProtocolos fp;
    fp.FormShow();
    fp.Tela.IndiceProtocolo = 0;
    fp.pBotaoAlterarClick();
    Ctl().LimpaPeriodosDoProtocolo();
    fp.Tela.IndiceListaPeriodos = C().Periodos.PegaQuantidade() - 1;
    fp.pBotaoAdicionaPeriodoClick();
    // The pointers are compared because the name is the same for both periods and would prove
    // nothing.
    QCOMPARE(Ctl().PeriodosEmEdicao, QList<TPeriodo*>{copia});
}

// The lock needs the whole name to be "total" in any mix of case. A name that merely begins with
// it, such as "Total 24h", stays free.
void TstBibliotecas::tipoTotalTravado_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("travado");
    QTest::newRow("TOTAL") << "TOTAL" << true;
    QTest::newRow("total") << "total" << true;
    QTest::newRow("ToTaL") << "ToTaL" << true;
    QTest::newRow("Total 24h") << "Total 24h" << false;
    QTest::newRow("Sono") << "Sono" << false;
}

void TstBibliotecas::tipoTotalTravado()
{
    QFETCH(QString, nome);
    QFETCH(bool, travado);
    C().AdicionaTipoPeriodo(nome, 0, TLimites{140, 90, 90, 50, 100, 40});
    TFormTiposPeriodos f;
    f.FormShow();
    f.Tela.IndiceTipo = C().TiposPeriodos.PegaQuantidade() - 1;
    f.pBotaoAlterarClick();
    // The lock covers the name and the kind. The limits stay open, which the change from 140 to
    // 150 below checks for locked and free types alike.
    QCOMPARE(f.Tela.NomeETipoHabilitados, !travado);
    QCOMPARE(f.Tela.NomeTipo, nome);
    QCOMPARE(f.Tela.Limites.maiorPAS, QStringLiteral("140"));
    // Its limits may change.
    f.Tela.Limites.maiorPAS = QStringLiteral("150");
    f.pBotaoOkEdicaoClick();
    QCOMPARE(C().TiposPeriodos.Item<TTipoPeriodo>(f.Tela.IndiceTipo)->PegaLimiteMaiorPAS(), 150);
    QCOMPARE(f.Tela.InformaLimites.maiorPAS, QStringLiteral("150"));
}

// A limit that is not a whole number, like "9a", is refused with the same message as an empty one.
void TstBibliotecas::tipoOk_data()
{
    QTest::addColumn<QStringList>("valores"); // name, then upper PAS, lower PAS, upper PAD, lower PAD, upper FC, lower FC
    QTest::addColumn<bool>("aceito");
    QTest::newRow("bom") << QStringList{"Sesta", "130", "95", "80", "55", "95", "45"} << true;
    QTest::newRow("sem nome") << QStringList{"", "130", "95", "80", "55", "95", "45"} << false;
    QTest::newRow("um limite vazio") << QStringList{"Sesta", "130", "95", "", "55", "95", "45"} << false;
    QTest::newRow("limite que não é número") << QStringList{"Sesta", "130", "9a", "80", "55", "95", "45"} << false;
}

void TstBibliotecas::tipoOk()
{
    QFETCH(QStringList, valores);
    QFETCH(bool, aceito);
    TFormTiposPeriodos f;
    f.FormShow();
    const int antes = C().TiposPeriodos.PegaQuantidade();
    f.pBotaoNovoClick();
    f.Tela.NomeTipo = valores[0];
    // valores[0] is the name, so limit i comes from valores[i + 1]. Campo(i) gives the field
    // itself to write to, and its order must match the order of TLimites that the last check uses.
    for (int i = 0; i < 6; ++i)
        f.Tela.Limites.Campo(i) = valores[i + 1];
    f.Tela.Tipo = 1;
    f.pBotaoOkEdicaoClick();
    // "New" alone adds nothing; the type is made when the page is accepted. A refused row
    // therefore needs no clean-up of the library.
    QCOMPARE(C().TiposPeriodos.PegaQuantidade(), aceito ? antes + 1 : antes);
    if (!aceito) {
        QCOMPARE(m_amb->mensagens.Textos(),
                 QStringList{QStringLiteral("Pressoria: Existem campos não preenchidos, por favor corrija.")});
        return;
    }
    const auto* t = C().TiposPeriodos.Item<TTipoPeriodo>(antes);
    QCOMPARE(t->PegaLimites(), (TLimites{130, 95, 80, 55, 95, 45}));
    QCOMPARE(t->PegaTipo(), 1);
}

// Being in use has two sources, the links stored in the database and those made in memory since
// the last save. Deleting must be refused for either, or a save could leave a row pointing at
// something gone.
void TstBibliotecas::emUsoNoBancoENaMemoria()
{
    // Stored links: the stock periods and types are in use.
    m_amb->mensagens.RespostaPadrao(BotaoSim);
    {
        TFormPeriodos f;
        f.FormShow();
        f.Tela.IndicePeriodo = 0;
        f.pBotaoExcluirClick();
        QCOMPARE(m_amb->mensagens.Textos(), QStringList{QStringLiteral("Pressoria: Este período está sendo usado por algum protocolo.")});
    }
    // A period linked only in memory (added to a protocol, not saved).
    TPeriodo* solto = NovoPeriodo(QStringLiteral("Solto"), QStringLiteral("00:00"), QStringLiteral("23:59"));
    TProtocoloMRPA* p = C().Protocolos.Item<TProtocoloMRPA>(0);
    // Links the period directly, with no save after it, so no query can see the link.
    p->AdicionaPeriodo(solto);
    m_amb->mensagens.Limpa();
    {
        TFormPeriodos f;
        f.FormShow();
        f.Tela.IndicePeriodo = C().Periodos.PegaQuantidade() - 1;
        f.pBotaoExcluirClick();
        QCOMPARE(m_amb->mensagens.Textos(), QStringList{QStringLiteral("Pressoria: Este período está sendo usado por algum protocolo.")});
        // The refused period must still be the same object at the end of the list.
        QCOMPARE(C().Periodos.PegaItem(C().Periodos.PegaQuantidade() - 1), solto);
    }
    // A type used only by a period made in memory.
    TTipoPeriodo* tipo = C().AdicionaTipoPeriodo(QStringLiteral("Novo"), 0, TLimites{1, 1, 1, 1, 1, 1});
    C().AdicionaPeriodo(QStringLiteral("Usa o novo"), tipo, QStringLiteral("01:00"), QStringLiteral("02:00"), 15, false);
    m_amb->mensagens.Limpa();
    {
        TFormTiposPeriodos f;
        f.FormShow();
        f.Tela.IndiceTipo = C().TiposPeriodos.PegaQuantidade() - 1;
        f.pBotaoExcluirClick();
        QCOMPARE(m_amb->mensagens.Textos(),
                 QStringList{QStringLiteral("Pressoria: O Tipo de Período está sendo usado por algum período.")});
    }
    // So the settings still save (no row points at a deleted one).
    pControladorConfiguracao->GravaConfiguracao();
    QCOMPARE(Conta("SELECT COUNT(*) FROM PERIODOS WHERE NOME = 'Usa o novo'"), 1);
    // A type nobody uses goes, after the question.
    C().AdicionaTipoPeriodo(QStringLiteral("Livre"), 0, TLimites{1, 1, 1, 1, 1, 1});
    m_amb->mensagens.Limpa();
    TFormTiposPeriodos f;
    f.FormShow();
    f.Tela.IndiceTipo = C().TiposPeriodos.PegaQuantidade() - 1;
    f.pBotaoExcluirClick();
    QCOMPARE(m_amb->mensagens.Textos(),
             QStringList{QStringLiteral("Pressoria: Deseja realmente excluir o tipo de período selecionado ?")});
    QCOMPARE(Posicao<TTipoPeriodo>(C().TiposPeriodos, QStringLiteral("Livre")), -1);
}

// Opening a window marks a return point, and closing it without "&Ok" goes back there, even over
// edits accepted on the page. The callbacks play the user inside the window; what they return is
// the result of the window, false for closed without "&Ok".
void TstBibliotecas::janelaFechadaSemOkNaoGrava()
{
    const int protocolos = Conta("SELECT COUNT(*) FROM PROTOCOLOS");
    const int links = Conta("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS");
    TProtocoloMRPA* mapa = C().Protocolos.Item<TProtocoloMRPA>(
        Posicao<TProtocoloMRPA>(C().Protocolos, QStringLiteral("Protocolo de MAPA 24 horas")));
    TPeriodo* vigilia = C().Periodos.Item<TPeriodo>(0);
    // Copied now, because the object itself will carry another name while the window is open.
    const QString nomePeriodo = vigilia->PegaNome();
    AjustaEscolheTipoExame([](int) { return 0; });
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Protocolos, [this, mapa] {
        TFormProtocolos f;
        EditaComPeriodos(f, mapa->PegaNome(), {QStringLiteral("Período da Manhã (MRPA)")});
        f.Tela.NomeProtocolo = QStringLiteral("Alterado");
        f.Tela.Duracao = 0;
        // One morning period does not cover the day, so the Ok below asks its question and needs
        // "Yes" to go on.
        m_amb->mensagens.RespostaPadrao(BotaoSim);
        f.pBotaoOkEdicaoClick(); // accepted on the page
        f.pBotaoNovoClick();     // and a new one
        f.Tela.IndiceProtocolo = 1;
        return false;            // closed without "&Ok"
    });
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Periodos, [this, vigilia] {
        TFormPeriodos f;
        f.FormShow();
        f.Tela.IndicePeriodo = 0;
        f.pBotaoAlterarClick();
        f.Tela.NomePeriodo = QStringLiteral("Mudado");
        f.pBotaoOkEdicaoClick();
        // Gives true if the edit did not take, which fails the check on AbrePeriodos. Otherwise
        // the test could pass with nothing to undo.
        return vigilia->PegaNome() == QLatin1String("Mudado") ? false : true;
    });
    QVERIFY(!Ctl().AbreProtocolos());
    QVERIFY(!Ctl().AbrePeriodos());
    // Put back in place: the same objects, their values and states.
    QCOMPARE(mapa->PegaNome(), QStringLiteral("Protocolo de MAPA 24 horas"));
    QCOMPARE(mapa->PegaPeriodos().PegaQuantidade(), 2);
    // Going back restores the state too. With the old values but a changed state, the next save
    // could still write this protocol.
    QCOMPARE(mapa->PegaEstado(), uint8_t(TObjetoPersistente::Gravado));
    QCOMPARE(vigilia->PegaNome(), nomePeriodo);
    QCOMPARE(Posicao<TProtocoloMRPA>(C().Protocolos, QStringLiteral("Protocolo Vazio")), -1);
    // The new protocol is gone; a period held at the point stays current.
    QVERIFY(!Ctl().ProtocoloAtual);
    // The two results differ because the vigil period existed at the return point and the new
    // protocol did not, and a current item may not point at something removed.
    QCOMPARE(Ctl().PeriodoAtual, vigilia);
    // Another window's save writes none of it.
    pControladorConfiguracao->GravaConfiguracao();
    QCOMPARE(Conta("SELECT COUNT(*) FROM PROTOCOLOS"), protocolos);
    QCOMPARE(Conta("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS"), links);
    QCOMPARE(Conta("SELECT COUNT(*) FROM PROTOCOLOS WHERE NOME = 'Alterado'"), 0);
    QCOMPARE(Conta("SELECT COUNT(*) FROM PERIODOS WHERE NOME = 'Mudado'"), 0);
}

// The types window opens from inside the periods window and its "&Ok" saves the pending period as
// well. The return point of the outer window moves to that moment: "Antes" is kept and "Depois",
// made later, is undone.
void TstBibliotecas::tiposDoBotaoSaoNovoPontoDeRetorno()
{
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::TiposPeriodos, [] {
        TFormTiposPeriodos f;
        f.FormShow();
        f.pBotaoNovoClick();
        f.Tela.NomeTipo = QStringLiteral("Sesta");
        f.Tela.Limites = TLimitesTexto::De(TLimites{100, 100, 100, 100, 100, 100});
        f.pBotaoOkEdicaoClick();
        return f.pBotaoOKClick(); // its "&Ok" saves
    });
    TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao::Periodos, [this] {
        TFormPeriodos f;
        f.FormShow();
        // A period made before "...", one after; then closed without "&Ok".
        auto novo = [&f](const QString& nome) {
            // Makes one complete period through the page. A form is captured by reference, so this
            // works only while the form above is alive.
            f.pBotaoNovoClick();
            f.Tela.NomePeriodo = nome;
            f.Tela.IndiceTipo = 0;
            f.Tela.HoraInicial = QStringLiteral("10:00");
            f.Tela.HoraFinal = QStringLiteral("11:00");
            f.pBotaoOkEdicaoClick();
        };
        novo(QStringLiteral("Antes"));
        f.pBotaoAlterarClick(); // editing while the type window opens
        // Runs the types callback set above and comes back with its type saved.
        f.pBotaoEditaTiposPeriodosClick();
        // The type list is refilled, with no choice.
        if (f.Tela.IndiceTipo != -1 || !f.Tela.Tipos.contains(QStringLiteral("Sesta")))
            return true;
        // Leaves the edit opened on "Antes" before another period is started.
        f.pBotaoCancelarEdicaoClick();
        novo(QStringLiteral("Depois"));
        return false;
    });
    QVERIFY(!Ctl().AbrePeriodos());
    QCOMPARE(Conta("SELECT COUNT(*) FROM TIPOSPERIODOS WHERE NOME = 'Sesta'"), 1);
    // The row is there although the outer window was closed without "&Ok"; the save of the inner
    // window wrote it.
    QCOMPARE(Conta("SELECT COUNT(*) FROM PERIODOS WHERE NOME = 'Antes'"), 1);
    QVERIFY(Posicao<TPeriodo>(C().Periodos, QStringLiteral("Antes")) >= 0);
    QCOMPARE(Posicao<TPeriodo>(C().Periodos, QStringLiteral("Depois")), -1);
    pControladorConfiguracao->GravaConfiguracao();
    QCOMPARE(Conta("SELECT COUNT(*) FROM PERIODOS WHERE NOME = 'Depois'"), 0);
}

// Empties the lists from the user to the used: protocols refer to periods and periods to types, so
// nothing left in a list points at a removed item. Removing the first item until none is left
// avoids any shift of positions.
void TstBibliotecas::bibliotecasVazias()
{
    // Every protocol, period and type out of the lists.
    while (C().Protocolos.PegaQuantidade())
        C().RemoveProtocolo(C().Protocolos.Item<TProtocoloMRPA>(0));
    while (C().Periodos.PegaQuantidade())
        C().RemovePeriodo(C().Periodos.Item<TPeriodo>(0));
    while (C().TiposPeriodos.PegaQuantidade())
        C().RemoveTipoPeriodo(C().TiposPeriodos.Item<TTipoPeriodo>(0));
    {
        TFormProtocolos f;
        f.FormShow();
        QCOMPARE(f.Tela.IndiceProtocolo, -1);
        QVERIFY(!f.Tela.AlterarHabilitado && !f.Tela.ExcluirHabilitado);
        QVERIFY(f.Tela.InformaObservacoes.isEmpty());
        // The handlers are called even though the buttons are off, as the test bypasses the
        // screen. With nothing selected they must return without a message and without opening an
        // edit.
        f.pBotaoAlterarClick();
        f.pBotaoExcluirClick();
        QCOMPARE(f.Tela.ModoEdicao, 0);
    }
    {
        TFormPeriodos f;
        f.FormShow();
        QCOMPARE(f.Tela.IndicePeriodo, -1);
        QVERIFY(!f.Tela.AlterarHabilitado && !f.Tela.ExcluirHabilitado);
        QVERIFY(f.Tela.InformaHoraInicial.isEmpty() && f.Tela.InformaIntervalo.isEmpty());
        f.pBotaoAlterarClick();
        f.pBotaoExcluirClick();
        QCOMPARE(f.Tela.ModoEdicao, 0);
    }
    {
        TFormTiposPeriodos f;
        f.FormShow();
        QCOMPARE(f.Tela.IndiceTipo, -1);
        QVERIFY(!f.Tela.AlterarHabilitado && !f.Tela.ExcluirHabilitado);
        QVERIFY(f.Tela.InformaLimites.maiorPAS.isEmpty());
        // The kind has no choice at all when there is no type, which differs from 0, a valid kind.
        QCOMPARE(f.Tela.InformaTipo, -1);
        f.pBotaoAlterarClick();
        f.pBotaoExcluirClick();
        QCOMPARE(f.Tela.ModoEdicao, 0);
    }
    // Checked once at the end, so it covers all three windows.
    QVERIFY(m_amb->mensagens.Textos().isEmpty());
}

// This main creates no GUI application. The forms must therefore work through their Tela fields
// without real widgets.
QTEST_GUILESS_MAIN(TstBibliotecas)
#include "tst_bibliotecas.moc"
