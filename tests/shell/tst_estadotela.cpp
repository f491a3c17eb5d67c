/*
 * Checks the model that decides, for a numbered screen state, which menus, buttons, panels and
 * tabs of the main window are enabled or visible. A test fills TAmbienteFalso with rights, an exam
 * and settings, builds TModeloEstadoTela on it and feeds states to AjustaEstadoTela. It then reads
 * the controls from the model and the requested actions from the fake's log. The model goes back
 * to the fake for each state, so a test may change the exam between two calls. What one state
 * leaves in the controls carries over to the next, so the order of the states is part of each
 * case.
 */
#include "shell/estadotela.h"

#include <QTest>

namespace {

// Plays the application for the model: the getters return the fields a test has set, and the
// actions only leave their name in chamadas.
struct TAmbienteFalso : TAmbienteEstadoTela {
    TPermissoes direitos;
    TExameNaTela exame;
    int telemedicina = 0;
    bool remota = false;
    bool mostrarLista = true;
    bool dicom = false;
    int resultadoWorklist = 0;
    // What the worklist dialog leaves behind (an exam it created).
    TExameNaTela exameAposWorklist;
    bool worklistAbreExame = false;
    // Keeps repeated calls and their order, so tests can check a count or an exact sequence.
    QStringList chamadas;

    TPermissoes PegaDireitos() const override { return direitos; }
    TExameNaTela PegaExame() const override { return exame; }
    int PegaTelemedicina() const override { return telemedicina; }
    bool PegaTelemedicinaRemota() const override { return remota; }
    bool PegaMostrarListaVariaveisExame() const override { return mostrarLista; }
    // The model switches DICOM through this call. Storing the value lets a test see what it chose.
    void AjustaDicomDisponivel(bool d) override { dicom = d; }
    void Aplica() override {}
    bool nomeForaDaBase = false;
    bool NomeWorklistForaDaBase() const override { return nomeForaDaBase; }
    // The exam is replaced before the result is returned, as with a real dialog that creates one,
    // so a model that asks again afterwards finds the new exam.
    int ExecutaWorklist() override
    {
        chamadas << QStringLiteral("worklist");
        if (worklistAbreExame)
            exame = exameAposWorklist;
        return resultadoWorklist;
    }
    void AbreLocalBaseDados() override { chamadas << QStringLiteral("localbase"); }
    void RecarregaPacientes() override { chamadas << QStringLiteral("pacientes"); }
    void LimpaBuscasCadastro() override { chamadas << QStringLiteral("buscas"); }
    void MostraGravadorExame() override { chamadas << QStringLiteral("gravador"); }
    void MostraGraficos() override { chamadas << QStringLiteral("graficos"); }
    void CarregaVariaveis() override { chamadas << QStringLiteral("variaveis"); }
    void Repinta() override {}
};

// Grants the nine rights by name. A right added to TPermissoes has to be added here too, or the
// rows with all rights would run without it.
TPermissoes Todos()
{
    TPermissoes d;
    d.CadastrarPacientes = d.ExcluirPacientes = d.IniciarExames = d.ExcluirExames = d.AlterarUsuarios =
        d.GerenciarBaseDados = d.VisualizarMedidas = d.EmitirLaudo = d.Imprimir = true;
    return d;
}

TPermissoes Nenhum() { return {}; }

TPermissoes SoImprimir()
{
    TPermissoes d;
    d.Imprimir = true;
    return d;
}

TPermissoes SoCadastrar()
{
    TPermissoes d;
    d.CadastrarPacientes = true;
    return d;
}

TExameNaTela SemExame() { return {}; }

// Makes an open exam. In the rows below, type 0 is MAPA, 1 MRPA, 2 ITB, 20 MAPA TR and 21 MAPA TC.
// Valid readings are assumed; abasDoExame overrides that.
TExameNaTela Exame(int tipo, int status, bool salvo = true, const QString& accession = {}, int dcmStatus = 0)
{
    TExameNaTela e;
    e.aberto = true;
    e.tipo = tipo;
    e.status = status;
    e.salvo = salvo;
    e.dcmAccessionNumber = accession;
    e.dcmStatusExame = dcmStatus;
    e.temMedidasValidas = true;
    return e;
}

// The menus and buttons whose enabled state the machine decides.
const QStringList g_universo = {
    QStringLiteral("pMenuItemNovo"), QStringLiteral("pMenuItemCadastro"), QStringLiteral("MenuItemNovoLogin"),
    QStringLiteral("MenuItemSair"), QStringLiteral("pMenuItemExames"), QStringLiteral("pMenuItemVisualizarMedidas"),
    QStringLiteral("pMenuItemLaudo"), QStringLiteral("pMenuItemInicializarMonitor"),
    QStringLiteral("pMenuItemImportarDados"), QStringLiteral("pMenuItemFecharExame"),
    QStringLiteral("pMenuItemDiarioMapa"), QStringLiteral("pMenuItemDiarioMrpa"),
    QStringLiteral("pMenuItemVisualizarImpressao"), QStringLiteral("pMenuItemConfiguracao"),
    QStringLiteral("pMenuAmbiente"), QStringLiteral("MenuItemConfigAparencia"), QStringLiteral("MenuItemBasedeDados"),
    QStringLiteral("pMenuItemConfigProtocolos"), QStringLiteral("pMenuItemConfigUsuarios"),
    QStringLiteral("pBotaoPacientes"), QStringLiteral("pBotaoNovoPaciente"), QStringLiteral("pBotaoInicializarMonitor"),
    QStringLiteral("pBotaoImportarMedidas"), QStringLiteral("pBotaoAnalisarExame"), QStringLiteral("pBotaoLaudo"),
    QStringLiteral("pBotaoImprimeDiario"), QStringLiteral("pBotaoImprimir"), QStringLiteral("pBotaoFecharExame"),
    QStringLiteral("pMenuItemSalvarExame"), QStringLiteral("pBotaoSalvarExame"), QStringLiteral("pBotaoWorklist"),
    QStringLiteral("pBotaoEnviarDicom"), QStringLiteral("pMenuItemImportarExame"),
    QStringLiteral("pMenuItemExportarExame"), QStringLiteral("pMenuItemRelatorio"),
};

// Looks only at the names in g_universo, so a control missing from that list can change state
// without any row noticing. The result is sorted for the comparison with Ordena.
QStringList Habilitados(const TModeloEstadoTela& m)
{
    QStringList r;
    for (const QString& n : g_universo)
        if (m.Controles().value(n).habilitado)
            r << n;
    r.sort();
    return r;
}

// QCOMPARE compares lists position by position, so both sides are sorted. Repeated names still
// count, which means that the partial lists added together in a row must not overlap.
QStringList Ordena(QStringList l)
{
    l.sort();
    return l;
}

// Takes the names in tirar out of a copy; the shared constants stay as they are.
QStringList Menos(QStringList l, const QStringList& tirar)
{
    for (const QString& t : tirar)
        l.removeAll(t);
    return l;
}

const QStringList g_laudo = {QStringLiteral("pBotaoLaudo"), QStringLiteral("pMenuItemLaudo")};

// What state 0 enables for a user without a single right.
const QStringList g_inicialSemDireitos = {
    QStringLiteral("pBotaoPacientes"),       QStringLiteral("pBotaoWorklist"),        QStringLiteral("pMenuItemCadastro"),
    QStringLiteral("pBotaoImportarMedidas"), QStringLiteral("pMenuItemExames"),       QStringLiteral("pMenuItemImportarDados"),
    QStringLiteral("MenuItemNovoLogin"),     QStringLiteral("pMenuItemConfiguracao"), QStringLiteral("pMenuAmbiente"),
    QStringLiteral("MenuItemSair"),          QStringLiteral("MenuItemConfigAparencia"),
    QStringLiteral("pMenuItemDiarioMapa"),   QStringLiteral("pMenuItemDiarioMrpa"),
    QStringLiteral("pMenuItemImportarExame"), QStringLiteral("pMenuItemRelatorio"),
};

// What state 0 adds to that once all the rights are granted.
const QStringList g_direitosDoInicial = {
    QStringLiteral("pBotaoNovoPaciente"),        QStringLiteral("pMenuItemNovo"),
    QStringLiteral("pMenuItemConfigProtocolos"), QStringLiteral("pMenuItemConfigUsuarios"),
    QStringLiteral("MenuItemBasedeDados"),
};

// An exam on screen, by state 27 with all rights, before the parts that
// depend on the kind and status.
const QStringList g_exameAberto = {
    QStringLiteral("pBotaoLaudo"),     QStringLiteral("pMenuItemLaudo"),       QStringLiteral("pMenuItemExames"),
    QStringLiteral("pMenuItemFecharExame"), QStringLiteral("pBotaoFecharExame"), QStringLiteral("MenuItemSair"),
    QStringLiteral("pMenuItemRelatorio"),
};
// Expected together in the rows for exams of types 0, 1 and 20 outside the report editor, and
// absent from the ITB rows and from state 40.
const QStringList g_gravador = {
    QStringLiteral("pBotaoInicializarMonitor"),
    QStringLiteral("pMenuItemInicializarMonitor"),
    QStringLiteral("pBotaoImprimeDiario"),
};
// Follows both the right to print and the exam: the MRPA with status 1 lacks these even with all
// rights, while the ITB with status 0 has them as soon as the user may print.
const QStringList g_imprimir = {QStringLiteral("pBotaoImprimir"), QStringLiteral("pMenuItemVisualizarImpressao")};

// Feeds the states in order to the same model, so each starts from what the one before it left.
void Roda(TModeloEstadoTela& m, const QList<int>& estados)
{
    for (int e : estados)
        m.AjustaEstadoTela(e);
}

} // namespace

Q_DECLARE_METATYPE(TPermissoes)
Q_DECLARE_METATYPE(TExameNaTela)

class TstEstadoTela : public QObject {
    Q_OBJECT
private slots:
    void habilitados_data();
    void habilitados();
    void telemedicinaNoInicial_data();
    void telemedicinaNoInicial();
    void abasDoExame_data();
    void abasDoExame();
    void worklist_data();
    void worklist();
    void analiseVoltaDoLaudo();
    void legendaImprimirTipo20();
    void cadastroPorDireitos();
    void paginasPaciente_data();
    void paginasPaciente();
    void editorDoLaudo_data();
    void editorDoLaudo();
    void semBaseAbreLocalizacao();
};

// Each row gives the states to pass through, the rights, the exam, the exact set of enabled
// controls and the state number the model must end with. That number is not always the last one
// fed.
void TstEstadoTela::habilitados_data()
{
    QTest::addColumn<QList<int>>("estados");
    QTest::addColumn<TPermissoes>("direitos");
    QTest::addColumn<TExameNaTela>("exame");
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<int>("estadoFinal");

    // Until the login is answered nothing can be started.
    QTest::newRow("antes do login") << QList<int>{} << Todos() << SemExame() << QStringList{} << 0;
    QTest::newRow("0 usuario sem direitos") << QList<int>{0} << Nenhum() << SemExame() << g_inicialSemDireitos << 0;
    QTest::newRow("0 todos os direitos")
        << QList<int>{0} << Todos() << SemExame() << g_inicialSemDireitos + g_direitosDoInicial << 0;
    // State 5 after 0 shows that controls enabled by the initial state are switched off again when
    // the next one does not want them.
    QTest::newRow("5 so cadastrar")
        << QList<int>{0, 5} << SoCadastrar() << SemExame()
        << QStringList{QStringLiteral("pBotaoNovoPaciente"), QStringLiteral("pMenuItemNovo"),
                       QStringLiteral("MenuItemSair"), QStringLiteral("pMenuItemImportarExame"),
                       QStringLiteral("pMenuItemRelatorio")}
        << 5;
    // An accession number is enough here to enable the DICOM button, although the exam has DICOM
    // status 0. State 27 with the same exam does not enable it.
    QTest::newRow("15 MAPA regra A")
        << QList<int>{0, 15} << Todos() << Exame(0, 2, true, QStringLiteral("A1"))
        << g_exameAberto + g_gravador + g_imprimir +
               QStringList{QStringLiteral("pBotaoAnalisarExame"), QStringLiteral("pMenuItemVisualizarMedidas"),
                           QStringLiteral("pBotaoEnviarDicom"), QStringLiteral("pMenuItemDiarioMapa"),
                           QStringLiteral("pMenuItemExportarExame")}
        << 15;
    // Type 20 leaves out the analysis button and the measurements item, and still gets the MAPA
    // diary and the export.
    QTest::newRow("27 MAPA TR lido")
        << QList<int>{0, 27} << Todos() << Exame(20, 2)
        << g_exameAberto + g_gravador + g_imprimir +
               QStringList{QStringLiteral("pMenuItemDiarioMapa"), QStringLiteral("pMenuItemExportarExame")}
        << 27;
    // With status 1 neither printing nor export is offered, despite all the rights.
    QTest::newRow("27 MRPA programado: sem relatorio")
        << QList<int>{0, 27} << Todos() << Exame(1, 1)
        << g_exameAberto + g_gravador + QStringList{QStringLiteral("pMenuItemDiarioMrpa")} << 27;
    // Without the right to issue reports the two Laudo entries go, and the right to print brings
    // its own two.
    QTest::newRow("27 ITB novo so imprimir")
        << QList<int>{0, 27} << SoImprimir() << Exame(2, 0)
        << Menos(g_exameAberto, g_laudo) + g_imprimir << 27;
    // The same exam as above without the right to print: only the two print entries disappear.
    QTest::newRow("27 ITB sem direitos: sem relatorio")
        << QList<int>{0, 27} << Nenhum() << Exame(2, 0)
        << Menos(g_exameAberto, g_laudo) << 27;
    QTest::newRow("27 regra B sem status DICOM")
        << QList<int>{0, 27} << Todos() << Exame(0, 2, true, QStringLiteral("A1"), 0)
        << g_exameAberto + g_gravador + g_imprimir +
               QStringList{QStringLiteral("pMenuItemDiarioMapa"), QStringLiteral("pMenuItemExportarExame")}
        << 27;
    // Differs from the row above only in the DICOM status, 1 for 0, and that alone adds the DICOM
    // button.
    QTest::newRow("27 regra B com status DICOM")
        << QList<int>{0, 27} << Todos() << Exame(0, 2, true, QStringLiteral("A1"), 1)
        << g_exameAberto + g_gravador + g_imprimir +
               QStringList{QStringLiteral("pMenuItemDiarioMapa"), QStringLiteral("pMenuItemExportarExame"),
                           QStringLiteral("pBotaoEnviarDicom")}
        << 27;
    // The exam is not saved, so the two save entries appear. The DICOM button is on with status 0,
    // as in state 15.
    QTest::newRow("30 MAPA modificado")
        << QList<int>{0, 30} << Todos() << Exame(0, 2, false, QStringLiteral("A1"))
        << g_exameAberto + g_gravador + g_imprimir +
               QStringList{QStringLiteral("pMenuItemSalvarExame"), QStringLiteral("pBotaoSalvarExame"),
                           QStringLiteral("pBotaoEnviarDicom"), QStringLiteral("pMenuItemDiarioMapa"),
                           QStringLiteral("pMenuItemExportarExame")}
        << 30;
    // The list for the report editor: the entries that open the report are off, those that lead
    // back to the analysis are on, and the recorder buttons are gone.
    const QStringList laudo = Menos(g_exameAberto, g_laudo) + g_imprimir +
                              QStringList{QStringLiteral("pBotaoAnalisarExame"),
                                          QStringLiteral("pMenuItemVisualizarMedidas"),
                                          QStringLiteral("pMenuItemExportarExame"),
                                          QStringLiteral("pMenuItemDiarioMapa")};
    QTest::newRow("40 MAPA TC") << QList<int>{0, 40} << Todos() << Exame(21, 2) << laudo << 40;
    // The exam is not saved, yet state 60 over the editor does not enable the save entries and
    // does not replace the 40.
    QTest::newRow("60 sobre o editor: estado fica 40")
        << QList<int>{0, 40, 60} << Todos() << Exame(0, 2, false) << laudo << 40;
    // The exam counts as saved, yet the save entries go on: it is state 50 that enables them. It
    // leaves the state number at 27.
    QTest::newRow("50 sobre exame aberto: estado fica 27")
        << QList<int>{0, 27, 50} << Todos() << Exame(1, 2)
        << g_exameAberto + g_gravador + g_imprimir +
               QStringList{QStringLiteral("pMenuItemDiarioMrpa"), QStringLiteral("pMenuItemSalvarExame"),
                           QStringLiteral("pBotaoSalvarExame")}
        << 27;
    // State 70 comes first here, with no state 0 before it, as when the program starts without a
    // database.
    QTest::newRow("70 sem base")
        << QList<int>{70} << Nenhum() << SemExame()
        << QStringList{QStringLiteral("pMenuItemConfiguracao"), QStringLiteral("MenuItemBasedeDados"),
                       QStringLiteral("MenuItemSair"), QStringLiteral("pMenuItemImportarExame")}
        << 70;
    // State 0 does not switch the reports item on by itself. Once 70 has turned it off, it stays
    // off in the initial screen.
    QStringList semRelatorio = g_inicialSemDireitos + g_direitosDoInicial;
    semRelatorio.removeAll(QStringLiteral("pMenuItemRelatorio"));
    QTest::newRow("70 e depois 0: Relatorios fica desabilitado")
        << QList<int>{70, 0} << Todos() << SemExame() << semRelatorio << 0;
    // States 80 and 90 leave what state 0 enabled, apart from the worklist button, and do become
    // the current state.
    QStringList semWorklist = g_inicialSemDireitos + g_direitosDoInicial;
    semWorklist.removeAll(QStringLiteral("pBotaoWorklist"));
    QTest::newRow("90 so registra") << QList<int>{0, 90} << Todos() << SemExame() << semWorklist << 90;
    QTest::newRow("80 so registra") << QList<int>{0, 80} << Todos() << SemExame() << semWorklist << 80;
}

void TstEstadoTela::habilitados()
{
    QFETCH(QList<int>, estados);
    QFETCH(TPermissoes, direitos);
    QFETCH(TExameNaTela, exame);
    QFETCH(QStringList, esperado);
    QFETCH(int, estadoFinal);
    // Declared before the model, which works on this object and must not outlive it.
    TAmbienteFalso amb;
    amb.direitos = direitos;
    amb.exame = exame;
    TModeloEstadoTela m(amb);
    Roda(m, estados);
    QCOMPARE(Habilitados(m), Ordena(esperado));
    QCOMPARE(m.EstadoTela(), estadoFinal);
}

// Mode 1 is the only one that turns DICOM off; 0 and 2 both leave it available.
void TstEstadoTela::telemedicinaNoInicial_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("dicom");
    QTest::newRow("normal") << 0 << true;
    QTest::newRow("central") << 1 << false;
    QTest::newRow("ponto remoto") << 2 << true;
}

void TstEstadoTela::telemedicinaNoInicial()
{
    QFETCH(int, modo);
    QFETCH(bool, dicom);
    TAmbienteFalso amb;
    amb.direitos = Todos();
    amb.telemedicina = modo;
    // Starts from the opposite of the expected value, so the check passes only if the model really
    // made the call.
    amb.dicom = !dicom;
    TModeloEstadoTela m(amb);
    m.AjustaEstadoTela(0);
    QCOMPARE(amb.dicom, dicom);
    QCOMPARE(m.Visivel(ctl::pBotaoWorklist), dicom);
    QCOMPARE(m.Visivel(ctl::pBotaoEnviarDicom), dicom);
    QCOMPARE(m.Habilitado(ctl::pBotaoWorklist), dicom);
    // The send button is visible at most, never enabled, because no exam is open in the initial
    // state.
    QVERIFY(!m.Habilitado(ctl::pBotaoEnviarDicom));
    QCOMPARE(m.TomaLegendaJanela(), QStringLiteral("Pressoria"));
    // The initial state shows no panel, no quality group and no exam notebook. The name is passed
    // to QVERIFY2 so that a failure tells which one was visible.
    for (const char* p : {ctl::suiPanelPaciente, ctl::suiPanelCadastro, ctl::suiPanelMedidas, ctl::suiPanelLaudo,
                          ctl::pGroupQualidade, ctl::pNotebookMostraExame})
        QVERIFY2(!m.Visivel(p), p);
}

// Each row gives the state, the exam type, whether there are valid readings, the right to see them
// and the remote flag. The expected values follow: the hidden tabs, the quality group, the active
// page and whether the charts are asked for.
void TstEstadoTela::abasDoExame_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("validas");
    QTest::addColumn<bool>("direitoVer");
    QTest::addColumn<bool>("remota");
    QTest::addColumn<QStringList>("escondidas");
    QTest::addColumn<bool>("qualidade");
    QTest::addColumn<int>("pagina");
    QTest::addColumn<bool>("graficos");

    const QStringList seis = {QStringLiteral("pTabShetMediaHoraria_Estatisticas"),
                              QStringLiteral("pTabShetMediaHoraria_Graficos"), QStringLiteral("pTabSheetMedidas"),
                              QStringLiteral("pTabSheetEvolucao"), QStringLiteral("pTabSheetEstatisticas"),
                              QStringLiteral("pTabSheetGraficos")};
    // Some cases hide the other result tabs but leave the measurements sheet, so it is taken out
    // of the six.
    QStringList cincoSemMedidas = seis;
    cincoSemMedidas.removeAll(QStringLiteral("pTabSheetMedidas"));

    QTest::newRow("27 MAPA com leituras") << 27 << 0 << true << true << false << QStringList{} << false << 1 << true;
    // On a remote point the readings exist, but only the measurements sheet stays. The quality
    // group is shown, and the charts are not asked for.
    QTest::newRow("27 MAPA ponto remoto") << 27 << 0 << true << true << true << cincoSemMedidas << true << 0 << false;
    QTest::newRow("27 MAPA sem leituras") << 27 << 0 << false << true << false << seis << true << 0 << false;
    // Lacking the right to see the measurements gives the same screen as an exam without readings.
    QTest::newRow("27 MAPA sem direito de ver") << 27 << 0 << true << false << false << seis << true << 0 << false;
    // An MRPA without readings keeps the sheet that a MAPA in the same case loses.
    QTest::newRow("27 MRPA sem leituras: Medidas fica") << 27 << 1 << false << true << false << cincoSemMedidas
                                                        << true << 0 << false;
    QTest::newRow("25 MAPA") << 25 << 0 << false << true << false << QStringList{QStringLiteral("pTabSheetEvolucao")}
                             << false << 0 << false;
    // Type 20 loses the measurements sheet on top of the one that state 25 hides for type 0.
    QTest::newRow("25 MAPA TR") << 25 << 20 << false << true << false
                                << QStringList{QStringLiteral("pTabSheetEvolucao"), QStringLiteral("pTabSheetMedidas")}
                                << false << 0 << false;
    QTest::newRow("30 MAPA com leituras") << 30 << 0 << true << true << false << QStringList{} << false << 1 << true;
    // In state 30 the remote flag hides no tab and the charts are still asked for; only the active
    // page differs, 0 in place of 1.
    QTest::newRow("30 MAPA ponto remoto") << 30 << 0 << true << true << true << QStringList{} << false << 0 << true;
}

void TstEstadoTela::abasDoExame()
{
    QFETCH(int, estado);
    QFETCH(int, tipo);
    QFETCH(bool, validas);
    QFETCH(bool, direitoVer);
    QFETCH(bool, remota);
    QFETCH(QStringList, escondidas);
    QFETCH(bool, qualidade);
    QFETCH(int, pagina);
    QFETCH(bool, graficos);
    TAmbienteFalso amb;
    amb.direitos = Todos();
    amb.direitos.VisualizarMedidas = direitoVer;
    amb.exame = Exame(tipo, 2);
    amb.exame.temMedidasValidas = validas;
    amb.remota = remota;
    TModeloEstadoTela m(amb);
    // No row expects page 3, so a state that forgot to choose the page would be caught.
    m.AjustaPaginaAtivaAnalise(3);
    m.AjustaEstadoTela(estado);

    QStringList realmenteEscondidas;
    // The exam and periods tabs are looked at too, though no row hides them, so hiding either by
    // mistake fails the test.
    for (const char* aba : {ctl::pTabSheetExame, ctl::pTabSheetGraficos, ctl::pTabSheetEstatisticas,
                            ctl::pTabSheetEvolucao, ctl::pTabSheetMedidas, ctl::pTabSheetPeriodos,
                            ctl::pTabShetMediaHoraria_Estatisticas, ctl::pTabShetMediaHoraria_Graficos})
        if (!m.Visivel(aba))
            realmenteEscondidas << QString::fromLatin1(aba);
    QCOMPARE(Ordena(realmenteEscondidas), Ordena(escondidas));
    QCOMPARE(m.Visivel(ctl::pGroupQualidade), qualidade);
    QCOMPARE(m.PaginaAtivaAnalise(), pagina);
    QCOMPARE(amb.chamadas.contains(QStringLiteral("graficos")), graficos);
    QVERIFY(amb.chamadas.contains(QStringLiteral("gravador")));
    QVERIFY(m.Visivel(ctl::suiPanelMedidas));
    QVERIFY(m.Visivel(ctl::pNotebookMostraExame));
    // Type 20 shares notebook page 0 with type 0, while type 1 has page 1.
    QCOMPARE(m.PaginaNotebookExame(), tipo == 20 ? 0 : tipo);
}

// The dialog's result decides what follows. 25 and 18 show the panel of the state with that number
// while the state stays 6; 1 changes nothing more; 2 and 0 go back to the initial state.
void TstEstadoTela::worklist_data()
{
    QTest::addColumn<int>("resultado");
    QTest::addColumn<int>("estadoFinal");
    QTest::addColumn<QString>("painel");
    QTest::addColumn<bool>("abreExame");

    QTest::newRow("novo exame") << 25 << 6 << QStringLiteral("suiPanelMedidas") << true;
    QTest::newRow("novo paciente") << 18 << 6 << QStringLiteral("suiPanelPaciente") << false;
    QTest::newRow("resultado 1 nao muda nada") << 1 << 6 << QString() << false;
    QTest::newRow("cancelado volta ao inicial") << 2 << 0 << QString() << false;
    QTest::newRow("fechado volta ao inicial") << 0 << 0 << QString() << false;
}

void TstEstadoTela::worklist()
{
    QFETCH(int, resultado);
    QFETCH(int, estadoFinal);
    QFETCH(QString, painel);
    QFETCH(bool, abreExame);
    TAmbienteFalso amb;
    amb.direitos = Todos();
    amb.resultadoWorklist = resultado;
    amb.worklistAbreExame = abreExame;
    amb.exameAposWorklist = Exame(0, 0);
    TModeloEstadoTela m(amb);
    // The initial state comes first because the worklist is opened from it, and the controls it
    // enabled are the ones that state 6 has to deal with.
    m.AjustaEstadoTela(0);
    m.AjustaEstadoTela(6);
    // Exactly one run: going back to state 0 after a cancelled dialog must not open it again.
    QCOMPARE(amb.chamadas.count(QStringLiteral("worklist")), 1);
    QCOMPARE(m.EstadoTela(), estadoFinal);
    // Exactly the panel named in the row is visible. An empty name matches none of the four, so
    // all must be hidden.
    for (const char* p : {ctl::suiPanelPaciente, ctl::suiPanelCadastro, ctl::suiPanelMedidas, ctl::suiPanelLaudo})
        QCOMPARE(m.Visivel(p), painel == QLatin1String(p));
    if (abreExame) {
        // The tail read the exam the dialog made.
        QVERIFY(m.Visivel(ctl::pNotebookMostraExame));
        QVERIFY(m.Habilitado(ctl::pMenuItemExportarExame));
        QVERIFY(m.Habilitado(ctl::pMenuItemSalvarExame));
    }
    if (resultado == 1)
        QVERIFY(!m.Habilitado(ctl::MenuItemNovoLogin)); // nothing enabled it again
}

// Leaving the analysis for the report editor remembers the open sheet, and coming back restores
// it. Any other way into state 30 starts at the charts page.
void TstEstadoTela::analiseVoltaDoLaudo()
{
    TAmbienteFalso amb;
    amb.direitos = Todos();
    amb.exame = Exame(0, 2);
    TModeloEstadoTela m(amb);
    m.AjustaEstadoTela(30);
    QCOMPARE(m.PaginaAtivaAnalise(), int(PaginaGraficos));
    m.AjustaPaginaAtivaAnalise(4); // the user went to another sheet
    m.AjustaEstadoTela(40);
    // The page is saved on entering the editor: 4, as the user left it, and not the charts page
    // that state 30 had chosen.
    QCOMPARE(m.PaginaAnaliseSalva(), 4);
    m.AjustaEstadoTela(30);
    QCOMPARE(m.PaginaAtivaAnalise(), 4);
    m.AjustaPaginaAtivaAnalise(5);
    // Page 5 is lost here because the previous state was 30 and not 40.
    m.AjustaEstadoTela(30); // not from the editor: charts page again
    QCOMPARE(m.PaginaAtivaAnalise(), int(PaginaGraficos));
}

void TstEstadoTela::legendaImprimirTipo20()
{
    TAmbienteFalso amb;
    amb.direitos = Todos();
    amb.exame = Exame(20, 2);
    TModeloEstadoTela m(amb);
    m.AjustaEstadoTela(27);
    QCOMPARE(m.LegendaImprimir(), QStringLiteral("Enviar"));
    QCOMPARE(m.DicaImprimir(), QStringLiteral("Enviar o exame para a central"));
    // The exam changes under the same model, and the next state must put the usual caption and
    // hint back. Type 21, tried last, keeps the usual caption although it is also a MAPA variant.
    amb.exame = SemExame();
    m.AjustaEstadoTela(0);
    QCOMPARE(m.LegendaImprimir(), QStringLiteral("Relatórios"));
    QCOMPARE(m.DicaImprimir(), QStringLiteral("Imprimir o relatório do exame"));
    amb.exame = Exame(21, 2);
    m.AjustaEstadoTela(27);
    QCOMPARE(m.LegendaImprimir(), QStringLiteral("Relatórios"));
}

// Only the two rights to delete are granted, so each of the four buttons has to follow its own
// right and not a neighbour's.
void TstEstadoTela::cadastroPorDireitos()
{
    TAmbienteFalso amb;
    amb.direitos.ExcluirPacientes = true;
    amb.direitos.ExcluirExames = true;
    TModeloEstadoTela m(amb);
    m.AjustaEstadoTela(5);
    QVERIFY(!m.Habilitado(ctl::pBotaoAdicionarPaciente));
    QVERIFY(m.Habilitado(ctl::pBotaoExcluirPaciente));
    QVERIFY(!m.Habilitado(ctl::pBotaoNovoExame));
    QVERIFY(m.Habilitado(ctl::pBotaoExcluirExame));
    QVERIFY(m.Visivel(ctl::suiPanelCadastro));
    // The exact list checks the order as well: the patients are reloaded before the search fields
    // are cleared, and nothing else is called.
    QCOMPARE(amb.chamadas, (QStringList{QStringLiteral("pacientes"), QStringLiteral("buscas")}));
    QCOMPARE(m.TomaFoco(), QStringLiteral("pEditLocalizarNomePaciente"));
}

void TstEstadoTela::paginasPaciente_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<bool>("nomeForaDaBase");
    QTest::addColumn<QStringList>("desabilitados");
    QTest::addColumn<QString>("foco");
    // The order matters twice: it is the order in which paginasPaciente collects the disabled
    // fields, and the name comes first so that mid(1) drops it alone.
    const QStringList identidade = {QStringLiteral("pEditNomeDoPaciente"), QStringLiteral("pMaskEditDataNasc"),
                                    QStringLiteral("pComboBoxSexo"), QStringLiteral("pEditNroProntuario")};
    QTest::newRow("novo") << 17 << false << QStringList{} << QStringLiteral("pEditNomeDoPaciente");
    QTest::newRow("editar depois de worklist") << 20 << false << QStringList{}
                                               << QStringLiteral("pEditNomeDoPaciente");
    // With the identity locked, the focus goes to pEditRG, a field that can still be edited.
    QTest::newRow("da worklist") << 18 << false << identidade << QStringLiteral("pEditRG");
    // A name the database refuses: that field alone opens, for the user to
    // write it in letters the database stores.
    QTest::newRow("da worklist, nome fora da base") << 18 << true << identidade.mid(1)
                                                    << QStringLiteral("pEditNomeDoPaciente");
}

void TstEstadoTela::paginasPaciente()
{
    QFETCH(int, estado);
    QFETCH(bool, nomeForaDaBase);
    QFETCH(QStringList, desabilitados);
    QFETCH(QString, foco);
    TAmbienteFalso amb;
    TModeloEstadoTela m(amb);
    // States 17 and 20 therefore have to unlock the fields themselves; on a fresh model they might
    // pass without doing so.
    m.AjustaEstadoTela(18); // locks the identity first
    // Set only after the first pass, so the second call has to ask for it again.
    amb.nomeForaDaBase = nomeForaDaBase;
    m.AjustaEstadoTela(estado);
    QStringList r;
    // The last two fields are disabled in no row: they show that the lock stops at the identity.
    // The result is not sorted, so the expected names keep this order.
    for (const char* c : {ctl::pEditNomeDoPaciente, ctl::pMaskEditDataNasc, ctl::pComboBoxSexo,
                          ctl::pEditNroProntuario, ctl::pEditRG, ctl::pEditCPF})
        if (!m.Habilitado(c))
            r << QString::fromLatin1(c);
    QCOMPARE(r, desabilitados);
    QCOMPARE(m.TomaFoco(), foco);
    QVERIFY(m.Visivel(ctl::suiPanelPaciente));
    QVERIFY(!m.Visivel(ctl::suiPanelCadastro));
}

// A report already sent can no longer be edited, as the type 21 row shows. The variables list is
// collapsed when the setting asks not to show it, so recolhe is the opposite of mostrarLista.
void TstEstadoTela::editorDoLaudo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("enviado");
    QTest::addColumn<bool>("mostrarLista");
    QTest::addColumn<bool>("editavel");
    QTest::addColumn<bool>("recolhe");
    QTest::newRow("MAPA nao enviado") << 0 << false << true << true << false;
    QTest::newRow("MAPA TC enviado") << 21 << true << true << false << false;
    QTest::newRow("ITB sempre editavel") << 2 << true << false << true << true;
}

void TstEstadoTela::editorDoLaudo()
{
    QFETCH(int, tipo);
    QFETCH(bool, enviado);
    QFETCH(bool, mostrarLista);
    QFETCH(bool, editavel);
    QFETCH(bool, recolhe);
    TAmbienteFalso amb;
    amb.direitos = Todos();
    amb.exame = Exame(tipo, 2);
    amb.exame.laudoEnviado = enviado;
    amb.mostrarLista = mostrarLista;
    TModeloEstadoTela m(amb);
    m.AjustaEstadoTela(40);
    QCOMPARE(m.Habilitado(ctl::pRichEditLaudo), editavel);
    QCOMPARE(m.TomaRecolheVariaveis(), recolhe);
    QVERIFY(amb.chamadas.contains(QStringLiteral("variaveis")));
    QVERIFY(m.Visivel(ctl::suiPanelLaudo));
    QVERIFY(!m.Visivel(ctl::suiPanelMedidas));
    // The focus goes to the tree of phrases and not to the report text, which may be read-only.
    QCOMPARE(m.TomaFoco(), QStringLiteral("pArvoreFrases"));
}

void TstEstadoTela::semBaseAbreLocalizacao()
{
    TAmbienteFalso amb;
    TModeloEstadoTela m(amb);
    m.AjustaEstadoTela(70);
    // The exact list shows that the location dialog is the only action: no patients are loaded and
    // no charts are drawn without a database.
    QCOMPARE(amb.chamadas, QStringList{QStringLiteral("localbase")});
    QCOMPARE(m.TomaLegendaJanela(), QStringLiteral("Pressoria"));
    QVERIFY(!m.Habilitado(ctl::pMenuItemRelatorio));
    // The location item below Base de Dados is never switched off.
    QVERIFY(m.Habilitado(ctl::pMenuItemLocalizaoBD));
}

// The model works on control names and flags and creates no widget, so no display is needed.
QTEST_GUILESS_MAIN(TstEstadoTela)
#include "tst_estadotela.moc"
