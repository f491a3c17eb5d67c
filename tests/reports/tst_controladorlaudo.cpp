// The report text of an open exam: the variables grid, values and rich text
// inserted at the caret, markers replaced, and the text stored into the exam.
#include "ambientelaudo.h"
#include "relogioteste.h"
#include "platform/rtf/rtf.h"

#include <QRegularExpression>
#include <QtTest>

using laudoteste::Em;

namespace {

// Compares words only: the formatting of the document is dropped.
QString Texto(TControladorLaudo& c) { return rtf::TextoPuro(c.Documento()); }

// The editor holding 'texto', the selection from 'inicio' to 'fim'.
void Escreve(TControladorLaudo& c, const QString& texto, int inicio, int fim)
{
    // The text is loaded before the cursor is made, since the positions refer to the new content.
    // Equal 'inicio' and 'fim' give a caret without a selection; otherwise KeepAnchor leaves the
    // anchor at 'inicio' and the caret at 'fim'.
    rtf::CarregaTexto(texto, c.Documento());
    QTextCursor cursor(&c.Documento());
    cursor.setPosition(inicio);
    cursor.setPosition(fim, QTextCursor::KeepAnchor);
    c.Editor().AjustaCursor(cursor);
}

// Finds a row by its exact name, so the tests don't depend on the order of the grid; -1 means that
// no row has it.
int Linha(TControladorLaudo& c, const QString& nome)
{
    const auto& linhas = c.PegaVariaveis();
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].nome == nome)
            return i;
    return -1;
}

} // namespace

// Tests the controller without its page: each test opens an exam, loads the grid, changes the
// document through a cursor and looks at the exam or the database afterwards. The window's
// callbacks are replaced by lambdas where a test needs to see them called.
class TstControladorLaudo : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_amb = std::make_unique<TAmbienteLaudo>();
        m_msg = std::make_unique<TMensagensTeste>();
    }
    // The reverse of init(), so the messages go before the environment they were created after.
    void cleanup()
    {
        m_msg.reset();
        m_amb.reset();
    }

    void gradeDeVariaveis_data();
    void gradeDeVariaveis();
    void gradeCarregaOTextoGuardado();
    void insereValorVariavel_data();
    void insereValorVariavel();
    void laudoEnviadoRecusaValor();
    void substituiMarcadores_data();
    void substituiMarcadores();
    void insereRtf();
    void gravaLaudo_data();
    void gravaLaudo();
    void statusDicom_data();
    void statusDicom();
    void centralRedefineResponsavel();
    void fechaLaudo();

private:
    TControladorLaudo& C() { return m_amb->Laudo(); }
    std::unique_ptr<TAmbienteLaudo> m_amb;
    std::unique_ptr<TMensagensTeste> m_msg;
};

void TstControladorLaudo::gradeDeVariaveis_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("listaDoTipo"); // the kind the list was built for
    QTest::addColumn<int>("variaveis");
    QTest::addColumn<int>("linhasPeriodo");
    // The 72 period rows are 36 for each of the two periods after the total, so this grid has 57 +
    // 72 = 129 rows.
    QTest::newRow("MAPA, dois períodos") << int(ExameMAPA) << int(ExameMAPA) << 57 << 72;
    QTest::newRow("MAPA TC") << int(ExameMAPATC) << int(ExameMAPATC) << 57 << 72;
    QTest::newRow("MRPA, mesmos períodos") << int(ExameMRPA) << int(ExameMRPA) << 50 << 0;
    // The list of names stays the one built for the MRPA, 50 long, while the period rows follow
    // the exam's present kind: 50 + 72 = 122 rows.
    QTest::newRow("MAPA com lista de MRPA") << int(ExameMAPA) << int(ExameMRPA) << 50 << 72;
}

void TstControladorLaudo::gradeDeVariaveis()
{
    QFETCH(int, tipo);
    QFETCH(int, listaDoTipo);
    QFETCH(int, variaveis);
    QFETCH(int, linhasPeriodo);
    TExameMRPA& e = m_amb->AbreMRPA(listaDoTipo);
    // Changes the kind after the exam was opened with its list, which is how the last case gets a
    // list of another kind.
    e.AjustaTipoExame(tipo);
    // Total, awake and sleep. All the cases have the same three periods, so a difference in period
    // rows comes from the kind.
    QCOMPARE(e.PegaPeriodos().PegaQuantidade(), 3);
    C().CarregaVariaveis();
    const auto& linhas = C().PegaVariaveis();
    QCOMPARE(linhas.size(), variaveis + linhasPeriodo);
    QCOMPARE(C().PegaLinhaVariavel(), 0);
    QCOMPARE(linhas[0].nome, QStringLiteral("Nome do paciente"));
    QCOMPARE(linhas[0].valor, QStringLiteral("José da Silva"));
    const int peso = Linha(C(), QStringLiteral("Peso"));
    QCOMPARE(linhas[peso].valor, QStringLiteral("72,13 kg"));
    // The last row before the period rows is also the last one taken from the exam's list, so the
    // names come first and in the list's order.
    QCOMPARE(linhas[variaveis - 1].nome, e.PegaListaVariaveis()->at(variaveis - 1));
    // No awake or sleep name in the grid: their values come as period rows.
    QCOMPARE(Linha(C(), QStringLiteral("Média PAS Vigília")), -1);
    if (linhasPeriodo == 0)
        return;
    // Period 1 is the awake one, whose rows come right after the names; the total, period 0, adds
    // none.
    const TMediaMedidas* vigilia = e.PegaPeriodo(1);
    const QString nome = vigilia->PegaNome();
    struct {
        int indice;
        QString rotulo;
        QString valor;
    } esperadas[] = {
        {0, QStringLiteral("Limites SUPERIOR de PAS: "), QString::number(vigilia->PegaMaiorLimitePAS())},
        {7, QStringLiteral("Hora e dia do valor máximo de PAS: "),
         QStringLiteral("às ") + datahora::FormataHora(vigilia->PegaHoraMaiorPAS()) + QStringLiteral(" de ") +
             datahora::FormataData(vigilia->PegaHoraMaiorPAS())},
        {22, QStringLiteral("Média PAS: "), QString::number(vigilia->PegaMediaPAS())},
        {27, QStringLiteral("Distribuição Percentual Acima do Limite PAS: "),
         QString::number(vigilia->PegaCargaPASAlta(), 'f', 2).replace(u'.', u',') + u'%'},
        {35, QStringLiteral("Distribuição Percentual Abaixo do Limite FP: "),
         QString::number(vigilia->PegaCargaFCBaixa(), 'f', 2).replace(u'.', u',') + u'%'},
    };
    // 'indice' counts within the 36 rows of the period: with 57 names, 7 is row 64 of the grid.
    // Labels end in the period's name, which tells the awake rows from the sleep ones.
    for (const auto& x : esperadas) {
        QCOMPARE(linhas[variaveis + x.indice].nome, x.rotulo + nome);
        QCOMPARE(linhas[variaveis + x.indice].valor, x.valor);
    }
    // The expected value above is built from the same exam field, so this checks the shape on its
    // own: the time, then a date on 10 or 11 March 2026.
    QVERIFY(linhas[variaveis + 7].valor.contains(QRegularExpression(QStringLiteral("^às \\d\\d:\\d\\d de 1[01]/03/2026$"))));
    // Offset 36 starts the second block, with the same first label and the sleep period's name.
    QCOMPARE(linhas[variaveis + 36].nome, QStringLiteral("Limites SUPERIOR de PAS: ") + e.PegaPeriodo(2)->PegaNome());
}

void TstControladorLaudo::gradeCarregaOTextoGuardado()
{
    TExameITB& e = m_amb->AbreITB();
    e.AjustaLaudo(QByteArray("{\\rtf1\\ansi Laudo \\b guardado\\b0.}"));
    C().CarregaVariaveis();
    QCOMPARE(C().PegaVariaveis().size(), 15);
    QCOMPARE(Texto(C()), QStringLiteral("Laudo guardado."));
    // Loading must not mark the document as modified, or storing would take an untouched text for
    // an edited one.
    QVERIFY(!C().Documento().isModified());
    // Plain text is read as such.
    e.AjustaLaudo(QByteArray("texto puro"));
    C().CarregaVariaveis();
    QCOMPARE(Texto(C()), QStringLiteral("texto puro"));
}

// The value goes in with one blank on each side, whatever blanks it had itself.
void TstControladorLaudo::insereValorVariavel_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("inserido");
    // A result of 0 reads " ---- ": the blanks around it are trimmed first.
    QTest::newRow("valor aparado") << "Creatinina" << " ---- ";
    QTest::newRow("nome") << "Nome do paciente" << " José da Silva ";
}

void TstControladorLaudo::insereValorVariavel()
{
    QFETCH(QString, nome);
    QFETCH(QString, inserido);
    m_amb->AbreAFR();
    C().CarregaVariaveis();
    C().AjustaLinhaVariavel(Linha(C(), nome));
    // Selects "cd", which the value must replace: "abcdef" becomes "ab ---- ef" for the
    // creatinine.
    Escreve(C(), QStringLiteral("abcdef"), 2, 4);
    C().InsereValorVariavel();
    QCOMPARE(Texto(C()), QStringLiteral("ab") + inserido + QStringLiteral("ef"));
    const QTextCursor cursor = C().Editor().Cursor();
    QVERIFY(!cursor.hasSelection());
    // The caret ends after the closing blank, ready for typing: 2 + 6 = 8 for " ---- " and 2 + 15
    // = 17 for the patient's name.
    QCOMPARE(cursor.position(), 2 + inserido.size());
}

// The same row and caret are tried twice, and only the sent flag changes in between. The flag is
// therefore read at each insertion, with no need to load the grid again.
void TstControladorLaudo::laudoEnviadoRecusaValor()
{
    TExameMRPA& e = m_amb->AbreMRPA();
    e.AjustaLaudoEnviado(true);
    C().CarregaVariaveis();
    // A period row offers its value too.
    const int linhaPeriodo = C().PegaVariaveis().size() - 1;
    C().AjustaLinhaVariavel(linhaPeriodo);
    Escreve(C(), QStringLiteral("abc"), 3, 3);
    C().InsereValorVariavel();
    QCOMPARE(Texto(C()), QStringLiteral("abc"));
    e.AjustaLaudoEnviado(false);
    C().InsereValorVariavel();
    QCOMPARE(Texto(C()), QStringLiteral("abc ") + C().PegaVariaveis()[linhaPeriodo].valor + u' ');
}

void TstControladorLaudo::substituiMarcadores_data()
{
    QTest::addColumn<QString>("paciente");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    // Markers match whatever the case of their plain letters, and every occurrence is replaced.
    QTest::newRow("maiúsculas e minúsculas") << "Ana" << "Sr(a). <@NOMEDOPACIENTE@> e <@nomedopaciente@>."
                                             << "Sr(a). Ana e Ana.";
    // The accented letter is the exception: "í" doesn't match "Í", so the first marker stays and
    // the second gives the index set in the test.
    QTest::newRow("í minúsculo por Í fica")
        << "Ana" << "<@índicedemassacorporal@>|<@Índicedemassacorporal@>"
        << "<@índicedemassacorporal@>|24,33 kg/m²";
    // A patient's name that is itself the marker must not be replaced over and over; the text
    // comes out as it went in.
    QTest::newRow("valor com o próprio marcador") << "<@nomedopaciente@>" << "[<@nomedopaciente@>]"
                                                  << "[<@nomedopaciente@>]";
    // An inserted value can bring in the marker of another variable, which is then replaced as
    // well.
    QTest::newRow("valor com outro marcador") << "Ana <@sexo@>" << "<@nomedopaciente@>" << "Ana Masculino";
    // This name is not in the variables list, yet its marker still gets a value.
    QTest::newRow("mínimo não listado") << "Ana" << "<@valormínimodepas@>" << "108";
    QTest::newRow("desconhecido fica") << "Ana" << "<@nada@>" << "<@nada@>";
}

void TstControladorLaudo::substituiMarcadores()
{
    QFETCH(QString, paciente);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    TExameMRPA& e = m_amb->AbreMRPA();
    e.AjustaIMC(24.33f);
    m_amb->Paciente().AjustaNome(paciente);
    // CarregaVariaveis is not called here: the replacement takes its values from the open exam
    // without the grid being filled first.
    rtf::CarregaTexto(texto, C().Documento());
    C().SubstituiVariaveis(C().Documento());
    QCOMPARE(Texto(C()), esperado);
}

// The result is -1 for a refusal and otherwise the size in bytes of the whole input, the plain
// text before "{\rtf" included.
void TstControladorLaudo::insereRtf()
{
    m_amb->AbreITB();
    Escreve(C(), QStringLiteral("abc"), 3, 3);
    // Plain text is refused and leaves the editor as it was.
    QCOMPARE(C().InsereRtf(C().Editor(), QByteArray("texto sem rtf")), -1);
    QCOMPARE(Texto(C()), QStringLiteral("abc"));
    QVERIFY(!C().Documento().isModified());
    // "{\rtf" after some plain text is still rich text.
    const QByteArray rtf("xy {\\rtf1\\ansi {\\b negrito}}");
    QCOMPARE(C().InsereRtf(C().Editor(), rtf), int(rtf.size()));
    // The caret was at the end, so the old text must still come first.
    QVERIFY(Texto(C()).startsWith(QStringLiteral("abc")));
    QVERIFY(Texto(C()).contains(QStringLiteral("negrito")));
    QVERIFY(C().Documento().isModified());
}

void TstControladorLaudo::gravaLaudo_data()
{
    QTest::addColumn<bool>("edita");
    QTest::addColumn<bool>("medico");
    QTest::newRow("sem alteração") << false << true;
    QTest::newRow("médico") << true << true;
    QTest::newRow("sem direito de médico") << true << false;
}

// Text and date follow different rules: an edited text goes into the exam whoever is logged in,
// while the report's date is set only when a doctor made the edit.
void TstControladorLaudo::gravaLaudo()
{
    QFETCH(bool, edita);
    QFETCH(bool, medico);
    // The odd 37 seconds are there to show below that the date is kept to the minute.
    TRelogioTeste relogio(QDateTime(QDate(2026, 3, 15), QTime(16, 42, 37)));
    TExameMRPA& e = m_amb->AbreMRPA();
    // Set before GravaLaudo, whose result depends on the user logged in.
    pSolvira->AjustaUsuarioLogado(medico ? m_amb->Medico() : m_amb->Outro());
    C().CarregaVariaveis();
    if (edita)
        QTextCursor(&C().Documento()).insertText(QStringLiteral("Exame normal."));
    C().GravaLaudo();
    // Storing leaves an edited exam as modified, so the exam still has to be saved by its own
    // means; without an edit it stays untouched.
    QCOMPARE(e.PegaEstado(), edita ? TObjetoPersistente::Modificado : TObjetoPersistente::Gravado);
    QCOMPARE(rtf::TextoPuro(e.PegaLaudo()), edita ? QStringLiteral("Exame normal.") : QString());
    const QVariant data = m_amb->DataLaudo(e.PegaID());
    if (edita && medico) {
        // 16:42:37 becomes 16:42, both in the date looked up by the exam's ID and in the exam held
        // in memory.
        QCOMPARE(datahora::ParaQDateTime(data.toDouble()), QDateTime(QDate(2026, 3, 15), QTime(16, 42)));
        QCOMPARE(datahora::ParaQDateTime(e.PegaDataLaudo()), QDateTime(QDate(2026, 3, 15), QTime(16, 42)));
    } else {
        // Covers two cases: nothing edited, and text edited by someone who is not a doctor.
        QVERIFY(data.isNull());
    }
}

void TstControladorLaudo::statusDicom_data()
{
    QTest::addColumn<int>("exameDicom");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("esperado");
    // With a worklist exam the status follows the text: 0 becomes 1 once there is some, and 1 goes
    // back to 0 when it is erased. A status of 2 stays, and so does any exam without a worklist.
    QTest::newRow("escrito") << 1 << 0 << "Laudo." << 1;
    QTest::newRow("apagado") << 1 << 1 << "" << 0;
    QTest::newRow("enviado fica") << 1 << 2 << "Laudo." << 2;
    QTest::newRow("sem worklist fica") << 0 << 0 << "Laudo." << 0;
}

void TstControladorLaudo::statusDicom()
{
    QFETCH(int, exameDicom);
    QFETCH(int, status);
    QFETCH(QString, texto);
    QFETCH(int, esperado);
    TExameMRPA& e = m_amb->AbreMRPA();
    e.AjustaDcmExameDicom(exameDicom);
    e.AjustaDcmStatusExame(status);
    // Gives the document some text to begin with, so that the "apagado" case really erases
    // something.
    e.AjustaLaudo(QByteArray("antes"));
    C().CarregaVariaveis();
    // Inserting over a full selection replaces the whole text; an empty string just deletes it.
    // Either way the document counts as modified.
    QTextCursor cursor(&C().Documento());
    cursor.select(QTextCursor::Document);
    cursor.insertText(texto);
    C().GravaLaudo();
    QCOMPARE(e.PegaDcmStatusExame(), esperado);
}

void TstControladorLaudo::centralRedefineResponsavel()
{
    TExameMRPA& e = m_amb->AbreMRPA();
    QCOMPARE(e.PegaResponsavel(), m_amb->Outro());
    C().CarregaVariaveis();
    QTextCursor(&C().Documento()).insertText(QStringLiteral("x"));
    C().GravaLaudo();
    QCOMPARE(e.PegaResponsavel(), m_amb->Outro()); // not a central station
    // From here on the same call does change the person responsible, though nothing more was typed
    // since the first store.
    m_amb->Config()->AjustaTelemedicina(1);
    C().GravaLaudo();
    QCOMPARE(e.PegaResponsavel(), m_amb->Medico());
    // The exam controller's reset, when the window hands it over.
    int chamadas = 0;
    // The third callback is the reset. It must be called once for one store.
    C().AjustaJanela({{}, [] { return true; }, [&chamadas] { ++chamadas; }});
    C().GravaLaudo();
    QCOMPARE(chamadas, 1);
    // The callback holds a reference to the local counter, so it is removed before the counter
    // goes out of scope.
    C().AjustaJanela({});
}

// Closing stores an edited text first and then reports the state it was given. Untouched, it
// reports 30 alone and the exam stays as saved; edited, it reports 50 for the storing and then 15.
void TstControladorLaudo::fechaLaudo()
{
    TExameMRPA& e = m_amb->AbreMRPA();
    QList<int> estados;
    C().AjustaJanela({[&estados](int estado) { estados << estado; }, {}, {}});
    C().CarregaVariaveis();
    C().FechaLaudo(30);
    QCOMPARE(estados, (QList<int>{30}));
    QCOMPARE(e.PegaEstado(), TObjetoPersistente::Gravado);
    // Drops the first close's 30, so that the next comparison sees the second one alone.
    estados.clear();
    QTextCursor(&C().Documento()).insertText(QStringLiteral("Editado."));
    C().FechaLaudo(15);
    QCOMPARE(estados, (QList<int>{50, 15}));
    QCOMPARE(rtf::TextoPuro(e.PegaLaudo()), QStringLiteral("Editado."));
    // The lambda refers to the local list, which ends with this test.
    C().AjustaJanela({});
}

// The moc output is included after the class because the class is defined in this source file.
QTEST_MAIN(TstControladorLaudo)
#include "tst_controladorlaudo.moc"
