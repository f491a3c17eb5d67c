/*
 * Builds the exam data page and carries its fields to and from a plain record of texts and
 * indexes. User changes reach the exam by two ways: a choice in a combo box, and the loss of focus
 * of a watched field, which an event filter turns into that field's command. Both pass through
 * Trata, whose busy flag drops commands that arrive while another runs or while the fields are
 * being filled. The other methods are called from outside to show values, refill lists or adapt
 * the layout. The calendar floats over the page and is placed each time it opens.
 */
#include "workflow/ui/paginadadosexame.h"

#include "platform/datahora.h"
#include "platform/guarda.h"
#include "workflow/comandosprincipal.h"
#include "workflow/controladorexame.h"
#include "workflow/ui/bibliotecafluxo.h"
#include "workflow/ui/imagemitb.h"
#include "workflow/ui/moldurafluxo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// ClickFocus takes the field out of the Tab order but still lets the user click into it and copy
// its text. The same pointer comes back, so the call can wrap a new edit.
QLineEdit* SoLeitura(QLineEdit* e)
{
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

// The "Não"/"Sim" choice; without a title it is a bare row of its two
// buttons (its caption is then its form row's label).
QGroupBox* GrupoNaoSim(QWidget* pai, const QString& titulo, QButtonGroup*& grupo)
{
    auto* g = new QGroupBox(titulo, pai);
    // Never squashed below its buttons when the window is short.
    g->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* l = new QHBoxLayout(g);
    if (titulo.isEmpty()) {
        g->setFlat(true);
        g->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
        l->setContentsMargins(0, 0, 0, 0);
    }
    // Handed back through the reference parameter and owned by the box. No button starts checked,
    // so checkedId() is -1 until a choice is made.
    grupo = new QButtonGroup(g);
    const char* const itens[] = {"Não", "Sim"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(itens[i]), g);
        // The id is the value kept in the exam's fields: 0 for "Não", 1 for "Sim". Marca and
        // Indice depend on it.
        grupo->addButton(r, i);
        l->addWidget(r);
    }
    l->addStretch();
    return g;
}
} // namespace

// The order matters in several places: the combo boxes must be editable before AoSair looks for
// their inner edits, and the button groups must be filled before their buttons are watched.
TPaginaDadosExame::TPaginaDadosExame(TMolduraFluxo& moldura, QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("TPaginaDadosExame"));
    // Returns the widget with its own type, so that creating, registering and storing it fit in
    // one expression.
    auto registra = [&moldura](const char* nome, auto* w) {
        moldura.RegistraControle(nome, w);
        return w;
    };
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);

    // The patient.
    auto* paciente = new QGroupBox(QStringLiteral("Paciente"), this);
    auto* lp = new QGridLayout(paciente);
    // The label takes the given column and the field the next one. The name, at column 0 with a
    // span of 5, fills columns 1 to 5, which leaves 6 and 7 for the sex.
    auto campo = [&](const char* nome, const QString& rotulo, int linha, int coluna, int largura) {
        auto* e = registra(nome, SoLeitura(new QLineEdit(paciente)));
        lp->addWidget(new QLabel(rotulo, paciente), linha, coluna);
        lp->addWidget(e, linha, coluna + 1, 1, largura);
        return e;
    };
    pEditNomePaciente = campo("pEditNomePaciente", QStringLiteral("Nome :"), 0, 0, 5);
    pEditProntuario = campo("pEditProntuario", QStringLiteral("Prontuário :"), 1, 0, 1);
    pEditDataNascimento = campo("pEditDataNascimento", QStringLiteral("Nascimento :"), 1, 2, 1);
    pEditIdade = campo("pEditIdade", QStringLiteral("Idade :"), 1, 4, 1);
    pEditSexo = campo("pEditSexo", QStringLiteral("Sexo :"), 0, 6, 1);
    l->addWidget(paciente);

    auto* corpo = new QHBoxLayout;
    l->addLayout(corpo, 1);
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    corpo->addLayout(esquerda, 1);
    corpo->addLayout(direita, 1);

    // The exam's parameters, with the start-date calendar.
    pGroupBoxDadosDoExame = registra("pGroupBoxDadosDoExame", new QGroupBox(QStringLiteral("Parâmetros do exame"), this));
    pGroupBoxDadosDoExame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* fe = new QFormLayout(pGroupBoxDadosDoExame);
    pComboBoxResponsavel = registra("pComboBoxResponsavel", new QComboBox(pGroupBoxDadosDoExame));
    fe->addRow(QStringLiteral("Responsável do Exame"), pComboBoxResponsavel);
    pLabelProtocolo = registra("pLabelProtocolo", new QLabel(QStringLiteral("Protoloco do Exame"), pGroupBoxDadosDoExame));
    pComboBoxProtocolo = registra("pComboBoxProtocolo", new QComboBox(pGroupBoxDadosDoExame));
    fe->addRow(pLabelProtocolo, pComboBoxProtocolo);
    pLabelDataInicial = registra("pLabelDataInicial", new QLabel(QStringLiteral("Data Inicial :"), pGroupBoxDadosDoExame));
    pEditDataInicial = registra("pEditDataInicial", SoLeitura(new QLineEdit(pGroupBoxDadosDoExame)));
    pEditDataInicial->setInputMask(QStringLiteral("99/99/9999"));
    pBotaoAlterarDataInicialExame = moldura.CriaBotao(pGroupBoxDadosDoExame, "pBotaoAlterarDataInicialExame",
                                                      QStringLiteral("..."), true);
    pBotaoAlterarDataInicialExame->setMaximumWidth(30);
    auto* linhaInicio = new QHBoxLayout;
    linhaInicio->addWidget(pEditDataInicial);
    linhaInicio->addWidget(pBotaoAlterarDataInicialExame);
    fe->addRow(pLabelDataInicial, linhaInicio);
    pLabelDataFinal = registra("pLabelDataFinal", new QLabel(QStringLiteral("Data Final :"), pGroupBoxDadosDoExame));
    pEditDataFinal = registra("pEditDataFinal", SoLeitura(new QLineEdit(pGroupBoxDadosDoExame)));
    pEditDataFinal->setInputMask(QStringLiteral("99/99/9999"));
    fe->addRow(pLabelDataFinal, pEditDataFinal);
    esquerda->addWidget(pGroupBoxDadosDoExame);

    // Weight, height and the index.
    auto* medidas = new QGroupBox(QStringLiteral("Dados do paciente no exame"), this);
    medidas->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* fm = new QHBoxLayout(medidas);
    pEditPeso = registra("pEditPeso", new QLineEdit(medidas));
    pEditPeso->setToolTip(QStringLiteral("Peso do Paciente"));
    // Room for a weight such as "72,5"; the validator lets in digits and the comma only.
    pEditPeso->setMaxLength(4);
    pEditPeso->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), pEditPeso));
    pEditAltura = registra("pEditAltura", new QLineEdit(medidas));
    pEditAltura->setToolTip(QStringLiteral("Altura do Paciente"));
    // Whole centimetres, so three digits such as "175" are enough.
    pEditAltura->setMaxLength(3);
    pEditAltura->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pEditAltura));
    pEditIMC = registra("pEditIMC", SoLeitura(new QLineEdit(medidas)));
    pEditIMC->setToolTip(QStringLiteral("Indice de Massa Corporal do Paciente"));
    fm->addWidget(new QLabel(QStringLiteral("Peso (kg) :"), medidas));
    fm->addWidget(pEditPeso);
    fm->addWidget(new QLabel(QStringLiteral("Altura (cm) :"), medidas));
    fm->addWidget(pEditAltura);
    fm->addWidget(new QLabel(QStringLiteral("IMC :"), medidas));
    fm->addWidget(pEditIMC);
    esquerda->addWidget(medidas);

    // The recorder settings of the ambulatory kinds.
    pGroupBoxConfiguracoesMAPA =
        registra("pGroupBoxConfiguracoesMAPA", new QGroupBox(QStringLiteral("Configurações do gravador"), this));
    pGroupBoxConfiguracoesMAPA->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* fg = new QFormLayout(pGroupBoxConfiguracoesMAPA);
    pComboBoxTempoMonitorizacao = registra("pComboBoxTempoMonitorizacao", new QComboBox(pGroupBoxConfiguracoesMAPA));
    // This choice is stored and found again by its text, so a reworded item no longer matches
    // values saved with the old wording.
    pComboBoxTempoMonitorizacao->addItems({QStringLiteral("24 Horas"), QStringLiteral("27 Horas"),
                                           QStringLiteral("48 Horas"), QStringLiteral("51 Horas")});
    fg->addRow(QStringLiteral("Tempo de monitorização :"), pComboBoxTempoMonitorizacao);
    pEditHoraInicioMonitorizacao =
        registra("pEditHoraInicioMonitorizacao", new QLineEdit(pGroupBoxConfiguracoesMAPA));
    pEditHoraInicioMonitorizacao->setInputMask(QStringLiteral("99:99"));
    pLabelDataInicioExame = registra("pLabelDataInicioExame", new QLabel(pGroupBoxConfiguracoesMAPA));
    auto* linhaHora = new QHBoxLayout;
    linhaHora->addWidget(pEditHoraInicioMonitorizacao);
    linhaHora->addWidget(pLabelDataInicioExame);
    fg->addRow(QStringLiteral("Início da monitorização :"), linhaHora);
    pComboBoxTipoManguito = registra("pComboBoxTipoManguito", new QComboBox(pGroupBoxConfiguracoesMAPA));
    // This choice is kept by position, unlike the monitoring time: a new item in the middle would
    // change the meaning of the indexes after it.
    pComboBoxTipoManguito->addItems({QStringLiteral("Automático"), QStringLiteral("Normal"), QStringLiteral("Grande"),
                                     QStringLiteral("Infantil")});
    fg->addRow(QStringLiteral("Manguito :"), pComboBoxTipoManguito);
    ComboBoxPressaoMaxima = registra("ComboBoxPressaoMaxima", new QComboBox(pGroupBoxConfiguracoesMAPA));
    // Gives six items from 200 to 300, also kept by position: index 2 is 240 mmHg.
    for (int p = 200; p <= 300; p += 20)
        ComboBoxPressaoMaxima->addItem(QString::number(p) + QStringLiteral(" mmHg"));
    fg->addRow(QStringLiteral("Pressão máxima :"), ComboBoxPressaoMaxima);
    pRadioGroupMostraMedidas =
        registra("pRadioGroupMostraMedidas", GrupoNaoSim(pGroupBoxConfiguracoesMAPA, QString(), m_mostraMedidas));
    fg->addRow(QStringLiteral("Mostrar Medidas e Emitir Bips ?"), pRadioGroupMostraMedidas);
    esquerda->addWidget(pGroupBoxConfiguracoesMAPA);
    pPacienteHipertensoPrimario = registra(
        "pPacienteHipertensoPrimario",
        GrupoNaoSim(this, QStringLiteral("Paciente com Hipertensão Primária ?"), m_hipertenso));
    esquerda->addWidget(pPacienteHipertensoPrimario);
    // Created hidden; AjustaLeiauteTela decides when it shows.
    pImageITBRelatorio = registra("pImageITBRelatorio", CriaImagemITB(this, "pImageITBRelatorio"));
    esquerda->addWidget(pImageITBRelatorio, 0, Qt::AlignHCenter);
    esquerda->addStretch();

    // Pick lists and memos.
    auto lista = [&](const char* nomeCombo, const char* nomeBiblioteca, bool editavel) {
        auto* c = registra(nomeCombo, new QComboBox(this));
        c->setEditable(editavel);
        // Enter on a typed text must not add it to the list, whose entries come from
        // AjustaListaFrases.
        c->setInsertPolicy(QComboBox::NoInsert);
        auto* linha = new QHBoxLayout;
        linha->addWidget(c, 1);
        // The stock-text library of the list.
        linha->addWidget(moldura.CriaBotao(this, nomeBiblioteca, QStringLiteral("..."), true));
        // The row is returned with the combo box and not yet placed, so a caller can still add its
        // insert button to it.
        return std::make_pair(c, linha);
    };
    auto memo = [&](const char* nome) {
        auto* m = registra(nome, new QPlainTextEdit(this));
        // Tab leaves the memo instead of typing a tab, and leaving it is what sends its text to
        // the exam.
        m->setTabChangesFocus(true);
        return m;
    };
    auto rotulo = [&](const QString& texto) { direita->addWidget(new QLabel(texto, this)); };

    rotulo(QStringLiteral("Indicação Clínica"));
    auto [indicacao, linhaIndicacao] = lista("pComboBoxIndicacao", "pBotaoIndicacoes", true);
    pComboBoxIndicacao = indicacao;
    auto* insereIndicacao = moldura.CriaBotao(this, "pBotaoInsereIndicao", QStringLiteral("↓"), true);
    insereIndicacao->setToolTip(QStringLiteral("Envia frase para Indicação clinica em uso"));
    linhaIndicacao->addWidget(insereIndicacao);
    direita->addLayout(linhaIndicacao);
    pMemoIndicacao = memo("pMemoIndicacao");
    direita->addWidget(pMemoIndicacao);

    rotulo(QStringLiteral("Medicamentos em Uso"));
    auto [medicamentos, linhaMedicamentos] = lista("pComboBoxMedicamentosEmUso", "pBotaoMedicamentoEmUso", true);
    pComboBoxMedicamentosEmUso = medicamentos;
    auto* insereMedicamento = moldura.CriaBotao(this, "pBotaoInsereMedicamento", QStringLiteral("↓"), true);
    insereMedicamento->setToolTip(QStringLiteral("Envia frase para medicamentos em uso"));
    linhaMedicamentos->addWidget(insereMedicamento);
    direita->addLayout(linhaMedicamentos);
    pMemoMedicamentos = memo("pMemoMedicamentos");
    direita->addWidget(pMemoMedicamentos);

    rotulo(QStringLiteral("Médico Solicitante"));
    auto [solicitante, linhaSolicitante] = lista("pComboBoxMedicoSolicitante", "pBotao_MedicoSolicitante", true);
    pComboBoxMedicoSolicitante = solicitante;
    direita->addLayout(linhaSolicitante);
    rotulo(QStringLiteral("Convênio"));
    auto [convenio, linhaConvenio] = lista("pComboBoxConvenio", "pBotao_Convenio", true);
    pComboBoxConvenio = convenio;
    direita->addLayout(linhaConvenio);

    rotulo(QStringLiteral("Frases da Anamnese"));
    auto [obs, linhaObs] = lista("pComboBoxObsPaciente", "pBotao_IncluiFraseObsPaciente", true);
    pComboBoxObsPaciente = obs;
    auto* insereObs = moldura.CriaBotao(this, "pBotaoImpObsPaciente", QStringLiteral("↓"), true);
    insereObs->setToolTip(QStringLiteral("Envia frase para anamnese"));
    linhaObs->addWidget(insereObs);
    direita->addLayout(linhaObs);
    rotulo(QStringLiteral("Anamnese"));
    pMemoObservacoesPaciente = memo("pMemoObservacoesPaciente");
    direita->addWidget(pMemoObservacoesPaciente);
    rotulo(QStringLiteral("Observações do Exame"));
    pMemoObservacoesExame = memo("pMemoObservacoesExame");
    direita->addWidget(pMemoObservacoesExame);

    // Belongs to no layout, so it takes no room on the page and can lie over the other fields.
    // AbreCalendario gives it its size and place.
    pCalendario = registra("pCalendario", new QCalendarWidget(this));
    pCalendario->setGridVisible(true);
    pCalendario->hide();

    // ---- wiring
    moldura.LigaAcao("pBotaoAlterarDataInicialExame", [this] { AbreCalendario(); });
    // A phrase of the pick list appended as a new line of its memo.
    auto acrescenta = [](QComboBox* frases, QPlainTextEdit* texto) {
        // The pointers are copied into the returned action, which outlives this constructor. An
        // empty choice adds no blank line. The exam is updated here because a text appended by the
        // program makes no field lose focus.
        return [frases, texto] {
            if (frases->currentText().isEmpty())
                return;
            texto->appendPlainText(frases->currentText());
            comandos::AtualizaExame();
        };
    };
    moldura.LigaAcao("pBotaoInsereIndicao", acrescenta(pComboBoxIndicacao, pMemoIndicacao));
    moldura.LigaAcao("pBotaoInsereMedicamento", acrescenta(pComboBoxMedicamentosEmUso, pMemoMedicamentos));
    moldura.LigaAcao("pBotaoImpObsPaciente", acrescenta(pComboBoxObsPaciente, pMemoObservacoesPaciente));
    // The stock-text library of each pick list; the list is read again
    // afterwards whatever the user did there (its typed text stays).
    auto biblioteca = [this](int tipo, void (TControladorExame::*recarrega)()) {
        // window() and the controller are asked for at the click, not when the page is built. The
        // reload function is a pointer to a member, so one action serves the different lists.
        return [this, tipo, recarrega] {
            if (bibliotecafluxo::Abre(tipo, window()) && pControladorExame)
                (pControladorExame->*recarrega)();
        };
    };
    // With no library available these buttons get no action and so stay disabled.
    if (bibliotecafluxo::Disponivel()) {
        // The numbers are the same groups that Frases knows: 0, 1, 2, 3 and 5.
        moldura.LigaAcao("pBotaoIndicacoes", biblioteca(0, &TControladorExame::CarregaListaIndicacoes));
        moldura.LigaAcao("pBotaoMedicamentoEmUso", biblioteca(1, &TControladorExame::CarregaListaMedicamentos));
        moldura.LigaAcao("pBotao_MedicoSolicitante",
                         biblioteca(2, &TControladorExame::CarregaListaMedicosSolicitantes));
        moldura.LigaAcao("pBotao_IncluiFraseObsPaciente", biblioteca(3, &TControladorExame::CarregaListaObsPaciente));
        moldura.LigaAcao("pBotao_Convenio", biblioteca(5, &TControladorExame::CarregaListaConvenios));
    }

    // activated comes only from the user, so filling a list by program does not start a command;
    // the focus watch adds texts typed without a choice. The medicine and anamnesis phrase boxes
    // are left out, since their text counts only once it is inserted into its memo.
    for (QComboBox* c : {pComboBoxTempoMonitorizacao, pComboBoxTipoManguito, ComboBoxPressaoMaxima, pComboBoxConvenio,
                         pComboBoxMedicoSolicitante, pComboBoxResponsavel, pComboBoxIndicacao}) {
        connect(c, &QComboBox::activated, this, [this] { Trata(comandos::AtualizaExame); });
        AoSair(c, comandos::AtualizaExame);
    }
    // A change of protocol has its own command, which receives the chosen text, and it is not
    // repeated when the box loses focus.
    connect(pComboBoxProtocolo, &QComboBox::activated, this,
            [this] { Trata([this] { comandos::ProtocoloAlterado(pComboBoxProtocolo->currentText()); }); });
    for (QWidget* w : std::initializer_list<QWidget*>{pEditHoraInicioMonitorizacao, pMemoObservacoesPaciente,
                                                      pMemoIndicacao, pMemoMedicamentos, pMemoObservacoesExame})
        AoSair(w, comandos::AtualizaExame);
    // The focus sits on the single buttons and not on the box around them, so each button is
    // watched. A changed answer reaches the exam when its button is left.
    for (QAbstractButton* b : m_mostraMedidas->buttons())
        AoSair(b, comandos::AtualizaExame);
    for (QAbstractButton* b : m_hipertenso->buttons())
        AoSair(b, comandos::AtualizaExame);
    // Weight and height have exit commands of their own in place of the general update.
    AoSair(pEditPeso, comandos::SaidaPeso);
    AoSair(pEditAltura, comandos::SaidaAltura);

    connect(pCalendario, &QCalendarWidget::clicked, this, [this](QDate dia) {
        // Dates only: a click on the month bar and its arrows is no choice.
        pCalendario->hide();
        Trata([dia] { comandos::DataInicioEscolhida(dia); });
    });
    // Leaving the calendar hides it.
    connect(qApp, &QApplication::focusChanged, pCalendario, [this](QWidget*, QWidget* agora) {
        if (pCalendario->isVisible() && agora && agora != pCalendario && !pCalendario->isAncestorOf(agora))
            pCalendario->hide();
    });
}

// Registers the command to run when w loses the focus. A widget has one command: a second call for
// it replaces the first.
void TPaginaDadosExame::AoSair(QWidget* w, std::function<void()> saida)
{
    m_saidas.insert(w, saida);
    w->installEventFilter(this);
    // An editable combo box has an inner line edit, and both are watched so that the exit is seen
    // on whichever of them gets the event. This works only if the box was made editable before.
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) {
        m_saidas.insert(c->lineEdit(), saida);
        c->lineEdit()->installEventFilter(this);
    }
}

bool TPaginaDadosExame::eventFilter(QObject* objeto, QEvent* evento)
{
    // Focus is also lost when a popup opens or another window comes forward, so an exit command
    // can run although the field did not change.
    if (evento->type() == QEvent::FocusOut) {
        const auto it = m_saidas.constFind(objeto);
        if (it != m_saidas.cend() && isVisible())
            Trata(*it);
    }
    // The event is passed on in either case, so the widget still does its own work on losing the
    // focus.
    return QWidget::eventFilter(objeto, evento);
}

// A command may open a message box, which takes the focus from the field and would start that
// field's command inside the first one. The flag drops such a nested command; it is not kept for
// later. ExecutaComando catches std::exception, so after such a failure the flag is cleared too.
void TPaginaDadosExame::Trata(const std::function<void()>& acao)
{
    if (m_ocupada)
        return;
    m_ocupada = true;
    ExecutaComando(acao);
    m_ocupada = false;
}

void TPaginaDadosExame::AbreCalendario()
{
    const QPoint p = pBotaoAlterarDataInicialExame->mapTo(this, QPoint(0, 0));
    // Outside a layout nothing else sizes the calendar, and the next line needs its true width.
    pCalendario->adjustSize();
    // Keeps the calendar inside the page: with a page 800 wide, a calendar of 300 and a button at
    // 600, it goes to 500. On a page narrower than the calendar the inner result is negative and
    // becomes 0.
    pCalendario->move(std::max(0, std::min(p.x(), width() - pCalendario->width())), p.y());
    TDateTime inicio = 0;
    // A date that cannot be read leaves the day selected before.
    if (datahora::LeDataHora(pEditDataInicial->text(), inicio))
        pCalendario->setSelectedDate(datahora::ParaQDate(inicio));
    pCalendario->show();
    pCalendario->raise();
    // The calendar needs the focus, because losing it is what closes it again. It is shown first,
    // since a hidden widget cannot take the focus at once.
    pCalendario->setFocus();
}

// ------------------------------------------------------------------ TTelaDadosExame

int TPaginaDadosExame::Indice(const QButtonGroup* grupo) { return grupo->checkedId(); }

// Reverses Indice: 0 or 1 checks that button, and another value such as -1 leaves the question
// unanswered.
void TPaginaDadosExame::Marca(QButtonGroup* grupo, int indice)
{
    if (QAbstractButton* b = grupo->button(indice)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so the rule is lifted for the loop
    // and restored afterwards.
    grupo->setExclusive(false);
    for (QAbstractButton* b : grupo->buttons())
        b->setChecked(false);
    grupo->setExclusive(true);
}

// Takes the fields as they stand, without checking or converting them. An unanswered question and
// a combo box without a choice both give -1.
TCamposExame TPaginaDadosExame::PegaCamposExame() const
{
    TCamposExame c;
    c.nomePaciente = pEditNomePaciente->text();
    c.prontuarioPaciente = pEditProntuario->text();
    c.nascimentoPaciente = pEditDataNascimento->text();
    c.idadePaciente = pEditIdade->text();
    c.sexoPaciente = pEditSexo->text();
    c.obsPaciente = pMemoObservacoesPaciente->toPlainText();
    c.obsExame = pMemoObservacoesExame->toPlainText();
    c.indicacao = pMemoIndicacao->toPlainText();
    c.medicamentos = pMemoMedicamentos->toPlainText();
    c.responsavel = pComboBoxResponsavel->currentText();
    c.medicoSolicitante = pComboBoxMedicoSolicitante->currentText();
    c.convenio = pComboBoxConvenio->currentText();
    c.peso = pEditPeso->text();
    c.altura = pEditAltura->text();
    c.imc = pEditIMC->text();
    c.dataInicial = pEditDataInicial->text();
    c.dataFinal = pEditDataFinal->text();
    c.protocolo = pComboBoxProtocolo->currentText();
    c.hipertensoPrimario = Indice(m_hipertenso);
    c.tempoMonitorizacao = pComboBoxTempoMonitorizacao->currentText();
    c.horaInicioMonitorizacao = pEditHoraInicioMonitorizacao->text();
    c.tipoManguito = pComboBoxTipoManguito->currentIndex();
    c.pressaoMaxima = ComboBoxPressaoMaxima->currentIndex();
    c.mostraMedidas = Indice(m_mostraMedidas);
    // One control stands for the whole recorder group, because MostraCamposExame enables or
    // disables its five controls together.
    c.gravadorHabilitado = pComboBoxTempoMonitorizacao->isEnabled();
    return c;
}

void TPaginaDadosExame::MostraCamposExame(const TCamposExame& c)
{
    // Keeps exit commands from reading the page while it is half filled. The former value is kept
    // and not assumed false, because this can be called from inside a command that Trata is
    // running.
    const bool ocupada = std::exchange(m_ocupada, true);
    pEditNomePaciente->setText(c.nomePaciente);
    pEditProntuario->setText(c.prontuarioPaciente);
    pEditDataNascimento->setText(c.nascimentoPaciente);
    pEditIdade->setText(c.idadePaciente);
    pEditSexo->setText(c.sexoPaciente);
    pMemoObservacoesPaciente->setPlainText(c.obsPaciente);
    pMemoObservacoesExame->setPlainText(c.obsExame);
    pMemoIndicacao->setPlainText(c.indicacao);
    pMemoMedicamentos->setPlainText(c.medicamentos);
    // findText gives -1 for a name that is not in the list, which leaves the box without a choice.
    // The lists must therefore be filled before the fields are shown.
    pComboBoxResponsavel->setCurrentIndex(pComboBoxResponsavel->findText(c.responsavel));
    // This box and the next are editable, so they also show a name that their lists do not have.
    pComboBoxMedicoSolicitante->setCurrentText(c.medicoSolicitante);
    pComboBoxConvenio->setCurrentText(c.convenio);
    pEditPeso->setText(c.peso);
    pEditAltura->setText(c.altura);
    pEditIMC->setText(c.imc);
    pEditDataInicial->setText(c.dataInicial);
    pEditDataFinal->setText(c.dataFinal);
    // An empty protocol keeps the present choice, whereas an unknown one clears it.
    if (!c.protocolo.isEmpty())
        pComboBoxProtocolo->setCurrentIndex(pComboBoxProtocolo->findText(c.protocolo));
    Marca(m_hipertenso, c.hipertensoPrimario);
    pComboBoxTempoMonitorizacao->setCurrentIndex(pComboBoxTempoMonitorizacao->findText(c.tempoMonitorizacao));
    pEditHoraInicioMonitorizacao->setText(c.horaInicioMonitorizacao);
    pComboBoxTipoManguito->setCurrentIndex(c.tipoManguito);
    ComboBoxPressaoMaxima->setCurrentIndex(c.pressaoMaxima);
    Marca(m_mostraMedidas, c.mostraMedidas);
    // Disabling the group box also disables its two buttons. A control that is disabled while it
    // has the focus loses it, which is one reason why the busy flag is released only after this
    // loop.
    for (QWidget* w : std::initializer_list<QWidget*>{pComboBoxTempoMonitorizacao, pEditHoraInicioMonitorizacao,
                                                      pComboBoxTipoManguito, ComboBoxPressaoMaxima,
                                                      pRadioGroupMostraMedidas})
        w->setEnabled(c.gravadorHabilitado);
    m_ocupada = ocupada;
}

// These setters change the text without moving the focus, so they start no exit command and can be
// called from inside one.
void TPaginaDadosExame::MostraDataInicial(const QString& dia) { pEditDataInicial->setText(dia); }
void TPaginaDadosExame::MostraDataFinal(const QString& dia) { pEditDataFinal->setText(dia); }
void TPaginaDadosExame::MostraDataInicioExame(const QString& dia) { pLabelDataInicioExame->setText(dia); }
void TPaginaDadosExame::MostraIMC(const QString& imc) { pEditIMC->setText(imc); }
void TPaginaDadosExame::MostraObsExame(const QString& texto) { pMemoObservacoesExame->setPlainText(texto); }
void TPaginaDadosExame::MostraPeso(const QString& peso) { pEditPeso->setText(peso); }
void TPaginaDadosExame::MostraAltura(const QString& altura) { pEditAltura->setText(altura); }

void TPaginaDadosExame::SelecionaResponsavel(const QString& nome)
{
    // A name that is not in the list clears the choice.
    pComboBoxResponsavel->setCurrentIndex(pComboBoxResponsavel->findText(nome));
}

void TPaginaDadosExame::AjustaListaResponsaveis(const QStringList& nomes, bool habilitado)
{
    pComboBoxResponsavel->clear();
    pComboBoxResponsavel->addItems(nomes);
    // The choice made before is lost and the first name takes its place, so SelecionaResponsavel
    // has to be called after this and not before.
    pComboBoxResponsavel->setCurrentIndex(nomes.isEmpty() ? -1 : 0);
    pComboBoxResponsavel->setEnabled(habilitado);
}

void TPaginaDadosExame::AjustaListaProtocolos(const QStringList& nomes)
{
    pComboBoxProtocolo->clear();
    pComboBoxProtocolo->addItems(nomes);
    // As with the list of responsibles, a particular protocol must be selected again after the
    // list is filled.
    pComboBoxProtocolo->setCurrentIndex(nomes.isEmpty() ? -1 : 0);
}

void TPaginaDadosExame::SelecionaProtocolo(const QString& nome)
{
    pComboBoxProtocolo->setCurrentIndex(pComboBoxProtocolo->findText(nome));
}

// Links a phrase group to its combo box. Group 4 has none on this page and gives null, as does an
// unknown number.
QComboBox* TPaginaDadosExame::Frases(int grupo) const
{
    switch (grupo) {
    case 0: return pComboBoxIndicacao;
    case 1: return pComboBoxMedicamentosEmUso;
    case 2: return pComboBoxMedicoSolicitante;
    case 3: return pComboBoxObsPaciente;
    case 5: return pComboBoxConvenio;
    default: return nullptr;
    }
}

void TPaginaDadosExame::AjustaListaFrases(int grupo, const QStringList& titulos)
{
    QComboBox* c = Frases(grupo);
    if (!c)
        return;
    // Clearing the list also empties the edit, so the typed text is saved first. The index is set
    // to -1 because filling an empty box can select its first entry, and then the text is put
    // back.
    const QString texto = c->currentText();
    c->clear();
    c->addItems(titulos);
    c->setCurrentIndex(-1);
    c->setCurrentText(texto);
}

void TPaginaDadosExame::MostraPerguntaHipertenso(bool visivel) { pPacienteHipertensoPrimario->setVisible(visivel); }

void TPaginaDadosExame::FocaCampo(const QString& nome)
{
    // The search goes by object name through all levels below the page; an unknown name leaves the
    // focus where it is.
    if (auto* w = findChild<QWidget*>(nome))
        w->setFocus();
}

// Adapts the page to the kind of exam. An exam without an interval keeps its start date row,
// captioned as a plain date, and loses the end date and the protocol.
void TPaginaDadosExame::AjustaLeiaute(bool intervalo, bool ambulatorial, bool protocoloHabilitado)
{
    pLabelDataInicial->setText(intervalo ? QStringLiteral("Data Inicial :") : QStringLiteral("Data :"));
    // The labels are listed beside their fields because hiding a field does not hide the label of
    // its row.
    for (QWidget* w : std::initializer_list<QWidget*>{pLabelProtocolo, pComboBoxProtocolo, pLabelDataFinal, pEditDataFinal})
        w->setVisible(intervalo);
    pComboBoxProtocolo->setEnabled(protocoloHabilitado);
    pGroupBoxConfiguracoesMAPA->setVisible(ambulatorial);
}

void TPaginaDadosExame::AjustaLeiauteTela(const TLeiauteTela& leiaute)
{
    pImageITBRelatorio->setVisible(leiaute.imagensITB);
}
